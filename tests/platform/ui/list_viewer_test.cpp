/*
 * Runs a list viewer inside a modal dialog and checks which item is focused, which item is on top,
 * and what is drawn. Keys, clicks, wheel steps and checks are queued on the harness first; exec
 * then works through them in that order, so a check sees the state between the inputs around it.
 * The dialog owns the inserted views and outlives exec, so the raw pointers still serve for
 * reading results afterwards. The last test calls the scroll bar directly and needs no dialog
 * loop.
 */
#include "platform/ui/list_viewer.h"

#include <memory>

#include <gtest/gtest.h>

#include "platform/screen/keys.h"
#include "platform/ui/button.h"
#include "platform/ui/dialog.h"
#include "platform/ui/scroll_bar.h"
#include "tests/platform/ui/control_harness.h"

namespace {

using namespace screen;

// Items are named by their number, so drawn text tells which item stands where. Selecting is
// separate from focusing: chosen stays -1 until selectItem is called, however far the focus moves.
class NumberList : public ui::ListViewer {
public:
    using ui::ListViewer::ListViewer;
    std::string getText(int item) const override { return "item" + std::to_string(item); }
    // The item is recorded before the base class handles the selection, so overriding the hook
    // does not replace the usual behaviour.
    void selectItem(int item) override {
        chosen = item;
        ui::ListViewer::selectItem(item);
    }
    int chosen = -1;
};

// A dialog with a two-column list of 4 rows at (2, 2)-(22, 6), its scroll bar below it.
struct ListDialog {
    std::unique_ptr<ui::Dialog> dialog =
        std::make_unique<ui::Dialog>(ui::Rect(0, 0, 40, 12), "List");
    NumberList* list = nullptr;
    ui::ScrollBar* bar = nullptr;

