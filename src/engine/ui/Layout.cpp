/*
 * Computes wanted sizes and turns them into child rectangles. The Layout queries ask an object
 * what it wants, and a group answers by asking its own children, so sizes flow up the tree by
 * recursion. RunPass then applies them: fitters resize objects, groups place children through
 * Place, and layout controllers run last. Nothing is cached between passes; results are written
 * straight into the RectTransforms, which later steps read back, so the order of the steps
 * matters.
 */
#include "engine/ui/Layout.h"

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/resources/Template.h"

#include <numeric>

namespace Engine::UI {
namespace {
float Axis(Vector2 v, int axis) {
    return axis == 0 ? v.x : v.y;
}

// A disabled or inactive element counts as no element at all.
const LayoutElement* ElementOf(const GameObject* o) {
    auto* e = o->GetComponent<LayoutElement>();
    return e && e->isActiveAndEnabled() ? e : nullptr;
}

// Alignment fractions along x (0 left .. 1 right) and y (0 top .. 1 bottom).
Vector2 AlignmentFraction(TextAnchor a) {
    // Relies on TextAnchor listing its values row by row, three to a row: MiddleRight is 5, so x
    // is 2 * 0.5 = 1 and y is 1 * 0.5 = 0.5.
    const int i = static_cast<int>(a);
    return {(i % 3) * 0.5f, (i / 3) * 0.5f};
}
} // namespace

TextAnchor ParseTextAnchor(const std::string& text, TextAnchor fallback) {
    // Must keep the order of the TextAnchor enum, because the index found is cast to it.
    static const char* names[] = {"UpperLeft",   "UpperCenter", "UpperRight",  "MiddleLeft", "MiddleCenter",
                                  "MiddleRight", "LowerLeft",   "LowerCenter", "LowerRight"};
    for (int i = 0; i < 9; ++i)
        if (text == names[i]) return static_cast<TextAnchor>(i);
    return fallback;
}

void LayoutElement::Deserialize(TemplateReader& r) {
    r.Read("ignoreLayout", ignoreLayout);
    r.Read("minWidth", minWidth);
    r.Read("minHeight", minHeight);
    r.Read("preferredWidth", preferredWidth);
    r.Read("preferredHeight", preferredHeight);
    r.Read("flexibleWidth", flexibleWidth);
    r.Read("flexibleHeight", flexibleHeight);
}

// Only a LayoutElement can state a minimum. A negative value means unset, while 0 is a real
// setting.
float Layout::MinSize(const GameObject* o, int axis) {
    if (auto* e = ElementOf(o)) {
        const float v = axis == 0 ? e->minWidth : e->minHeight;
        if (v >= 0) return v;
    }
    return 0;
}

// The first source that answers wins: the element's preferred size, then an active group, then the
// first ILayoutSource among the components. An element that leaves this axis unset falls through
// to the others.
float Layout::PreferredSize(const GameObject* o, int axis) {
    if (auto* e = ElementOf(o)) {
        const float v = axis == 0 ? e->preferredWidth : e->preferredHeight;
        // A preferred size below the minimum is raised to it: preferred 50 with minimum 80 gives
        // 80.
        if (v >= 0) return std::max(v, MinSize(o, axis));
    }
    if (auto* g = o->GetComponent<LayoutGroup>(); g && g->isActiveAndEnabled()) return g->PreferredSize(axis);
    for (const auto& c : o->components())
        if (auto* s = dynamic_cast<const ILayoutSource*>(c.get())) return s->LayoutPreferredSize(axis);
    return MinSize(o, axis); // nothing else states a size
}

float Layout::FlexibleSize(const GameObject* o, int axis) {
    // The unset value -1 becomes 0, so it cannot reduce the sum of weights in Arrange.
    if (auto* e = ElementOf(o)) return std::max(0.f, axis == 0 ? e->flexibleWidth : e->flexibleHeight);
    return 0;
}

void LayoutGroup::Deserialize(TemplateReader& r) {
    const auto p = r.Floats("padding"); // left, right, top, bottom
    // Padding is taken only when exactly four numbers are given; otherwise the current one stays.
    if (p.size() == 4) padding = {p[0], p[1], p[2], p[3]};
    childAlignment = ParseTextAnchor(r.String("childAlignment"), childAlignment);
}

// Both measuring and arranging use this list, so they agree on which children count. Sibling order
// is kept.
std::vector<GameObject*> LayoutGroup::LayoutChildren() const {
    std::vector<GameObject*> out;
    for (int i = 0; i < gameObject()->childCount(); ++i) {
        GameObject* c = gameObject()->GetChild(i);
        if (!c->activeSelf() || c->destroyRequested()) continue;
        if (auto* e = ElementOf(c); e && e->ignoreLayout) continue;
        out.push_back(c);
    }
    return out;
}

void LayoutGroup::Place(GameObject* child, float x, float y, float w, float h) const {
    RectTransform& t = child->transform();
    // With both anchors on the parent's top-left corner, sizeDelta is the size itself and the
    // position no longer depends on the parent's size.
    t.anchorMin = t.anchorMax = {0, 1};
    t.sizeDelta = {w, h};
    // The position is that of the pivot, and y points up, hence the minus. A 100 by 40 child with
    // a centred pivot placed at (10, 20) gets (60, -40).
    t.anchoredPosition = {x + t.pivot.x * w, -(y + (1 - t.pivot.y) * h)};
}

void HorizontalOrVerticalLayoutGroup::Deserialize(TemplateReader& r) {
    LayoutGroup::Deserialize(r);
    r.Read("spacing", spacing);
    r.Read("childControlWidth", childControlWidth);
    r.Read("childControlHeight", childControlHeight);
    r.Read("childForceExpandWidth", childForceExpandWidth);
    r.Read("childForceExpandHeight", childForceExpandHeight);
    r.Read("reverseArrangement", reverseArrangement);
}

float HorizontalOrVerticalLayoutGroup::PreferredSize(int axis) const {
    const auto kids = LayoutChildren();
    const float pad = axis == 0 ? padding.left + padding.right : padding.top + padding.bottom;
    float total = 0;
    const bool control = axis == 0 ? childControlWidth : childControlHeight;
    for (GameObject* c : kids) {
        // Children it does not size count with the size they have.
        const float p = control ? Layout::PreferredSize(c, axis) : Axis(c->transform().rect().size(), axis);
        // Sizes add up along the group's own axis, while across it the largest child decides.
        // Widths 50, 70 and 30 with spacing 10 and no padding want 170 in a row but 70 in a
        // column.
        total = axis == axis_ ? total + p : std::max(total, p);
    }
    // The empty check matters because size() - 1 is unsigned and would wrap round to a huge
    // number.
    if (axis == axis_ && !kids.empty()) total += spacing * static_cast<float>(kids.size() - 1);
    return total + pad;
}

void HorizontalOrVerticalLayoutGroup::Arrange() {
    auto kids = LayoutChildren();
    if (reverseArrangement) std::reverse(kids.begin(), kids.end());
    const Rect r = transform().rect();
    const float innerMain =
        (axis_ == 0 ? r.width - padding.left - padding.right : r.height - padding.top - padding.bottom);
    const float innerCross =
        (axis_ == 0 ? r.height - padding.top - padding.bottom : r.width - padding.left - padding.right);
    const bool controlMain = axis_ == 0 ? childControlWidth : childControlHeight;
    const bool controlCross = axis_ == 0 ? childControlHeight : childControlWidth;
    const bool expandMain = axis_ == 0 ? childForceExpandWidth : childForceExpandHeight;
    const bool expandCross = axis_ == 0 ? childForceExpandHeight : childForceExpandWidth;
    const int cross = 1 - axis_;

    std::vector<float> sizes;
    float used = 0, flexible = 0;
    for (GameObject* c : kids) {
        const float s =
            controlMain ? Layout::PreferredSize(c, axis_) : Axis(c->transform().rect().size(), axis_);
        sizes.push_back(s);
        used += s;
        // With force expand each child weighs at least 1, so children without a flexible size get
        // a share too.
        flexible +=
            expandMain ? std::max(1.f, Layout::FlexibleSize(c, axis_)) : Layout::FlexibleSize(c, axis_);
    }
    if (!kids.empty()) used += spacing * static_cast<float>(kids.size() - 1);
    // Never negative: children that do not fit keep their sizes and overflow instead of shrinking.
    float extra = std::max(0.f, innerMain - used);
    float gap = spacing;
    if (extra > 0 && flexible > 0) {
        if (controlMain) {
            for (size_t i = 0; i < kids.size(); ++i) {
                const float f = expandMain ? std::max(1.f, Layout::FlexibleSize(kids[i], axis_))
                                           : Layout::FlexibleSize(kids[i], axis_);
                // Shares follow the weights: with 150 spare, sizes 50 and 100 with weights 1 and 2
                // grow to 100 and 200.
                sizes[i] += extra * f / flexible;
            }
        } else if (expandMain && !kids.empty()) {
            gap += extra / static_cast<float>(kids.size()); // spread out; half a share before and after
        }
        // Space already handed out must not shift the start again; only what is left over is used
        // for alignment.
        extra = controlMain || expandMain ? 0 : extra;
    }
    const Vector2 align = AlignmentFraction(childAlignment);
    const float mainAlign = axis_ == 0 ? align.x : align.y;
    const float crossAlign = axis_ == 0 ? align.y : align.x;
    float pos = (axis_ == 0 ? padding.left : padding.top) + extra * mainAlign;
    // The half share before the first child: 60 spare among three children widens each gap by 20
    // and moves the start by 10.
    if (!controlMain && expandMain && !kids.empty() && gap > spacing) pos += (gap - spacing) / 2;
    for (size_t i = 0; i < kids.size(); ++i) {
        GameObject* c = kids[i];
        const float cs = !controlCross ? Axis(c->transform().rect().size(), cross)
                         : expandCross ? innerCross
                                       : Layout::PreferredSize(c, cross);
        // A child larger than the inner space makes this offset negative unless the alignment
        // fraction is 0, so it sticks out past the padding.
        const float crossPos = (axis_ == 0 ? padding.top : padding.left) + (innerCross - cs) * crossAlign;
        if (axis_ == 0)
            Place(c, pos, crossPos, sizes[i], cs);
        else
            Place(c, crossPos, pos, cs, sizes[i]);
        pos += sizes[i] + gap;
    }
}

void GridLayoutGroup::Deserialize(TemplateReader& r) {
    LayoutGroup::Deserialize(r);
    r.Read("cellSize", cellSize);
    r.Read("spacing", spacing);
    const std::string c = r.String("constraint", "Flexible");
    constraint = c == "FixedColumnCount" ? Constraint::FixedColumnCount
                 : c == "FixedRowCount"  ? Constraint::FixedRowCount
                                         : Constraint::Flexible;
    // At least 1, since GridShape divides by this count.
    constraintCount = std::max(1, r.Int("constraintCount", constraintCount));
    startAxis = r.String("startAxis", "Horizontal") == "Vertical" ? Axis::Vertical : Axis::Horizontal;
}

void GridLayoutGroup::GridShape(int count, int& columns, int& rows) const {
    const Rect r = transform().rect();
    if (constraint == Constraint::FixedColumnCount) {
        columns = std::max(1, constraintCount);
        // Division rounded up: 10 children in 3 columns need 12 / 3 = 4 rows.
        rows = (count + columns - 1) / columns;
    } else if (constraint == Constraint::FixedRowCount) {
        rows = std::max(1, constraintCount);
        columns = (count + rows - 1) / rows;
    } else {
        // One spacing is added because n cells have only n - 1 gaps. A width of 320 with cells of
        // 100 and spacing 10 gives 330 / 110 = 3 columns; the small constant below keeps rounding
        // errors from losing the last one.
        const float w = r.width - padding.left - padding.right + spacing.x;
        columns =
            std::max(1, static_cast<int>(std::floor((w + 0.001f) / std::max(1.f, cellSize.x + spacing.x))));
        rows = (count + columns - 1) / columns;
    }
    rows = std::max(rows, count > 0 ? 1 : 0);
}

float GridLayoutGroup::PreferredSize(int axis) const {
    const int count = static_cast<int>(LayoutChildren().size());
    int columns = 1, rows = 0;
    GridShape(count, columns, rows);
    if (axis == 0) {
        // A flexible grid asks only for the columns its children fill, while a fixed column count
        // claims its full width even with fewer children.
        const int n = constraint == Constraint::Flexible ? std::min(count, columns) : columns;
        return padding.left + padding.right + n * cellSize.x + std::max(0, n - 1) * spacing.x;
    }
    return padding.top + padding.bottom + rows * cellSize.y + std::max(0, rows - 1) * spacing.y;
}

void GridLayoutGroup::Arrange() {
    const auto kids = LayoutChildren();
    const int count = static_cast<int>(kids.size());
    int columns = 1, rows = 0;
    GridShape(count, columns, rows);
    const Rect r = transform().rect();
    // Alignment uses the filled columns only, so two children in a five-column grid are centred as
    // a pair.
    const int usedColumns = std::min(columns, std::max(1, count));
    const float gridW = usedColumns * cellSize.x + (usedColumns - 1) * spacing.x;
    const float gridH = rows * cellSize.y + std::max(0, rows - 1) * spacing.y;
    const Vector2 align = AlignmentFraction(childAlignment);
    const float x0 = padding.left + (r.width - padding.left - padding.right - gridW) * align.x;
    const float y0 = padding.top + (r.height - padding.top - padding.bottom - gridH) * align.y;
    for (int i = 0; i < count; ++i) {
        // Horizontal fills row by row, Vertical column by column. In 3 columns and 2 rows, child 3
        // lands at column 0, row 1 or at column 1, row 1. A zero row or column count occurs only
        // without children, when this loop does not run.
        const int col = startAxis == Axis::Horizontal ? i % columns : i / rows;
        const int row = startAxis == Axis::Horizontal ? i / columns : i % rows;
        Place(kids[i], x0 + col * (cellSize.x + spacing.x), y0 + row * (cellSize.y + spacing.y), cellSize.x,
              cellSize.y);
    }
}

void ContentSizeFitter::Deserialize(TemplateReader& r) {
    auto mode = [&](const char* key) {
        const std::string v = r.String(key, "Unconstrained");
        return v == "PreferredSize" ? FitMode::PreferredSize
               : v == "MinSize"     ? FitMode::MinSize
                                    : FitMode::Unconstrained;
    };
    horizontalFit = mode("horizontalFit");
    verticalFit = mode("verticalFit");
}

void ContentSizeFitter::Fit() {
    // Width comes before height because a height can depend on it: a flexible grid counts its
    // columns from the current width.
    for (int axis = 0; axis < 2; ++axis) {
        const FitMode m = axis == 0 ? horizontalFit : verticalFit;
        if (m == FitMode::Unconstrained) continue;
        // MinSize without a stated minimum gives 0, which collapses the object on this axis.
        const float size = m == FitMode::MinSize ? Layout::MinSize(gameObject(), axis)
                                                 : Layout::PreferredSize(gameObject(), axis);
        transform().SetSizeWithCurrentAnchors(axis == 0, size);
    }
}

void Layout::RunPass(GameObject* onlyRoot) {
    std::vector<GameObject*> order; // preorder
    auto collect = [&](auto&& self, GameObject* o) -> void {
        // An inactive object leaves the pass together with its whole subtree.
        if (!o->activeInHierarchy()) return;
        order.push_back(o);
        for (int i = 0; i < o->childCount(); ++i)
            self(self, o->GetChild(i));
    };
    if (onlyRoot) {
        collect(collect, onlyRoot);
    } else {
        const auto& roots = SceneManager::roots();
        for (size_t i = 0; i < roots.size(); ++i)
            collect(collect, roots[i].get());
    }
    // Reversed preorder reaches descendants before their ancestors, so a fitter measuring
    // uncontrolled children sees their fitted sizes.
    for (auto it = order.rbegin(); it != order.rend(); ++it)
        if (auto* f = (*it)->GetComponent<ContentSizeFitter>(); f && f->isActiveAndEnabled()) f->Fit();
    // Parents go first, since Place sets the rectangle that a nested group then divides among its
    // own children.
    for (GameObject* o : order)
        if (auto* g = o->GetComponent<LayoutGroup>(); g && g->isActiveAndEnabled()) g->Arrange();
    // Gathered as Refs before the first OnLayout runs, so a callback that changes the component
    // lists does not disturb this walk.
    std::vector<Ref<Component>> controllers;
    for (GameObject* o : order)
        for (const auto& c : o->components())
            if (dynamic_cast<ILayoutController*>(c.get())) controllers.emplace_back(c.get());
    for (auto& ref : controllers) {
        // The enabled state is checked just before the call, so a controller switched off by an
        // earlier one is skipped, as is an empty Ref.
        auto* b = dynamic_cast<Behaviour*>(ref.get());
        if (b && b->isActiveAndEnabled()) dynamic_cast<ILayoutController*>(b)->OnLayout();
    }
}

} // namespace Engine::UI
