/*
 * Checks how a preview view loads, shows, shares and gives up its picture. Small JPEG files in a
 * temporary folder stand in for downloads: the setter asks the ImageLoader for a file address, the
 * read goes on in real time, and the answer arrives while frames run. Tests therefore poll with
 * RunUntil for loading and count frames for fades and delays. Each SetterView is one view, and
 * each Answers records what its owner was told.
 */
#include "ui/widgets/images/PuzzleItemPreviewSetter.h"
#include "common/Constants.h"
#include "content/images/ImageLoader.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/device/Device.h"
#include "engine/texture/ImageCodec.h"
#include "support/EngineFixture.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>
#include <thread>

using Kestrim::Pazzim::Core::Managers::ImageLoader;
using Kestrim::Pazzim::UI::Widgets::PuzzleItemPreviewSetter;
using State = Kestrim::Pazzim::UI::Widgets::ImageSetter::ImageLoaderStates;
using TestSupport::TempFolder;
using namespace std::chrono_literals;

namespace {

// A picture of its own size, so that a test can tell which one is shown.
std::string Jpeg(int width, int height) {
    // The largest values are 63 * 3 = 189 and 59 * 3 = 177 for the sizes used here, so the
    // gradient never wraps round in a byte.
    std::vector<uint8_t> px;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            px.insert(px.end(), {uint8_t(x * 3), uint8_t(y * 3), 90});
    const auto bytes = Engine::ImageCodec::EncodeJpeg(width, height, Engine::TextureFormat::RGB24, px);
    return {bytes.begin(), bytes.end()};
}

// Records the callbacks of one SetImage call. cached starts as true and ms as -1, so a test
// expecting false and 0 also proves that the callback wrote them. Both callbacks hold a pointer to
// this object, so it has to stay in place while an answer can still come.
struct Answers {
    int set = 0, failed = 0;
    bool cached = true;
    int ms = -1;
    PuzzleItemPreviewSetter::SetCallback OnSet() {
        return [this](bool c, int m) {
            ++set;
            cached = c;
            ms = m;
        };
    }
    PuzzleItemPreviewSetter::FailedCallback OnFailed() {
        return [this] { ++failed; };
    }
};

// A setter built as the cell template builds it: the picture view, then the overlay's background,
// spinner and text, and the debug bars.
struct SetterView {
    Engine::GameObject* root;
    Engine::UI::Image* picture;
    Engine::UI::Image* bg;
    Engine::GameObject* icon;
    Engine::GameObject* text;
    Engine::UI::Image* bar;
    PuzzleItemPreviewSetter* setter;

