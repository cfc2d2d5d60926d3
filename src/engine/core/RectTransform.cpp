/*
 * Computes placement on demand from anchors, pivot and offsets, caching nothing, so a change to an
 * ancestor shows in the next call. Sizes come down from the canvas through parentRect and rect,
 * while world matrices are built upwards from the object through its parents. The setters work
 * backwards, turning a wanted position or size into anchoredPosition or sizeDelta and leaving the
 * anchors alone.
 */
#include "engine/core/RectTransform.h"

#include "engine/core/GameObject.h"

#include <algorithm>

namespace Engine {
namespace {
Vector2 canvasSize{1080, 1920};
}

Vector2 Canvas::size() {
    return canvasSize;
}
void Canvas::SetSize(Vector2 size) {
    canvasSize = size;
}

Rect RectTransform::parentRect() const {
    GameObject* parent = owner_->parent();
    if (!parent) return {0, 0, canvasSize.x, canvasSize.y};
    return parent->transform().rect();
}

// The anchors take a share of the parent's size and sizeDelta adds to it. With anchors 0 to 1, a
// parent 1080 wide and sizeDelta.x -80, the width is 1000, and a pivot of 0.5 puts the left edge
// at -500.
Rect RectTransform::rect() const {
    const Rect p = parentRect();
    const float w = (anchorMax.x - anchorMin.x) * p.width + sizeDelta.x;
    const float h = (anchorMax.y - anchorMin.y) * p.height + sizeDelta.y;
    return {-pivot.x * w, -pivot.y * h, w, h};
}

Vector3 RectTransform::localPosition() const {
    const Rect p = parentRect();
    // The anchor reference point: where the pivot sits when anchoredPosition is zero.
    const float ax = p.x + p.width * (anchorMin.x + (anchorMax.x - anchorMin.x) * pivot.x);
    const float ay = p.y + p.height * (anchorMin.y + (anchorMax.y - anchorMin.y) * pivot.y);
    return {ax + anchoredPosition.x, ay + anchoredPosition.y, localZ};
}

void RectTransform::SetLocalPosition(Vector3 lp) {
    const Vector3 current = localPosition();
    // Moves by the difference from the current position, so the anchor reference point need not be
    // worked out again here.
    anchoredPosition += Vector2(lp.x - current.x, lp.y - current.y);
    localZ = lp.z;
}

Matrix2D RectTransform::localMatrix() const {
    const Vector3 lp = localPosition();
    return Matrix2D::TRS({lp.x, lp.y}, localRotation, {localScale.x, localScale.y});
}

Matrix2D RectTransform::localToWorld() const {
    Matrix2D m = localMatrix();
    // Each parent matrix goes on the left, so a point passes through the object's own transform
    // first and the root's last.
    for (GameObject* p = owner_->parent(); p; p = p->parent())
        m = p->transform().localMatrix() * m;
    return m;
}

Vector3 RectTransform::position() const {
    const Vector2 w = localToWorld().MultiplyPoint({0, 0});
    return {w.x, w.y, localZ};
}

void RectTransform::SetPosition(Vector3 world) {
    GameObject* parent = owner_->parent();
    // A root has no parent matrix to undo, so its world position already is its local one.
    const Vector2 local = parent ? parent->transform().InverseTransformPoint(world) : Vector2(world);
    SetLocalPosition({local.x, local.y, world.z});
}

Vector3 RectTransform::lossyScale() const {
    Vector3 s = localScale;
    for (GameObject* p = owner_->parent(); p; p = p->parent()) {
        s.x *= p->transform().localScale.x;
        s.y *= p->transform().localScale.y;
    }
    return s;
}

// A plain sum that is not wrapped: 350 under a parent at 20 gives 370.
float RectTransform::eulerZ() const {
    float z = localRotation;
    for (GameObject* p = owner_->parent(); p; p = p->parent())
        z += p->transform().localRotation;
    return z;
}

void RectTransform::GetWorldCorners(Vector2 out[4]) const {
    const Rect r = rect();
    const Matrix2D m = localToWorld();
    out[0] = m.MultiplyPoint({r.xMin(), r.yMin()});
    out[1] = m.MultiplyPoint({r.xMin(), r.yMax()});
    out[2] = m.MultiplyPoint({r.xMax(), r.yMax()});
    out[3] = m.MultiplyPoint({r.xMax(), r.yMin()});
}

Rect RectTransform::worldRect() const {
    Vector2 c[4];
    GetWorldCorners(c);
    // Rotation or a negative scale can make any corner the lowest, so all four are compared. A 200
    // by 100 rectangle turned by 90 degrees gives bounds of 100 by 200.
    float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
    for (int i = 1; i < 4; ++i) {
        x0 = std::min(x0, c[i].x);
        x1 = std::max(x1, c[i].x);
        y0 = std::min(y0, c[i].y);
        y1 = std::max(y1, c[i].y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

// Solves the size formula of rect for sizeDelta: a width of 300 with anchors 0 to 1 in a 1080 wide
// parent stores -780.
void RectTransform::SetSizeWithCurrentAnchors(bool horizontal, float size) {
    const Rect p = parentRect();
    if (horizontal)
        sizeDelta.x = size - (anchorMax.x - anchorMin.x) * p.width;
    else
        sizeDelta.y = size - (anchorMax.y - anchorMin.y) * p.height;
}

void RectTransform::Stretch() {
    anchorMin = {0, 0};
    anchorMax = {1, 1};
    anchoredPosition = {0, 0};
    sizeDelta = {0, 0};
}

} // namespace Engine
