// The gameplay screen's picture over the loopback content server: a failed download is tried once
// more without a word, a second failure leaves for the packs screen with the bad-connection popup,
// a picture of another shape is played, and nothing is ever a blank field.
#include "ContentServer.h"
#include "content/UrlGenerator.h"
#include "content/images/ImageLoader.h"
#include "engine/texture/ImageCodec.h"
#include "engine/ui/Image.h"
#include "support/GameplayScreenFixture.h"
#include "support/LogCapture.h"
#include "support/LoopbackContent.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <thread>

using namespace Kestrim::Pazzim;
using QuiltraTools::Fault;
using UI::MainScreensStates;
using UI::PopupTypes;
using UI::Screens::LoadingScreen;

namespace {

// Makes a gradient, red growing with x and green with y over a fixed blue, and encodes it. Since x
// stays below w, x * 255 / w stays below 255 and fits a byte: at width 720 the last column gives
// 254. The string is built from iterators, so zero bytes in the data are kept.
std::string Jpeg(int w, int h) {
    std::vector<uint8_t> px;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            px.insert(px.end(), {uint8_t(x * 255 / w), uint8_t(y * 255 / h), 90});
    const auto jpg = Engine::ImageCodec::EncodeJpeg(w, h, Engine::TextureFormat::RGB24, px);
    return {jpg.begin(), jpg.end()};
}

struct Answer {
    const char* name;
    Fault fault;       // how the server answers the picture
    bool recovers;     // the fault is gone before the second try
    int width, height; // the picture it serves (0: none, a 404)
    bool plays;        // the level is played
};
void PrintTo(const Answer& a, std::ostream* os) {
    *os << a.name;
}

class GameplayPicture : public GameplayScreenTest, public testing::WithParamInterface<Answer> {
protected:
    static void SetUpTestSuite() {
        // One server is shared by all the cases of the suite, which is why SetUp() resets it and
        // each case clears away its own old picture.
        content = new TestSupport::LoopbackContent();
        ASSERT_TRUE(content->Start());
    }
    static void TearDownTestSuite() { delete content; }
    void SetUp() override {
        GameplayScreenTest::SetUp();
        content->Reset();
        Support::UrlGenerator::SetBaseUrl(content->server().BaseUrl());
    }
    void TearDown() override {
        // Held answers are let go and the loader's requests cancelled before the fixture comes
        // down, so that none of them is left waiting on a screen that is gone. The base URL is
        // static and is cleared last, so later tests do not inherit this server.
        content->server().ReleaseStalls();
        if (auto* loader = Core::Managers::ImageLoader::instance()) loader->CancelAllRequests();
        GameplayScreenTest::TearDown();
        Support::UrlGenerator::SetBaseUrl("");
    }
    // Frames with a little real time for the server, at most `seconds` of game time.
    static bool Until(const std::function<bool()>& done, float seconds) {
        // The limit is counted in game time, while the short sleep in the loop spends real time,
        // which the server's thread needs to answer. The condition is tested before the limit, so
        // one that already holds returns true without running a frame.
        const float end = Engine::Time::time() + seconds;
        while (!done()) {
            if (Engine::Time::time() > end) return false;
            Frames(1);
            std::this_thread::sleep_for(std::chrono::microseconds(300));
        }
        return true;
    }
    static inline TestSupport::LoopbackContent* content = nullptr;
};

TEST_P(GameplayPicture, IsTriedTwiceThenTheConnectionIsBlamed) {
    const Answer& a = GetParam();
    ASSERT_TRUE(BuildGame());
    Engine::GameObject::Create("ImageLoader")->AddComponent<Core::Managers::ImageLoader>();
    PuzzlesManager& catalog = *Catalog();
    PuzzlesManager::SetCurrentMaxMainLevel(4);
    PuzzlesManager::SetCurrentMainLevel(4);
    // The test asks for the same puzzle the screen will pick at main level 4, which lets it set up
    // the answer before the first request.
    const auto puzzle = GameplayScreen::MainPuzzleAt(catalog, 4);
    const std::string url = Support::UrlGenerator::GetImageUrl(*puzzle, false);
    // Cutting off the base URL leaves the path by which the server knows the picture for faults,
    // files and request counts.
    const std::string path = url.substr(content->server().BaseUrl().size());
    std::filesystem::remove(content->Served(path)); // what an earlier case served
    // With width 0 nothing is written. The file has just been removed, so the server has no
    // picture to give and the "missing" case gets its 404 without any fault being set.
    if (a.width > 0) content->Write(path, Jpeg(a.width, a.height));
    content->server().SetFault(path, a.fault);

    stage.navigation->Goto(UI::GameplayState(false), "test");
    ASSERT_TRUE(Until([&] { return content->server().RequestCount(path) >= 1; }, 2));
    // Only cases whose first answer fails go through here; "served" and "another_shape" go
    // straight on to the final wait.
    if (a.fault != Fault::None || a.width == 0) {
        // The first answer fails; a second request follows a second later without any message.
        const bool stalls = a.fault == Fault::Stall;
        // The condition never holds, so this simply runs 0.3 seconds. That lets the first request
        // fail before the fault is cleared; cleared too early, it might be answered well and no
        // second try would happen.
        Until([] { return false; }, 0.3f);
        if (a.recovers) content->server().ClearFaults();
        ASSERT_TRUE(
            Until([&] { return content->server().RequestCount(path) >= 2 || popups->HasActivePopups(); },
                  stalls ? 13.f : 3.f));
        EXPECT_FALSE(popups->IsPopupAdded(PopupTypes::BadConnectionPopup)) << "no message after one failure";
        EXPECT_EQ(stage.navigation->CurrentState, MainScreensStates::GameplayScreenState);
        if (stalls) content->server().ReleaseStalls();
    }
    // Either outcome ends the wait and its result is dropped, since the checks below tell which
    // one it was.
    Until([&] { return Ready() || popups->IsPopupAdded(PopupTypes::BadConnectionPopup); }, 13);
    if (a.plays) {
        ASSERT_TRUE(Ready()) << "the level is played";
        EXPECT_FALSE(popups->HasActivePopups());
        const auto* picture = Ui().Picture->GetComponent<Engine::UI::Image>();
        ASSERT_TRUE(picture->sprite);
        // The sprite is the 3:4 part of the picture, so its height is limited by the picture's
        // height or by its width over 0.75. For 720 by 960 both give 960; for 1500 by 400 it is
        // the smaller of 400 and 2000, so 400. One texel of rounding is allowed.
        EXPECT_NEAR(picture->sprite->rect().height, std::min<float>(a.height, a.width / 0.75f), 1);
        return;
    }
    EXPECT_TRUE(popups->IsPopupAdded(PopupTypes::BadConnectionPopup));
    EXPECT_FALSE(LoadingScreen::NextLevel) << "the loading screen goes on to the packs screen";
    EXPECT_TRUE(
        Until([&] { return stage.navigation->CurrentState == MainScreensStates::LoadingScreenState; }, 2));
    // The count is read after the screen has been left, so a third request made in the meantime
    // would show as well.
    EXPECT_EQ(content->server().RequestCount(path), 2) << "exactly one more try";
}

// "recovers" is what separates the two gateway timeouts: the same first failure ends in a played
// level or in the popup, depending on the second answer alone.
INSTANTIATE_TEST_SUITE_P(
    Answers, GameplayPicture,
    testing::Values(Answer{"served", Fault::None, false, 720, 960, true},
                    Answer{"another_shape", Fault::None, false, 1500, 400, true},
                    Answer{"gateway_timeout_then_recovered", Fault::GatewayTimeout, true, 720, 960, true},
                    Answer{"gateway_timeout_twice", Fault::GatewayTimeout, false, 720, 960, false},
                    Answer{"not_a_picture", Fault::Broken, false, 720, 960, false},
                    Answer{"missing", Fault::None, false, 0, 0, false},
                    Answer{"stalled", Fault::Stall, false, 720, 960, false}),
    [](const testing::TestParamInfo<Answer>& info) { return info.param.name; });

} // namespace
