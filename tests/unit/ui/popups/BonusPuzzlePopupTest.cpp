// The bonus offer with its shipped template and the ad manager over a fake advert SDK: a watched
// advert accepts and closes once; an advert closed early, or no advert service, leaves the offer
// open with its button usable; skipping answers cancel.
#include "ui/popups/results/BonusPuzzlePopup.h"
#include "common/thirdparty/ThirdPartyFlags.h"
#include "engine/prefs/PlayerPrefs.h"
#include "services/ads/AdManager.h"
#include "services/ads/AdUtils.h"
#include "support/AnalyticsRecorder.h"
#include "support/FakeServices.h"
#include "support/TempFolder.h"
#include "support/UiRootFixture.h"
#include "ui/harness/HarnessContent.h"

namespace {
using Kestrim::Pazzim::UI::PopupTypes;
using Kestrim::Pazzim::UI::Popups::BonusPuzzlePopup;
using Tamrook::Ads::AdKind;
using Tamrook::Ads::AdManager;
using TestSupport::FakeMediation;

// The fake's loads and events are matched by this id, so it has to equal the unit the ad manager
// asks for; otherwise StartAdverts fails at its check for a load.
constexpr const char* RewardedUnit = "quiltra_rewarded";

// A test optionally starts the adverts, opens the offer, taps it and then plays the SDK's part
// through Finish. The popup's callbacks write to answers, whose exact order and length show that
// each answer came once.
class BonusPopup : public UiRootTest {
protected:
    TestSupport::TempFolder folder{true};
    TestSupport::AnalyticsRecorder analytics;
    std::shared_ptr<FakeMediation> sdk = std::make_shared<FakeMediation>();
    std::vector<std::string> answers;
    BonusPuzzlePopup* popup = nullptr;

