#pragma once
// Automatic placement: layout elements state a child's wanted sizes; horizontal, vertical and
// grid layout groups place their active children; a content size fitter sizes an object to its
// layout. The layout pass runs every frame before drawing: fitters (deepest first), then groups
// (outermost first), then other components that place things after layout (sliders, scroll views).
#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"

#include <string>
#include <vector>

namespace Engine::UI {

enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};
TextAnchor ParseTextAnchor(const std::string& text, TextAnchor fallback);

class LayoutElement : public Behaviour {
public:
    bool ignoreLayout = false;
    float minWidth = -1, minHeight = -1; // -1: not set
    float preferredWidth = -1, preferredHeight = -1;
    float flexibleWidth = -1, flexibleHeight = -1;
    void Deserialize(TemplateReader& reader) override;
};

// Components that know the size they want (text, for one).
struct ILayoutSource {
    virtual ~ILayoutSource() = default;
    virtual float LayoutPreferredSize(int axis) const = 0;
};

// Components that place things once layout is done, every frame.
struct ILayoutController {
    virtual ~ILayoutController() = default;
    virtual void OnLayout() = 0;
};

struct Padding {
    float left = 0, right = 0, top = 0, bottom = 0;
};

class LayoutGroup : public Behaviour {
public:
    Padding padding;
    TextAnchor childAlignment = TextAnchor::UpperLeft;
    virtual void Arrange() = 0;
    // The size the group wants for its children (per axis: 0 horizontal, 1 vertical).
    virtual float PreferredSize(int axis) const = 0;
    void Deserialize(TemplateReader& reader) override;

protected:
    std::vector<GameObject*> LayoutChildren() const;
    // Puts a child's rectangle at (x, y) from the group's top-left corner, with the given size.
    void Place(GameObject* child, float x, float y, float w, float h) const;
};

// Children in a row (horizontal) or a column (vertical).
class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
public:
    float spacing = 0;
    bool childControlWidth = false, childControlHeight = false;
    bool childForceExpandWidth = true, childForceExpandHeight = true;
    bool reverseArrangement = false;
    void Arrange() override;
    float PreferredSize(int axis) const override;
    void Deserialize(TemplateReader& reader) override;

protected:
    explicit HorizontalOrVerticalLayoutGroup(int axis) : axis_(axis) {}

private:
    int axis_;
};

class HorizontalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
public:
    HorizontalLayoutGroup() : HorizontalOrVerticalLayoutGroup(0) {}
};
class VerticalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
public:
    VerticalLayoutGroup() : HorizontalOrVerticalLayoutGroup(1) {}
};

class GridLayoutGroup : public LayoutGroup {
public:
    enum class Constraint { Flexible, FixedColumnCount, FixedRowCount };
    enum class Axis { Horizontal, Vertical };
    Vector2 cellSize{100, 100};
    Vector2 spacing{0, 0};
    Constraint constraint = Constraint::Flexible;
    int constraintCount = 2;
    Axis startAxis = Axis::Horizontal;
    // Columns and rows for a number of children in the current rectangle.
    void GridShape(int count, int& columns, int& rows) const;
    void Arrange() override;
    float PreferredSize(int axis) const override;
    void Deserialize(TemplateReader& reader) override;
};

class ContentSizeFitter : public Behaviour {
public:
    enum class FitMode { Unconstrained, MinSize, PreferredSize };
    FitMode horizontalFit = FitMode::Unconstrained, verticalFit = FitMode::Unconstrained;
    void Fit();
    void Deserialize(TemplateReader& reader) override;
};

// Layout queries and the pass.
namespace Layout {
float PreferredSize(const GameObject* object, int axis); // element, group, text; else 0
float MinSize(const GameObject* object, int axis);
float FlexibleSize(const GameObject* object, int axis);
void RunPass(GameObject* onlyRoot = nullptr);
} // namespace Layout

} // namespace Engine::UI
