#pragma once
// One activated remote-configuration value. The service keeps every value as text; the typed
// readers convert it and throw RemoteValueError when the text is not of that type.
#include <cstdint>
#include <stdexcept>
#include <string>

namespace Tamrook::ThirdParty {

class RemoteValueError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class RemoteConfigValue {
public:
    RemoteConfigValue() = default;
    RemoteConfigValue(std::string key, std::string text) : key_(std::move(key)), text_(std::move(text)) {}

    const std::string& StringValue() const { return text_; }
    int64_t LongValue() const;  // decimal integer, surrounding white space allowed
    double DoubleValue() const; // decimal number in the invariant form (dot as the decimal mark)
    bool BooleanValue() const;  // 1/true/t/yes/y/on or 0/false/f/no/n/off/empty, any case

private:
    [[noreturn]] void Fail(const char* type) const;
    std::string key_;
    std::string text_;
};

} // namespace Tamrook::ThirdParty
