#pragma once
// Popups of the shipped data folder on the real UI root, for tests of one popup's behaviour: the
// player's stored data in a folder of its own, popups requested as their requesters do (with the
// answers recorded), taps on objects through the real input queue, and frames until the coins of a
// payout have flown.
#include "engine/prefs/PlayerPrefs.h"
#include "support/AnalyticsRecorder.h"
#include "support/TempFolder.h"
#include "support/UiRootFixture.h"
#include "ui/popups/PopupsManager.h"
#include "ui/widgets/coins/FlyingCurrency.h"

#include <string>
#include <vector>

class PopupTest : public UiRootTest {
protected:
    TestSupport::TempFolder userData{true};
    TestSupport::AnalyticsRecorder analytics;
    std::vector<std::string> answers; // "accept", "cancel", "close", "custom:<action>"

    void SetUp() override {
        UiRootTest::SetUp();
        analytics.Install();
    }
    void TearDown() override {
        Tamrook::Analytics::Services::SetPrimary(nullptr);
        UiRootTest::TearDown();
    }
    // The UI root of the device kind, its splash closed as the first screen closes it.
    void Build(bool tablet = false) {
        ASSERT_TRUE(BuildRoot(tablet));
        stage.ui->CloseSplash();
    }
    // Requests the type from its archive as requesters do, records its answers and shows it; the
    // popup once it is open (null when it did not open within a few frames).
    template <class Popup>
    Popup* Open(Kestrim::Pazzim::UI::PopupTypes type,
                const std::function<void(Kestrim::Pazzim::UI::BasePopup*)>& configure = {}) {
        using Kestrim::Pazzim::UI::BasePopup;
        stage.popups->AddPopup(type, [this, configure](BasePopup* popup) {
            popup->SetCustomActionCallback(
                [this](const std::string& a) { answers.push_back("custom:" + a); });
            popup->SetCancelCallback([this] { answers.push_back("cancel"); });
            popup->SetCloseCallback([this] { answers.push_back("close"); });
            if (configure) configure(popup);
            popup->Show();
        });
        for (int i = 0; i < 10 && !stage.popups->IsPopupAdded(type); ++i)
            Frames(1);
        Frames(20); // the opening motion
        for (BasePopup* popup : stage.popups->CachedPopups())
            if (popup->popupType == type && popup->gameObject()->activeSelf())
                return dynamic_cast<Popup*>(popup);
        return nullptr;
    }
    // A tap on the middle of the object.
    void TapOn(const Engine::GameObject* object) {
        ASSERT_NE(object, nullptr);
        const Engine::Rect r = object->transform().worldRect();
        Tap({r.x + r.width / 2, r.y + r.height / 2});
    }
    // Frames until no coins are in the air (a flight takes about a second).
    void UntilCoinsArrived() {
        auto* flying = Kestrim::Pazzim::UI::Widgets::FlyingCurrency::instance();
        for (int i = 0; i < 240 && flying && flying->FlightsInAir() > 0; ++i)
            Frames(1);
        Frames(2);
    }
    static int Coins() { return Engine::PlayerPrefs::GetInt("UserCoins", 0); }
};
