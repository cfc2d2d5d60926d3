#pragma once
// A vertical scroll list of many cells on a grid that keeps only the visible rows alive: cells
// scrolled out are reused for the rows scrolled in and refilled through provideData. The grid's
// cell size, spacing, padding and column count come from a GridLayoutGroup on the content.
#include "engine/resources/Template.h"
#include "engine/ui/Layout.h"
#include "engine/ui/ScrollRect.h"

#include <functional>
#include <map>

namespace Engine::UI {

class RecycledScrollList : public ScrollRect {
public:
    int totalCount = 0;
    TemplatePtr cellTemplate; // how new cells are made (unless createCell is set)
    std::function<GameObject*(GameObject* parent)> createCell;
    std::function<void(GameObject* cell, int index)> provideData; // fills a cell for an index
    std::function<void(GameObject* cell)> releaseCell;            // a cell leaves the view

    GridLayoutGroup* grid() const;
    // Fills from the top, cell `startIndex` in the first row.
    void RefillCells(int startIndex = 0);
    // Calls provideData again for every shown cell.
    void RefreshCells();
    // Cells made so far (shown plus pooled), and the index shown by a cell (-1 when pooled).
    int createdCellCount() const { return static_cast<int>(cells_.size()); }
    int IndexOf(const GameObject* cell) const;
    GameObject* CellAt(int index) const;
    int firstVisibleIndex() const;

    void OnLayout() override;
    void Deserialize(TemplateReader& reader) override;

protected:
    void OnContentMoved() override { UpdateCells(); }

private:
    struct Cell {
        Ref<GameObject> object;
        int index = -1;
    };
    void Prepare(); // anchors the content at the top and takes the placing over from its grid
    void UpdateCells();
    void ResizeContent();
    void PlaceCell(GameObject* cell, int index);
    int Columns() const;
    GameObject* TakeCell();
    std::vector<Cell> cells_;
    Ref<GameObject> prepared_;
    bool updating_ = false;
};

// A horizontal pager: content children are pages; a drag ends on the nearest page (or the next
// one for a quick swipe) and the content glides there.
class SnapScroller : public ScrollRect {
public:
    SnapScroller() { horizontal = true, vertical = false, inertia = false; }
    float snapSpeed = 10; // higher: faster glide
    UnityEvent<int> onPageChanged;
    int pageCount() const;
    int currentPage() const { return page_; }
    void GoToScreen(int page);
    void NextScreen() { GoToScreen(page_ + 1); }
    void PreviousScreen() { GoToScreen(page_ - 1); }
    void OnBeginDrag(PointerEventData& e) override;
    void OnEndDrag(PointerEventData& e) override;
    void OnLayout() override;
    void Deserialize(TemplateReader& reader) override;

private:
    int page_ = 0;
    bool gliding_ = false;
    Vector2 dragStart_;
};

} // namespace Engine::UI
