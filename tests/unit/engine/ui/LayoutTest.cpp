// Layout groups place their children; the recycled list shows only visible rows and reuses cells.
#include "engine/ui/Layout.h"
#include "engine/ui/RecycledScrollList.h"
#include "support/UiFixture.h"

#include <set>

using namespace Engine;
using namespace Engine::UI;

class LayoutTest : public UiTest {
protected:
    // A 600 x 400 panel at the canvas origin (bottom-left corner at 0, 0) with n children.
    GameObject* Panel(int children, Vector2 childSize = {100, 50}) {
        // Every call makes its own canvas, so a caller that loops has to destroy the panel's
        // parent and not just the panel.
        GameObject* p = GameObject::Create("Panel", MakeCanvas());
        auto& t = p->transform();
        t.anchorMin = t.anchorMax = t.pivot = {0, 0};
        t.sizeDelta = {600, 400};
        for (int i = 0; i < children; ++i) {
            GameObject* c = GameObject::Create("C" + std::to_string(i), p);
            c->transform().sizeDelta = childSize;
        }
        return p;
    }
    // The child's world rectangle (x, y of its bottom-left corner, width, height).
    static Rect At(GameObject* p, int i) { return p->GetChild(i)->transform().worldRect(); }
};

TEST_F(LayoutTest, HorizontalAndVerticalGroupsPlaceChildrenInOrder) {
    struct Case {
        const char* what;
        bool horizontal, control, expand;
        TextAnchor align;
        Rect second; // where the second of three 100 x 50 children ends up
    };
    // With padding 20 at the sides and 10 above and below, 560 x 380 is left inside. Centred,
    // three children and two gaps take 320, so the row starts at 20 + (560 - 320) / 2 = 140 and
    // the second is at 250. Controlled and expanded, each gets (560 - 20) / 3 = 180. At lower
    // right the last child stands on the bottom padding, so the second is one step of 60 above it.
    const Case cases[] = {
        {"row, own sizes, left",
         true,
         false,
         false,
         TextAnchor::UpperLeft,
         {20 + 110, 400 - 10 - 50, 100, 50}},
        {"row, own sizes, centred", true, false, false, TextAnchor::MiddleCenter, {250, 175, 100, 50}},
        {"row, controlled and expanded", true, true, true, TextAnchor::UpperLeft, {20 + 190, 10, 180, 380}},
        {"column, own sizes, top left",
         false,
         false,
         false,
         TextAnchor::UpperLeft,
         {20, 400 - 10 - 50 - 60, 100, 50}},
        {"column, own sizes, lower right",
         false,
         false,
         false,
         TextAnchor::LowerRight,
         {600 - 20 - 100, 10 + 60, 100, 50}},
    };
    for (const Case& c : cases) {
        GameObject* p = Panel(3);
        // The cast gives both arms of the conditional a common type; two unrelated derived
        // pointers would not compile.
        HorizontalOrVerticalLayoutGroup* g =
            c.horizontal
                ? static_cast<HorizontalOrVerticalLayoutGroup*>(p->AddComponent<HorizontalLayoutGroup>())
                : p->AddComponent<VerticalLayoutGroup>();
        g->padding = {20, 20, 10, 10};
        g->spacing = 10;
        g->childControlWidth = g->childControlHeight = c.control;
        g->childForceExpandWidth = g->childForceExpandHeight = c.expand;
        g->childAlignment = c.align;
        // Runs the layout at once from the canvas down, so no frame is needed before the positions
        // are read.
        Layout::RunPass(p->parent());
        const Rect r = At(p, 1);
        EXPECT_NEAR(r.x, c.second.x, 0.01f) << c.what;
        EXPECT_NEAR(r.y, c.second.y, 0.01f) << c.what;
        EXPECT_NEAR(r.width, c.second.width, 0.01f) << c.what;
        EXPECT_NEAR(r.height, c.second.height, 0.01f) << c.what;
        Object::DestroyImmediate(p->parent());
    }
}

