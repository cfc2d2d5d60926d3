#pragma once
// The engine's log. Errors also go to the error log file in the writable data folder, and a
// listener (crash reporting, tests) can watch every message.
#include <functional>
#include <string>
#include <string_view>

namespace Engine {

enum class LogLevel { Info, Warning, Error };

namespace Debug {
void Log(std::string_view message);
void LogWarning(std::string_view message);
void LogError(std::string_view message);
void LogException(const std::exception& e); // logged as an error: "<kind>: <what>"

using Listener = std::function<void(LogLevel, const std::string&)>;
int AddListener(Listener listener); // returns a token for RemoveListener
void RemoveListener(int token);
void SetErrorLogFile(const std::string& path); // empty: no file
void SetQuiet(bool quiet);                     // true: nothing is printed to stderr
} // namespace Debug

} // namespace Engine
