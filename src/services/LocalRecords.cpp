/*
 * Stamps each record with the time and appends it as one line of JSON under the persistent data
 * folder. Append builds the line and AppendLines writes it, holding one lock so that lines from
 * different threads do not mix.
 */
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

bool AppendLines(const std::string& path, const std::vector<std::string>& lines) {
    std::lock_guard lock(writing);
    std::error_code ec;
    // The error code keeps this from throwing; if the folder is missing, opening the file fails
    // and the result is false.
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
    std::ofstream out(path, std::ios::app | std::ios::binary);
    for (const auto& line : lines)
        out << line << '\n';
    return static_cast<bool>(out);
}

void Append(const std::string& relativePath, const nlohmann::ordered_json& record) {
    nlohmann::ordered_json line = {{"time", Engine::Clock::UtcNow().ToUnixSeconds()}};
    // A record with its own "time" member replaces the stamp but keeps it first.
    for (const auto& [key, value] : record.items())
        line[key] = value;
    const std::string path = PathOf(relativePath);
    // Invalid UTF-8 is replaced, where the default handler would throw.
    if (!AppendLines(path, {line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace)}))
        Engine::Debug::LogError("Cannot write " + path);
}

} // namespace Tamrook::ThirdParty::LocalRecords