    SetterView() {
        root = Engine::GameObject::Create("Preview");
        picture = root->AddComponent<Engine::UI::Image>();
        bg = Engine::GameObject::Create("LoaderBg", root)->AddComponent<Engine::UI::Image>();
        icon = Engine::GameObject::Create("Spinner", root);
        text = Engine::GameObject::Create("Text", root);
        bar = Engine::GameObject::Create("Bar", root)->AddComponent<Engine::UI::Image>();
        bar->gameObject()->SetActive(false);
        root->SetActive(false); // wakes with its parts set, as a template does
        setter = root->AddComponent<PuzzleItemPreviewSetter>();
        setter->loadingInProcessBgObject = bg;
        setter->loadingInProcessIconObject = icon;
        setter->loadingInProcessTextObject = text;
        setter->debugProgressBar = bar;
        root->SetActive(true);
    }
    // True only when all three parts are up. A false result does not say which one is gone, so the
    // fade tests look at the parts one by one.
    bool OverlayUp() const {
        return bg->gameObject()->activeSelf() && icon->activeSelf() && text->activeSelf();
    }
    // Gives a zero size when no sprite is set, so a size check fails cleanly instead of reading
    // through null.
    Engine::Vector2 SpriteSize() const {
        return picture->sprite ? picture->sprite->size() : Engine::Vector2{};
    }
};

// Each test gets its own loader and two pictures of different shape: "wide" is 64 by 48 and "tall"
// is 40 by 60, so the sprite size tells which one arrived.
class PuzzleItemPreviewSetterTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Engine::Device::Profile().internetReachability =
            Engine::NetworkReachability::ReachableViaLocalAreaNetwork;
        TempFolder::Write(pictures.File("wide_480.jpg"), Jpeg(64, 48));
        TempFolder::Write(pictures.File("tall_480.jpg"), Jpeg(40, 60));
        loader = Engine::GameObject::Create("ImageLoader")->AddComponent<ImageLoader>();
    }
    void TearDown() override {
        // Requests are cancelled first so that no new cache writes follow, then the pending ones
        // are waited for. The temporary folders are members and go after TearDown, so a write
        // still running would lose its folder.
        loader->CancelAllRequests();
        EXPECT_TRUE(RunUntil([this] { return loader->PendingCacheWrites() == 0; }));
        EngineTest::TearDown();
    }

    // The name is given without its size suffix: "wide" becomes the address of wide_480.jpg. A
    // name with no file behind it, such as "missing", makes the load fail.
    std::string Url(const std::string& name) const { return "file://" + pictures.File(name + "_480.jpg"); }

    // Frames with a little real time, for the file reads on the worker thread.
    static bool RunUntil(const std::function<bool()>& done, std::chrono::milliseconds limit = 10s) {
        // The limit is real time, while each pass advances the game by one frame. The condition is
        // tested first, so one that already holds costs no frame, and running out of time returns
        // false for the caller to assert on.
        const auto end = std::chrono::steady_clock::now() + limit;
        while (!done()) {
            if (std::chrono::steady_clock::now() > end) return false;
            Frames(1);
            std::this_thread::sleep_for(1ms);
        }
        return true;
    }
    // Counts the frames an object stays active. An overlay that never goes gives 120, which fails
    // the caller's check instead of hanging.
    static int FramesUntilGone(Engine::GameObject* o) {
        int frames = 0;
        while (o->activeSelf() && frames < 120) {
            Frames(1);
            ++frames;
        }
        return frames;
    }
    void Load(SetterView& view, const std::string& name, Answers& answers, bool needCut = false) {
        view.setter->SetImage(Url(name), true, needCut, false, 0, answers.OnSet(), answers.OnFailed());
    }

    TempFolder data{true};
    TempFolder pictures;
    ImageLoader* loader = nullptr;
};

} // namespace

TEST_F(PuzzleItemPreviewSetterTest, ADownloadShowsThePictureAndFadesTheOverlaySlowerThanACachedOne) {
    SetterView first;
    Answers a;
    Load(first, "wide", a);
    // No frame has run since Load, so the state and the overlay have to change inside the call.
    EXPECT_EQ(first.setter->GetState(), "Loading");
    EXPECT_TRUE(first.OverlayUp());
    ASSERT_TRUE(RunUntil([&] { return a.set == 1; }));
    EXPECT_FALSE(a.cached);
    EXPECT_EQ(first.setter->State, State::ImageSet);
    EXPECT_TRUE(first.setter->IsImageSet());
    EXPECT_EQ(first.SpriteSize(), (Engine::Vector2{64, 48})); // the whole texture
    EXPECT_EQ(first.picture->sprite->pixelsPerUnit(), 100);
    EXPECT_EQ(first.picture->color, Engine::Color::white());
    // The spinner and the text go at once; the background fades in 0.27 s.
    EXPECT_FALSE(first.icon->activeSelf());
    EXPECT_FALSE(first.text->activeSelf());
    EXPECT_TRUE(first.bg->gameObject()->activeSelf());
    const int downloadedFade = FramesUntilGone(first.bg->gameObject());
    // 0.27 * 60 = 16.2, so 15 to 17 frames pass. The cached fade below is 0.1 * 60 = 6, so 5 to 7
    // pass and the two ranges cannot be confused.
    EXPECT_NEAR(downloadedFade, 0.27 * 60, 1.5);

    // The second view must find the picture already in the loader. If it asked earlier, it might
    // join the first transfer and not count as cached.
    ASSERT_TRUE(RunUntil([&] { return loader->IsLoaded(Url("wide")); }));
    SetterView second;
    Answers b;
    Load(second, "wide", b);
    ASSERT_TRUE(RunUntil([&] { return b.set == 1; }));
    EXPECT_TRUE(b.cached);
    EXPECT_NEAR(FramesUntilGone(second.bg->gameObject()), 0.1 * 60, 1.5);
}

