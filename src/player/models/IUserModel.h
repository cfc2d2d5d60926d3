/*
 * Lets callers read and change the stored player values through an interface, without depending on
 * the class that stores them. The free hint count has a getter but no setter here.
 */
#pragma once
// The player's scalar state (coins, hint counters, day markers, rating version).
#include "common/models/IChangeModel.h"
#include "engine/core/Clock.h"

#include <string>

namespace Kestrim::Pazzim::Core::Models::Impl {

// A virtual base, so a class that also reaches IChangeModel by another virtual path holds one
// copy.
class IUserModel : public virtual IChangeModel {
public:
    virtual int Coins() const = 0;
    virtual void SetCoins(int coins) = 0;
    virtual int HintPuzzlesCount() const = 0;
    virtual void SetHintPuzzlesCount(int count) = 0;
    virtual int HintPuzzlesCountFree() const = 0;
    virtual int CurrentDay() const = 0;
    virtual void SetCurrentDay(int day) = 0;
    virtual Engine::DateTime LastDay() const = 0;
    virtual void SetLastDay(const Engine::DateTime& day) = 0;
    virtual std::string LastRateVer() const = 0;
    virtual void SetLastRateVer(const std::string& version) = 0;
};

} // namespace Kestrim::Pazzim::Core::Models::Impl
