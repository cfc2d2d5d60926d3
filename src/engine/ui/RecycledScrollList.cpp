/*
 * Scrolls long lists and pages on top of ScrollRect. The list turns the scroll offset into a range
 * of indices and matches its cells to it, both on layout and when the content moves. Its cell
 * vector is the shown set and the pool in one: an index of 0 or more is on show, -1 is waiting for
 * reuse. The pager stores a page number, and its layout passes move the content towards that page
 * until it arrives.
 */
#include "engine/ui/RecycledScrollList.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

#include <cmath>
#include <set>

namespace Engine::UI {

GridLayoutGroup* RecycledScrollList::grid() const {
    return content ? content->GetComponent<GridLayoutGroup>() : nullptr;
}

void RecycledScrollList::Prepare() {
    // The setup runs again only when the content becomes another object.
    if (prepared_ == content) return;
    prepared_ = content;
    vertical = true, horizontal = false;
    if (GameObject* c = content.get()) {
        RectTransform& t = c->transform();
        t.anchorMin = {0, 1}, t.anchorMax = {1, 1}, t.pivot = {0.5f, 1};
        t.sizeDelta.x = 0;
    }
    if (GridLayoutGroup* g = grid()) g->SetEnabled(false); // the list places the cells itself
}

// The result is at least 1, even with no grid or no cells, so callers can divide by it.
int RecycledScrollList::Columns() const {
    GridLayoutGroup* g = grid();
    if (!g) return 1;
    int columns = 1, rows = 0;
    g->GridShape(std::max(1, totalCount), columns, rows);
    return std::max(1, columns);
}

int RecycledScrollList::IndexOf(const GameObject* cell) const {
    for (const Cell& c : cells_)
        if (c.object.get() == cell) return c.index;
    return -1;
}

GameObject* RecycledScrollList::CellAt(int index) const {
    for (const Cell& c : cells_)
        if (c.index == index) return c.object.get();
    return nullptr;
}

int RecycledScrollList::firstVisibleIndex() const {
    int first = -1;
    // Reuse leaves the cells in no index order, so the whole pool is searched.
    for (const Cell& c : cells_)
        if (c.index >= 0 && (first < 0 || c.index < first)) first = c.index;
    return first;
}

void RecycledScrollList::ResizeContent() {
    GameObject* c = content.get();
    GridLayoutGroup* g = grid();
    if (!c || !g) return;
    const int columns = Columns();
    // Rounds up so that a part-filled last row counts: 10 cells in 3 columns make 4 rows.
    const int rows = (totalCount + columns - 1) / columns;
    const float h =
        g->padding.top + g->padding.bottom + rows * g->cellSize.y + std::max(0, rows - 1) * g->spacing.y;
    c->transform().SetSizeWithCurrentAnchors(false, h);
}

void RecycledScrollList::PlaceCell(GameObject* cell, int index) {
    GridLayoutGroup* g = grid();
    const int columns = Columns();
    const int col = index % columns, row = index / columns;
    const Rect r = content->transform().rect();
    const float gridW = columns * g->cellSize.x + (columns - 1) * g->spacing.x;
    // The remainder 0, 1 or 2 puts 0, half or all of the spare width to the left of the grid.
    const float align = (static_cast<int>(g->childAlignment) % 3) * 0.5f;
    const float x0 = g->padding.left + (r.width - g->padding.left - g->padding.right - gridW) * align;
    RectTransform& t = cell->transform();
    t.anchorMin = t.anchorMax = {0, 1};
    t.sizeDelta = g->cellSize;
    const float x = x0 + col * (g->cellSize.x + g->spacing.x),
                y = g->padding.top + row * (g->cellSize.y + g->spacing.y);
    // Here y counts down from the content's top while anchored positions grow upwards, hence the
    // minus. The pivot terms move from the cell's top left corner to its pivot: a 100 by 50 cell
    // at 0, 0 with a centred pivot lands at 50, -25.
    t.anchoredPosition = {x + t.pivot.x * g->cellSize.x, -(y + (1 - t.pivot.y) * g->cellSize.y)};
}

// Returns a pooled cell or makes a new one. The entry still has index -1, so the caller must give
// it an index before the next call, or the same cell is handed out again.
GameObject* RecycledScrollList::TakeCell() {
    for (Cell& c : cells_)
        if (c.index < 0 && c.object) return c.object.get();
    GameObject* made = nullptr;
    if (createCell)
        made = createCell(content.get());
    else if (cellTemplate)
        made = cellTemplate->Instantiate(content.get());
    if (!made) {
        Debug::LogError("RecycledScrollList '" + name() + "': no cell template to make cells from");
        return nullptr;
    }
    if (made->parent() != content.get()) made->SetParent(content.get());
    cells_.push_back({made, -1});
    return made;
}

void RecycledScrollList::UpdateCells() {
    Prepare();
    GameObject* c = content.get();
    GridLayoutGroup* g = grid();
    // The flag stops re-entry: a callback that moves the content would come back here while the
    // cells are being looped over.
    if (!c || !g || updating_) return;
    updating_ = true;
    std::erase_if(cells_, [](const Cell& cell) { return !cell.object; });
    const Rect view = ViewBounds(), bounds = ContentBounds();
    const float scrolled = bounds.yMax() - view.yMax(); // how far the content's top is above the view's
    const float rowH = std::max(1.f, g->cellSize.y + g->spacing.y);
    const int columns = Columns();
    // With rows of 100, no padding, a view of 300 and a scroll of 250, the first row is 2 and the
    // last is 5; in 3 columns that is cells 6 to 17. Pulling the content below the top gives a
    // negative row, held at 0.
    const int firstRow = std::max(0, static_cast<int>(std::floor((scrolled - g->padding.top) / rowH)));
    const int lastRow = static_cast<int>(std::floor((scrolled + view.height - g->padding.top) / rowH));
    const int first = firstRow * columns, last = std::min(totalCount - 1, (lastRow + 1) * columns - 1);
    // Cells that left the view go back to the pool first, so they can be reused at once.
    std::set<int> shown;
    for (Cell& cell : cells_) {
        if (cell.index >= 0 && (cell.index < first || cell.index > last)) {
            if (releaseCell) releaseCell(cell.object.get());
            // Checked again because releaseCell may have destroyed the object.
            if (cell.object) cell.object->SetActive(false);
            cell.index = -1;
        } else if (cell.index >= 0) {
            shown.insert(cell.index);
        }
    }
    for (int i = first; i <= last; ++i) {
        if (shown.count(i)) continue;
        GameObject* cell = TakeCell();
        if (!cell) break;
        // TakeCell returns only the object, so its entry is looked up here to mark it as taken.
        for (Cell& e : cells_)
            if (e.object.get() == cell) e.index = i;
        PlaceCell(cell, i);
        cell->SetActive(true);
        if (provideData) provideData(cell, i);
    }
    // Cells that stayed on show are placed again too, as the column count or content width may
    // have changed.
    for (const Cell& cell : cells_)
        if (cell.index >= 0 && cell.object) PlaceCell(cell.object.get(), cell.index);
    updating_ = false;
}

void RecycledScrollList::RefillCells(int startIndex) {
    // Every shown cell goes back to the pool first, so UpdateCells calls provideData for each
    // visible index, including those that were already on show.
    for (Cell& cell : cells_)
        if (cell.index >= 0) {
            if (releaseCell) releaseCell(cell.object.get());
            if (cell.object) cell.object->SetActive(false);
            cell.index = -1;
        }
    Prepare();
    ResizeContent();
    StopMovement();
    if (GameObject* c = content.get(); c && grid()) {
        // Whole division finds the row that holds the index: 7 in 3 columns is row 2, which starts
        // with cell 6.
        const int row = std::max(0, startIndex) / Columns();
        c->transform().anchoredPosition.y = row * (grid()->cellSize.y + grid()->spacing.y);
    }
    UpdateCells();
}

void RecycledScrollList::RefreshCells() {
    for (Cell& cell : cells_)
        if (cell.index >= 0 && cell.object && provideData) provideData(cell.object.get(), cell.index);
}

void RecycledScrollList::OnLayout() {
    Prepare();
    // The height is set before the base layout so that scrolling works with the current size, and
    // the cells follow once the position is settled.
    ResizeContent();
    ScrollRect::OnLayout();
    UpdateCells();
}

void RecycledScrollList::Deserialize(TemplateReader& r) {
    ScrollRect::Deserialize(r);
    r.Read("totalCount", totalCount);
    // An object without a "template" key is itself the cell's template and is parsed in place;
    // other values are resolved as a reference.
    if (r.Has("cell") && r.values()["cell"].is_object() && !r.values()["cell"].contains("template"))
        cellTemplate = Template::Parse(r.values()["cell"].dump(), "cell of " + name());
    else if (r.Has("cell"))
        cellTemplate = r.TemplateRef("cell");
}

int SnapScroller::pageCount() const {
    return content ? content->childCount() : 0;
}

void SnapScroller::GoToScreen(int page) {
    const int n = pageCount();
    if (n <= 0) return;
    // Clamping makes NextScreen on the last page stay there. The event fires only on a real
    // change, but the glide starts either way, which brings a half-dragged page back.
    page = std::clamp(page, 0, n - 1);
    if (page != page_) {
        page_ = page;
        onPageChanged.Invoke(page_);
    }
    gliding_ = true;
}

void SnapScroller::OnBeginDrag(PointerEventData& e) {
    gliding_ = false;
    dragStart_ = e.position;
    ScrollRect::OnBeginDrag(e);
}

void SnapScroller::OnEndDrag(PointerEventData& e) {
    ScrollRect::OnEndDrag(e);
    const int n = pageCount();
    if (n <= 1) return GoToScreen(0);
    // The 0..1 position spans n - 1 steps: with 5 pages, 0.3 becomes 1.2 and rounds to page 1.
    const float x = horizontalNormalizedPosition() * static_cast<float>(n - 1);
    int target = static_cast<int>(std::lround(x));
    // A quick flick turns the page even when it did not cross the middle.
    const float moved = e.position.x - dragStart_.x;
    // Dragging left goes to the following page. In a view 1000 wide, a drag of -160 is enough,
    // since the limit is 150.
    if (target == page_ && std::fabs(moved) > ViewBounds().width * 0.15f) target += moved < 0 ? 1 : -1;
    GoToScreen(target);
}

void SnapScroller::OnLayout() {
    ScrollRect::OnLayout();
    const int n = pageCount();
    if (!gliding_ || dragging() || n <= 1) return;
    const float target = static_cast<float>(page_) / static_cast<float>(n - 1);
    const float x = horizontalNormalizedPosition();
    // The exponential keeps the glide's pace independent of the frame rate: at snapSpeed 10, 0.1
    // seconds covers about 63% of the remaining distance.
    const float k = 1 - std::exp(-Time::unscaledDeltaTime() * snapSpeed);
    // An exponential approach never quite arrives, so the last 0.001 is a jump to the exact
    // target, which lets the comparison below end the glide.
    const float next = std::fabs(target - x) < 0.001f ? target : x + (target - x) * k;
    SetHorizontalNormalizedPosition(next);
    if (next == target) gliding_ = false;
}

void SnapScroller::Deserialize(TemplateReader& r) {
    ScrollRect::Deserialize(r);
    // Set after the base class has read its values, so the pager stays horizontal.
    horizontal = true, vertical = false;
    r.Read("snapSpeed", snapSpeed);
    page_ = std::max(0, r.Int("startPage", 0));
    // The content glides to the start page during layout, without onPageChanged being fired.
    gliding_ = true;
}

} // namespace Engine::UI