TEST_F(PuzzleItemPreviewSetterTest, TheSameAddressAgainAnswersAtOnceWithoutLoading) {
    SetterView view;
    Answers a;
    Load(view, "wide", a);
    ASSERT_TRUE(RunUntil([&] { return a.set == 1; }));
    const auto shown = view.picture->sprite;

    Answers again;
    Load(view, "wide", again);
    // Checked without running a frame: the view answers from what it already shows. This answer
    // reports cached as false and 0 ms, and nothing is queued in the loader.
    EXPECT_EQ(again.set, 1);
    EXPECT_FALSE(again.cached);
    EXPECT_EQ(again.ms, 0);
    EXPECT_EQ(loader->QueuedRequests(), 0);
    EXPECT_EQ(view.picture->sprite, shown);
    EXPECT_EQ(view.setter->State, State::ImageSet);
}

TEST_F(PuzzleItemPreviewSetterTest, ANewerAddressReplacesTheListenerOfAnEarlierOne) {
    SetterView view;
    Answers first, second;
    Load(view, "wide", first);
    Load(view, "tall", second);
    // Waiting for the loader to run dry gives the earlier request every chance to answer too.
    // Without it the zero count below could just mean that the first answer was late.
    ASSERT_TRUE(RunUntil([&] { return second.set == 1 && !loader->HasActiveRequests(); }));
    Frames(5);
    EXPECT_EQ(first.set + first.failed, 0);
    EXPECT_EQ(view.SpriteSize(), (Engine::Vector2{40, 60}));
    EXPECT_EQ(view.setter->LastUrl(), Url("tall"));
}

TEST_F(PuzzleItemPreviewSetterTest, AFailureLeavesTheOverlayAndTellsTheOwner) {
    Engine::Debug::SetQuiet(true);
    SetterView view;
    Answers a;
    Load(view, "missing", a);
    ASSERT_TRUE(RunUntil([&] { return a.failed == 1; }));
    // A fade after a download takes about 16 frames, so 30 are enough to show one that was started
    // by mistake.
    Frames(30);
    Engine::Debug::SetQuiet(false);
    EXPECT_EQ(a.set, 0);
    EXPECT_EQ(view.setter->State, State::Sleeping);
    EXPECT_FALSE(view.setter->IsImageSet());
    EXPECT_TRUE(view.OverlayUp());
    EXPECT_EQ(view.bg->color.a, 1);
}

TEST_F(PuzzleItemPreviewSetterTest, ResetGivesUpTheTextureThreeSecondsLaterUnlessAnotherViewShowsIt) {
    SetterView alone, sharedA, sharedB;
    Answers a, b, c;
    Load(alone, "tall", a);
    Load(sharedA, "wide", b); // one transfer, one texture for both
    Load(sharedB, "wide", c);
    ASSERT_TRUE(RunUntil([&] { return a.set && b.set && c.set; }));
    ASSERT_EQ(sharedA.picture->sprite->texture(), sharedB.picture->sprite->texture());
    // A weak pointer, so that the test does not itself keep the texture alive. The shared texture
    // is held strongly instead, because it is asked about its destroyed state at the end.
    std::weak_ptr<Engine::Texture2D> aloneTexture = alone.picture->sprite->texture();
    const auto sharedTexture = sharedA.picture->sprite->texture();

    alone.setter->Reset();
    sharedA.setter->Reset();
    EXPECT_EQ(alone.setter->State, State::Sleeping);
    EXPECT_FALSE(alone.picture->sprite);
    EXPECT_EQ(alone.picture->color, (Engine::Color{0, 0, 0, 0}));
    EXPECT_TRUE(alone.OverlayUp());
    EXPECT_TRUE(alone.setter->LastUrl().empty());
    // 170 frames stop just short of the three seconds, and the 20 after them reach 190 frames or
    // 3.17 s. The texture has to go between the two.
    Frames(170); // 2.8 s
    ASSERT_FALSE(aloneTexture.expired());
    EXPECT_FALSE(aloneTexture.lock()->destroyed());
    Frames(20);
    EXPECT_TRUE(aloneTexture.expired());
    EXPECT_FALSE(sharedTexture->destroyed()); // still shown by the other view
    EXPECT_TRUE(sharedB.picture->sprite->valid());
}

