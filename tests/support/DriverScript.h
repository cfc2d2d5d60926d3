#pragma once
// Runs the real program headless under the driver, as a person's script would: the requests from a
// file, the answers read back in order or by their id (-1 for answers without one). `userData`: the
// writable data folder to run in (empty: a fresh one, removed afterwards).
#include "support/TempFolder.h"

#include <nlohmann/json.hpp>

#include <cstdio>
#include <fstream>
#include <map>
#include <string>
#include <vector>

namespace TestSupport {

inline std::vector<nlohmann::json> RunDriverLines(const std::string& script,
                                                  const std::string& extraArgs = "",
                                                  const std::string& userData = "") {
    TempFolder dir;
    const std::string file = dir.Path() + "/session.jsonl";
    std::ofstream(file, std::ios::binary) << script;
    const std::string cmd = std::string(QUILTRA_BINARY_DIR) + "/quiltra --headless --user-data " +
                            (userData.empty() ? dir.Path() + "/data" : userData) + " --driver-script " +
                            file + " " + extraArgs + " 2>/dev/null";
    std::vector<nlohmann::json> answers;
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return answers;
    char line[1 << 16];
    while (std::fgets(line, sizeof line, p))
        answers.push_back(nlohmann::json::parse(line, nullptr, false));
    pclose(p);
    return answers;
}

inline std::map<int, nlohmann::json> RunDriverScript(const std::string& script,
                                                     const std::string& extraArgs = "",
                                                     const std::string& userData = "") {
    std::map<int, nlohmann::json> answers;
    for (nlohmann::json& a : RunDriverLines(script, extraArgs, userData))
        if (a.is_object()) answers[a["id"].is_number() ? a["id"].get<int>() : -1] = a;
    return answers;
}

} // namespace TestSupport
