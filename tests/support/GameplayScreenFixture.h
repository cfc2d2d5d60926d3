#pragma once
// The gameplay screen as the game shows it, for its tests: the real UI root over a data folder of
// the test's own, the game's models (a user with coins and hints), the achievements, an advert
// manager on a mediation SDK the test answers itself, analytics recorded, and helpers that play a
// layout with a picture and wait for the screen's moments.
#include "common/Constants.h"
#include "common/MainFlags.h"
#include "common/thirdparty/ThirdPartyFlags.h"
#include "common/utils/DateTexts.h"
#include "content/catalog/PuzzlesManager.h"
#include "content/records/PuzzleItemModel.h"
#include "engine/core/Clock.h"
#include "engine/core/Time.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/tween/Tween.h"
#include "gameplay/GameplayInterface.h"
#include "gameplay/GameplayRandom.h"
#include "gameplay/PuzzlePiece.h"
#include "gameplay/StandardGameRules.h"
#include "gameplay/input/PieceTouchDetector.h"
#include "player/achievements/AchievementsManager.h"
#include "player/game/GameManager.h"
#include "services/ads/AdManager.h"
#include "services/ads/AdUtils.h"
#include "support/AnalyticsRecorder.h"
#include "support/FakeServices.h"
#include "support/FieldFixture.h"
#include "support/TempFolder.h"
#include "support/UiRootFixture.h"
#include "ui/popups/PopupsManager.h"
#include "ui/screens/gameplay/GameplayScreen.h"
#include "ui/screens/loading/LoadingScreen.h"

#include <functional>

class GameplayScreenTest : public UiRootTest {
protected:
    using GameplayScreen = Kestrim::Pazzim::UI::Screens::GameplayScreen;
    using PuzzlesManager = Kestrim::Pazzim::Core::Managers::PuzzlesManager;
    using AdManager = Tamrook::Ads::AdManager;
    static constexpr const char* RewardedUnit = "quiltra_rewarded";

    TestSupport::TempFolder user{true};
    TestSupport::AnalyticsRecorder analytics;
    std::shared_ptr<TestSupport::FakeMediation> sdk = std::make_shared<TestSupport::FakeMediation>();
    Kestrim::Pazzim::UI::PopupsManager* popups = nullptr;

    void SetUp() override {
        UiRootTest::SetUp();
        Engine::PlayerPrefs::Reload();
        // A player who started the game a while ago (the analytics read it with every event).
        Engine::PlayerPrefs::SetString(Kestrim::Pazzim::Constants::Regage,
                                       Kestrim::Utils::FormatRegage(Engine::Clock::Now().AddDays(-3)));
        analytics.Install();
        Tamrook::Ads::Mediation::SetInstance(sdk);
        Tamrook::ThirdParty::Social::SetInstance(std::make_shared<TestSupport::FakeSocial>());
        Tamrook::ThirdParty::Attribution::SetInstance(std::make_shared<TestSupport::FakeAttribution>());
        Kestrim::Pazzim::Gameplay::SeedGameplayRandom(77);
    }

    // The UI root and the managers the screen talks to; false when the root cannot be built.
    bool BuildGame(bool tablet = false) {
        if (!BuildRoot(tablet)) return false;
        popups = stage.popups;
        auto* game = Engine::GameObject::Create("GameManager")
                         ->AddComponent<Kestrim::Pazzim::Core::Managers::GameManager>();
        game->Initialize();
        Engine::GameObject::Create("Achievements")
            ->AddComponent<Kestrim::Pazzim::Core::Managers::AchievementsManager>()
            ->Initialize();
        auto* ads = Engine::GameObject::Create("Ads")->AddComponent<AdManager>();
        Frames(1);
        Tamrook::ThirdParty::ThirdPartyFlags::MEDIATION_INITIALIZED = true;
        ads->Initialize();
        return true;
    }
    // The catalog of this build, for tests that play from the player's position.
    PuzzlesManager* Catalog() {
        if (!PuzzlesManager::instance()) {
            auto* m = Engine::GameObject::Create("PuzzlesManager")->AddComponent<PuzzlesManager>();
            m->Initialize();
            m->LoadPuzzleDataSync();
        }
        return PuzzlesManager::instance();
    }

    Kestrim::Pazzim::Core::Models::Impl::IUserModel& User() {
        return *Kestrim::Pazzim::Core::Managers::GameManager::instance()->User();
    }

