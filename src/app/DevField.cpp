/*
 * Plays one puzzle layout with a given picture in the real gameplay screen, without the rest of
 * the game's flow. It checks the layout, loads the picture, builds the user interface and hands
 * the level to the screen through static fields before navigating there. From then on either the
 * driver session takes over or a local loop steps frames, starts the solver when asked and decides
 * when to stop. The exit code tells the outcome: 0 for a normal end, 1 when something could not be
 * loaded, started or saved, 2 for an unknown layout and 3 for a run that was not won.
 */
#include "app/DevField.h"

#include "app/DevPicture.h"
#include "app/DriverSession.h"
#include "content/catalog/PuzzlesManager.h"
#include "content/records/PuzzleItemModel.h"
#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/FramePacer.h"
#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "engine/core/SceneManager.h"
#include "engine/tween/Tween.h"
#include "gameplay/GameplayServices.h"
#include "gameplay/StandardGameRules.h"
#include "gameplay/input/PieceTouchDetector.h"
#include "gameplay/solver/AutoPlayer.h"
#include "ui/harness/UiHarness.h"
#include "ui/screens/gameplay/GameplayScreen.h"

#include <algorithm>
#include <cstdio>

namespace Kestrim::Pazzim {

namespace {
using Gameplay::PieceTouchDetector;
using Gameplay::StandardGameRules;
using UI::Screens::GameplayScreen;

constexpr int kFramesAfterEnd = 90; // the lock bursts have ended, the failed popup is up
// How many frames the field may take to start before the run gives up.
constexpr int kFramesToStart = 3600;

bool Screenshot(const std::string& path) {
    const bool saved = Engine::Loop::backend()->Screenshot(path);
    if (saved)
        std::fprintf(stderr, "quiltra: saved %s\n", path.c_str());
    else
        std::fprintf(stderr, "quiltra: cannot write %s\n", path.c_str());
    return saved;
}

// Ends the entry's scene before the process exits, so nothing outlives the engine's tables.
struct SceneShutdown {
    // Routines and tweens are stopped before the objects are destroyed, so none of them is left to
    // act on an object that is gone.
    ~SceneShutdown() {
        Engine::Loop::RunQuitHooks();
        Engine::Routines::Clear();
        Engine::Tweens::KillAll();
        Engine::SceneManager::DestroyAll();
    }
};

// The gameplay screen shown now, once its template has arrived.
GameplayScreen* Screen() {
    // Searched anew at each call, since the screen appears only some frames after the navigation
    // request.
    for (const auto& root : Engine::SceneManager::roots())
        if (auto* screen = root->GetComponentInChildren<GameplayScreen>()) return screen;
    return nullptr;
}
} // namespace

// Joins the names with spaces and wraps them. A line of 85 characters takes a name of 5 but not
// one of 6, as 91 is over 90. Continuation lines are indented by two spaces to match the first
// line in the message of RunDevField.
std::string LayoutNamesText() {
    std::string text, line;
    for (const std::string& name : Gameplay::GameplayServices::Layouts()) {
        if (!line.empty() && line.size() + name.size() > 90) {
            text += line + "\n  ";
            line.clear();
        }
        line += (line.empty() ? "" : " ") + name;
    }
    return text + line;
}

int RunDevField(const RunDescription& run) {
    const DevFieldOptions& o = run.field;
    const auto names = Gameplay::GameplayServices::Layouts();
    if (std::find(names.begin(), names.end(), o.field) == names.end()) {
        std::fprintf(stderr, "quiltra: --field: there is no layout '%s'; the layouts are:\n  %s\n",
                     o.field.c_str(), LayoutNamesText().c_str());
        return 2;
    }
    // Declared before the scene is built, so its destructor runs on every return below, the
    // driver's included.
    const SceneShutdown shutdown;
    Core::Managers::PuzzlesManager::SetCurrentMaxMainLevel(o.firstLevel ? 0 : 1);
    Core::Managers::PuzzlesManager::SetCurrentDifficulty(0);
    Core::Managers::PuzzlesManager::SetCurrentLevelsPack(-1);

    const Engine::TexturePtr picture = LoadDevPicture(o.picture);
    if (!picture) return 1;

    // The real gameplay screen over the user interface, on a puzzle of this layout and picture.
    const auto stage = UI::Harness::Build(run.tablet, run.language);
    if (!stage) return 1;
    auto level = std::make_shared<Models::PuzzleItemModel>();
    level->uid = "dev_" + o.field;
    // The same layout fills all three difficulties, so whichever is picked, this one is played.
    level->difficulties = {o.field, o.field, o.field};
    level->IsForLives = o.lives;
    // Both fields must be set before Goto, because the screen it opens takes its level from them.
    GameplayScreen::FixedLevel = {level, picture};
    GameplayScreen::FixedLevelStopsAtWin = true;
    stage->navigation->Goto(UI::GameplayState(run.tablet), "startgame");

    Engine::Ref<Gameplay::Solver::AutoPlayer> player;
    // Called after each frame and does nothing until the rules exist and the game has started.
    // Once player is set, later calls return at once, so only one solver is added.
    auto startPlayer = [&] {
        GameplayScreen* screen = Screen();
        StandardGameRules* rules = screen ? screen->_gameRules.get() : nullptr;
        if (player || !o.autoplay || !rules || !rules->isGameStarted) return;
        player = rules->gameObject()->AddComponent<Gameplay::Solver::AutoPlayer>();
        player->rules = rules;
        player->wrongMoves = o.wrongMoves;
    };
    // The local loop is skipped here, and with it startPlayer, so --autoplay adds no solver in a
    // driver run.
    if (run.driver) return RunDriverSession(run);

    const bool headless = Engine::Application::isHeadless();
    const bool ends = headless || !run.screenshot.empty(); // a window stays until it is closed
    const int frameLimit = run.frames > 0 ? run.frames : 120;
    // Headless with nothing scripted, nothing else would stop it spinning a core.
    const int pacedFps = headless && !run.Scripted() ? Engine::FramePacer::HeadlessFramesPerSecond : 0;
    Engine::FramePacer pacer;
    // With no mid-game file the shot counts as taken already, which switches that step off.
    bool midTaken = o.midScreenshot.empty(), reported = false;
    // -1 means the game is still going; from 0 up it counts frames since the end.
    int framesSinceEnd = -1;
    for (int frame = 0; !Engine::Application::QuitRequested(); ++frame) {
        Engine::Loop::Step();
        if (frame == 0)
            std::fprintf(stderr, "quiltra: first frame drawn after %.1f ms of CPU time\n",
                         Engine::Loop::FirstFrameCpuSeconds() * 1e3);
        pacer.Wait(pacedFps);
        startPlayer();
        const GameplayScreen* screen = Screen();
        const StandardGameRules* rules = screen ? screen->_gameRules.get() : nullptr;
        if ((!rules || !rules->isGameStarted) && frame > kFramesToStart) {
            std::fprintf(stderr, "quiltra: the field '%s' did not start\n", o.field.c_str());
            return 1;
        }
        // Waits until the drag count is reached and the touch lock is released, so the picture is
        // not taken in the middle of a move.
        if (player && !midTaken && player->dragsDone >= o.midDrags && !PieceTouchDetector::LOCK) {
            // The solver pauses while the last move lands.
            midTaken = true;
            player->SetEnabled(false);
            // These steps run inside one pass of the outer loop, so they do not count towards
            // frame or its limits.
            for (int i = 0; i < 40; ++i)
                Engine::Loop::Step();
            Screenshot(o.midScreenshot);
            player->SetEnabled(true);
        }
        const bool failed = screen && screen->isShowingLevelFailed;
        const bool won = rules && rules->isGameWin;
        if ((won || failed) && !reported) {
            reported = true;
            if (won)
                std::fprintf(stderr, "quiltra: solved in %d moves\n", rules->movesCount);
            else
                std::fprintf(stderr, "quiltra: level failed, no hearts left\n");
        }
        // With a solver, the solver's own finish ends the run, or a failure does; without one, a
        // win or a failure does.
        const bool over = player ? player->finished() || failed : failed || won;
        if (over && framesSinceEnd < 0) framesSinceEnd = 0;
        // The counter goes from 0 to 1 in the pass that sees the end and breaks at 91, so 90 more
        // frames are drawn first.
        if (ends && framesSinceEnd >= 0 && ++framesSinceEnd > kFramesAfterEnd) break;
        // The frame limit holds only for runs without --autoplay; a solver run ends by its result
        // instead.
        if (ends && !player && !o.autoplay && frame >= frameLimit) break;
    }
    if (!run.screenshot.empty() && !Screenshot(run.screenshot)) return 1;
    const GameplayScreen* screen = Screen();
    const StandardGameRules* rules = screen ? screen->_gameRules.get() : nullptr;
    // The result line goes to stdout, apart from the progress messages on stderr, and is printed
    // when a solver played or the level failed. A field played by hand and not failed returns 0
    // without it.
    if (player || (screen && screen->isShowingLevelFailed)) {
        const bool won = rules && rules->isGameWin;
        const char* result = won ? "won" : screen->isShowingLevelFailed ? "failed" : "not won";
        std::printf("field %s: %s in %d moves (%d drags), hearts %d\n", o.field.c_str(), result,
                    rules ? rules->movesCount : 0, player ? player->dragsDone : 0,
                    rules ? rules->heartsCount : 0);
        return won ? 0 : 3;
    }
    return 0;
}

} // namespace Kestrim::Pazzim