    explicit ListDialog(int items) {
        bar = dialog->insert(std::make_unique<ui::ScrollBar>(ui::Rect(2, 6, 22, 7)));
        // The bar has to exist before the list, whose constructor takes the pointer. This bar lies
        // below the list and goes in the first of the two bar parameters; a vertical one goes in
        // the second.
        list = dialog->insert(std::make_unique<NumberList>(ui::Rect(2, 2, 22, 6), 2, bar, nullptr));
        list->setRange(items);
        dialog->insert(
            std::make_unique<ui::Button>(ui::Rect(25, 2, 35, 4), "O~K~", ui::cmOK, ui::bfDefault));
        // Selected after the button is inserted, so that the queued keys go to the list.
        list->select();
    }
};

TEST(ListViewer, KeysMoveTheFocusThroughRowsAndColumns) {
    struct Case {
        const char* name;
        std::vector<std::uint16_t> keys;
        int focused;
        int topItem;
    };
    // Twenty items in columns of 4 rows: the first page shows 0-3 and 4-7. Right adds 4, so one
    // press gives 4, still in view; a second gives 8, which is off the page, and the top moves one
    // column to 4. End focuses 19 with 12 on top, the page being 12-19.
    const Case cases[] = {
        {"Down", {kbDown, kbDown}, 2, 0},
        {"Up stops at the first", {kbUp}, 0, 0},
        {"Right goes a column over", {kbRight}, 4, 0},
        {"past the page scrolls a column", {kbRight, kbRight}, 8, 4},
        {"PgDn a page", {kbPgDn}, 8, 4},
        {"End the last", {kbEnd}, 19, 12},
        {"End then Home", {kbEnd, kbHome}, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        uitest::Harness h;
        ListDialog d(20);
        for (std::uint16_t k : c.keys)
            h.key(k);
        // The key that ends the dialog must be queued before exec starts.
        h.key(kbEsc);
        h.exec(*d.dialog);
        EXPECT_EQ(d.list->focused, c.focused);
        EXPECT_EQ(d.list->topItem, c.topItem);
        EXPECT_EQ(d.bar->value, c.focused); // the scroll bar follows
    }
}

TEST(ListViewer, DrawsColumnsAndTheMouseFocusesAndSelects) {
    uitest::Harness h;
    ListDialog d(6);
    // Six items fill the left column with 0-3 and the right one with 4 and 5, so the last row has
    // item3 and an empty right cell.
    h.check([&] {
        EXPECT_EQ(h.text(2, 2, 20), " item0   \xB3 item4    ");
        EXPECT_EQ(h.text(2, 5, 20), " item3   \xB3          ");
        // The focused item has its own colour while the list has the focus.
        EXPECT_NE(h.attr(3, 2), h.attr(3, 3));
    });
    // The right column starts at screen column 12 and its second row is screen row 3: item 4 + 1 =
    // 5.
    h.click(14, 3); // item5
    h.check([&] { EXPECT_EQ(d.list->focused, 5); });
    h.click(4, 4, true); // a double click on item2 selects it
    h.key(kbSpace);      // Space selects the focused item too
    h.key(kbEsc);
    h.exec(*d.dialog);
    EXPECT_EQ(d.list->focused, 2);
    EXPECT_EQ(d.list->chosen, 2);
}

// The focus keeps its distance from the top item while the list scrolls. In one column, 1 goes to
// 4, 7 and back to 4 with the focus on the same items; the end is 20 - 4 = 16. In two columns a
// step of three lines moves one column of 4, so top 4 and focus 5 become 8 and 9, and the top
// stops at 12, where 12-19 fill the page.
TEST(ListViewer, TheWheelScrollsTheItemsUnderThePointer) {
    struct Case {
        const char* name;
        int columns;
        std::vector<int> steps; // lines of each wheel step
        int topItem;
        int focused;
    };
    // Lists of 20 items in 4 rows, item 1 shown first and focused (5 of 4 to 11 in columns).
    const Case cases[] = {
        {"down three lines, the focus with them", 1, {3}, 4, 4},
        {"back up", 1, {3, 3, -3}, 4, 4},
        {"stops at the last page", 1, {3, 3, 3, 3, 3, 3, 3}, 16, 16},
        {"no further up than the first", 1, {-3}, 0, 0},
        {"in columns, a column a step", 2, {3}, 8, 9},
        {"in columns, no further than the last column", 2, {3, 3, 3, 3, 3}, 12, 13},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        uitest::Harness h;
        ui::Dialog dialog(ui::Rect(0, 0, 40, 12), "List");
        auto* list = dialog.insert(
            std::make_unique<NumberList>(ui::Rect(2, 2, 22, 6), c.columns, nullptr, nullptr));
        auto* button = dialog.insert(
            std::make_unique<ui::Button>(ui::Rect(25, 2, 35, 4), "O~K~", ui::cmOK, ui::bfDefault));
        list->setRange(20);
        if (c.columns == 1) {
            // The top is set first: item 1 is then already in view, and focusing it does not
            // scroll.
            list->topItem = 1; // item 1 on the first row
            list->focusItemNum(1);
        } else {
            list->topItem = 4;
            list->focusItemNum(5);
        }
        button->select(); // the wheel needs no focus
        for (int lines : c.steps)
            h.wheel(5, 3, lines);
        h.key(kbEsc);
        h.exec(dialog);
        EXPECT_EQ(list->topItem, c.topItem);
        EXPECT_EQ(list->focused, c.focused);
        EXPECT_TRUE(button->getState(ui::sfSelected));
    }
}

TEST(ListViewer, MovingTheScrollBarMovesTheFocus) {
    uitest::Harness h;
    ListDialog d(20);
    // The bar reports its change to the list at once, without the event loop. Item 11 lies in the
    // column 8-11, so the page 0-7 scrolls one column and starts at 4.
    d.bar->setValue(11);
    EXPECT_EQ(d.list->focused, 11);
    EXPECT_EQ(d.list->topItem, 4);
}

} // namespace
