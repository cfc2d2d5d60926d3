#pragma once
// Runs the real program headless under the driver, reading a script of requests, and collects the
// answers by request id (-1 for answers without a numeric id).
#include <nlohmann/json.hpp>

#include <cstdio>
#include <fstream>
#include <map>
#include <string>

namespace TestSupport {

inline std::map<int, nlohmann::json> RunDriverScript(const std::string& script, const std::string& userData,
                                                     const std::string& extraArgs = "") {
    const std::string file = userData + "/session.jsonl";
    std::ofstream(file) << script;
    const std::string cmd = std::string(QUILTRA_BINARY_DIR) + "/quiltra --headless --user-data " + userData +
                            " --driver-script " + file + " " + extraArgs + " 2>/dev/null";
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
