#pragma once
// The placement of a view object inside its parent's rectangle: anchors, pivot, anchored
// position, size delta, scale and rotation about z. World space is reference-canvas units with
// the origin at the bottom left and y growing upwards.
#include "engine/core/Math.h"

namespace Engine {

class GameObject;

class RectTransform {
public:
    explicit RectTransform(GameObject* owner) : owner_(owner) {}

    GameObject* gameObject() const { return owner_; }

    Vector2 anchorMin{0.5f, 0.5f};
    Vector2 anchorMax{0.5f, 0.5f};
    Vector2 pivot{0.5f, 0.5f};
    Vector2 anchoredPosition{0, 0};
    Vector2 sizeDelta{0, 0};
    Vector3 localScale{1, 1, 1};
    float localRotation = 0; // degrees about z
    float localZ = 0;        // kept for positions given in three dimensions

    // The rectangle in this object's own space (its pivot at the origin).
    Rect rect() const;
    // The parent's rectangle in the parent's space (the canvas for root objects).
    Rect parentRect() const;

    Vector3 localPosition() const;
    void SetLocalPosition(Vector3 p);
    Vector3 position() const; // world position of the pivot
    void SetPosition(Vector3 world);
    Vector3 lossyScale() const;
    float eulerZ() const; // world rotation in degrees

    Matrix2D localMatrix() const;
    Matrix2D localToWorld() const;
    Matrix2D worldToLocal() const { return localToWorld().Inverse(); }
    Vector2 TransformPoint(Vector2 local) const { return localToWorld().MultiplyPoint(local); }
    Vector2 InverseTransformPoint(Vector2 world) const { return worldToLocal().MultiplyPoint(world); }

    // World-space axis-aligned bounds of the rectangle (after rotation and scale).
    Rect worldRect() const;
    // The four world corners: bottom left, top left, top right, bottom right.
    void GetWorldCorners(Vector2 out[4]) const;

    void SetSizeWithCurrentAnchors(bool horizontal, float size);
    // Stretches to fill the parent exactly.
    void Stretch();

private:
    GameObject* owner_;
};

// The size of the reference canvas in world units, set by the screen set-up.
namespace Canvas {
Vector2 size();
void SetSize(Vector2 size);
} // namespace Canvas

} // namespace Engine