TEST_F(PuzzleItemPreviewSetterTest, NeedCutShowsTheLowerLeftSquareFromTheEndOfTheFrame) {
    SetterView view;
    Answers a;
    Load(view, "tall", a, true);
    // Waits for the state rather than the callback, because a cut picture only appears at the end
    // of a frame.
    ASSERT_TRUE(RunUntil([&] { return view.setter->State == State::ImageSet; }));
    EXPECT_EQ(view.picture->sprite->rect().x, 0);
    EXPECT_EQ(view.picture->sprite->rect().y, 0);
    // The square's side is the shorter edge: 40 by 60 gives 40 by 40 from the corner at 0, 0, and
    // the 30 by 20 texture below gives 20 by 20.
    EXPECT_EQ(view.SpriteSize(), (Engine::Vector2{40, 40}));

    // A texture at hand, without the fade: the overlay goes at once and the picture comes at the
    // frame's end.
    SetterView local;
    auto texture = std::make_shared<Engine::Texture2D>(30, 20);
    local.setter->SetLocalTexture(texture, true, true, false);
    EXPECT_FALSE(local.bg->gameObject()->activeSelf());
    EXPECT_FALSE(local.setter->IsImageSet());
    Frames(1);
    EXPECT_TRUE(local.setter->IsImageSet());
    EXPECT_EQ(local.SpriteSize(), (Engine::Vector2{20, 20}));
}

TEST_F(PuzzleItemPreviewSetterTest, CancellingOrDestroyingTheViewReleasesTheRequest) {
    SetterView cancelled, destroyed;
    Answers a, b;
    Load(cancelled, "wide", a);
    Load(destroyed, "tall", b);
    // Both requests are still open here: one is given up by a call, the other by destroying its
    // view.
    cancelled.setter->CancelLoad();
    EXPECT_EQ(cancelled.setter->State, State::Sleeping);
    Engine::Object::DestroyImmediate(destroyed.root);
    ASSERT_TRUE(RunUntil([&] { return !loader->HasActiveRequests(); }));
    Frames(10);
    // Both Answers outlive the views, so a late callback would be counted here rather than go
    // unseen.
    EXPECT_EQ(a.set + a.failed + b.set + b.failed, 0);
    EXPECT_FALSE(cancelled.setter->IsImageSet());
}

TEST_F(PuzzleItemPreviewSetterTest, TheProgressBarShowsInADebugBuildOnly) {
    for (const bool debug : {false, true}) {
        Kestrim::Pazzim::Constants::DEBUG_BUILD = debug;
        SetterView view;
        bool barSeen = false;
        // Each pass loads a different picture, so the second is not served from what the first
        // left in the loader. Null callbacks have to be accepted as well.
        view.setter->SetImage(Url(debug ? "wide" : "tall"), true, false, false, 0, nullptr, nullptr);
        ASSERT_TRUE(RunUntil([&] {
            // Sampled on every poll, before the test for the end, because the bar is hidden again
            // by the time the picture is up.
            barSeen = barSeen || view.bar->gameObject()->activeSelf();
            return view.setter->IsImageSet();
        }));
        EXPECT_EQ(barSeen, debug);
        EXPECT_FALSE(view.bar->gameObject()->activeSelf()); // hidden once the picture is up
    }
}
