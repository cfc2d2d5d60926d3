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
#include "engine/ui/Image.h"
#include "gameplay/FieldScene.h"
#include "gameplay/GameplayServices.h"
#include "gameplay/StandardGameRules.h"
#include "gameplay/input/GameplayInputInterpreter.h"
#include "gameplay/input/PieceTouchDetector.h"
#include "gameplay/solver/AutoPlayer.h"

#include <algorithm>
#include <cstdio>

namespace Kestrim::Pazzim {

namespace {
using Gameplay::PieceTouchDetector;
using Gameplay::StandardGameRules;

constexpr int kFramesAfterEnd = 90; // the lock bursts and the zoom have ended
constexpr int kFramesToStart = 3600;
constexpr Engine::Color kHeartOn{0.91f, 0.22f, 0.3f, 1}, kHeartOff{0.3f, 0.3f, 0.34f, 1};
constexpr Engine::Color kWinFrame{0.98f, 0.8f, 0.3f, 1};

Engine::UI::Image* Plate(const std::string& name, Engine::GameObject* parent, Engine::Color color) {
    Engine::GameObject* o = Engine::GameObject::Create(name, parent);
    auto* image = o->AddComponent<Engine::UI::Image>();
    image->color = color;
    image->raycastTarget = false;
    return image;
}

// What the gameplay screen will do around the field: mirror the rules' processing into the input
// lock, show the hearts and the win, and end the level when the hearts are gone.
struct Surroundings {
    Gameplay::FieldScene scene;
    std::vector<Engine::UI::Image*> hearts;
    Engine::GameObject* winFrame = nullptr;
    bool failed = false;

    void Build(bool lives) {
        winFrame = Plate("WinFrame", scene.root, kWinFrame)->gameObject();
        const Engine::Vector2 size = scene.scalingArea->transform().sizeDelta;
        winFrame->transform().sizeDelta = size + Engine::Vector2{24, 24};
        winFrame->SetSiblingIndex(0);
        winFrame->SetActive(false);
        if (!lives) return;
        for (int i = 0; i < 3; ++i) {
            auto* heart = Plate("Heart" + std::to_string(i), scene.root, kHeartOn);
            auto& t = heart->transform();
            t.anchorMin = t.anchorMax = {0.5f, 1};
            t.sizeDelta = {56, 56};
            t.anchoredPosition = {static_cast<float>(i - 1) * 80, -60};
            hearts.push_back(heart);
        }
    }
    void Refresh(const StandardGameRules& rules) {
        for (size_t i = 0; i < hearts.size(); ++i)
            hearts[i]->color = static_cast<int>(i) < rules.heartsCount ? kHeartOn : kHeartOff;
    }
    // The level is lost: input stays locked for good. The interpreter's two-second safety reset
    // (the swap rules' own behaviour) would release the lock, so it stops too, and so does the solver.
    void Fail(Gameplay::Solver::AutoPlayer* player) {
        failed = true;
        PieceTouchDetector::LOCK = true;
        if (scene.interpreter) scene.interpreter->SetEnabled(false);
        if (player) player->SetEnabled(false);
        std::fprintf(stderr, "quiltra: level failed, no hearts left\n");
    }
};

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
    ~SceneShutdown() {
        Engine::Loop::RunQuitHooks();
        Engine::Routines::Clear();
        Engine::Tweens::KillAll();
        Engine::SceneManager::DestroyAll();
    }
};
} // namespace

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
    const SceneShutdown shutdown;
    Core::Managers::PuzzlesManager::SetCurrentMaxMainLevel(o.firstLevel ? 0 : 1);
    Core::Managers::PuzzlesManager::SetCurrentDifficulty(0);

    const Engine::TexturePtr picture = LoadDevPicture(o.picture);
    if (!picture) return 1;

    Surroundings s;
    s.scene = Gameplay::CreateFieldScene(40);
    s.Build(o.lives);
    Gameplay::SetPicture(s.scene, picture);
    StandardGameRules* rules = s.scene.rules;
    Engine::Ref<Gameplay::Solver::AutoPlayer> player;
    rules->OnGameProcessing.Add([&](bool processing) {
        PieceTouchDetector::LOCK = processing || s.failed;
        s.Refresh(*rules);
        if (rules->isForLives && rules->heartsCount <= 0 && !s.failed) s.Fail(player.get());
    });
    rules->OnGameWin.Add([&] {
        s.winFrame->SetActive(true);
        std::fprintf(stderr, "quiltra: solved in %d moves\n", rules->movesCount);
    });

    Models::PuzzleItemModel level;
    level.difficulties = {o.field};
    rules->SetIsForLives(o.lives);
    rules->StartGame(picture, level);

    if (o.autoplay) {
        player = s.scene.root->AddComponent<Gameplay::Solver::AutoPlayer>();
        player->rules = rules;
        player->wrongMoves = o.wrongMoves;
    }
    if (run.driver) return RunDriverSession(run);

    const bool headless = Engine::Application::isHeadless();
    const bool ends = headless || !run.screenshot.empty(); // a window stays until it is closed
    const int frameLimit = run.frames > 0 ? run.frames : 120;
    // Headless with nothing scripted, nothing else would stop it spinning a core.
    const int pacedFps = headless && !run.Scripted() ? Engine::FramePacer::HeadlessFramesPerSecond : 0;
    Engine::FramePacer pacer;
    bool midTaken = o.midScreenshot.empty();
    int framesSinceEnd = -1;
    for (int frame = 0; !Engine::Application::QuitRequested(); ++frame) {
        Engine::Loop::Step();
        if (frame == 0)
            std::fprintf(stderr, "quiltra: first frame drawn after %.1f ms of CPU time\n",
                         Engine::Loop::FirstFrameCpuSeconds() * 1e3);
        pacer.Wait(pacedFps);
        if (!rules->isGameStarted && frame > kFramesToStart) {
            std::fprintf(stderr, "quiltra: the field '%s' did not start\n", o.field.c_str());
            return 1;
        }
        if (player && !midTaken && player->dragsDone >= o.midDrags && !PieceTouchDetector::LOCK) {
            // The solver pauses while the last move lands.
            midTaken = true;
            player->SetEnabled(false);
            for (int i = 0; i < 40; ++i)
                Engine::Loop::Step();
            Screenshot(o.midScreenshot);
            player->SetEnabled(true);
        }
        const bool over = player ? player->finished() || s.failed : s.failed;
        if (over && framesSinceEnd < 0) framesSinceEnd = 0;
        if (ends && framesSinceEnd >= 0 && ++framesSinceEnd > kFramesAfterEnd) break;
        if (ends && !player && frame >= frameLimit) break;
    }
    if (!run.screenshot.empty() && !Screenshot(run.screenshot)) return 1;
    if (player || s.failed) {
        const char* result = rules->isGameWin ? "won" : s.failed ? "failed" : "not won";
        std::printf("field %s: %s in %d moves (%d drags), hearts %d\n", o.field.c_str(), result,
                    rules->movesCount, player ? player->dragsDone : 0, rules->heartsCount);
        return rules->isGameWin ? 0 : 3;
    }
    return 0;
}

} // namespace Kestrim::Pazzim
