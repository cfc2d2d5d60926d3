#pragma once
// Runs the real program headless under the driver, as a person's script would: the requests
// from a file, the answers read back by their id (-1 for answers without one).
#include "support/TempFolder.h"

#include <nlohmann/json.hpp>

#include <cstdio>
#include <fstream>
#include <map>
#include <string>

namespace TestSupport {

// `userData`: the writable data folder to run in (empty: a fresh one, removed afterwards).
inline std::map<int, nlohmann::json> RunDriverScript(const std::string& script,
                                                     const std::string& extraArgs = "",
                                                     const std::string& userData = "") {
    TempFolder dir;
    const std::string file = dir.Path() + "/session.jsonl";
    std::ofstream(file) << script;
    const std::string cmd = std::string(QUILTRA_BINARY_DIR) + "/quiltra --headless --user-data " +
                            (userData.empty() ? dir.Path() + "/data" : userData) + " --driver-script " +
                            file + " " + extraArgs + " 2>/dev/null";
    std::map<int, nlohmann::json> answers;
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return answers;
    char line[1 << 16];
    while (std::fgets(line, sizeof line, p)) {
        auto a = nlohmann::json::parse(line, nullptr, false);
        if (a.is_object()) answers[a["id"].is_number() ? a["id"].get<int>() : -1] = a;
    }
    pclose(p);
    return answers;
}

} // namespace TestSupport