    void SetUp() override {
        UiRootTest::SetUp();
        Engine::PlayerPrefs::Reload();
        analytics.Install();
        ASSERT_TRUE(BuildRoot());
        // The splash is up after the root is built, so it is taken away before any test taps the
        // popup.
        stage.ui->CloseSplash();
    }
    void TearDown() override {
        // The recorder is a member of this fixture and dies after TearDown, so the analytics
        // services must let go of it first.
        Tamrook::Analytics::Services::SetPrimary(nullptr);
        UiRootTest::TearDown();
    }
    // The ad manager started over the fake SDK, with a rewarded video loaded.
    void StartAdverts() {
        // The order counts: the fake SDK is in place before the manager exists, and the
        // initialized flag is set before Initialize is called.
        Tamrook::Ads::Mediation::SetInstance(sdk);
        auto* ads = Engine::GameObject::Create("Ads")->AddComponent<AdManager>();
        Frames(1);
        Tamrook::ThirdParty::ThirdPartyFlags::MEDIATION_INITIALIZED = true;
        ads->Initialize();
        // 480 frames are 8 s, one second past the moment of the first load, which leaves room for
        // it to be requested.
        Frames(60 * 8); // the first rewarded load starts 7 s after the SDK
        ASSERT_GT(sdk->LoadsOf(RewardedUnit), 0);
        sdk->FireLoaded(AdKind::Rewarded, RewardedUnit, FakeMediation::Info(RewardedUnit));
        // Events fired on the fake are followed by this call, which lets them take effect before
        // the test goes on; Finish and the later reload do the same.
        Tamrook::Ads::AdUtils::UpdateThreadStack();
    }
    void Open() {
        const auto& bonus = Kestrim::Pazzim::UI::Harness::EnsureCatalog().BonusLevels();
        ASSERT_FALSE(bonus.empty());
        // The callback runs in a later frame, so it captures its own copy of the bonus list. The
        // model and all callbacks are set before Show.
        stage.popups->AddPopup(PopupTypes::BonusPuzzlePopup,
                               [this, bonus](Kestrim::Pazzim::UI::BasePopup* p) {
                                   popup = dynamic_cast<BonusPuzzlePopup*>(p);
                                   p->SetModel(bonus.front());
                                   p->SetAcceptCallback([this] { answers.push_back("accept"); });
                                   p->SetCancelCallback([this] { answers.push_back("cancel"); });
                                   p->SetCloseCallback([this] { answers.push_back("close"); });
                                   p->Show();
                               });
        // Stops as soon as the callback has set popup, and gives up after 600 frames, ten seconds,
        // so a missing archive fails the assertion instead of hanging.
        for (int i = 0; i < 600 && !popup; ++i) // the archive opens over frames
            Frames(1);
        ASSERT_NE(popup, nullptr);
        Frames(30); // the appear animation
    }
    void TapAdvert() {
        Tap(Engine::Vector2(popup->AdButton->transform().position()));
        Tamrook::Ads::AdUtils::UpdateThreadStack();
    }
    bool MainCanvasOn() const { return stage.ui->mainCanvas->enabled(); }
    void Finish(bool rewarded) {
        // The reward comes before the hidden event. An advert hidden without one counts as closed
        // early and must not accept the offer.
        if (rewarded) sdk->FireReward(RewardedUnit, FakeMediation::Info(RewardedUnit));
        sdk->FireHidden(AdKind::Rewarded, RewardedUnit, FakeMediation::Info(RewardedUnit));
        Tamrook::Ads::AdUtils::UpdateThreadStack();
        Frames(2);
    }
};

TEST_F(BonusPopup, AWatchedAdvertAcceptsAndClosesOnce) {
    StartAdverts();
    Open();
    EXPECT_EQ(analytics.Last("pop_up")["pop_up_id"], "bonus_level");
    EXPECT_EQ(analytics.Last("pop_up")["show_reason"], "auto");
    EXPECT_FLOAT_EQ(popup->canvasGroup->alpha, 1.f);
    TapAdvert();
    EXPECT_FALSE(MainCanvasOn()) << "the advert covers the game";
    // The button is locked while the advert runs, so a second tap cannot ask for another.
    EXPECT_FALSE(popup->AdButton->interactable());
    Finish(true);
    EXPECT_EQ(answers, (std::vector<std::string>{"accept", "close"}));
    EXPECT_TRUE(MainCanvasOn());
    EXPECT_FALSE(stage.popups->IsPopupAdded(PopupTypes::BonusPuzzlePopup));
}

TEST_F(BonusPopup, AnAdvertClosedEarlyLeavesTheOfferOpenToChooseAgain) {
    StartAdverts();
    Open();
    TapAdvert();
    Finish(false);
    EXPECT_TRUE(answers.empty());
    EXPECT_TRUE(MainCanvasOn());
    EXPECT_TRUE(popup->AdButton->interactable());
    EXPECT_TRUE(stage.popups->IsPopupAdded(PopupTypes::BonusPuzzlePopup));
    // A later advert that is watched still pays off exactly once.
    sdk->FireLoaded(AdKind::Rewarded, RewardedUnit, FakeMediation::Info(RewardedUnit));
    // The first advert has been used up, so a new one is loaded before the button is tapped again.
    // After it, answers must hold one accept and one close, with nothing left over from the first
    // try.
    Tamrook::Ads::AdUtils::UpdateThreadStack();
    TapAdvert();
    Finish(true);
    EXPECT_EQ(answers, (std::vector<std::string>{"accept", "close"}));
}

TEST_F(BonusPopup, WithoutAdvertsTheOfferStaysAndSkipAnswersCancel) {
    // StartAdverts is left out on purpose, so the tap finds no advert to show; the offer must
    // neither accept nor lock its button.
    Open();
    TapAdvert();
    EXPECT_TRUE(answers.empty());
    EXPECT_TRUE(MainCanvasOn());
    EXPECT_TRUE(popup->AdButton->interactable());
    const Engine::GameObject* skip = popup->gameObject()->Find("Panel/SkipBtn");
    ASSERT_NE(skip, nullptr);
    Tap(Engine::Vector2(skip->transform().position()));
    EXPECT_EQ(answers, (std::vector<std::string>{"cancel", "close"}));
}

} // namespace
