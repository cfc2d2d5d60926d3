#pragma once
// A model that announces changes: argument-less change listeners, and listeners told the kind of
// change as a text. Adding returns a token; removing with that token removes that listener.
#include <cstdint>
#include <functional>
#include <string>

namespace Kestrim::Pazzim::Core::Models::Impl {

struct ChangeToken {
    uint64_t id = 0;
    bool byType = false; // listener of the typed list
};

class IChangeModel {
public:
    virtual ~IChangeModel() = default;
    virtual ChangeToken AddChangedEvent(std::function<void(const std::string&)> callback) = 0;
    virtual ChangeToken AddChangedEvent(std::function<void()> callback) = 0;
    virtual void RemoveChangedEvent(ChangeToken token) = 0;
};

} // namespace Kestrim::Pazzim::Core::Models::Impl
