#pragma once
// The real start of the game in-process, headless: a writable data folder of the test's own, a
// data folder the test may add templates to (screens, popups), the consent pre-accepted, the
// events that reach the primary analytics service recorded and the error log captured. StartGame
// loads the splash scene and runs frames until the first screen is shown; Restart ends the run
// (every object and process-wide value) and keeps the data folders, as a second start would.
#include "app/main/Main.h"
#include "engine/core/SceneManager.h"
#include "engine/prefs/PlayerPrefs.h"
#include "services/ServiceSettings.h"
#include "support/AnalyticsRecorder.h"
#include "support/DataOverlay.h"
#include "support/LogCapture.h"
#include "support/UiFixture.h"
#include "ui/navigation/ScreenNavigationManager.h"

#include <memory>
#include <string>
#include <vector>

class StartupTest : public GameUiTest {
protected:
    TestSupport::TempFolder folder{true};
    TestSupport::LogCapture log;
    TestSupport::AnalyticsRecorder analytics;
    std::unique_ptr<TestSupport::DataOverlay> data = std::make_unique<TestSupport::DataOverlay>();

    void SetUp() override {
        GameUiTest::SetUp();
        Prepare();
    }
    void TearDown() override {
        GameUiTest::TearDown(); // the view tree goes before its data folder
        data.reset();
    }

    // The splash scene, then frames until the first screen shows (at most `limit` frames).
    bool StartGame(int limit = 600) {
        Engine::SceneManager::LoadScene(0);
        for (int i = 0; i < limit; ++i) {
            Frames(1);
            const auto* navigation = Kestrim::Pazzim::UI::ScreenNavigationManager::instance();
            if (navigation && navigation->GetCurScreen()) return true;
        }
        return false;
    }
    // As StartGame, then the rest of the start-up routine (its last step waits three seconds).
    bool StartAndSettle() { return StartGame() && Settle(); }
    bool Settle() {
        for (int i = 0; i < 400 && !(main() && main()->StartupFinished()); ++i)
            Frames(1);
        return main() && main()->StartupFinished();
    }
    // The end of this run and the start of the next one over the same folders.
    void Restart() {
        Engine::PlayerPrefs::Save(); // as the game's quit hook does
        Engine::ProcessState::ResetAll();
        Engine::Time::SetFixedStep(1.f / 60.f);
        Prepare();
    }

    static Kestrim::Pazzim::Main* main() {
        auto* root = Engine::SceneManager::FindRoot("MainScene");
        return root ? root->GetComponent<Kestrim::Pazzim::Main>() : nullptr;
    }
    static Kestrim::Pazzim::UI::MainScreensStates State() {
        const auto* navigation = Kestrim::Pazzim::UI::ScreenNavigationManager::instance();
        return navigation ? navigation->CurrentState : Kestrim::Pazzim::UI::MainScreensStates::EmptyState;
    }
    // The technical events sent so far: "step_name:first_start".
    std::vector<std::string> TechnicalSteps() const {
        std::vector<std::string> steps;
        for (const auto& e : analytics.events())
            if (e.name == "technical")
                steps.push_back(e.parameters.value("step_name", "") + ":" +
                                e.parameters.value("first_start", ""));
        return steps;
    }
    bool Logged(const std::string& part) const {
        for (const auto& e : log.errors)
            if (e.find(part) != std::string::npos) return true;
        return false;
    }

private:
    void Prepare() {
        Engine::PlayerPrefs::Reload();
        analytics.Install();
        Tamrook::ThirdParty::ServiceSettings::Current().consentPreAccepted = true;
    }
};