    struct Level {
        std::string layout = "square34";
        bool lives = false;
        bool firstLevel = false;
        Engine::TexturePtr picture = nullptr; // default: a picture whose colours tell where a texel is
    };
    // The puzzle the gameplay screen plays next, and the player's position for it.
    void Prepare(Level level) {
        PuzzlesManager::SetCurrentMaxMainLevel(level.firstLevel ? 0 : 3);
        PuzzlesManager::SetCurrentMainLevel(level.firstLevel ? 0 : 3);
        PuzzlesManager::SetCurrentDifficulty(0);
        auto puzzle = std::make_shared<Kestrim::Pazzim::Models::PuzzleItemModel>();
        puzzle->uid = "test_" + level.layout;
        puzzle->difficulties = {level.layout, level.layout, level.layout};
        puzzle->IsForLives = level.lives;
        GameplayScreen::FixedLevel = {puzzle,
                                      level.picture ? level.picture : GameplayTests::PositionPicture()};
    }
    // The gameplay screen on that layout and picture, until the game runs and input is free.
    GameplayScreen* Play(Level level) {
        Prepare(std::move(level));
        stage.navigation->Goto(Kestrim::Pazzim::UI::GameplayState(Kestrim::Pazzim::MainFlags::IsIPad),
                               "test");
        EXPECT_TRUE(StepUntil([this] { return Ready(); })) << "the game did not start";
        return Screen();
    }
    GameplayScreen* Screen() const { return dynamic_cast<GameplayScreen*>(stage.navigation->GetCurScreen()); }
    Kestrim::Pazzim::Gameplay::StandardGameRules& Rules() const { return *Screen()->_gameRules; }
    Kestrim::Pazzim::Gameplay::GameplayInterface& Ui() const { return *Screen()->iface; }

    // Started, the preloader gone, the hearts filled, nothing moving.
    bool Ready() const {
        GameplayScreen* screen = Screen();
        if (!screen || !screen->_gameRules || !screen->_gameRules->isGameStarted) return false;
        const Engine::GameObject* preloader = screen->iface->Preloader.get();
        return preloader && !preloader->activeSelf() &&
               !Kestrim::Pazzim::Gameplay::PieceTouchDetector::LOCK && Settled();
    }
    bool Settled() const {
        for (const auto* p : Rules().LivePieces())
            if (Engine::Tweens::IsTweening(p->gameObject())) return false;
        return true;
    }
    // Frames until `done` holds, at most `seconds` of game time.
    static bool StepUntil(const std::function<bool()>& done, float seconds = 10) {
        const float end = Engine::Time::time() + seconds;
        while (!done()) {
            if (Engine::Time::time() > end) return false;
            Frames(1);
            Tamrook::Ads::AdUtils::UpdateThreadStack();
        }
        return true;
    }
    static void Wait(float seconds) {
        const float end = Engine::Time::time() + seconds;
        while (Engine::Time::time() < end)
            Frames(1);
    }

    // A trade through the rules (as the input interpreter makes them) that brings neither piece
    // home: two free same-shaped pieces neither of which stands on the other's home.
    void WrongTrade() {
        using Kestrim::Pazzim::Gameplay::SamePlace;
        const auto pieces = Rules().LivePieces();
        for (auto* a : pieces)
            for (auto* b : pieces)
                if (a != b && a->type == b->type && !a->IsAtHome() && !b->IsAtHome() &&
                    !SamePlace(a->PositionOnField, b->Position) &&
                    !SamePlace(b->PositionOnField, a->Position)) {
                    const Engine::Vector3 at = b->transform().position();
                    Rules().DragPiece(a, at.x, at.y);
                    Rules().DropPiece(a, at.x, at.y);
                    StepUntil([this] { return Settled() && !Screen()->OnGameProcessingFlag; }, 3);
                    return;
                }
        ADD_FAILURE() << "no wrong trade on this field";
    }

    // The rewarded advert the advert manager waits for, loaded as the SDK reports it.
    void LoadRewarded() {
        ASSERT_TRUE(StepUntil([this] { return sdk->LoadsOf(RewardedUnit) > 0; }, 8));
        sdk->FireLoaded(Tamrook::Ads::AdKind::Rewarded, RewardedUnit,
                        TestSupport::FakeMediation::Info(RewardedUnit));
        Tamrook::Ads::AdUtils::UpdateThreadStack();
    }
    // The advert on screen ends: watched to the end or closed early.
    void EndAdvert(bool rewarded) {
        using TestSupport::FakeMediation;
        if (rewarded) sdk->FireReward(RewardedUnit, FakeMediation::Info(RewardedUnit));
        sdk->FireHidden(Tamrook::Ads::AdKind::Rewarded, RewardedUnit, FakeMediation::Info(RewardedUnit));
        Tamrook::Ads::AdUtils::UpdateThreadStack();
    }
};
