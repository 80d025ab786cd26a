/*
 * Exercises the application object end to end on a headless device, then the memory pool that it
 * consults when it validates views. The application tests change views or queue input, call
 * pump(), and compare counters, sizes or screen rows with values taken beforehand. Enabled
 * commands and the shared pool outlive a single call, so tests that touch them reset counts or put
 * settings back. The pool tests use small private pools whose byte counts can be followed by hand.
 */
#include "platform/ui/application.h"

#include <algorithm>
#include <cstring>

#include <gtest/gtest.h>

#include "platform/ui/buffer_pool.h"
#include "platform/ui/message_box.h"
#include "tests/platform/ui/core_harness.h"
#include "tests/support/scoped_variable.h"

namespace {

using coretest::TestApp;
using screen::HeadlessDevice;
using ui::Rect;

TEST(Application, ManyChangesMakeOneFrame) {
    HeadlessDevice dev;
    TestApp app(dev);
    app.pump();
    // The first pump() has already drawn the start-up screen, so later counts are compared with
    // this baseline and not with zero.
    const int frames = app.frameCount();
    const int flushes = dev.flushCount();
    std::vector<ui::Window*> windows;
    // Tops and bottoms use i % 10 so that every window stays 10 rows high while the columns shift;
    // i = 13 gives the rectangle (13, 3, 43, 13).
    for (int i = 0; i < 20; ++i)
        windows.push_back(app.addWindow(Rect(i, i % 10, 30 + i, 10 + i % 10), "W"));
    for (ui::Window* w : windows) {
        w->moveTo(w->origin.x + 1, w->origin.y);
        w->drawView();
    }
    // Twenty inserts, twenty moves, explicit draws and a tiling all fall before the next pump(),
    // which must fold them into a single frame and a single flush.
    app.desktop->tile(app.desktop->getExtent());
    EXPECT_EQ(app.frameCount(), frames) << "nothing is drawn on the spot";
    app.pump();
    EXPECT_EQ(app.frameCount(), frames + 1);
    EXPECT_EQ(dev.flushCount(), flushes + 1);
    // An idle pass with nothing changed sends nothing.
    app.pump();
    EXPECT_EQ(app.frameCount(), frames + 1);
}

TEST(Application, RunEndsOnQuitOnceEveryViewAgrees) {
    struct Asking : ui::Window {
        using ui::Window::Window;
        // Only cmQuit is counted. The first request makes asked 1 and is refused, the second makes
        // it 2 and is granted; every other command is accepted. The exact counts also show that
        // each attempt asks the window once.
        bool valid(std::uint16_t c) override {
            if (c == ui::cmQuit)
                ++asked;
            return c != ui::cmQuit || asked > 1;
        }
        int asked = 0;
    };
    HeadlessDevice dev;
    TestApp app(dev);
    auto* w = app.desktop->insert(std::make_unique<Asking>(Rect(0, 0, 30, 10), "A", 0));
    dev.pushKey(screen::kbAltX);
    // The second Alt+X can be pushed only from here, after the loop has survived the first; if the
    // refusal were ignored, run() would end with asked at 1.
    app.atInputEnd([&] {
        EXPECT_EQ(w->asked, 1) << "the first quit was refused and the loop goes on";
        dev.pushKey(screen::kbAltX);
    });
    app.run();
    EXPECT_EQ(app.endState, ui::cmQuit);
    EXPECT_EQ(w->asked, 2);
}

TEST(Application, DisabledCommandsAreNeverDelivered) {
    HeadlessDevice dev;
    TestApp app(dev);
    ui::View::disableCommand(coretest::cmNew);
    // Both commands go through the same queue, the disabled one first, so finding just cmOpen
    // shows that cmNew was dropped without holding up what follows it.
    app.putEvent(ui::Event::command(coretest::cmNew));
    app.putEvent(ui::Event::command(coretest::cmOpen));
    app.pump();
    EXPECT_EQ(app.seen, std::vector<std::uint16_t>{coretest::cmOpen});
}

TEST(Application, CommandSetChangesAreBroadcastOncePerIdlePass) {
    struct Listener : ui::View {
        explicit Listener(const Rect& r)
            : ui::View(r) {
            // The listener adds broadcasts to its event mask so that the group passes them on to
            // it.
            eventMask |= ui::evBroadcast;
        }
        void handleEvent(ui::Event& e) override {
            if (e.what == ui::evBroadcast && e.message.command == ui::cmCommandSetChanged)
                ++heard;
        }
        int heard = 0;
    };
    HeadlessDevice dev;
    TestApp app(dev);
    auto* l = app.desktop->insert(std::make_unique<Listener>(Rect(0, 0, 1, 1)));
    app.pump();
    // Clears whatever was heard during start-up, so that the count covers the changes below alone.
    l->heard = 0;
    ui::View::disableCommand(300);
    ui::View::disableCommand(301);
    // Command 300 ends as it began and 301 ends disabled. Several changes inside one pass must
    // still produce one broadcast, which tells listeners to look at the set again, not what
    // changed.
    ui::View::enableCommand(300);
    ui::View::disableCommand(301); // no change
    app.pump();
    EXPECT_EQ(l->heard, 1);
    EXPECT_FALSE(ui::View::commandEnabled(301));
    EXPECT_TRUE(ui::View::commandEnabled(300));
}

TEST(Application, ScreenModeSwitchesBetween25LinesAndTheFullHeight) {
    HeadlessDevice dev(80, 50);
    TestApp app(dev);
    ASSERT_TRUE(app.canShowManyLines());
    EXPECT_EQ(app.screenMode() & ui::smFont8x8, ui::smFont8x8) << "on when the terminal has 43+";
    EXPECT_EQ(app.size.y, 50);
    // Masks out one bit and keeps the rest of the mode, so the palette part of the value is
    // unchanged.
    app.setScreenMode(app.screenMode() & ~ui::smFont8x8);
    EXPECT_EQ(app.size.y, 25);
    EXPECT_EQ(app.statusLine->origin.y, 24);
    // Of the 25 rows, one goes to the menu bar and one to the status line, leaving 23 for the
    // desktop.
    EXPECT_EQ(app.desktop->size.y, 23);
    app.pump();
    EXPECT_NE(app.row(24).find("F1:Help"), std::string::npos);
    EXPECT_EQ(dev.screen().rows(), 25) << "the device shows no more rows";
    app.setScreenMode(app.screenMode() | ui::smFont8x8);
    EXPECT_EQ(app.statusLine->origin.y, 49);
    EXPECT_EQ(app.menuBar->size.x, 80);
}

TEST(Application, TheWholeTerminalIsUsedAtStartAndAfterEveryResize) {
    HeadlessDevice dev(120, 40);
    TestApp app(dev);
    EXPECT_EQ(app.size, (ui::Point{120, 40}));
    EXPECT_TRUE(app.screenMode() & ui::smFont8x8);
    // Height 38 is the 40 rows less the menu bar and status line, so the window covers the whole
    // desktop and has to be resized along with it.
    ui::Window* w = app.addWindow(Rect(0, 0, 120, 38));

    struct Step {
        int cols, rows;
        bool fullHeight; // the mode bit after the resize
    };
    // The bit is clear only at exactly 25 rows, where the full height and the 25-line mode are the
    // same; 26 rows already set it. Shrinking and growing are mixed so that each step starts from
    // a different size.
    const Step steps[] = {{100, 30, true}, {80, 25, false}, {90, 26, true}, {130, 45, true}};
    for (const Step& s : steps) {
        SCOPED_TRACE(testing::Message() << s.cols << "x" << s.rows);
        dev.pushResize(s.cols, s.rows);
        app.pump();
        EXPECT_EQ(app.size, (ui::Point{s.cols, s.rows}));
        EXPECT_EQ((app.screenMode() & ui::smFont8x8) != 0, s.fullHeight);
        EXPECT_EQ(app.menuBar->size.x, s.cols);
        EXPECT_EQ(app.statusLine->getBounds(), Rect(0, s.rows - 1, s.cols, s.rows));
        EXPECT_EQ(w->size, (ui::Point{s.cols, s.rows - 2}))
            << "a window over the whole desktop follows it";
        EXPECT_EQ(dev.screen().rows(), s.rows);
    }

    // The switch to 25 rows holds until the next resize, which uses the full height again.
    app.setScreenMode(app.screenMode() & ~ui::smFont8x8);
    EXPECT_EQ(app.size.y, 25);
    dev.pushResize(130, 42);
    app.pump();
    EXPECT_EQ(app.size.y, 42);

    // At 60 by 20 the screen is expected to carry a notice in its top row instead of the normal
    // layout.
    dev.pushResize(60, 20);
    app.pump();
    EXPECT_NE(app.row(0).find("too small"), std::string::npos);
}

TEST(Application, SuspendHandsTheTerminalOverAndResumeRedraws) {
    HeadlessDevice dev;
    TestApp app(dev);
    app.pump();
    const int frames = app.frameCount();
    app.suspend();
    EXPECT_TRUE(dev.suspended());
    app.resume();
    EXPECT_FALSE(dev.suspended());
    // Nothing was changed between suspend() and resume(), so the one extra frame can come only
    // from resume() asking for a redraw.
    app.pump();
    EXPECT_EQ(app.frameCount(), frames + 1);
}

TEST(Application, IdleRunsOnTimeoutsSoAClockCanTick) {
    struct Clocked : TestApp {
        using TestApp::TestApp;
        void idle() override {
            TestApp::idle();
            ticks.push_back(dev.nowMs());
        }
        std::vector<std::uint64_t> ticks;
    };
    HeadlessDevice dev;
    Clocked app(dev);
    app.idleTimeoutMs = 250;
    // No input is queued, so each getEvent() runs into its timeout, returns evNothing and calls
    // idle() once.
    for (int i = 0; i < 8; ++i) {
        ui::Event e;
        app.getEvent(e);
        EXPECT_EQ(e.what, ui::evNothing);
    }
    ASSERT_EQ(app.ticks.size(), 8u);
    // Eight ticks enclose seven intervals, so first and last lie 7 * 250 = 1750 ms apart on the
    // device's clock.
    EXPECT_EQ(app.ticks.back() - app.ticks.front(), 7u * 250) << "at least 4 ticks a second";
}

TEST(Application, MonochromeDisplayGetsTheMonochromePalette) {
    HeadlessDevice dev;
    // The device is set before the application is built, because the palette and mode are checked
    // right after construction.
    dev.setMonochrome(true);
    TestApp app(dev);
    EXPECT_EQ(app.paletteChoice, ui::PaletteChoice::Monochrome);
    EXPECT_EQ(app.screenMode() & 0xFF, ui::smMono);
    app.pump();
    // Only the looks a terminal without colours can show: plain, bold, reverse, reverse bold,
    // underlined and reverse underlined (see the screen layer's monochrome looks).
    for (int y = 0; y < 25; ++y)
        for (int x = 0; x < 80; ++x) {
            std::uint8_t a = dev.attrAt(y, x);
            EXPECT_TRUE(a == 0x07 || a == 0x0F || a == 0x70 || a == 0x7F || a == 0x01 || a == 0x71)
                << y << "," << x << ": " << int(a);
        }
    // The status line is reverse, its key letters underlined.
    const std::string status = dev.rowText(24);
    const std::size_t f1 = status.find("F1:Help");
    ASSERT_NE(f1, std::string::npos);
    EXPECT_EQ(dev.attrAt(24, static_cast<int>(f1)), 0x71);
    // Offset 3 in "F1:Help" is the H, which belongs to the description and so is reverse without
    // the underline.
    EXPECT_EQ(dev.attrAt(24, static_cast<int>(f1) + 3), 0x70);
}

TEST(Application, ValidViewRefusesWhenMemoryIsLow) {
    struct Counting : TestApp {
        using TestApp::TestApp;
        void outOfMemory() override { ++told; }
        int told = 0;
    };
    struct Refusing : ui::View {
        using ui::View::View;
        // Refuses just the cmValid check, which makes validView() return null for a reason other
        // than memory; told must then stay 0.
        bool valid(std::uint16_t c) override { return c != ui::cmValid; }
    };
    HeadlessDevice dev;
    Counting app(dev);
    EXPECT_NE(app.validView(std::make_unique<ui::View>(Rect(0, 0, 1, 1))), nullptr);
    EXPECT_EQ(app.validView(std::make_unique<Refusing>(Rect(0, 0, 1, 1))), nullptr);
    EXPECT_EQ(app.told, 0);

    ui::BufferPool& pool = ui::bufferPool();
    const std::size_t budget = pool.budget();
    ui::MovableBuffer hog(pool);
    // Leaves exactly 1 MiB of room above what is in use. The buffer then takes all but 100 bytes
    // of it, so the same plain view that passed above is now refused and outOfMemory() is called
    // once.
    pool.setBudget(pool.used() + 1024 * 1024);
    ASSERT_TRUE(hog.resize(1024 * 1024 - 100));
    EXPECT_EQ(app.validView(std::make_unique<ui::View>(Rect(0, 0, 1, 1))), nullptr);
    EXPECT_EQ(app.told, 1);
    hog.release();
    // The pool is shared by the whole process, so the old budget has to come back or later tests
    // would run short of memory.
    pool.setBudget(budget);
}

TEST(BufferPool, GrowsShrinksAndIsExhaustedHonestly) {
    ui::BufferPool pool(10000);
    ui::MovableBuffer a(pool), b(pool);
    ASSERT_TRUE(a.resize(4096));
    std::memset(a.data(), 'x', 4096);
    ASSERT_TRUE(b.resize(4096));
    EXPECT_EQ(pool.freeBytes(), 10000u - 8192);
    // Growing from 4096 to 8192 needs 4096 more bytes, but only 10000 - 8192 = 1808 are free.
    EXPECT_FALSE(a.resize(8192)) << "beyond the budget";
    EXPECT_EQ(a.size(), 4096u) << "a failed resize leaves the buffer as it was";
    EXPECT_EQ(a.data()[4095], 'x');
    // Shrinking b to 100 raises the free bytes to 5804, so the growth that failed before now fits
    // and leaves 1708.
    ASSERT_TRUE(b.resize(100));
    ASSERT_TRUE(a.resize(8192));
    EXPECT_EQ(a.data()[4095], 'x') << "contents survive the move";
    // The bytes gained by growing read as zero.
    EXPECT_EQ(a.data()[4096], 0);
    EXPECT_EQ(pool.freeBytes(), 10000u - 8192 - 100);
    {
        // The move hands b's 100 bytes to c without charging them twice; they return to the pool
        // when c goes out of scope.
        ui::MovableBuffer c(std::move(b));
        EXPECT_EQ(c.size(), 100u);
    }
    EXPECT_EQ(pool.freeBytes(), 10000u - 8192);
    a.release();
    EXPECT_EQ(pool.freeBytes(), 10000u);
}

TEST(BufferPool, ChargedBytesGiveWayToBuffers) {
    // Memory held elsewhere counts like a buffer's, and a buffer that cannot grow first asks
    // its holders to give some back.
    struct Holder : ui::PoolReclaimer {
        ui::BufferPool& pool;
        std::size_t held = 0;
        explicit Holder(ui::BufferPool& p)
            : pool(p) {
            pool.addReclaimer(*this);
        }
        // Refunds what is still held before leaving the pool, so that the charge does not outlive
        // the holder.
        ~Holder() {
            pool.refund(held);
            pool.removeReclaimer(*this);
        }
        void reclaim(std::size_t wanted) override {
            // Gives 500 bytes more than asked, but never more than it holds, so held cannot wrap
            // below zero.
            std::size_t n = std::min(wanted + 500, held);
            pool.refund(n);
            held -= n;
        }
    };
    ui::BufferPool pool(10000);
    {
        Holder h(pool);
        ASSERT_TRUE(pool.charge(7000));
        h.held = 7000;
        EXPECT_FALSE(pool.charge(4000)) << "charging never takes from others";
        EXPECT_EQ(pool.freeBytes(), 3000u);
        EXPECT_FALSE(pool.lowMemory()) << "what holders would give back counts as free";
        ui::MovableBuffer a(pool);
        ASSERT_TRUE(a.resize(5000));
        // With 3000 bytes free, a buffer of 5000 is 2000 short. The holder gives 2000 + 500 = 2500
        // and keeps 4500, which leaves 500 free.
        EXPECT_EQ(h.held, 7000u - 2500);
        EXPECT_EQ(pool.freeBytes(), 10000u - 5000 - h.held);
        EXPECT_FALSE(a.resize(20000)) << "not even all of it is enough";
        // The failed request still drained the holder: reclaimed memory is not handed back, though
        // the buffer keeps its old size.
        EXPECT_EQ(h.held, 0u);
        EXPECT_EQ(a.size(), 5000u);
    }
    EXPECT_EQ(pool.freeBytes(), 10000u);
    EXPECT_EQ(pool.charged(), 0u);
}

TEST(BufferPool, BudgetComesFromTheEnvironment) {
    struct Case {
        const char* value;
        std::size_t budget;
    };
    // The value counts in units of 1024 bytes, so "64" means 65536. Unset, zero, trailing letters,
    // a negative number and one too large for 64 bits all fall back to the default.
    const Case cases[] = {
        {nullptr, ui::BufferPool::defaultBudget},
        {"64", 64 * 1024},
        {"0", ui::BufferPool::defaultBudget},
        {"12abc", ui::BufferPool::defaultBudget},
        {"-5", ui::BufferPool::defaultBudget},
        {"99999999999999999999", ui::BufferPool::defaultBudget},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value ? c.value : "unset");
        test_support::ScopedVariable budget("QUIBREN_POOL_KB", c.value);
        EXPECT_EQ(ui::BufferPool::budgetFromEnvironment(), c.budget);
    }
}

} // namespace
