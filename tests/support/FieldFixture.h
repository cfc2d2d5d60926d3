#pragma once
// A played field for the gameplay tests: the bare field scene with a picture whose colours encode
// their position, started on a layout of the built content, plus helpers that move pieces the
// way the input does (through the rules) and count the rules' events.
#include "content/catalog/PuzzlesManager.h"
#include "content/records/PuzzleItemModel.h"
#include "engine/resources/Template.h"
#include "engine/ui/Image.h"
#include "engine/ui/SpriteRenderer.h"
#include "gameplay/FieldScene.h"
#include "gameplay/GameplayInterface.h"
#include "gameplay/GameplayRandom.h"
#include "gameplay/GameplayServices.h"
#include "gameplay/PuzzlePiece.h"
#include "gameplay/StandardGameRules.h"
#include "gameplay/input/GameplayInputInterpreter.h"
#include "gameplay/input/PieceTouchDetector.h"
#include "support/EngineFixture.h"
#include "support/TempFolder.h"

#include <string>
#include <vector>

namespace GameplayTests {

namespace G = Kestrim::Pazzim::Gameplay;

// Red grows to the right, green upwards: a texel's colour tells where it is.
inline Engine::TexturePtr PositionPicture(int w = 300, int h = 400) {
    auto t = std::make_shared<Engine::Texture2D>(w, h, Engine::TextureFormat::RGB24);
    auto px = t->GetRawTextureDataMutable();
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            uint8_t* p = px.data() + (static_cast<size_t>(h - 1 - y) * w + x) * 3; // rows top first
            p[0] = static_cast<uint8_t>(x * 255 / (w - 1));
            p[1] = static_cast<uint8_t>(y * 255 / (h - 1));
            p[2] = 128;
        }
    t->Apply();
    return t;
}

struct EventCounts {
    int placed = 0, wins = 0, started = 0, processingTrue = 0, processingFalse = 0, draggingTrue = 0,
        draggingFalse = 0;
    std::vector<std::string> effects;
    std::vector<std::pair<std::string, std::map<std::string, std::string>>> analytics;
};

class FieldTest : public GameTest {
protected:
    TestSupport::TempFolder prefs{true};
    G::FieldScene scene;
    G::StandardGameRules* rules = nullptr;
    Engine::TexturePtr picture;
    EventCounts events;
    std::vector<float> progress;

    void SetUp() override {
        GameTest::SetUp();
        // The rules need no drawing; frames without a back end keep the tests quick.
        Engine::Loop::SetBackend(nullptr);
        Kestrim::Pazzim::Core::Managers::PuzzlesManager::SetCurrentMaxMainLevel(1);
        Kestrim::Pazzim::Core::Managers::PuzzlesManager::SetCurrentDifficulty(0);
        G::SeedGameplayRandom(1234);
        G::GameplayServices::PlayEffect = [this](const std::string& n) { events.effects.push_back(n); };
        G::GameplayServices::SendEvent = [this](const std::string& n,
                                                const std::map<std::string, std::string>& p) {
            events.analytics.emplace_back(n, p);
        };
    }
    // Builds the scene and plays `layout` until the game has started, on `given` or a 300 x 400
    // position picture.
    void Start(const std::string& layout, bool lives = false, Engine::TexturePtr given = nullptr) {
        scene = G::CreateFieldScene();
        rules = scene.rules;
        scene.iface->SetPreloaderProgress = [this](float v) { progress.push_back(v); };
        rules->OnPiecePlaced.Add([this] { ++events.placed; });
        rules->OnGameWin.Add([this] { ++events.wins; });
        rules->OnGameStarted.Add([this](bool) { ++events.started; });
        rules->OnGameProcessing.Add(
            [this](bool p) { ++(p ? events.processingTrue : events.processingFalse); });
        rules->OnPieceDragging.Add([this](bool d) { ++(d ? events.draggingTrue : events.draggingFalse); });
        picture = given ? given : PositionPicture();
        G::SetPicture(scene, picture);
        Kestrim::Pazzim::Models::PuzzleItemModel level;
        level.difficulties = {layout, layout, layout};
        rules->StartGame(picture, level);
        rules->SetIsForLives(lives);
        for (int i = 0; i < 300 && !rules->isGameStarted; ++i)
            Frames(1);
        ASSERT_TRUE(rules->isGameStarted) << layout;
    }

    std::vector<G::PuzzlePiece*> Pieces() const { return rules->LivePieces(); }

    // The piece standing on the home place of `piece`.
    G::PuzzlePiece* OccupantOfHome(G::PuzzlePiece* piece) const {
        for (auto* p : Pieces())
            if (G::SamePlace(p->PositionOnField, piece->Position)) return p;
        return nullptr;
    }

    // Drags `piece` to a world point and lets it go there, then lets the moves finish.
    void DragAndDrop(G::PuzzlePiece* piece, Engine::Vector3 at, int settleFrames = 90) {
        rules->DragPiece(piece, at.x, at.y);
        rules->DropPiece(piece, at.x, at.y);
        Frames(settleFrames);
    }
    void DropOn(G::PuzzlePiece* piece, G::PuzzlePiece* target, int settleFrames = 90) {
        DragAndDrop(piece, target->transform().position(), settleFrames);
    }

    // Puts pieces on chosen places: places[i] is the index of the piece whose home piece i takes.
    void Arrange(const std::vector<int>& places) {
        const auto all = Pieces();
        for (size_t i = 0; i < places.size(); ++i) {
            all[i]->PositionOnField = all[places[i]]->Position;
            all[i]->transform().SetPosition(all[i]->PositionOnField);
        }
    }
};

} // namespace GameplayTests
