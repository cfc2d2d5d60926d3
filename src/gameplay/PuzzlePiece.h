#pragma once
// One piece of a field: its shape, its home place (Position) and the place it occupies now
// (PositionOnField), the views it draws and takes input with, and its lock and wiggle effects.
#include "engine/core/Behaviour.h"
#include "engine/render/Material.h"
#include "engine/texture/Sprite.h"
#include "engine/tween/Tween.h"
#include "gameplay/PieceInputState.h"
#include "gameplay/PieceType.h"

#include <functional>
#include <vector>

namespace Engine::UI {
class Image;
class SortingGroup;
} // namespace Engine::UI

namespace Kestrim::Pazzim::Gameplay {

class PieceMesh;
class PieceTouchDetector;

// Squared distance (canvas units) below which two places are the same. Positions pass through
// the rect transforms in single precision, so a place read back can differ from the one set by a
// few ulps of values in the hundreds; a hundredth of a unit is far below any gap between places.
inline constexpr float kHomeEpsilon = 1e-4f;
// The z of a piece standing on its generated place.
inline constexpr float kPieceZ = 100;

class PuzzlePiece : public Engine::Behaviour {
public:
    Engine::Ref<PieceTouchDetector> TouchDetector;
    Engine::Ref<Engine::UI::Image> PieceTouchImage;   // in the piece's shape; takes the pointer
    std::vector<Engine::SpritePtr> touchablesSprites; // the 12 hit-test sprites
    Engine::Ref<Engine::GameObject> Particles;        // the burst played on lock
    Engine::Ref<PieceMesh> PieceMeshFilter;
    Engine::Ref<PieceMesh> PieceMeshRenderer;
    Engine::Ref<Engine::GameObject> PieceMeshRtransform;
    Engine::Ref<Engine::UI::SortingGroup> PieceMeshSortingGroup;
    Engine::MaterialPropertyBlock MaterialPropBlock;
    PieceType type = PieceType::Square;
    Engine::Ref<Engine::GameObject> hole; // the mask at the home place
    Engine::RectTransform* rtransform = nullptr;
    PieceInputState CurrentInputState = PieceInputState::Drop;
    Engine::Vector3 Position;        // home place, world
    Engine::Vector3 PositionOnField; // place occupied now, world

    void Construct();
    void ToForeground();
    void LockTouches();
    void AnimateRotate(std::function<void()> callback = {});

    // PositionOnField and Position agree in x and y.
    bool IsAtHome() const;
    // The piece's current world position and Position agree in x, y and z.
    bool IsAtHomeExactly() const;
    // Shows or hides the piece's drawn look (the mesh renderer).
    void SetMeshVisible(bool visible);
    bool meshVisible() const;
    // Sorting of the drawn quad.
    int sortingOrder() const;
    void SetSortingOrder(int order);
    std::string sortingLayer() const;

    void Deserialize(Engine::TemplateReader& reader) override;

private:
    // A wiggle started while another runs replaces it; the callbacks of both run at its end.
    uint64_t wiggleGeneration_ = 0;
    std::vector<std::function<void()>> wiggleCallbacks_;
    Engine::TweenHandle wiggleTween_;
    void WiggleStep(uint64_t generation, int step);
};

bool SamePlace(Engine::Vector3 a, Engine::Vector3 b);        // x and y
bool SamePlaceExactly(Engine::Vector3 a, Engine::Vector3 b); // x, y and z

} // namespace Kestrim::Pazzim::Gameplay