TEST_F(LayoutTest, LayoutElementsAndInactiveChildren) {
    GameObject* p = Panel(3);
    auto* g = p->AddComponent<HorizontalLayoutGroup>();
    g->childControlWidth = g->childControlHeight = true;
    g->childForceExpandWidth = false;
    p->GetChild(0)->AddComponent<LayoutElement>()->preferredWidth = 200;
    // An inactive child takes no room, so child 2 starts right where child 0 ends.
    p->GetChild(1)->SetActive(false);
    p->GetChild(2)->AddComponent<LayoutElement>()->flexibleWidth = 1;
    Layout::RunPass(p->parent());
    EXPECT_FLOAT_EQ(At(p, 0).width, 200);
    EXPECT_FLOAT_EQ(At(p, 2).x, 200);
    // 600 wide without padding or spacing: 600 - 200 = 400.
    EXPECT_FLOAT_EQ(At(p, 2).width, 400) << "the flexible child takes the rest";
    EXPECT_FLOAT_EQ(g->PreferredSize(0), 200) << "a child without a stated size wants none";
}

TEST_F(LayoutTest, GridFillsRowsAndAContentSizeFitterSizesToIt) {
    GameObject* p = Panel(7);
    auto* g = p->AddComponent<GridLayoutGroup>();
    g->cellSize = {100, 80};
    g->spacing = {10, 5};
    g->padding = {5, 5, 5, 5};
    g->constraint = GridLayoutGroup::Constraint::FixedColumnCount;
    g->constraintCount = 3;
    auto* fit = p->AddComponent<ContentSizeFitter>();
    fit->verticalFit = ContentSizeFitter::FitMode::PreferredSize;
    Layout::RunPass(p->parent());
    // Seven children in three columns need three rows: 5 + 240 + 10 + 5 = 260.
    EXPECT_FLOAT_EQ(p->transform().rect().height, 5 + 3 * 80 + 2 * 5 + 5);
    // Read after the pass, because the fitter has changed the height from 400 and the pivot at the
    // bottom makes the top edge move.
    const float top = p->transform().rect().height;
    // Child 4: second row, second column.
    EXPECT_FLOAT_EQ(At(p, 4).x, 5 + 110);
    // One row step is 80 + 5 = 85 below the first row, which starts 5 under the top.
    EXPECT_FLOAT_EQ(At(p, 4).yMax(), top - 5 - 85);
    EXPECT_FLOAT_EQ(At(p, 6).x, 5);
    EXPECT_FLOAT_EQ(At(p, 6).width, 100);

    g->constraint = GridLayoutGroup::Constraint::Flexible; // as many columns as fit in 600
    Layout::RunPass(p->parent());
    // Five columns take 5 x 100 + 4 x 10 = 540 of the 590 inside the padding; a sixth would need
    // 650. Child 4 therefore ends the first row, and child 5 opens the second.
    EXPECT_FLOAT_EQ(At(p, 4).x, 5 + 4 * 110);
    EXPECT_FLOAT_EQ(At(p, 5).x, 5);
    EXPECT_FLOAT_EQ(p->transform().rect().height, 5 + 2 * 80 + 5 + 5);
}

class RecycledList : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        GameObject* view = GameObject::Create("List", MakeCanvas());
        auto& t = view->transform();
        t.anchorMin = t.anchorMax = t.pivot = {0, 0};
        t.anchoredPosition = {100, 200};
        // 660 is just three cells of 200 and two gaps of 20. The view covers y 200 to 1200 in the
        // canvas.
        t.sizeDelta = {660, 1000};
        view->AddComponent<Image>();
        view->AddComponent<RectMask2D>();
        GameObject* content = GameObject::Create("Content", view);
        auto* grid = content->AddComponent<GridLayoutGroup>();
        grid->cellSize = {200, 200};
        grid->spacing = {20, 20};
        grid->constraint = GridLayoutGroup::Constraint::FixedColumnCount;
        grid->constraintCount = 3;
        list = view->AddComponent<RecycledScrollList>();
        // The content, the count and both functions are set before RefillCells, which needs them
        // to make and fill cells.
        list->content = content;
        list->totalCount = 100;
        // Counts creations only, while provideData below records each filling, so the tests can
        // tell a new cell from a reused one.
        list->createCell = [this](GameObject* parent) {
            ++made;
            auto* cell = GameObject::Create("Cell", parent);
            cell->AddComponent<Image>();
            return cell;
        };
        list->provideData = [this](GameObject* cell, int index) { filled.emplace_back(cell, index); };
        Frames(1);
        list->RefillCells(0);
        Frames(1);
    }
    RecycledScrollList* list = nullptr;
    int made = 0;
    std::vector<std::pair<GameObject*, int>> filled;
};

