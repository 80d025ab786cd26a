#include "platform/ui/group.h"

#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include "platform/ui/scroll_bar.h"
#include "tests/platform/ui/core_harness.h"

namespace {

using coretest::TestApp;
using screen::HeadlessDevice;
using ui::Rect;

// Records which events reach it, in which phase, and optionally uses them.
struct Probe : ui::View {
    Probe(const Rect& r, std::string n, std::string& l, std::uint16_t opts = ui::ofSelectable)
        : ui::View(r)
        , name(std::move(n))
        , log(l) {
        options |= opts;
        eventMask = 0xFFFF;
    }
    void handleEvent(ui::Event& e) override {
        ui::View::handleEvent(e);
        if (e.what == ui::evNothing)
            return;
        const char* phase = "";
        if (auto* g = owner; g && (e.what & ui::focusedEvents))
            phase = g->phase == ui::Group::Phase::PreProcess    ? "<"
                    : g->phase == ui::Group::Phase::PostProcess ? ">"
                                                                : "";
        log += phase + name + " ";
        if (uses)
            clearEvent(e);
    }
    bool valid(std::uint16_t c) override { return c != ui::cmReleasedFocus || letGo; }
    std::size_t dataSize() const override { return 2; }
    void getData(void* r) override { std::memcpy(r, name.data(), 2); }
    void setData(const void* r) override { name.assign(static_cast<const char*>(r), 2); }

    std::string name;
    std::string& log;
    bool uses = false;
    bool letGo = true;
};

struct GroupTest : ::testing::Test {
    std::string log; // outlives the application, whose views write to it to the end
    HeadlessDevice dev;
    TestApp app{dev};
    ui::Group* g = nullptr;
    Probe *a = nullptr, *b = nullptr, *pre = nullptr, *post = nullptr;

