/*
 * Carries out what a puzzle piece does on the field: reading its parts from a template, resetting
 * its look, coming to the front, locking into place and wiggling. Look changes are written to
 * MaterialPropBlock first and then handed to the PieceMesh, so the block stays the one record of
 * them. Construct empties that block and has to run before anything is written to it. Most
 * referenced parts may be absent, and the methods then skip the step concerned.
 */
#include "gameplay/PuzzlePiece.h"

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/resources/Resources.h"
#include "engine/resources/Template.h"
#include "engine/ui/Image.h"
#include "engine/ui/SpriteRenderer.h"
#include "gameplay/PieceMesh.h"
#include "gameplay/input/PieceTouchDetector.h"

#include <map>

namespace Kestrim::Pazzim::Gameplay {

namespace {
constexpr const char* kLayerOnField = "PuzzlesOnField";
constexpr const char* kLayerSelected = "SelectedPuzzles";
constexpr int kOrderOnField = 32565;
constexpr int kOrderForeground = 9999;
constexpr float kParticlesSeconds = 3;
constexpr float kWiggleStepSeconds = 0.15f;
// The last angle has to be 0: it leaves the piece upright, and StandardGameRules counts only
// unrotated pieces as covering a hole. Three steps of 0.15 s make a wiggle of 0.45 s.
constexpr float kWiggleAngles[3] = {7, -10, 0};

// The touch sprites are the same twelve for every piece: load each once while it is in use.
Engine::SpritePtr TouchSprite(const std::string& reference) {
    static std::map<std::string, std::weak_ptr<Engine::Sprite>> loaded;
    // The assets path is part of the key, so the same reference under another path is loaded
    // separately. The slot is weak and does not keep the sprite alive; after a failed load it
    // stays empty and the next call tries again.
    auto& slot = loaded[Engine::Application::streamingAssetsPath() + "|" + reference];
    Engine::SpritePtr sprite = slot.lock();
    if (!sprite) {
        sprite = Engine::Resources::LoadSprite(reference);
        slot = sprite;
    }
    return sprite;
}

float SquaredXY(Engine::Vector3 a, Engine::Vector3 b) {
    const float dx = a.x - b.x, dy = a.y - b.y;
    return dx * dx + dy * dy;
}
} // namespace

bool SamePlace(Engine::Vector3 a, Engine::Vector3 b) {
    // Compares squared distances, so the limit of 1e-4 means 0.01 units. Offsets of 0.006 in x and
    // y give 0.000072 and count as the same place; 0.008 in both gives 0.000128 and does not.
    return SquaredXY(a, b) < kHomeEpsilon;
}

bool SamePlaceExactly(Engine::Vector3 a, Engine::Vector3 b) {
    const float dz = a.z - b.z;
    return SquaredXY(a, b) + dz * dz < kHomeEpsilon;
}

void PuzzlePiece::Deserialize(Engine::TemplateReader& reader) {
    const std::string typeName = reader.String("Type", "Square");
    // An unknown name is reported and leaves the type as it was.
    if (auto t = ParsePieceType(typeName))
        type = *t;
    else
        reader.Error("unknown piece type '" + typeName + "'");
    reader.Ref("TouchDetector", TouchDetector);
    reader.Ref("PieceTouchImage", PieceTouchImage);
    touchablesSprites.clear();
    if (reader.Has("touchablesSprites"))
        for (const std::string& ref : reader.Strings("touchablesSprites")) {
            Engine::SpritePtr sprite = TouchSprite(ref);
            if (!sprite) reader.Error("touch sprite '" + ref + "' cannot be loaded");
            // A sprite that failed to load is still added as null, because TouchSpriteIndex
            // addresses this list by position and a gap would shift the later entries.
            touchablesSprites.push_back(std::move(sprite));
        }
    reader.Ref("Particles", Particles);
    reader.Ref("PieceMeshFilter", PieceMeshFilter);
    reader.Ref("PieceMeshRenderer", PieceMeshRenderer);
    reader.Ref("PieceMeshRtransform", PieceMeshRtransform);
    reader.Ref("PieceMeshSortingGroup", PieceMeshSortingGroup);
    rtransform = &transform();
}

// Clears the look and pushes the empty block to the mesh, so values set on the block before this
// call are lost.
void PuzzlePiece::Construct() {
    MaterialPropBlock.Clear();
    if (PieceMesh* mesh = PieceMeshRenderer.get()) mesh->SetPropertyBlock(MaterialPropBlock);
    if (auto* group = PieceMeshSortingGroup.get()) {
        group->sortingLayerName = kLayerOnField;
        group->sortingOrder = kOrderOnField;
    }
    rtransform = &transform();
    if (auto* touch = PieceTouchImage.get()) touch->alphaHitTestMinimumThreshold = 0.5f;
}

void PuzzlePiece::ToForeground() {
    if (auto* group = PieceMeshSortingGroup.get()) {
        // After SortPieces the order is -100, so the piece moves to the selected layer and gets
        // order 9999. A further call finds 9999 and leaves the layer alone, as it does for the
        // initial 32565.
        if (group->sortingOrder < 1000) group->sortingLayerName = kLayerSelected;
        group->sortingOrder = kOrderForeground;
    }
    gameObject()->SetAsLastSibling();
}

// Ends the piece's separate look: with both the mesh and the hole gone, the picture behind shows
// at the home place.
void PuzzlePiece::LockTouches() {
    Engine::GameObject* fieldParent = gameObject()->parent() ? gameObject()->parent()->parent() : nullptr;
    // The burst moves beside the field, so hiding or removing the piece does not take it along.
    // Its new parent also marks it as played: a second call within the three seconds does not
    // start it again.
    if (Engine::GameObject* burst = Particles.get(); burst && fieldParent && burst->parent() != fieldParent) {
        burst->SetParent(fieldParent, true);
        burst->SetActive(true);
        burst->SetAsLastSibling();
        Engine::Object::Destroy(burst, kParticlesSeconds);
    }
    MaterialPropBlock.SetFloat("_OutlineDistance", 0);
    MaterialPropBlock.SetFloat("_ReliefDisabled", 1);
    if (PieceMesh* mesh = PieceMeshRenderer.get()) mesh->SetPropertyBlock(MaterialPropBlock);
    SetMeshVisible(false);
    if (Engine::GameObject* h = hole.get()) h->SetActive(false);
}

// The new generation number makes a late completion of the replaced wiggle harmless, while its
// callbacks stay queued for the end of the new one.
void PuzzlePiece::AnimateRotate(std::function<void()> callback) {
    if (callback) wiggleCallbacks_.push_back(std::move(callback));
    wiggleTween_.Kill();
    WiggleStep(++wiggleGeneration_, 0);
}

void PuzzlePiece::WiggleStep(uint64_t generation, int step) {
    if (generation != wiggleGeneration_) return;
    if (step == 3) {
        // The list is emptied before the calls, so a callback may start another wiggle and queue
        // its own callback without disturbing this loop.
        auto callbacks = std::move(wiggleCallbacks_);
        wiggleCallbacks_.clear();
        for (auto& c : callbacks)
            c();
        return;
    }
    // The completion holds a Ref, not a plain pointer, because the piece may be destroyed during
    // the tween.
    wiggleTween_ = Engine::Tweens::DOLocalRotate(gameObject(), kWiggleAngles[step], kWiggleStepSeconds)
                       .OnComplete([ref = Engine::Ref<PuzzlePiece>(this), generation, step] {
                           if (PuzzlePiece* p = ref.get()) p->WiggleStep(generation, step + 1);
                       });
}

bool PuzzlePiece::IsAtHome() const {
    return SamePlace(PositionOnField, Position);
}

bool PuzzlePiece::IsAtHomeExactly() const {
    // Reads the drawn position, whereas IsAtHome reads the recorded place; the two can disagree
    // while a piece is away from the place it occupies.
    return SamePlaceExactly(transform().position(), Position);
}

void PuzzlePiece::SetMeshVisible(bool visible) {
    if (PieceMesh* mesh = PieceMeshRenderer.get()) mesh->SetEnabled(visible);
}

bool PuzzlePiece::meshVisible() const {
    const PieceMesh* mesh = PieceMeshRenderer.get();
    return mesh && mesh->enabled();
}

int PuzzlePiece::sortingOrder() const {
    const auto* group = PieceMeshSortingGroup.get();
    // A piece without a sorting group reads as 0, the same as a group whose order is 0.
    return group ? group->sortingOrder : 0;
}

void PuzzlePiece::SetSortingOrder(int order) {
    if (auto* group = PieceMeshSortingGroup.get()) group->sortingOrder = order;
}

std::string PuzzlePiece::sortingLayer() const {
    const auto* group = PieceMeshSortingGroup.get();
    return group ? group->sortingLayerName : std::string();
}

} // namespace Kestrim::Pazzim::Gameplay
