/*
 * Drives the consent step of start-up against fake services, covering the first question, the
 * remembered answer, a damaged state file and a failing service. A launch installs a new consent
 * service, runs the flow and leaves a callback that raises a flag; the tests then run frames until
 * the form or the flag appears. Answers come through the main-thread queue, so frames have to run
 * before a result is visible. Within a test, two launches are linked by the state file on disk.
 */
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/ui/Text.h"
#include "services/ServiceSettings.h"
#include "services/thirdparty/ConsentFlow.h"
#include "services/thirdparty/ConsentForm.h"
#include "services/thirdparty/ThirdPartyManager.h"
#include "support/FakeServices.h"
#include "support/LogCapture.h"
#include "support/TempFolder.h"
#include "support/UiFixture.h"

#include <chrono>
#include <gtest/gtest.h>
#include <thread>

using Tamrook::ThirdParty::ConsentFlow;
using Tamrook::ThirdParty::ConsentStatus;
using Tamrook::ThirdParty::LocalConsentForm;

namespace {

class ConsentTest : public GameUiTest {
protected:
    TestSupport::TempFolder folder{true};
    TestSupport::LogCapture log;
    bool started = false;

    void SetUp() override {
        GameUiTest::SetUp();
        Tamrook::ThirdParty::CloudServices::SetInstance(std::make_shared<TestSupport::FakeCloudServices>());
        Tamrook::ThirdParty::RemoteConfig::SetInstance(std::make_shared<TestSupport::FakeRemoteConfig>());
        Tamrook::Ads::Mediation::SetInstance(std::make_shared<TestSupport::FakeMediation>());
        Tamrook::ThirdParty::Social::SetInstance(std::make_shared<TestSupport::FakeSocial>());
        Tamrook::Analytics::Services::SetPrimary(std::make_shared<TestSupport::FakePrimary>());
        // The manager drains the main-thread queue each frame; without it the answers posted by
        // the consent service would never reach the flow's callback.
        Engine::GameObject::Create("ThirdParty")->AddComponent<Tamrook::ThirdParty::ThirdPartyManager>();
    }
    // A start of the game: a fresh consent service reads the stored state, then the flow runs.
    void Launch() {
        // Cleared first, so that a second launch in the same test cannot pass on the flag left by
        // the first.
        started = false;
        Tamrook::ThirdParty::Consent::SetInstance(std::make_shared<LocalConsentForm>());
        ConsentFlow::Run([this] { started = true; });
    }
    // Frames until `done`; the consent service answers from a worker thread meanwhile.
    static bool Until(const std::function<bool()>& done, int frames = 300) {
        // The condition is tested before each frame, so one that already holds costs no frame. The
        // sleep gives the worker real time: 300 frames add at least 90 ms.
        for (int i = 0; i < frames && !done(); ++i) {
            Frames(1);
            std::this_thread::sleep_for(std::chrono::microseconds(300));
        }
        // Asked once more, so a condition that came true in the last frame still counts.
        return done();
    }
    static Engine::GameObject* Form() { return Engine::SceneManager::FindRoot("ConsentView"); }
};

TEST_F(ConsentTest, TheFirstRunShowsTheFormAndStartsTheServicesOnlyOnceItIsAccepted) {
    Launch();
    ASSERT_TRUE(Until([] { return Form() != nullptr; }));
    // Thirty further frames give a flow that does not wait the chance to show itself; a check
    // right after the form appears would prove little.
    Frames(30);
    EXPECT_FALSE(started) << "start-up waits for the answer";
    auto* title = Form()->Find("Panel/Title")->GetComponent<Engine::UI::Text>();
    EXPECT_EQ(title->text(), "Your privacy");
    auto* accept = Form()->Find("Panel/AcceptButton");
    Tap(accept->transform().worldRect().center());
    ASSERT_TRUE(Until([&] { return started; }));
    Frames(1);
    EXPECT_EQ(Form(), nullptr);
    EXPECT_EQ(Tamrook::ThirdParty::Consent::Instance().consentStatus(), ConsentStatus::Obtained);
    // Read from the file and not from the service, because the file is what the next launch starts
    // from.
    auto stored = nlohmann::json::parse(TestSupport::TempFolder::Read(LocalConsentForm::StatePath()));
    EXPECT_EQ(stored["status"], "Obtained");

    // The next start refreshes the stored state: no form.
    Launch();
    ASSERT_TRUE(Until([&] { return started; }));
    EXPECT_EQ(Form(), nullptr);
}

TEST_F(ConsentTest, TheSwitchPreAcceptsConsentSoNothingWaits) {
    Tamrook::ThirdParty::ServiceSettings::Current().consentPreAccepted = true;
    Launch();
    ASSERT_TRUE(Until([&] { return started; }));
    EXPECT_EQ(Form(), nullptr);
    EXPECT_EQ(Tamrook::ThirdParty::Consent::Instance().consentStatus(), ConsentStatus::Obtained);
    // The pre-accepted answer is stored too, although no form was shown.
    EXPECT_TRUE(std::filesystem::exists(LocalConsentForm::StatePath()));
}

TEST_F(ConsentTest, ADamagedStateFileAsksAgain) {
    TestSupport::TempFolder::Write(LocalConsentForm::StatePath(), "{ half written");
    Launch();
    ASSERT_TRUE(Until([] { return Form() != nullptr; }));
    EXPECT_EQ(log.warnings.size(), 1u);
}

// A consent service that fails, as a real one can: start-up goes on.
struct FailingConsent : Tamrook::ThirdParty::IConsentForm {
    // Picks the failing step: true makes the refresh answer "offline", false lets it answer with
    // an empty error so that the form call fails instead.
    bool refreshFails = false;
    void RequestConsentInfoUpdate(bool, Done done) override {
        // The answer is given on another thread, yet the join means it has been given before this
        // call returns.
        std::thread([done, e = refreshFails ? "offline" : ""] { done(e); }).join();
    }
    void LoadAndShowConsentFormIfRequired(Done dismissed) override { dismissed("form unavailable"); }
    ConsentStatus consentStatus() const override { return ConsentStatus::Unknown; }
};

TEST_F(ConsentTest, ConsentErrorsAreLoggedAndNeverStopStartUp) {
    for (bool refreshFails : {true, false}) {
        SCOPED_TRACE(refreshFails ? "refresh fails" : "form fails");
        log.errors.clear();
        auto form = std::make_shared<FailingConsent>();
        form->refreshFails = refreshFails;
        Tamrook::ThirdParty::Consent::SetInstance(form);
        started = false;
        ConsentFlow::Run([this] { started = true; });
        // The worker has already finished here, so the lowered flag shows that the callback was
        // queued and not run on the worker's thread.
        EXPECT_FALSE(started) << "answers reach the game through the main-thread queue";
        ASSERT_TRUE(Until([&] { return started; }));
        ASSERT_EQ(log.errors.size(), 1u);
        EXPECT_NE(log.errors[0].find(refreshFails ? "offline" : "form unavailable"), std::string::npos);
        // A static flag outlives the pass; lowering it lets the second pass start like a new run.
        Tamrook::ThirdParty::ThirdPartyManager::SOCIAL_INITIALIZED = false;
    }
}

} // namespace