    void SetUp() override {
        g = app.desktop->insert(std::make_unique<ui::Group>(Rect(0, 0, 40, 20)));
        a = g->insert(std::make_unique<Probe>(Rect(0, 0, 10, 10), "a1", log));
        b = g->insert(std::make_unique<Probe>(Rect(5, 5, 15, 15), "b2", log));
        pre = g->insert(std::make_unique<Probe>(Rect(30, 0, 31, 1), "pr", log, ui::ofPreProcess));
        post = g->insert(std::make_unique<Probe>(Rect(32, 0, 33, 1), "po", log, ui::ofPostProcess));
        g->select();
        b->select();
        log.clear(); // the focus broadcasts of the set-up
    }
};

TEST_F(GroupTest, FocusedEventsGoThroughThreePhases) {
    ui::Event e = ui::Event::key(screen::kbF9);
    g->handleEvent(e);
    EXPECT_EQ(log, "<pr b2 >po ");
    // A view that uses the event ends its journey.
    log.clear();
    b->uses = true;
    e = ui::Event::command(300);
    g->handleEvent(e);
    EXPECT_EQ(log, "<pr b2 ");
    EXPECT_EQ(e.what, ui::evNothing);
}

TEST_F(GroupTest, MouseGoesToTheFrontMostViewUnderThePointAndBroadcastsToAll) {
    ui::Event m;
    m.what = ui::evMouseDown;
    m.mouse.where = a->makeGlobal({6, 6}); // where a and b overlap; b is in front
    g->handleEvent(m);
    EXPECT_EQ(log, "b2 ");
    log.clear();
    ui::Event bc = ui::Event::broadcast(400);
    g->handleEvent(bc);
    EXPECT_EQ(log, "po pr b2 a1 ");

    // A disabled view gets no mouse.
    log.clear();
    b->setState(ui::sfDisabled, true);
    g->handleEvent(m);
    EXPECT_EQ(log, "");
}

TEST_F(GroupTest, TabOrderIsInsertionOrderAndValidateCanHoldTheFocus) {
    // a and b are selectable; pre and post are too (they were made so by default options).
    a->select();
    g->selectNext(true);
    EXPECT_EQ(g->current, b);
    g->selectNext(false);
    EXPECT_EQ(g->current, a);

    a->options |= ui::ofValidate;
    a->letGo = false;
    EXPECT_FALSE(b->focus());
    EXPECT_EQ(g->current, a) << "a refused to let the focus go";
    a->letGo = true;
    EXPECT_TRUE(b->focus());
    EXPECT_TRUE(b->getState(ui::sfFocused));
    EXPECT_FALSE(a->getState(ui::sfFocused));
}

TEST_F(GroupTest, DataRecordsFollowInsertionOrder) {
    EXPECT_EQ(g->dataSize(), 8u);
    char rec[9] = {};
    g->getData(rec);
    EXPECT_EQ(std::string(rec), "a1b2prpo");
    g->setData("w1x2y3z4");
    EXPECT_EQ(a->name, "w1");
    EXPECT_EQ(post->name, "z4");
}

TEST_F(GroupTest, RemovingTheCurrentViewMovesTheFocusOn) {
    g->destroy(b);
    ASSERT_NE(g->current, nullptr);
    EXPECT_NE(g->current, b);
    EXPECT_TRUE(g->current->getState(ui::sfFocused));
    std::unique_ptr<ui::View> taken = g->remove(a);
    EXPECT_EQ(taken.get(), a);
    EXPECT_EQ(a->owner, nullptr);
    EXPECT_FALSE(a->getState(ui::sfExposed));
}

TEST_F(GroupTest, PaletteIndexesMapUpThroughTheOwners) {
    struct Coloured : ui::View {
        using ui::View::View;
        ui::Palette getPalette() const override { return {"\x06\x07", 2}; }
    };
    auto* w = app.addWindow(Rect(0, 0, 30, 10));
    auto* c = w->insert(std::make_unique<Coloured>(Rect(1, 1, 5, 2)));
    // Entry 1 -> window entry 6 -> application entry 13 (blue window text).
    EXPECT_EQ(c->mapColor(1), ui::applicationPalette(ui::PaletteChoice::Colour)[12]);
    EXPECT_EQ(c->mapColor(3), ui::paletteErrorAttr) << "beyond its palette";
}

TEST(View, CursorShowsWhereTheFocusedViewPutsItUnlessCovered) {
    HeadlessDevice dev;
    TestApp app(dev);
    ui::Window* w = app.addWindow(Rect(0, 0, 30, 10));
    auto* v = w->insert(std::make_unique<ui::View>(Rect(1, 1, 29, 9)));
    v->options |= ui::ofSelectable;
    v->select();
    v->showCursor();
    v->setCursor(3, 2);
    app.pump();
    EXPECT_TRUE(dev.screen().cursorVisible());
    EXPECT_EQ(dev.screen().cursorRow(), 1 + 1 + 2);
    EXPECT_EQ(dev.screen().cursorCol(), 1 + 3);
    EXPECT_EQ(dev.screen().cursorShape(), screen::CursorShape::Normal);
    v->blockCursor();
    app.pump();
    EXPECT_EQ(dev.screen().cursorShape(), screen::CursorShape::Block);

    // Moving the cursor alone sends the cursor, without drawing the views again.
    const int frames = app.frameCount();
    const int flushes = dev.flushCount();
    v->setCursor(5, 6);
    app.pump();
    EXPECT_EQ(dev.screen().cursorRow(), 1 + 1 + 6);
    EXPECT_EQ(app.frameCount(), frames);
    EXPECT_EQ(dev.flushCount(), flushes + 1);

    // A view in front over the cursor cell hides it.
    v->setCursor(3, 2);
    auto* cover = w->insert(std::make_unique<ui::View>(Rect(2, 2, 8, 5)));
    (void)cover;
    app.pump();
    EXPECT_FALSE(dev.screen().cursorVisible());
}

TEST(ScrollBar, ArrowsPagesAndThumbMoveTheValueAndTellTheOwner) {
    struct Owner : ui::Group {
        using ui::Group::Group;
        void handleEvent(ui::Event& e) override {
            ui::Group::handleEvent(e);
            if (e.what == ui::evBroadcast && e.message.command == ui::cmScrollBarChanged)
                values.push_back(static_cast<ui::ScrollBar*>(e.message.infoPtr)->value);
        }
        std::vector<int> values;
    };
    HeadlessDevice dev;
    TestApp app(dev);
    auto* o = app.desktop->insert(std::make_unique<Owner>(Rect(0, 0, 20, 12)));
    auto* bar = o->insert(std::make_unique<ui::ScrollBar>(Rect(19, 0, 20, 12)));
    bar->setParams(0, 0, 100, 10, 1);
    o->values.clear();
    // Screen rows: the desktop starts on row 1; the bar spans rows 1-12.
    app.click(19, 12); // down arrow
    app.click(19, 8);  // the track below the thumb: a page
    app.pump();
    EXPECT_EQ(o->values, (std::vector<int>{1, 11}));
    app.pump();
    EXPECT_EQ(dev.charAt(1, 19), 0x1E);
    EXPECT_EQ(dev.charAt(12, 19), 0x1F);
    EXPECT_EQ(dev.charAt(1 + bar->thumbPos(), 19), 0xFE);

    // Dragging the thumb to the last place of the track gives the maximum.
    o->values.clear();
    const int thumbRow = 1 + bar->thumbPos();
    app.drag(19, thumbRow, 19, 11);
    app.pump();
    EXPECT_EQ(bar->value, 100);
    EXPECT_EQ(o->values.back(), 100);

    // Values outside the range are pulled in; an unchanged value tells nobody.
    o->values.clear();
    bar->setValue(500);
    bar->setValue(100);
    EXPECT_EQ(bar->value, 100);
    EXPECT_TRUE(o->values.empty());
}

} // namespace
