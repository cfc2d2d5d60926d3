#include "content/images/DeviceRegion.h"

#include "engine/core/Application.h"
#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "engine/files/Files.h"

#include <cstdlib>
#include <map>
#include <string_view>

namespace Kestrim::Pazzim::Core::Managers {
namespace {

// Two-letter codes to English names, from the iso-codes copy in the data folder: the common name
// where there is one ("South Korea"), else the name ("Austria"). Empty when the file is missing.
std::map<std::string, std::string> LoadNames() {
    const std::string path = Engine::Application::streamingAssetsPath() + "/regions/iso_3166-1.json";
    std::string error;
    std::map<std::string, std::string> names;
    auto bytes = Engine::Files::ReadAllBytes(path, &error);
    auto doc =
        bytes ? Engine::Json::Parse({reinterpret_cast<const char*>(bytes->data()), bytes->size()}, &error)
              : std::nullopt;
    if (!doc || !doc->contains("3166-1") || !(*doc)["3166-1"].is_array()) {
        Engine::Debug::LogWarning("Region names unavailable (" + path + ": " + error + "); codes are used");
        return names;
    }
    for (const auto& entry : (*doc)["3166-1"]) {
        const auto code = entry.find("alpha_2");
        if (code == entry.end() || !code->is_string()) continue;
        for (const char* field : {"common_name", "name"}) {
            if (auto name = entry.find(field); name != entry.end() && name->is_string()) {
                names.emplace(code->get<std::string>(), name->get<std::string>());
                break;
            }
        }
    }
    return names;
}

} // namespace

// The territory of the locale settings (LC_ALL, LC_MESSAGES, LANG: "de_AT.UTF-8" -> "AT").
std::string CurrentRegionEnglishName() {
    static const std::map<std::string, std::string> names = LoadNames();
    for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(var);
        if (!value || !*value) continue;
        std::string_view locale(value);
        const size_t underscore = locale.find('_');
        if (underscore == std::string_view::npos) break;
        const std::string code(locale.substr(underscore + 1, 2));
        const auto it = names.find(code);
        return it != names.end() ? it->second : code; // an unknown code names itself
    }
    return "Invariant Country";
}

} // namespace Kestrim::Pazzim::Core::Managers
