// Filled images cover the share of their rectangle their fill amount says; graphics are drawn in
// hierarchy order inside a canvas and by sorting layer and order across canvases and renderers.
#include "engine/ui/RenderOrder.h"
#include "engine/ui/SpriteRenderer.h"
#include "support/UiFixture.h"

using namespace Engine;
using namespace Engine::UI;

namespace {
// Area and centroid of the triangles in a draw list.
struct Coverage {
    float area = 0;
    Vector2 centroid;
};
Coverage Measure(const Render::DrawList& list) {
    Coverage c;
    const auto& v = list.vertices();
    const auto& idx = list.indices();
    for (size_t i = 0; i + 2 < idx.size(); i += 3) {
        const Vector2 a = v[idx[i]].position, b = v[idx[i + 1]].position, d = v[idx[i + 2]].position;
        const float area = std::fabs((b.x - a.x) * (d.y - a.y) - (d.x - a.x) * (b.y - a.y)) / 2;
        c.area += area;
        c.centroid += (a + b + d) / 3 * area;
    }
    if (c.area > 0) c.centroid = c.centroid / c.area;
    return c;
}
} // namespace

class FillTest : public UiTest {};

TEST_F(FillTest, FilledImagesCoverTheirShareInTheRightPlace) {
    struct Case {
        Image::FillMethod method;
        int origin;
        bool clockwise;
        float amount;
        float share;      // of the 200 x 200 rectangle
        Vector2 centroid; // relative to the rectangle, 0..1; negative: not checked
    };
    using M = Image::FillMethod;
    const Case cases[] = {
        {M::Horizontal, 0, true, 0.25f, 0.25f, {0.125f, 0.5f}},
        {M::Horizontal, 1, true, 0.25f, 0.25f, {0.875f, 0.5f}},
        {M::Vertical, 1, true, 0.5f, 0.5f, {0.5f, 0.75f}},
        {M::Radial360, 0, true, 0.25f, 0.25f, {0.25f, 0.25f}},  // from the bottom, turning left
        {M::Radial360, 0, false, 0.25f, 0.25f, {0.75f, 0.25f}}, // from the bottom, turning right
        {M::Radial360, 2, true, 0.625f, 0.625f, {-1, -1}},
        {M::Radial180, 0, true, 0.5f, 0.5f, {0.25f, 0.5f}},
        {M::Radial90, 0, true, 0.5f, 0.5f, {1 / 3.f, 2 / 3.f}}, // upper-left half of the diagonal
        {M::Radial360, 0, true, 0, 0, {-1, -1}},
        {M::Radial360, 0, true, 1, 1, {0.5f, 0.5f}},
    };
    GameObject* canvas = MakeCanvas();
    Image* image = MakeImage(canvas, "Fill", {300, 300}, {200, 200});
    image->type = Image::Type::Filled;
    for (const Case& c : cases) {
        image->fillMethod = c.method;
        image->fillOrigin = c.origin;
        image->fillClockwise = c.clockwise;
        image->SetFillAmount(c.amount);
        Render::DrawList list;
        image->Populate(list, Color::white());
        const Coverage got = Measure(list);
        const std::string what = "method " + std::to_string(static_cast<int>(c.method)) + " origin " +
                                 std::to_string(c.origin) + " amount " + std::to_string(c.amount);
        EXPECT_NEAR(got.area / (200 * 200), c.share, 1e-3f) << what;
        if (c.centroid.x >= 0) {
            EXPECT_NEAR((got.centroid.x - 200) / 200, c.centroid.x, 1e-3f) << what;
            EXPECT_NEAR((got.centroid.y - 200) / 200, c.centroid.y, 1e-3f) << what;
        }
    }
}

TEST_F(FillTest, SlicedKeepsBordersAndPreserveAspectLetterboxes) {
    auto tex = std::make_shared<Texture2D>(100, 50);
    GameObject* canvas = MakeCanvas();
    Image* image = MakeImage(canvas, "Img", {500, 500}, {400, 400});
    image->sprite = Sprite::Create(tex);
    image->preserveAspect = true;
    EXPECT_EQ(image->DrawnRect(), Rect(-200, -100, 400, 200));

    image->preserveAspect = false;
    image->type = Image::Type::Sliced;
    image->sprite = Sprite::Create(tex, {0, 0, 100, 50}, {0.5f, 0.5f}, 100, {10, 10, 10, 10});
    Render::DrawList list;
    image->Populate(list, Color::white());
    EXPECT_EQ(list.quadCount(), 9u);
    // The bottom-left corner keeps its 10-pixel border (10 units at 100 pixels per unit).
    EXPECT_FLOAT_EQ(list.vertices()[2].position.x - list.vertices()[0].position.x, 10);
    image->fillCenter = false;
    list.Clear();
    image->Populate(list, Color::white());
    EXPECT_EQ(list.quadCount(), 8u);
}

class OrderTest : public UiTest {
protected:
    static Graphic* Named(const RenderOrder& order, size_t i) { return order.graphics()[i].graphic; }
};

TEST_F(OrderTest, CanvasesGroupsAndRenderersSortByLayerThenOrderThenHierarchy) {
    GameObject* a = MakeCanvas("A");
    MakeImage(a, "a1", {0, 0}, {10, 10});
    GameObject* b = GameObject::Create("B", a);
    auto* bc = b->AddComponent<UI::Canvas>();
    bc->overrideSorting = true;
    bc->sortingOrder = 1;
    MakeImage(b, "b1", {0, 0}, {10, 10});
    MakeImage(a, "a2", {0, 0}, {10, 10}); // after B in the hierarchy, but in A's batch
    auto* s = GameObject::Create("s")->AddComponent<SpriteRenderer>();
    s->sortingOrder = 3;
    GameObject* g = GameObject::Create("g");
    g->AddComponent<SortingGroup>()->sortingOrder = 2;
    auto* g1 = GameObject::Create("g1", g)->AddComponent<SpriteRenderer>();
    g1->sortingOrder = 10;
    auto* g2 = GameObject::Create("g2", g)->AddComponent<SpriteRenderer>();
    g2->sortingOrder = -5;
    auto* top = GameObject::Create("top")->AddComponent<SpriteRenderer>();
    top->sortingLayerName = "TopLayer";
    top->sortingOrder = -100;
    auto* back = GameObject::Create("back")->AddComponent<SpriteRenderer>();
    back->sortingLayerName = "Background";
    back->sortingOrder = 100;

    RenderOrder order;
    order.Collect();
    std::vector<std::string> names;
    for (const auto& d : order.graphics())
        names.push_back(d.graphic->gameObject()->name());
    EXPECT_EQ(names, (std::vector<std::string>{"back", "a1", "a2", "b1", "g2", "g1", "s", "top"}));

    // Moving a piece to the front the way the field does: a higher order on its group.
    g->GetComponent<SortingGroup>()->sortingOrder = 9999;
    order.Collect();
    EXPECT_EQ(Named(order, 5)->gameObject()->name(), "g2");
    EXPECT_EQ(Named(order, 6)->gameObject()->name(), "g1");

    // Sibling order decides inside a canvas.
    a->Find("a2")->SetAsFirstSibling();
    b->SetActive(false);
    order.Collect();
    EXPECT_EQ(Named(order, 1)->gameObject()->name(), "a2");
    EXPECT_EQ(order.graphics().size(), 7u);
}
