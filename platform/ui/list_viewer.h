#pragma once
// ListViewer: a list of items in one or more columns with a focused item that the keyboard,
// the mouse and the scroll bars move. Derived lists supply the item texts and say what
// selecting an item (double click, Space) means; by default it broadcasts cmListItemSelected
// to the owner.

#include <string>

#include "platform/ui/view.h"

namespace ui {

class ScrollBar;

class ListViewer : public View {
public:
    // The scroll bars are views of the same owner, not owned here; either may be nullptr.
    ListViewer(const Rect& bounds, int columns, ScrollBar* hScrollBar, ScrollBar* vScrollBar);
    // The items are the derived list's; the stored form keeps the layout and the scroll bars.
    explicit ListViewer(Stream& in);

    void draw() override;
    void handleEvent(Event& event) override;
    void setState(std::uint16_t flag, bool enable) override;
    void changeBounds(const Rect& bounds) override;
    std::uint16_t streamType() const override;
    void store(Stream& out) const override;

    // The text of an item, cut to width cells when drawn.
    virtual std::string getText(int item) const;
    // Items that are file names are shown as UTF-8 when they are (see DrawBuffer::moveName).
    virtual bool itemsAreNames() const { return false; }
    virtual bool isSelected(int item) const;
    // Moves the focus to item (in range) and keeps it in view.
    virtual void focusItem(int item);
    virtual void selectItem(int item);

    // Clamps item into range before focusing it.
    void focusItemNum(int item);
    void setRange(int count);

    int range = 0;   // number of items
    int focused = 0; // the focused item
    int topItem = 0; // the first item shown
    int columns;

protected:
    ScrollBar* hScrollBar;
    ScrollBar* vScrollBar;

private:
    int pageSize() const { return size.y * columns; }
    int columnWidth() const;
    int itemAt(Point local) const;
    // The wheel: the items move up or down by lines (a list in columns by a column).
    void scrollByWheel(int lines);
    void updateScrollBars();
};

} // namespace ui
