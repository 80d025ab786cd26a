/*
 * Checks which keys a scroll bar takes when it is offered them after the focused view, and that
 * each change is reported once. Events are handed straight to the owning group instead of being
 * queued, so results can be read as soon as the call returns. The group passes a key to the
 * focused view first and then to the views marked ofPostProcess; a bar that uses the key moves and
 * broadcasts the change, which comes back to the owner and is counted there.
 */
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/screen/keys.h"
#include "platform/ui/list_viewer.h"
#include "platform/ui/scroll_bar.h"
#include "tests/platform/ui/control_harness.h"

namespace {

using namespace screen;

// A group that counts the value changes its bars report.
class Owner : public ui::Group {
public:
    using ui::Group::Group;
    // The base class passes the event on first. When a key moves a bar, the bar's broadcast enters
    // this function again during that call, and it is this inner call that counts the change.
    void handleEvent(ui::Event& event) override {
        ui::Group::handleEvent(event);
        if (event.what == ui::evBroadcast && event.message.command == ui::cmScrollBarChanged)
            ++changes;
    }
    int changes = 0;
};

class Lines : public ui::ListViewer {
public:
    using ui::ListViewer::ListViewer;
    std::string getText(int item) const override { return "line" + std::to_string(item); }
};

// An owner with both bars taking keys after a focused view that uses none of them.
struct TwoBars {
    uitest::Harness h;
    Owner* owner = nullptr;
    ui::ScrollBar* v = nullptr;
    ui::ScrollBar* hb = nullptr;

    TwoBars() {
        owner = h.root.insert(std::make_unique<Owner>(ui::Rect(0, 0, 40, 12)));
        v = owner->insert(std::make_unique<ui::ScrollBar>(ui::Rect(39, 0, 40, 11)));
        hb = owner->insert(std::make_unique<ui::ScrollBar>(ui::Rect(0, 11, 39, 12)));
        // Without this option the bars would not see a key at all, since neither of them is the
        // focused view.
        for (ui::ScrollBar* b : {v, hb})
            b->options |= ui::ofPostProcess;
        // The plain view only holds the focus. It must be selectable for select to work, and as it
        // handles no keys, they go on to the bars.
        auto plain = std::make_unique<ui::View>(ui::Rect(0, 0, 39, 11));
        plain->options |= ui::ofSelectable;
        owner->insert(std::move(plain))->select();
        // The arguments are value, minimum, maximum, page step and line step. The pages differ, 9
        // and 10, so a key that used the wrong bar's page would show.
        v->setParams(50, 0, 100, 9, 1);
        hb->setParams(20, 0, 40, 10, 1);
        // Setting the parameters may already have reported changes; the tests count from here.
        owner->changes = 0;
    }
    // The key through the owner, as its window would route it; true when a view used it.
    bool press(std::uint16_t key) {
        // The handler gets the event by reference and turns it into evNothing when a view uses it,
        // which is how the caller learns that the key was taken.
        ui::Event e = ui::Event::key(key);
        owner->handleEvent(e);
        return e.what == ui::evNothing;
    }
};

TEST(ScrollBarKeys, EachBarTakesItsOwnKeys) {
    struct Case {
        std::uint16_t key;
        int vertical;
        int horizontal;
        const char* what;
    };
    // Each row expects one bar to move and the other to keep its start value. From 50, PgUp gives
    // 50 - 9 = 41; from 20, Ctrl+Right gives 20 + 10 = 30. Home and End belong to the horizontal
    // bar, while the vertical one goes to its ends with Ctrl+PgUp and Ctrl+PgDn.
    const Case cases[] = {
        {kbUp, 49, 20, "Up a line"},
        {kbDown, 51, 20, "Down a line"},
        {kbPgUp, 41, 20, "PgUp a page"},
        {kbPgDn, 59, 20, "PgDn a page"},
        {kbCtrlPgUp, 0, 20, "Ctrl+PgUp the top"},
        {kbCtrlPgDn, 100, 20, "Ctrl+PgDn the bottom"},
        {kbLeft, 50, 19, "Left a column"},
        {kbRight, 50, 21, "Right a column"},
        {kbCtrlLeft, 50, 10, "Ctrl+Left a page"},
        {kbCtrlRight, 50, 30, "Ctrl+Right a page"},
        {kbHome, 50, 0, "Home the start"},
        {kbEnd, 50, 40, "End the end"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TwoBars t;
        EXPECT_TRUE(t.press(c.key));
        EXPECT_EQ(t.v->value, c.vertical);
        EXPECT_EQ(t.hb->value, c.horizontal);
        EXPECT_EQ(t.owner->changes, 1) << "the owner hears of the one change";
    }
}

TEST(ScrollBarKeys, StepsStopAtTheEndsAndOtherKeysPassOn) {
    TwoBars t;
    t.v->setValue(98);
    // 98 + 9 would be 107, so the value is held at the maximum of 100.
    EXPECT_TRUE(t.press(kbPgDn));
    EXPECT_EQ(t.v->value, 100);
    // Cleared because the two moves above were real changes. The next key leaves the value at 100,
    // and without a change nothing may be broadcast, although the key still counts as used.
    t.owner->changes = 0;
    EXPECT_TRUE(t.press(kbDown)) << "the bar's key is used even at its end";
    EXPECT_EQ(t.v->value, 100);
    EXPECT_EQ(t.owner->changes, 0);

    EXPECT_FALSE(t.press(kbEnter));
    EXPECT_FALSE(t.press(charKeyWord('a')));
    EXPECT_FALSE(t.press(kbCtrlHome));
}

TEST(ScrollBarKeys, HiddenOrUnroutedBarsLeaveKeysAlone) {
    TwoBars t;
    // A hidden bar keeps its options, yet it must not move unseen: the key comes back unused.
    t.v->hide();
    EXPECT_FALSE(t.press(kbDown));
    EXPECT_EQ(t.v->value, 50);

    // Without the routing option a bar is never offered the key: an editor's bars stay out
    // of its keys.
    t.hb->options &= static_cast<std::uint16_t>(~ui::ofPostProcess);
    EXPECT_FALSE(t.press(kbRight));
    EXPECT_EQ(t.hb->value, 20);
}

TEST(ScrollBarKeys, AFocusedListKeepsItsKeysAndTheBarFollowsOnce) {
    uitest::Harness h;
    Owner* owner = h.root.insert(std::make_unique<Owner>(ui::Rect(0, 0, 30, 12)));
    ui::ScrollBar* bar = owner->insert(std::make_unique<ui::ScrollBar>(ui::Rect(25, 0, 26, 10)));
    bar->options |= ui::ofPostProcess;
    // The bar goes in the last parameter, the place for a vertical one. It also has ofPostProcess,
    // so it would take Down itself if the list left the key unused.
    Lines* list = owner->insert(std::make_unique<Lines>(ui::Rect(0, 0, 25, 10), 1, nullptr, bar));
    list->setRange(40);
    list->select();
    ui::Event e = ui::Event::key(kbDown);
    owner->handleEvent(e);
    EXPECT_EQ(list->focused, 1);
    // The list uses the key and sets the bar to its focus. Had the bar then handled the same key
    // too, the value would be 2.
    EXPECT_EQ(bar->value, 1) << "the key moved the list, not the bar as well";
    e = ui::Event::key(kbPgDn);
    owner->handleEvent(e);
    EXPECT_EQ(bar->value, list->focused);
}

} // namespace
