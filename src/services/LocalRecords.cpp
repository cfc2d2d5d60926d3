#include "services/LocalRecords.h"

#include "engine/core/Application.h"
#include "engine/core/Clock.h"
#include "engine/core/Log.h"

#include <filesystem>
#include <fstream>
#include <mutex>

namespace Tamrook::ThirdParty::LocalRecords {
namespace {
std::mutex writing;
}

std::string PathOf(const std::string& relativePath) {
    return Engine::Application::persistentDataPath() + "/" + relativePath;
}

void AppendLines(const std::string& path, const std::vector<std::string>& lines) {
    std::lock_guard lock(writing);
    std::error_code ec;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
    std::ofstream out(path, std::ios::app | std::ios::binary);
    for (const auto& line : lines)
        out << line << '\n';
    if (!out) Engine::Debug::LogError("Cannot write " + path);
}

void Append(const std::string& relativePath, const nlohmann::ordered_json& record) {
    nlohmann::ordered_json line = {{"time", Engine::Clock::UtcNow().ToUnixSeconds()}};
    for (const auto& [key, value] : record.items())
        line[key] = value;
    AppendLines(PathOf(relativePath), {line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace)});
}

std::vector<nlohmann::ordered_json> Read(const std::string& relativePath) {
    std::vector<nlohmann::ordered_json> records;
    std::ifstream in(PathOf(relativePath), std::ios::binary);
    for (std::string line; std::getline(in, line);) {
        auto record = nlohmann::ordered_json::parse(line, nullptr, false);
        if (record.is_object()) records.push_back(std::move(record));
    }
    return records;
}

} // namespace Tamrook::ThirdParty::LocalRecords