TEST_F(RecycledList, ShowsOnlyTheVisibleRows) {
    // 1000 units high, rows 220 apart: rows 0..4 are (partly) visible -> 15 cells.
    EXPECT_EQ(made, 15);
    EXPECT_EQ(list->createdCellCount(), 15);
    EXPECT_EQ(list->firstVisibleIndex(), 0);
    ASSERT_NE(list->CellAt(4), nullptr);
    // Item 4 is in the second row and second column, one step of 220 right and down from the
    // view's top left corner at (100, 1200).
    EXPECT_NEAR(list->CellAt(4)->transform().worldRect().x, 100 + 220, 0.01f);
    EXPECT_NEAR(list->CellAt(4)->transform().worldRect().yMax(), 1200 - 220, 0.01f);
    EXPECT_EQ(list->CellAt(20), nullptr);
    // 100 items in three columns make 34 rows, the last holding a single item. The content has its
    // full height although only 15 cells exist.
    EXPECT_NEAR(list->content->transform().rect().height, 34 * 200 + 33 * 20, 0.01f);
}

TEST_F(RecycledList, DraggingScrollsAndReusesCells) {
    std::set<GameObject*> before;
    for (auto& [cell, index] : filled)
        before.insert(cell);
    // Cleared so that filled holds just what scrolling brings in; the cells seen so far are kept
    // in before.
    filled.clear();
    Drag({430, 300}, {430, 1000}, 10); // finger up: the content follows, later rows come in
    Frames(30);
    // 700 units are a little over three rows of 220, so three rows of three have left. The lower
    // bound allows for the list still gliding after the finger lifts.
    EXPECT_GE(list->firstVisibleIndex(), 9);
    // Partway between rows six of them can show at once, so one more row than the first 15 cells
    // may be made.
    EXPECT_LE(made, 18) << "cells scrolled out are reused";
    ASSERT_FALSE(filled.empty());
    int reused = 0;
    for (auto& [cell, index] : filled) {
        // The set holds each cell once, so count adds 1 for a cell from the first filling and 0
        // for a new one.
        reused += static_cast<int>(before.count(cell));
        EXPECT_GE(index, 15) << "only rows scrolled in are filled";
    }
    EXPECT_GE(reused, 6) << "rows scrolled out come back as the rows scrolled in";
    EXPECT_GT(list->content->transform().anchoredPosition.y, 600);
    EXPECT_LT(list->verticalNormalizedPosition(), 1);
}

TEST_F(RecycledList, ElasticEndSpringsBackAndRefillJumps) {
    Drag({430, 1000}, {430, 900}, 4); // finger down: pulls the list past its top
    // The offset grows as later rows come in, so a negative one means pulled past the top.
    EXPECT_LT(list->content->transform().anchoredPosition.y, -10);
    Frames(60);
    EXPECT_NEAR(list->content->transform().anchoredPosition.y, 0, 0.5f);
    // 1 is the top of the list and 0 its end.
    EXPECT_FLOAT_EQ(list->verticalNormalizedPosition(), 1);

    filled.clear();
    list->RefillCells(60); // row 20 at the top
    // Checked without a frame in between: RefillCells fills at once, beginning with the index it
    // is given.
    EXPECT_EQ(list->firstVisibleIndex(), 60);
    EXPECT_EQ(filled.front().second, 60);
    list->SetVerticalNormalizedPosition(0);
    Frames(1);
    // 99 is the last of the 100 items, so a cell for it means that the list stands at its end.
    EXPECT_NE(list->CellAt(99), nullptr);
}
