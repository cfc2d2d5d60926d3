// The popup manager on the real UI root: stacking, the dimming background, taps on it, the show
// and close protocol, both creation roads, templates that cannot be had, and the game preloader.
#include "engine/resources/Resources.h"
#include "support/UiRootFixture.h"

#include <algorithm>

namespace {
using Kestrim::Pazzim::UI::BasePopup;
using Kestrim::Pazzim::UI::PopupsManager;
using Kestrim::Pazzim::UI::PopupTypes;
using TestSupport::UiEvents;

// WinPopup (built-in, cached), StartPuzzlePopup (built-in, not cached), SettingsPopup (archive, cached).
class Popups : public UiRootTest {
protected:
    // Taken from the stage once the root is built; the fixture does not own it.
    PopupsManager* popups = nullptr;
    // Counts the manager's state changes, so a test can show that a call changed nothing.
    int signals = 0;
    const Engine::Vector2 outside{540, 300}; // below every panel: the dimming background

    void SetUp() override {
        UiRootTest::SetUp();
        // The colour differs from the other templates' so that tests can tell whose dimming is
        // applied: blue 0x30, alpha 0x40. The onClose entry is a listener from the template, which
        // records "template:WinPopup" when the popup closes.
        data->Write("Resources/Popups/WinPopup.json",
                    TestSupport::PopupTemplate("WinPopup", true, "#10203040", false,
                                               R"(, "onClose": [{"target": "/", "method": "Record"}])"));
        data->Write("Resources/Popups/StartPuzzlePopup.json",
                    TestSupport::PopupTemplate("StartPuzzlePopup", false));
        data->WriteArchiveTemplate("settingspopup", "popups",
                                   TestSupport::PopupTemplate("SettingsPopup", true));
        ASSERT_TRUE(BuildRoot());
        stage.ui->CloseSplash(); // as the first screen does: it lies over everything
        popups = stage.popups;
        popups->OnStateChangeSignal.Add([this] { ++signals; });
    }
    // For built-in popups, which AddPopup() returns directly; null when the template cannot be
    // had. The frame lets the new state settle before a test looks at it.
    BasePopup* Open(PopupTypes type) {
        BasePopup* popup = popups->AddPopup(type);
        if (popup) popup->Show();
        Frames(1);
        return popup;
    }
    Engine::GameObject* Background() const { return popups->backgroundImage->gameObject(); }
    // A higher sibling index is drawn above a lower one.
    static int Index(const BasePopup* p) { return p->gameObject()->GetSiblingIndex(); }
    Engine::Color BackgroundColor() const { return popups->backgroundImage->color; }
};

TEST_F(Popups, ShowOnAnOpenPopupDoesNothing) {
    popups->AddPopup(PopupTypes::WinPopup); // asked for twice before it shows: still counted once
    BasePopup* win = popups->AddPopup(PopupTypes::WinPopup);
    int shows = 0;
    win->OnShow.AddListener([&](BasePopup*) { ++shows; });
    win->Show();
    win->Show();
    EXPECT_EQ(shows, 1);
    EXPECT_EQ(popups->PopupIndex(), 1);
    // Neither the two requests nor the second Show() signals; the one real opening does.
    EXPECT_EQ(signals, 1);
}

TEST_F(Popups, APopupOpensWithItsPanelGrowingAndTheDimmingFadingInAndClosesAtOnce) {
    BasePopup* win = popups->AddPopup(PopupTypes::WinPopup);
    win->Show();
    Engine::GameObject* panel = win->gameObject()->Find("Panel");
    // Checked before any frame runs: the panel starts at its small scale and the dimming at zero
    // alpha.
    EXPECT_FLOAT_EQ(panel->transform().localScale.x, BasePopup::OpenFromScale);
    EXPECT_FLOAT_EQ(BackgroundColor().a, 0);
    // Long enough for both the growing and the fading to finish.
    Frames(24);
    EXPECT_FLOAT_EQ(panel->transform().localScale.x, 1);
    // The last byte of #10203040 is the alpha: 0x40 = 64, and 64 / 255 is about 0.25.
    EXPECT_NEAR(BackgroundColor().a, 0x40 / 255.f, 1e-3) << "its own backColor";
    win->Close();
    // No frame runs after Close(), so popup and dimming must go without an animation.
    EXPECT_FALSE(win->gameObject()->activeSelf());
    EXPECT_FALSE(Background()->activeSelf());

    // With "openMotion" false the panel is at full scale and the dimming at full alpha straight
    // after Show(); 0xC8 = 200.
    data->Write("Resources/Popups/TakedPicturePopup.json",
                TestSupport::PopupTemplate("TakedPicturePopup", true, "#000000C8", false,
                                           R"(, "openMotion": false)"));
    BasePopup* still = popups->AddPopup(PopupTypes::TakedPicturePopup);
    still->Show();
    EXPECT_FLOAT_EQ(still->gameObject()->Find("Panel")->transform().localScale.x, 1) << "it moves itself";
    EXPECT_NEAR(BackgroundColor().a, 200 / 255.f, 1e-3) << "dimmed at once";
}

TEST_F(Popups, TwoStackedPopupsAreClosedTopFirstByTapsOnTheBackground) {
    BasePopup* first = Open(PopupTypes::WinPopup);
    BasePopup* second = Open(PopupTypes::StartPuzzlePopup);
    ASSERT_TRUE(first && second);
    EXPECT_GT(Index(second), Index(first)) << "created later, lies above";
    EXPECT_EQ(popups->Peek(), second);
    // From bottom to top the siblings are the first popup, the background and the second popup, so
    // the lower popup is dimmed as well.
    EXPECT_EQ(Engine::Ref<Engine::GameObject>(Background())->GetSiblingIndex(), Index(second) - 1)
        << "the background lies directly under the top popup";
    EXPECT_GT(Background()->GetSiblingIndex(), Index(first));
    Frames(15); // the dimming fades in
    EXPECT_NEAR(BackgroundColor().a, 200 / 255.f, 1e-3);

    int cancels = 0;
    second->SetCancelCallback([&] { ++cancels; });
    // A Ref turns false once its object is destroyed; the raw pointer would dangle and must not be
    // used after the tap.
    const Engine::Ref<BasePopup> secondRef(second);
    Tap(outside);
    Frames(1);
    EXPECT_EQ(cancels, 1) << "a tap on the background cancels the top popup";
    EXPECT_FALSE(secondRef) << "not cached: destroyed";
    EXPECT_EQ(popups->Peek(), first);
    EXPECT_EQ(popups->PopupIndex(), 1);
    EXPECT_TRUE(Background()->activeSelf());
    EXPECT_EQ(Background()->GetSiblingIndex(), Index(first) - 1) << "now under the one left open";
    // The blue of #10203040, 48 / 255 or about 0.19; the colour switches without a new fade when
    // the popup above closes.
    EXPECT_NEAR(BackgroundColor().b, 0x30 / 255.f, 1e-3) << "in its colour, at once";

    // The first popup is cached, so its pointer stays valid after this tap closes it.
    Tap(outside);
    EXPECT_FALSE(first->gameObject()->activeSelf()) << "cached: kept, closed";
    EXPECT_FALSE(Background()->activeSelf()) << "hidden when the last one closes";
    EXPECT_EQ(popups->PopupIndex(), 0);
    EXPECT_EQ(popups->Peek(), nullptr);

    const int before = signals;
    Tap(outside);
    EXPECT_EQ(signals, before) << "a tap with no popup open does nothing";
}

TEST_F(Popups, APopupCreatedEarlierStaysBelowWhateverTheOrderOfShowing) {
    BasePopup* early = popups->AddPopup(PopupTypes::WinPopup);
    BasePopup* late = popups->AddPopup(PopupTypes::StartPuzzlePopup);
    // Shown in the reverse of the order of creation; the popup created last must still be the one
    // on top.
    late->Show();
    early->Show();
    EXPECT_LT(Index(early), Index(late));
    EXPECT_EQ(popups->Peek(), late);
}

TEST_F(Popups, RequestingAnOpenCachedPopupHandsItOutAgainToBeShownAgain) {
    BasePopup* win = Open(PopupTypes::WinPopup);
    int shows = 0;
    // Added after the first opening, so only the repeated one is counted.
    win->OnShow.AddListener([&](BasePopup*) { ++shows; });
    EXPECT_EQ(popups->AddPopup(PopupTypes::WinPopup), win);
    // The new request leaves the open popup inactive; without that, Show() would do nothing on a
    // popup already open.
    EXPECT_FALSE(win->gameObject()->activeSelf());
    win->Show();
    EXPECT_EQ(shows, 1);
    EXPECT_TRUE(popups->IsPopupAdded(PopupTypes::WinPopup));
}

TEST_F(Popups, RemovingATypeNeverRequestedChangesNothing) {
    Open(PopupTypes::WinPopup);
    const int before = signals;
    // This type was never asked for, so there is no instance to remove and the open popup must
    // keep its count and dimming.
    popups->RemovePopup(PopupTypes::ShopPopup);
    EXPECT_EQ(signals, before) << "no signal";
    EXPECT_EQ(popups->PopupIndex(), 1);
    EXPECT_TRUE(Background()->activeSelf());
}

TEST_F(Popups, RemovingAClosedPopupLeavesTheOpenOneDimmed) {
    BasePopup* win = Open(PopupTypes::WinPopup);
    // Closed but cached, so an instance is still there for RemovePopup() to remove while the other
    // popup is open.
    win->Close();
    BasePopup* start = Open(PopupTypes::StartPuzzlePopup);
    popups->RemovePopup(PopupTypes::WinPopup); // as requesters do before opening theirs
    EXPECT_TRUE(start->gameObject()->activeSelf());
    EXPECT_EQ(popups->PopupIndex(), 1);
    EXPECT_TRUE(Background()->activeSelf());
    EXPECT_EQ(Background()->GetSiblingIndex(), Index(start) - 1);
}

TEST_F(Popups, ACachedPopupsRunTimeCloseListenersAreGoneWhenItCloses) {
    TestSupport::LogCapture log;
    BasePopup* win = Open(PopupTypes::WinPopup);
    int closes = 0;
    win->SetCloseCallback([&] { ++closes; });
    // The reset on closing drops run-time callbacks before OnClose fires, so this one can never
    // run; the error names the popup that was given it.
    ASSERT_FALSE(log.errors.empty()) << "a close callback on a cached popup is reported";
    EXPECT_NE(log.errors.back().find("WinPopup"), std::string::npos);
    // Forgets the events of opening, so the list below holds those of Close() alone.
    UiEvents().clear();
    win->Close();
    EXPECT_EQ(closes, 0);
    // The listener from the template survives the reset, unlike the callback added above.
    EXPECT_EQ((std::vector<std::string>{"reset:WinPopup", "internalClose:WinPopup", "template:WinPopup"}),
              UiEvents())
        << "reset first, then the manager's close, InternalClose and OnClose (its template listener)";
    EXPECT_FALSE(popups->IsPopupAdded(PopupTypes::WinPopup));
}

TEST_F(Popups, ANonCachedPopupsListenersHearItsAnswersAndItsClose) {
    BasePopup* start = Open(PopupTypes::StartPuzzlePopup);
    int accepts = 0, rejects = 0, closes = 0;
    // The setters return the popup, so calls can be chained.
    start->SetAcceptCallback([&] { ++accepts; })
        ->SetRejectCallback([&] { ++rejects; })
        ->SetCancelCallReject();
    start->SetCloseCallback([&] { ++closes; });
    // Cancel() gives an answer but does not close, so the same popup can still be accepted below.
    start->Cancel();
    EXPECT_EQ(rejects, 1) << "SetCancelCallReject: a cancel rejects too";
    start->AcceptAndClose();
    EXPECT_EQ(accepts, 1);
    // Unlike on a cached popup, the run-time close callback is still in place when the close
    // happens.
    EXPECT_EQ(closes, 1);
    EXPECT_FALSE(popups->HasActivePopups());
}

TEST_F(Popups, TextSettersWriteTheLabelsThePopupHas) {
    BasePopup* win = popups->AddPopup(PopupTypes::WinPopup);
    // A setter without its label still returns the popup, so the chain goes on to Show().
    win->SetTitle("Well done")->SetTextField("no text field: nothing happens")->Show();
    EXPECT_EQ(win->titleField->text(), "Well done");
}

TEST_F(Popups, AnArchivePopupArrivesInactiveUnderTheHolderAndItsArchiveIsReleased) {
    BasePopup* handed = nullptr;
    // The archive road hands the popup over in a callback some frames later, not as a return
    // value.
    popups->AddPopup(PopupTypes::SettingsPopup, [&](BasePopup* p) { handed = p; });
    EXPECT_EQ(handed, nullptr) << "over frames";
    Frames(4);
    ASSERT_NE(handed, nullptr);
    // The requester gets the popup hidden and decides when to show it.
    EXPECT_FALSE(handed->gameObject()->activeSelf());
    EXPECT_EQ(handed->gameObject()->parent(), popups->popupsHolder.get());
    EXPECT_EQ(handed->gameObject()->name(), "SettingsPopup");
    EXPECT_EQ(handed->popupType, PopupTypes::SettingsPopup);
    // The bundle is unloaded again although the popup made from it lives on.
    EXPECT_FALSE(Engine::AssetBundle::Loaded("settingspopup"));
    handed->Show();
    BasePopup* again = nullptr;
    // No frame runs before the check, so a cached popup must reach the callback within the call
    // itself.
    popups->AddPopup(PopupTypes::SettingsPopup, [&](BasePopup* p) { again = p; });
    EXPECT_EQ(again, handed) << "cached: handed out at once";
}

// One way for a template to fail: `prepare` damages the data folder, and `logged` is a text that
// at least one error must contain.
struct BadPopup {
    // Also becomes the test's name, so it must be unique among the cases.
    const char* name;
    PopupTypes type;
    // A plain function pointer, so the lambdas given here cannot capture anything.
    void (*prepare)(TestSupport::DataOverlay& d);
    const char* logged;
};

class BrokenPopups : public Popups, public testing::WithParamInterface<BadPopup> {};

TEST_P(BrokenPopups, ShowNothingAndLeaveTheOpenPopupsAlone) {
    const BadPopup& c = GetParam();
    // The damage is done before the popup is first requested, so no good copy is cached.
    c.prepare(*data);
    BasePopup* open = Open(PopupTypes::WinPopup);
    // Starts after the good popup has opened, so what is captured comes from the broken request.
    TestSupport::LogCapture log;
    bool called = false;
    // Each type has to be requested by its own road. `called` means a popup was handed out:
    // through the callback for an archive, as a non-null result for a built-in one.
    if (RequestedThrough(c.type) == Kestrim::Pazzim::UI::PopupSource::Archive)
        popups->AddPopup(c.type, [&](BasePopup*) { called = true; });
    else
        called = popups->AddPopup(c.type) != nullptr;
    Frames(4);
    EXPECT_FALSE(called);
    EXPECT_EQ(popups->Peek(), open);
    EXPECT_EQ(popups->CachedPopups().size(), 1u);
    // A half-built popup left behind would be a third child.
    EXPECT_EQ(popups->popupsHolder->childCount(), 2) << "the background and the open popup only";
    const bool named = std::any_of(log.errors.begin(), log.errors.end(), [&](const std::string& e) {
        return e.find(c.logged) != std::string::npos;
    });
    EXPECT_TRUE(named) << c.name << ": " << (log.errors.empty() ? "no error" : log.errors.back());
}

// The ShopPopup cases break the archive road at different points: no bundle, bad JSON, a missing
// view, no controller. The AskNamePopup case covers the built-in road.
INSTANTIATE_TEST_SUITE_P(
    Cases, BrokenPopups,
    testing::Values(
        BadPopup{"no archive", PopupTypes::ShopPopup,
                 [](TestSupport::DataOverlay& d) { d.Remove("bundles/shoppopup"); }, "shoppopup"},
        BadPopup{"not parsable", PopupTypes::ShopPopup,
                 [](TestSupport::DataOverlay& d) { d.WriteArchiveTemplate("shoppopup", "popups", "[1, 2"); },
                 "not valid JSON"},
        BadPopup{"lacks a view", PopupTypes::ShopPopup,
                 [](TestSupport::DataOverlay& d) {
                     // The template parses and has its controller, but its text field names a view
                     // that is not in the tree.
                     d.WriteArchiveTemplate("shoppopup", "popups",
                                            TestSupport::PopupTemplate("ShopPopup", true, "#000000C8", false,
                                                                       R"(, "textField": "Panel/Missing")"));
                 },
                 "Panel/Missing"},
        BadPopup{"no controller", PopupTypes::ShopPopup,
                 [](TestSupport::DataOverlay& d) {
                     // Valid JSON with an inactive root, so the missing controller is the one
                     // thing wrong.
                     d.WriteArchiveTemplate("shoppopup", "popups",
                                            R"({"name": "ShopPopup", "active": false})");
                 },
                 "no popup controller"},
        BadPopup{"no built in template", PopupTypes::AskNamePopup,
                 [](TestSupport::DataOverlay& d) { d.Remove("Resources/Popups/AskNamePopup.json"); },
                 "Popups/AskNamePopup"}),
    [](const testing::TestParamInfo<BadPopup>& info) {
        // Test names cannot contain spaces: "no archive" becomes "no_archive".
        std::string n = info.param.name;
        std::replace(n.begin(), n.end(), ' ', '_');
        return n;
    });

TEST_F(Popups, AnArchivePopupWithAnActiveRootIsReportedAndHandedOutInactive) {
    // The last argument makes the root active. That is an error in the template but not a fatal
    // one: it is logged, and the popup is still handed out.
    data->WriteArchiveTemplate("shoppopup", "popups",
                               TestSupport::PopupTemplate("ShopPopup", true, "#000000C8", true));
    TestSupport::LogCapture log;
    BasePopup* handed = nullptr;
    popups->AddPopup(PopupTypes::ShopPopup, [&](BasePopup* p) { handed = p; });
    Frames(4);
    ASSERT_NE(handed, nullptr);
    // Left active, the popup would count as open already and Show() would do nothing.
    EXPECT_FALSE(handed->gameObject()->activeSelf()) << "so that Show() shows it";
    ASSERT_FALSE(log.errors.empty());
    EXPECT_NE(log.errors.back().find("inactive root"), std::string::npos);
}

// ---- The game preloader ----

TEST_F(Popups, ASecondPreloaderRequestIsIgnoredWithItsCallback) {
    int first = 0, second = 0;
    popups->ShowGamePreloader(true, 15, [&] { ++first; });
    // Asked for while the first request is still showing, so this callback is never kept.
    popups->ShowGamePreloader(true, 15, [&] { ++second; });
    EXPECT_TRUE(popups->loader->activeSelf());
    popups->HideGamePreloader();
    // The first hide has used up the callback, so a second one must not run it again.
    popups->HideGamePreloader();
    EXPECT_EQ(first, 1) << "run once and forgotten";
    EXPECT_EQ(second, 0) << "dropped";
    EXPECT_FALSE(popups->loader->activeSelf());
}

TEST_F(Popups, ThePreloaderHidesItselfWhenItsTimeOutRunsOut) {
    int hidden = 0;
    popups->ShowGamePreloader(true, 0.5f, [&] { ++hidden; });
    // At 60 frames a second 25 frames are about 0.42 s, short of the 0.5 s time-out; the 10 below
    // bring it to about 0.58 s, past it.
    Frames(25);
    EXPECT_TRUE(popups->IsGamePreloaderShowing());
    Frames(10);
    EXPECT_FALSE(popups->IsGamePreloaderShowing());
    EXPECT_EQ(hidden, 1);
    // The same time-out, but with auto-hide off it must not end the wait.
    popups->ShowGamePreloader(false, 0.5f, nullptr);
    Frames(60);
    EXPECT_TRUE(popups->IsGamePreloaderShowing()) << "without auto-hide it waits for its caller";
}

TEST_F(Popups, HidingThePreloaderWithoutShowingItKeepsAnOpenPopupDimmed) {
    Open(PopupTypes::WinPopup);
    // With no preloader showing, this call must leave the dimming to the popup that still needs
    // it.
    popups->HideGamePreloader();
    EXPECT_TRUE(Background()->activeSelf());
}

// Every popup template the game ships: an inactive root and a popup controller, and it builds.
TEST(PopupTemplates, EveryShippedPopupHasAnInactiveRootAndAController) {
    namespace fs = std::filesystem;
    // A plain TEST has no fixture to start the engine, so it is set up here on a headless
    // platform.
    Engine::Init(Engine::Platform::CreateHeadless(540, 960));
    Kestrim::Pazzim::RegisterGame();
    // Cleared before and after, so that state neither comes in from another test nor leaks into
    // the next.
    Engine::ProcessState::ResetAll();
    const fs::path data = Engine::Application::streamingAssetsPath();
    std::vector<fs::path> files;
    for (const auto& entry :
         fs::recursive_directory_iterator(data, fs::directory_options::follow_directory_symlink)) {
        // The generic form uses forward slashes on every platform, which the searches below depend
        // on.
        const std::string path = entry.path().generic_string();
        // Built-in templates are .json files under Resources/Popups; those that go into archives
        // are .prefab files under prefabs/popups.
        if (path.find("/Resources/Popups/") != std::string::npos && entry.path().extension() == ".json")
            files.push_back(entry.path());
        if (path.find("/prefabs/popups/") != std::string::npos && entry.path().extension() == ".prefab")
            files.push_back(entry.path());
    }
    // With an empty list the loop below would pass without checking anything.
    EXPECT_GE(files.size(), 2u) << "BadConnectionPopup and DiskFullPopup at least";
    for (const fs::path& file : files) {
        // A new capture for each file, so an error is reported against the template that caused
        // it.
        TestSupport::LogCapture log;
        const auto t = Engine::Template::Parse(TestSupport::TempFolder::Read(file.string()), file.string());
        ASSERT_NE(t, nullptr) << file;
        // A missing "active" counts as true, so a template must state false explicitly.
        EXPECT_FALSE(t->document().value("active", true))
            << file << ": a popup template needs an inactive root";
        Engine::GameObject* popup = t->Instantiate();
        ASSERT_NE(popup, nullptr) << file;
        EXPECT_NE(popup->GetComponent<BasePopup>(), nullptr) << file;
        // The message is evaluated only on failure, when there is at least one error, so front()
        // is valid.
        EXPECT_TRUE(log.errors.empty()) << file << ": " << log.errors.front();
    }
    Engine::ProcessState::ResetAll();
}

} // namespace
