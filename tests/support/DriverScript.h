#pragma once
// Runs the real program (headless, with a fresh writable data folder unless one is given) on a
// driver script and collects its answers by request id (-1 for answers without a numeric id).
#include "support/TempFolder.h"

#include <nlohmann/json.hpp>

#include <cstdio>
#include <fstream>
#include <map>
#include <string>

namespace TestSupport {

inline std::map<int, nlohmann::json> RunDriverScript(const std::string& script,
                                                     const std::string& extraArgs = "",
                                                     const std::string& userData = "") {
    TempFolder dir;
    const std::string file = dir.Path() + "/session.jsonl";
    std::ofstream(file) << script;
    const std::string cmd = std::string(QUILTRA_BINARY_DIR) + "/quiltra --headless --user-data " +
                            (userData.empty() ? dir.Path() : userData) + " --driver-script " + file + " " +
                            extraArgs + " 2>/dev/null";
    std::map<int, nlohmann::json> answers;
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return answers;
    char line[1 << 16];
    while (std::fgets(line, sizeof line, p)) {
        nlohmann::json a = nlohmann::json::parse(line, nullptr, false);
        if (a.is_object()) answers[a["id"].is_number() ? a["id"].get<int>() : -1] = a;
    }
    pclose(p);
    return answers;
}

} // namespace TestSupport
