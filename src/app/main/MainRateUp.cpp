// Main's rate-the-game prompt: shown a second after a screen change or the last popup closing,
// once the player has played RateTime seconds since the last prompt (or right after an update),
// at most three declines in all and never within a whole day of a decline.
#include "app/main/Main.h"
#include "app/main/RateUpRules.h"

#include "common/Constants.h"
#include "common/utils/CommonUtils.h"
#include "common/utils/DateTexts.h"
#include "engine/core/Clock.h"
#include "engine/prefs/PlayerPrefs.h"
#include "services/analytics/AnalyticsEvent.h"
#include "services/analytics/AnalyticsUtil.h"
#include "ui/popups/BasePopup.h"

#include <memory>

namespace Kestrim::Pazzim {
namespace {
using Engine::PlayerPrefs;
using Tamrook::Analytics::AnalyticsEvent;
using Tamrook::Analytics::AnalyticsUtil;

constexpr const char* kRateUpInvoke = "ShowRateUpGamePopup";
constexpr const char* kStarAction = "star"; // "star0" .. "star4" from the popup

void StoreNow(const char* key) {
    PlayerPrefs::SetString(key, Utils::FormatEnUsDateTime(Engine::Clock::Now()));
}

void SendRateUs(const std::string& reason, int rating) {
    AnalyticsUtil::SendEvent(AnalyticsEvent::EventAMRateUs, {{AnalyticsEvent::ParameterShowReason, reason},
                                                             {AnalyticsEvent::ParameterRateResult, rating}});
}

// What the player chose in the popup so far.
struct RateUpChoice {
    int rating = 0;
    bool goToStore = false;
};

// The popup's answer: a cancel is an answer with no rating. No rating counts as a decline.
void Answered(const std::string& reason, const RateUpChoice& choice, int counter) {
    SendRateUs(reason, choice.rating);
    if (choice.rating == 0) {
        StoreNow(Constants::LastRateCancelled);
        PlayerPrefs::SetInt(Constants::CounterRate, counter + 1);
    }
    if (choice.goToStore) PlayerPrefs::SetInt(Constants::CounterRate, RateUpRules::MaxDeclines);
    PlayerPrefs::Save();
    if (choice.goToStore) Utils::CommonUtils::GotoAppMarketRateUpPage();
}
} // namespace

void Main::ShowRatePopup(float delay) {
    const Engine::Ref<Main> self(this);
    Invoke(kRateUpInvoke, delay, [self] {
        if (Main* main = self.get()) main->ShowRateUpGamePopup();
    });
}

void Main::ShowRateUpGamePopup() {
    const std::string reason = ShowRateUpPlace;
    if (PlayerPrefs::GetFloat(Constants::RateUpTimer, 0) < Constants::RateTime && !NeedShowRateUpDialog)
        return;
    NeedShowRateUpDialog = false;
    const int counter = PlayerPrefs::GetInt(Constants::CounterRate, 0);
    if (counter >= RateUpRules::MaxDeclines) return;
    const Engine::DateTime now = Engine::Clock::Now();
    if (auto days =
            RateUpRules::WholeDaysSince(PlayerPrefs::GetString(Constants::LastRateCancelled, ""), now);
        days && *days <= 0)
        return;
    StoreNow(Constants::LastRateShowed);
    PlayerPrefs::SetFloat(Constants::RateUpTimer, 0.0f);
    PlayerPrefs::Save();
    RequestPopup(UI::PopupTypes::RateUpGamePopup, [reason, counter](UI::BasePopup* popup) {
        auto choice = std::make_shared<RateUpChoice>();
        popup->SetCustomActionCallback([choice](const std::string& action) {
            const bool star = action.size() == 5 && action.rfind(kStarAction, 0) == 0 && action[4] >= '0' &&
                              action[4] <= '4';
            if (!star) return; // the popup sends nothing else
            const int n = action[4] - '0';
            choice->rating = n + 1;
            choice->goToStore = n == 4;
            if (!choice->goToStore) PlayerPrefs::SetInt(Constants::CounterRate, RateUpRules::MaxDeclines);
        });
        popup->SetAcceptCallback([choice, reason, counter] { Answered(reason, *choice, counter); });
        popup->SetCancelCallback([reason, counter] { Answered(reason, RateUpChoice{}, counter); });
        popup->Show();
    });
}

} // namespace Kestrim::Pazzim
