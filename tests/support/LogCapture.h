#pragma once
// Collects the engine log's errors and warnings while it lives, and keeps stderr quiet.
#include "engine/core/Log.h"

#include <string>
#include <vector>

namespace TestSupport {

class LogCapture {
public:
    LogCapture() {
        Engine::Debug::SetQuiet(true);
        token_ = Engine::Debug::AddListener([this](Engine::LogLevel level, const std::string& text) {
            if (level == Engine::LogLevel::Error) errors.push_back(text);
            if (level == Engine::LogLevel::Warning) warnings.push_back(text);
        });
    }
    ~LogCapture() {
        Engine::Debug::RemoveListener(token_);
        Engine::Debug::SetQuiet(false);
    }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<std::string> errors;
    std::vector<std::string> warnings;

private:
    int token_ = 0;
};

} // namespace TestSupport
