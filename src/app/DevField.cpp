#include "app/DevField.h"

#include "app/DriverSession.h"
#include "content/records/PlayerPosition.h"
#include "content/records/PuzzleItemModel.h"
#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Routine.h"
#include "engine/core/SceneManager.h"
#include "engine/files/Files.h"
#include "engine/net/WebRequest.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Image.h"
#include "gameplay/FieldScene.h"
#include "gameplay/StandardGameRules.h"
#include "gameplay/input/PieceTouchDetector.h"
#include "gameplay/solver/AutoPlayer.h"

#include <chrono>
#include <cstdio>
#include <thread>

namespace Kestrim::Pazzim {

namespace {
using Gameplay::PieceTouchDetector;
using Gameplay::StandardGameRules;

constexpr int kFramesAfterWin = 90; // the lock bursts and the zoom have ended
constexpr Engine::Color kHeartOn{0.91f, 0.22f, 0.3f, 1}, kHeartOff{0.3f, 0.3f, 0.34f, 1};
constexpr Engine::Color kWinFrame{0.98f, 0.8f, 0.3f, 1};

bool IsAddress(const std::string& s) {
    return s.rfind("http://", 0) == 0 || s.rfind("https://", 0) == 0 || s.rfind("file://", 0) == 0;
}

// A picture from a file or an address; null (with the reason logged) when it cannot be had.
Engine::TexturePtr LoadPicture(const std::string& source) {
    if (!IsAddress(source)) {
        std::string error;
        const auto bytes = Engine::Files::ReadAllBytes(source, &error);
        auto texture = std::make_shared<Engine::Texture2D>(1, 1);
        if (!bytes || !texture->LoadImage(*bytes)) {
            Engine::Debug::LogError("picture '" + source +
                                    "' cannot be read: " + (bytes ? "not a JPEG or PNG" : error));
            return nullptr;
        }
        return texture;
    }
    auto request = Engine::WebRequest::GetTexture(source);
    request->timeout = 20;
    request->SendWebRequest();
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(25);
    while (!request->isDone() && std::chrono::steady_clock::now() < end) {
        Engine::Loop::Step();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    Engine::TexturePtr texture =
        request->isDone() ? Engine::DownloadHandlerTexture::GetContent(*request) : nullptr;
    if (!texture)
        Engine::Debug::LogError("picture '" + source + "' cannot be downloaded: " + request->error());
    return texture;
}

Engine::UI::Image* Plate(const char* name, Engine::GameObject* parent, Engine::Color color) {
    Engine::GameObject* o = Engine::GameObject::Create(name, parent);
    auto* image = o->AddComponent<Engine::UI::Image>();
    image->color = color;
    image->raycastTarget = false;
    return image;
}

// What the gameplay screen will do around the field: mirror the rules' processing into the input
// lock, show the hearts and the win.
struct Surroundings {
    Gameplay::FieldScene scene;
    std::vector<Engine::UI::Image*> hearts;
    Engine::GameObject* winFrame = nullptr;

    void Build(bool lives) {
        winFrame = Plate("WinFrame", scene.root, kWinFrame)->gameObject();
        const Engine::Vector2 size = scene.scalingArea->transform().sizeDelta;
        winFrame->transform().sizeDelta = size + Engine::Vector2{24, 24};
        winFrame->SetSiblingIndex(0);
        winFrame->SetActive(false);
        if (!lives) return;
        for (int i = 0; i < 3; ++i) {
            auto* heart = Plate("Heart", scene.root, kHeartOn);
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

int RunDevField(const RunDescription& run) {
    const DevFieldOptions& o = run.field;
    const SceneShutdown shutdown;
    Models::PlayerPosition::SetCurrentMaxMainLevel(o.firstLevel ? 0 : 1);
    Models::PlayerPosition::SetCurrentDifficulty(0);

    const Engine::TexturePtr picture = LoadPicture(o.picture);
    if (!picture) return 1;

    Surroundings s;
    s.scene = Gameplay::CreateFieldScene(40);
    s.Build(o.lives);
    Gameplay::SetPicture(s.scene, picture);
    StandardGameRules* rules = s.scene.rules;
    rules->OnGameProcessing.Add([&](bool processing) {
        PieceTouchDetector::LOCK = processing;
        s.Refresh(*rules);
        if (rules->isForLives && rules->heartsCount <= 0) {
            PieceTouchDetector::LOCK = true;
            std::fprintf(stderr, "quiltra: level failed, no hearts left\n");
        }
    });
    rules->OnGameWin.Add([&] {
        s.winFrame->SetActive(true);
        std::fprintf(stderr, "quiltra: solved in %d moves\n", rules->movesCount);
    });

    Models::PuzzleItemModel level;
    level.difficulties = {o.field};
    rules->SetIsForLives(o.lives);
    rules->StartGame(picture, level);

    Engine::Ref<Gameplay::Solver::AutoPlayer> player;
    if (o.autoplay) {
        player = s.scene.root->AddComponent<Gameplay::Solver::AutoPlayer>();
        player->rules = rules;
        player->wrongMoves = o.wrongMoves;
    }
    if (run.driver) return RunDriverSession(run);

    const bool headless = Engine::Application::isHeadless();
    const int frameLimit = run.frames > 0 ? run.frames : 120;
    bool midTaken = o.midScreenshot.empty();
    int framesSinceEnd = -1, frame = 0;
    for (; !Engine::Application::QuitRequested(); ++frame) {
        Engine::Loop::Step();
        if (!rules->isGameStarted && frame > 3600) {
            std::fprintf(stderr, "quiltra: the field '%s' did not start\n", o.field.c_str());
            return 1;
        }
        if (player) {
            if (!midTaken && player->dragsDone >= o.midDrags && !PieceTouchDetector::LOCK) {
                // The solver pauses while the last move lands.
                midTaken = true;
                player->SetEnabled(false);
                for (int i = 0; i < 40; ++i)
                    Engine::Loop::Step();
                Screenshot(o.midScreenshot);
                player->SetEnabled(true);
            }
            if (player->finished() && framesSinceEnd < 0) framesSinceEnd = 0;
            if (framesSinceEnd >= 0 && ++framesSinceEnd > kFramesAfterWin &&
                (headless || !run.screenshot.empty()))
                break;
        } else if ((headless || !run.screenshot.empty()) && frame >= frameLimit) {
            break;
        }
    }
    if (!run.screenshot.empty() && !Screenshot(run.screenshot)) return 1;
    if (player) {
        std::printf("field %s: %s in %d moves (%d drags), hearts %d\n", o.field.c_str(),
                    rules->isGameWin ? "won" : "not won", rules->movesCount, player->dragsDone,
                    rules->heartsCount);
        return rules->isGameWin ? 0 : 3;
    }
    return 0;
}

} // namespace Kestrim::Pazzim
