/*
 * Builds a playable field from a layout and a picture, and takes it down again. StartGame stores
 * the picture and starts the Generate coroutine, which instantiates the layout, fills the shared
 * material, sets up the pieces a few per frame, then mixes and sorts them and reports the start.
 * Piece set-up needs the material filled first, and home places must be recorded before any piece
 * is moved. From then on LateUpdate keeps the holes in step with the pieces. ReleasePieces removes
 * the field, and Release lets go of the picture.
 */
#include "gameplay/StandardGameRules.h"

#include "common/Constants.h"
#include "common/MainFlags.h"
#include "common/utils/CoroutineManager.h"
#include "content/catalog/PuzzlesManager.h"
#include "content/records/PuzzleItemModel.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/resources/Resources.h"
#include "engine/resources/Template.h"
#include "engine/ui/Image.h"
#include "gameplay/GameplayField.h"
#include "gameplay/GameplayInterface.h"
#include "gameplay/GameplayRandom.h"
#include "gameplay/GameplayServices.h"
#include "gameplay/PieceMesh.h"
#include "gameplay/PuzzlePiece.h"
#include "gameplay/input/PieceTouchDetector.h"
#include "services/analytics/AnalyticsEvent.h"

#include <algorithm>
#include <cmath>

namespace Kestrim::Pazzim::Gameplay {

using Engine::GameObject;
using Engine::Vector3;

namespace {
constexpr const char* kFallbackLayout = "square34";
constexpr const char* kFirstLevelLayout = "square22";
constexpr const char* kFirstLevelTexture = "firstLevel";
constexpr int kPiecesPerFrame = 5;
// The hole hides the picture at a free piece's home place.
constexpr Engine::Color kHoleColor{0.15f, 0.16f, 0.19f, 1};

bool Contains(const std::string& text, const char* part) {
    return text.find(part) != std::string::npos;
}

// The sprite's rectangle in its atlas grown by half the field's mask offset on every side,
// normalised: (width, height, x, y).
Engine::Color MaskScaleOffsetFor(const Engine::Sprite& shape, float d) {
    const Engine::TexturePtr& atlas = shape.texture();
    const float W = static_cast<float>(atlas->width()), H = static_cast<float>(atlas->height());
    const Engine::Rect R = shape.rect();
    // For a 100 by 100 rectangle at (200, 100) in a 1000 by 1000 atlas and d = 10, this gives
    // (0.11, 0.11, 0.195, 0.095): 5 texels more on each side.
    return {(R.width + d) / W, (R.height + d) / H, (R.x - d * 0.5f) / W, (R.y - d * 0.5f) / H};
}

// An instance of the layout template, or null (logged) when it cannot be loaded, built, or holds
// no pieces.
GameplayField* InstantiateLayout(const std::string& name) {
    const Engine::TemplatePtr layout = Engine::Resources::LoadTemplate("Gameplay/" + name);
    GameObject* root = layout ? layout->Instantiate() : nullptr;
    auto* field = root ? root->GetComponent<GameplayField>() : nullptr;
    // A field whose piece references are all empty counts as unusable. Only the field pointer is
    // cleared, so root still leads to the instance that has to be destroyed.
    if (field &&
        std::none_of(field->Pieces.begin(), field->Pieces.end(), [](const auto& p) { return bool(p); }))
        field = nullptr;
    if (!field) {
        Engine::Debug::LogError("layout '" + name + "' cannot be loaded or has no pieces");
        if (root) Engine::Object::DestroyImmediate(root);
    }
    return field;
}

// Anchors and offsets are relative to the parent, so the two rectangles coincide only under the
// same parent or one of equal size and place.
void CopyRect(const Engine::RectTransform& from, Engine::RectTransform& to) {
    to.anchorMin = from.anchorMin;
    to.anchorMax = from.anchorMax;
    to.pivot = from.pivot;
    to.anchoredPosition = from.anchoredPosition;
    to.sizeDelta = from.sizeDelta;
    to.localScale = from.localScale;
    to.localRotation = from.localRotation;
    to.localZ = from.localZ;
}
} // namespace

// Skips references whose piece is gone. The plain pointers are good only until a piece is
// destroyed, so the list is fetched anew for each use and not kept across a wait.
std::vector<PuzzlePiece*> StandardGameRules::LivePieces() const {
    std::vector<PuzzlePiece*> out;
    out.reserve(pieces.size());
    for (const auto& p : pieces)
        if (PuzzlePiece* piece = p.get()) out.push_back(piece);
    return out;
}

void StandardGameRules::SetProgress(float value) {
    if (GameplayInterface* i = iface.get(); i && i->SetPreloaderProgress) i->SetPreloaderProgress(value);
}

bool StandardGameRules::StartGame(Engine::TexturePtr picture, const Models::PuzzleItemModel& level) {
    isGameWin = false;
    heartsCount = 3;
    // Stored before the routine starts, because Generate reads the texture while it fills the
    // material.
    texture = std::move(picture);
    // On the shared runner, so that generation does not depend on the screen's own routines.
    if (auto* runner = Utils::CoroutineManager::instance())
        runner->StartCoroutine(Generate(level.difficulties));
    else
        StartCoroutine(Generate(level.difficulties));
    return false;
}

// Falls back at two points: a name missing from the layout list is reported and replaced before
// loading, and a listed layout that cannot be built is replaced afterwards. The result is null
// only when the fallback layout itself fails, which is not tried twice.
GameplayField* StandardGameRules::GetField(const std::string& levelName) {
    const auto names = GameplayServices::Layouts();
    std::string name = levelName;
    if (std::find(names.begin(), names.end(), levelName) == names.end()) {
        GameplayServices::Event(Tamrook::Analytics::AnalyticsEvent::EventPresetError,
                                {{Tamrook::Analytics::AnalyticsEvent::ParameterPresetError, levelName}});
        name = kFallbackLayout;
    }
    GameplayField* field = InstantiateLayout(name);
    if (!field && name != kFallbackLayout) {
        // A broken layout document is played as the fallback layout rather than not at all.
        Engine::Debug::LogError("layout '" + name + "' is unusable; playing '" + kFallbackLayout +
                                "' instead");
        field = InstantiateLayout(kFallbackLayout);
    }
    return field;
}

// The list is taken by value because a coroutine outlives the call that started it, and a
// reference could dangle after the first wait.
Engine::Routine StandardGameRules::Generate(std::vector<std::string> difficulties) {
    const Engine::Ref<StandardGameRules> self(this);
    int count = 0;
    SetProgress(0.05f);

    const int difficulty = Core::Managers::PuzzlesManager::CurrentDifficulty();
    // A difficulty outside the list, such as 3 with three entries, gives an empty name instead of
    // a read past the end.
    diffName =
        difficulty >= 0 && difficulty < static_cast<int>(difficulties.size()) ? difficulties[difficulty] : "";
    if (Constants::DEBUG_BUILD && MainFlags::DebugPreset != "none") {
        // The debug preset works once; resetting it lets the next level use its own difficulty
        // again.
        diffName = MainFlags::DebugPreset;
        MainFlags::DebugPreset = "none";
    }

    GameplayInterface* ui = iface.get();
    GameObject* area = ui ? ui->ScalingArea.get() : nullptr;
    GameplayField* field = GetField(diffName);
    if (!field || !area) {
        Engine::Debug::LogError("the field for '" + diffName + "' cannot be built");
        // The field may have been built although the scaling area is missing; it has no owner yet,
        // so it is destroyed here.
        if (field) Engine::Object::DestroyImmediate(field->gameObject());
        co_return;
    }
    gamePlayField = field;
    ui->GameField = field;
    field->gameObject()->SetParent(area, false);
    field->transform().localScale = Vector3::one();

    pieces = field->Pieces;
    std::erase_if(pieces, [](const Engine::Ref<PuzzlePiece>& p) { return !p; });

    // The whole picture behind the pieces, stretched over the scaling area.
    material_ = std::make_shared<Engine::Material>("Piece");
    shades_ = std::make_shared<Render::ShadeCache>();
    Engine::Rect crop{0, 0, texture ? static_cast<float>(texture->width()) : 0.f,
                      texture ? static_cast<float>(texture->height()) : 0.f};
    if (GameObject* picture = ui->Picture.get()) {
        picture->transform().Stretch();
        picture->SetSiblingIndex(0);
        // If the picture object already shows a sprite cut from this texture, the pieces take that
        // sprite's rectangle instead of the whole texture, so they match the picture behind them.
        if (auto* image = picture->GetComponent<Engine::UI::Image>();
            image && image->sprite && image->sprite->texture() == texture)
            crop = image->sprite->rect();
    }
    if (!texture || texture->destroyed())
        Engine::Debug::LogError("the picture of the field is missing; the pieces will show no picture");
    material_->SetTexture("_PictureTex", texture);
    material_->SetVector("_PictureRect", {crop.x, crop.y, crop.width, crop.height});
    // Looks as sharp as the screen shows them, and never finer than the picture itself.
    const float areaWidth = area->transform().rect().width * area->transform().lossyScale().x;
    // A canvas scale of 2 is cut to 1; a crop 800 texels wide over an area 1000 units wide then
    // lowers it to 0.8. The floor of 0.05 keeps the value above zero for very small crops.
    float pixelsPerUnit = std::clamp(Engine::Loop::CanvasScale(), 0.25f, 1.f);
    if (areaWidth > 0 && crop.width > 0) pixelsPerUnit = std::min(pixelsPerUnit, crop.width / areaWidth);
    material_->SetFloat("_PixelsPerUnit", std::max(pixelsPerUnit, 0.05f));

    const int total = static_cast<int>(pieces.size());
    // The loop walks a copy, since ReleasePieces may clear the member list during a wait and would
    // invalidate its iterators.
    const std::vector<Engine::Ref<PuzzlePiece>> toSetUp = pieces;
    const Engine::Ref<GameplayField> fieldRef(field);
    for (const Engine::Ref<PuzzlePiece>& ref : toSetUp) {
        // The field may be released while this routine waits for the end of a frame.
        if (!self || !fieldRef || !ref) co_return;
        SetUpPiece(ref.get());
        // Progress runs from 0.1 to 0.95 here: after 10 of 20 pieces it is 0.525. The total is not
        // zero, because InstantiateLayout refuses a field without pieces.
        if (++count % kPiecesPerFrame == 0) {
            SetProgress(0.1f + 0.85f * static_cast<float>(count) / static_cast<float>(total));
            co_await Engine::EndOfFrame{};
            if (!self || !fieldRef || !ref) co_return;
        }
        FinishPieceSetUp(ref.get());
    }

    // With no main level reached yet, the first layout gets a fixed arrangement instead of a
    // random one.
    if (Core::Managers::PuzzlesManager::CurrentMaxMainLevel() < 1 && diffName == kFirstLevelLayout &&
        pieces.size() >= 4)
        ArrangeFirstLevel();
    else
        Shuffle();
    SortPieces();
    SetProgress(1);

    // The object may be gone after this pause, so self is tested before any member is touched.
    co_await Engine::Seconds{0.5f};
    if (!self) co_return;
    isGameStarted = true;
    OnGameStarted(false);

    co_await Engine::EndOfFrame{};
    Engine::Resources::UnloadUnusedAssets();
    co_await Engine::NextFrame{};
}

// Construct comes first because it clears the property block filled below. The touch image must
// still hold the sprite from the layout here, as both the hole and the mask are cut from it;
// FinishPieceSetUp replaces it later.
void StandardGameRules::SetUpPiece(PuzzlePiece* p) {
    p->Construct();
    MakeHole(p);
    const Engine::Rect r = p->transform().rect();
    if (auto* touch = p->PieceTouchImage.get()) touch->SetAlpha(0);
    GameObject* meshObject = p->PieceMeshRtransform.get();
    if (meshObject) meshObject->transform().localScale = {r.width, r.height, 0};

    // The shape's place in the atlas, and the piece's rectangle as a fraction of the field, which
    // is where its part of the picture lies.
    auto* touch = p->PieceTouchImage.get();
    const Engine::SpritePtr shape = touch ? touch->sprite : nullptr;
    p->MaterialPropBlock.SetFloat("_OutlineDistance", gamePlayField->OutlineWidth);
    if (shape && shape->texture()) {
        material_->SetTexture("_MaskTex", shape->texture());
        p->MaterialPropBlock.SetVector("_MaskScaleOffset",
                                       MaskScaleOffsetFor(*shape, gamePlayField->MaskOffset));
    }
    const auto& t = p->transform();
    // Size first, then offset: anchors from (0.5, 0) to (1, 0.5) give (0.5, 0.5, 0.5, 0), a
    // quarter of the picture.
    p->MaterialPropBlock.SetVector(
        "_PictureScaleOffset",
        {t.anchorMax.x - t.anchorMin.x, t.anchorMax.y - t.anchorMin.y, t.anchorMin.x, t.anchorMin.y});
    if (PieceMesh* mesh = p->PieceMeshRenderer.get()) {
        // Material and shades are assigned before the block, because setting the block composes
        // the look from them.
        mesh->sharedMaterial = material_;
        mesh->shades = shades_;
        mesh->SetPropertyBlock(p->MaterialPropBlock);
    }
}

void StandardGameRules::MakeHole(PuzzlePiece* p) {
    auto* touch = p->PieceTouchImage.get();
    if (!touch) return;
    // A dark copy of the piece's shape at its home place, behind every piece: it hides the picture
    // there until the piece locks.
    GameObject* hole = GameObject::Create("mask_" + p->name(), gamePlayField->gameObject());
    CopyRect(p->transform(), hole->transform());
    hole->SetAsFirstSibling();
    auto* image = hole->AddComponent<Engine::UI::Image>();
    image->raycastTarget = false;

    // The mask keeps the width of the piece; its height follows the piece on square and circle
    // layouts and the shape's own proportions elsewhere (a hair taller on hexagon layouts).
    const Engine::Rect r = p->transform().rect();
    // A layout without a positive mask scale uses 2.5, which also keeps the divisions below valid.
    const float maskScale = gamePlayField->MaskScale > 0 ? gamePlayField->MaskScale : 2.5f;
    const Engine::SpritePtr& s = touch->sprite;
    const float unitsW = s ? s->size().x / s->pixelsPerUnit() : maskScale;
    const float unitsH = s ? s->size().y / s->pixelsPerUnit() : maskScale;
    const float sx = r.width / maskScale;
    float sy = sx;
    if (Contains(diffName, "square") || Contains(diffName, "circle"))
        sy = r.height / maskScale;
    else if (Contains(diffName, "hex"))
        sy = sx * 1.01f;
    // The piece's width cancels out, leaving unitsW / maskScale: a sprite 256 pixels wide at 100
    // pixels per unit is 2.56 units, and 2.56 / 2.5 scales the hole to 1.024 of the piece's width.
    // An empty rectangle keeps scale 1 instead of dividing by zero.
    hole->transform().localScale = {r.width > 0 ? unitsW * sx / r.width : 1,
                                    r.height > 0 ? unitsH * sy / r.height : 1, 1};
    p->hole = hole;

    // Drawn from its own texture at screen size: one per shape, shared by the places of that shape.
    if (s && s->texture()) {
        const float ppu = material_->GetFloat("_PixelsPerUnit", 1);
        const Engine::Vector3 scale = hole->transform().lossyScale();
        // The hole's scale must be final before this point. A width of 120 units at scale 1 and
        // 0.8 pixels per unit gives 96 pixels; the lower limit of 1 avoids an empty texture.
        const int w = std::max(1, static_cast<int>(std::lround(std::fabs(r.width * scale.x) * ppu)));
        const int h = std::max(1, static_cast<int>(std::lround(std::fabs(r.height * scale.y) * ppu)));
        image->sprite = Engine::Sprite::Create(shades_->Silhouette(
            s->texture(), MaskScaleOffsetFor(*s, gamePlayField->MaskOffset), w, h, kHoleColor));
    }
}

void StandardGameRules::FinishPieceSetUp(PuzzlePiece* p) {
    const Vector3 at = p->transform().position();
    p->transform().SetPosition({at.x, at.y, kPieceZ});
    // The home place is read back after z is set, so it carries the same rounding as later reads
    // of the transform. Shuffle and ArrangeFirstLevel rely on it being recorded by then.
    p->Position = p->transform().position();
    p->PositionOnField = p->Position;
    SetTouchImage(p);
}

// Swaps the layout's sprite for the hit-test sprite of the piece's type. If the list is too short
// or the entry is null, the old sprite stays.
void StandardGameRules::SetTouchImage(PuzzlePiece* piece) {
    auto* touch = piece->PieceTouchImage.get();
    const int entry = TouchSpriteIndex(piece->type);
    if (touch && entry < static_cast<int>(piece->touchablesSprites.size()) && piece->touchablesSprites[entry])
        touch->sprite = piece->touchablesSprites[entry];
}

// Exchanges places only among pieces of the same type, so each piece lands on a place made for its
// shape.
void StandardGameRules::Shuffle() {
    const std::vector<PuzzlePiece*> all = LivePieces();
    for (int t = 0; t < PieceTypeCount; ++t) {
        std::vector<PuzzlePiece*> shape;
        for (PuzzlePiece* p : all)
            if (static_cast<int>(p->type) == t) shape.push_back(p);
        if (shape.empty()) continue;
        std::vector<PuzzlePiece*> drawn = shape;
        auto& rng = GameplayRandom();
        std::shuffle(drawn.begin(), drawn.end(), rng);
        auto keepsPlace = [&] {
            for (size_t i = 0; i < shape.size(); ++i)
                if (drawn[i] == shape[i]) return true;
            return false;
        };
        // Draws again until no piece keeps its own place. For two pieces only the swap passes, so
        // about half the draws are rejected. A lone piece could never pass, hence the size test.
        if (shape.size() > 1)
            while (keepsPlace())
                std::shuffle(drawn.begin(), drawn.end(), rng);
        // All new places are read before any piece moves; moving pieces in this loop would make
        // later reads return places already changed. If A, B, C are drawn as B, C, A, then A goes
        // to B's place, B to C's and C to A's.
        for (size_t i = 0; i < shape.size(); ++i)
            shape[i]->PositionOnField = drawn[i]->transform().position();
        for (PuzzlePiece* p : shape) {
            p->transform().SetPosition(p->PositionOnField);
            // A lone piece of its type has stayed at home, so it locks at once.
            if (p->IsAtHome()) p->LockTouches();
        }
    }
}

void StandardGameRules::ArrangeFirstLevel() {
    const std::vector<PuzzlePiece*> p = LivePieces();
    const Vector3 home[4] = {p[0]->Position, p[1]->Position, p[2]->Position, p[3]->Position};
    // Swaps the first piece with the second and the third with the fourth; further pieces stay at
    // home. Generate checks for at least four pieces, as the first four are indexed without a
    // test.
    const int to[4] = {1, 0, 3, 2};
    for (int i = 0; i < 4; ++i) {
        const Vector3 place{home[to[i]].x, home[to[i]].y, 0};
        p[i]->transform().SetPosition(place);
        p[i]->PositionOnField = place;
    }
}

void StandardGameRules::SortPieces() {
    for (PuzzlePiece* p : LivePieces()) {
        // An order below 1000 is what lets ToForeground move a piece to the selected layer.
        p->SetSortingOrder(-100);
        // Each piece goes in front of the previous ones in the sibling list, so A, B, C end up as
        // C, B, A.
        p->gameObject()->SetAsFirstSibling();
    }
}

void StandardGameRules::LateUpdate() {
    UpdateHoleVisibility();
}

// Turns off a hole's image while some upright piece rests on that place, whether or not it is the
// owner. Holes of locked pieces are inactive and are skipped.
void StandardGameRules::UpdateHoleVisibility() {
    const std::vector<PuzzlePiece*> all = LivePieces();
    // Where each piece is drawn, read once: world positions walk the parent chain.
    struct Resting {
        Vector3 at, onField;
    };
    std::vector<Resting> resting;
    resting.reserve(all.size());
    // A piece in the middle of a wiggle is left out, so the hole beneath it is drawn while it is
    // tilted.
    for (const PuzzlePiece* q : all)
        if (q->transform().localRotation == 0)
            resting.push_back({q->transform().position(), q->PositionOnField});
    for (PuzzlePiece* owner : all) {
        GameObject* hole = owner->hole.get();
        if (!hole || !hole->activeSelf()) continue;
        const bool covered = std::any_of(resting.begin(), resting.end(), [&](const Resting& q) {
            // Both tests are needed: the drawn position alone would match a piece merely dragged
            // across, and the recorded place alone would match one that has been lifted away.
            return SamePlace(q.at, owner->Position) && SamePlace(q.onField, owner->Position);
        });
        if (auto* image = hole->GetComponent<Engine::UI::Image>()) image->SetEnabled(!covered);
    }
}

// Reaches only the pieces alive now, so it has to be called once the field has its pieces.
void StandardGameRules::SetCallbacks(std::function<void(PuzzlePiece*)> callback) {
    for (PuzzlePiece* p : LivePieces())
        if (auto* detector = p->TouchDetector.get()) detector->SetCallback(callback);
}

// The pieces go before the field that holds them. Destroying the field also ends a Generate that
// is waiting between pieces, since it tests its field reference when it resumes.
void StandardGameRules::ReleasePieces() {
    for (PuzzlePiece* p : LivePieces())
        Engine::Object::DestroyImmediate(p->gameObject());
    pieces.clear();
    if (GameplayField* f = gamePlayField.get()) Engine::Object::DestroyImmediate(f->gameObject());
    gamePlayField = nullptr;
    if (shades_) shades_->Clear();
}

void StandardGameRules::Release() {
    // The first level's texture is only let go, not destroyed; any other picture is destroyed
    // here, so the caller must not use it afterwards.
    if (texture && texture->name != kFirstLevelTexture) texture->Destroy();
    texture.reset();
    // The material holds the picture as well, so its reference is dropped before unused assets are
    // unloaded.
    if (material_) material_->SetTexture("_PictureTex", nullptr);
    Engine::Resources::UnloadUnusedAssets();
    isGameStarted = false;
}

} // namespace Kestrim::Pazzim::Gameplay
