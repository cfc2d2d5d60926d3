#pragma once
// The user model over stored preferences: it keeps no values of its own, every property reads or
// writes its preference on each access, so writers elsewhere are seen at the next read.
#include "common/models/BaseModels.h"
#include "player/models/IUserModel.h"

namespace Kestrim::Pazzim::Core::Models {

class UserModel : public BaseChangeModel, public Impl::IUserModel {
public:
    int Coins() const override;        // never below 0, even when the stored value is
    void SetCoins(int coins) override; // below 0 stores 0; writes, saves the preferences, raises OnChanged
    int HintPuzzlesCount() const override;
    void SetHintPuzzlesCount(int count) override; // 0 also ends the free hint
    int HintPuzzlesCountFree() const override;
    int CurrentDay() const override;
    void SetCurrentDay(int day) override; // writes only
    // Stored as invariant text; a text that does not read back gives now minus 2 days.
    Engine::DateTime LastDay() const override;
    void SetLastDay(const Engine::DateTime& day) override;
    std::string LastRateVer() const override;
    void SetLastRateVer(const std::string& version) override;
};

} // namespace Kestrim::Pazzim::Core::Models
