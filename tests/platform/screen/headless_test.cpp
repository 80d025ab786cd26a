/*
 * Drives the headless device as a program would, with scripted input in place of a terminal and a
 * clock that the test moves. Input is queued with the push calls, poll hands it out in order, and
 * the screen, the shift state and the clock are then read back. Bytes given to pushBytes go
 * through the terminal decoder, so its timeouts run on the same clock. The first two tests run a
 * whole event loop; the others check one rule of the device each.
 */
#include "platform/screen/headless.h"

#include <csignal>
#include <cstdio>
#include <string>

#include <gtest/gtest.h>

#include "platform/screen/keys.h"

namespace screen {
namespace {

// A tiny program written against the device only, as the real ones are: a counter with a
// status line, a mouse-clickable button, and the too-small-screen notice.
struct CounterProgram {
    explicit CounterProgram(Device& d)
        : dev(d) {}

    Device& dev;
    int count = 0;
    std::string typed;
    std::string exitReason;

    // Repaints everything from the current state and size, so the loop needs no separate handling
    // for a resize.
    void draw() {
        Screen& s = dev.screen();
        s.clear(0x17);
        if (!s.usable()) {
            s.writeText(0, 0, "Screen too small", 0x07);
            dev.flush();
            return;
        }
        char line[80];
        std::snprintf(line, sizeof line, "Count: %d", count);
        s.writeText(0, 0, line, 0x1F);
        s.writeText(1, 0, "Typed: " + typed, 0x17);
        s.writeText(2, 0, "[ + ]", 0x2F);
        std::snprintf(line, sizeof line, "%dx%d", s.cols(), s.rows());
        s.writeText(s.rows() - 1, 0, line, 0x70);
        // The text covers only its own cells; this carries the status colour to the right edge,
        // which the test reads at column 99.
        s.setAttr(s.rows() - 1, 0, s.cols(), 0x70);
        dev.flush();
    }

    // Draws once before the first poll and again after each event, the last one included, so the
    // final screen shows the state the program ended with.
    void run(HeadlessDevice& probe) {
        draw();
        while (exitReason.empty()) {
            const Event e = dev.poll(-1);
            switch (e.kind) {
            case EventKind::Nothing:
                // Nothing can also come back while input is still queued, for instance after a
                // change of modifiers, so the script is over only once the queue is empty as well.
                if (probe.queued() == 0)
                    exitReason = "script ended";
                break;
            case EventKind::KeyDown:
                if (e.key.keyWord == kbEsc || e.key.keyWord == kbAltX)
                    exitReason = "quit";
                else if (e.key.keyWord == kbUp)
                    count += (e.key.shiftState & kbShift) ? 10 : 1;
                else if (e.key.ch >= 0x20)
                    typed += static_cast<char>(e.key.ch);
                break;
            case EventKind::Mouse:
                // Rows and columns count from 0, so columns 0 to 4 of row 2 are the five cells of
                // the drawn button.
                if (e.mouse.action == MouseAction::Down && e.mouse.row == 2 && e.mouse.col < 5)
                    count += e.mouse.doubleClick ? 100 : 1;
                break;
            case EventKind::Resize:
            case EventKind::Paste:
                break;
            case EventKind::Terminate:
                exitReason = "saved and ended";
                break;
            }
            draw();
        }
    }
};

TEST(HeadlessDevice, RunsAScriptedProgramEndToEnd) {
    HeadlessDevice dev(80, 25);
    CounterProgram prog(dev);
    dev.pushKey(kbUp);
    dev.pushKey(kbUp, kbLeftShift);
    dev.pushText("hi");
    dev.pushBytes("\xc3\xa9\x1b[A"); // é and Up, through the terminal decoder
    MouseEvent click;
    click.action = MouseAction::Down;
    click.row = 2;
    click.col = 2;
    // button is the one that changed and buttons are those held afterwards; for a first press the
    // two are equal.
    click.button = click.buttons = mbLeft;
    dev.pushMouse(click);
    dev.pushResize(100, 30);
    dev.pushBytes("\x1b"); // a lone Esc: settled by its timeout
    prog.run(dev);

    EXPECT_EQ(prog.exitReason, "quit");
    // Up adds 1, Up with Shift 10, the decoded Up 1 and the single click 1, which makes 13.
    EXPECT_EQ(dev.rowText(0, true), "Count: 13");
    EXPECT_EQ(dev.rowUtf8(1, true), "Typed: hié");
    EXPECT_EQ(dev.rowText(29, true), "100x30");
    EXPECT_EQ(dev.attrAt(0, 0), 0x1F);
    EXPECT_EQ(dev.attrAt(29, 99), 0x70);
    EXPECT_EQ(dev.attrAt(2, 1), 0x2F);
    // One flush comes from the first draw and one follows each of the nine events: two pushed
    // keys, h, i, é, Up, the click, the resize and Esc. Polls that give Nothing add more, hence a
    // lower bound.
    EXPECT_GE(dev.flushCount(), 8);
    EXPECT_GE(dev.nowMs(), 50u); // the Esc timeout passed on the test's clock
}

TEST(HeadlessDevice, TerminateAndTooSmallScreen) {
    // 79 columns, one fewer than in the test above, are enough to make the screen unusable.
    HeadlessDevice dev(79, 25);
    CounterProgram prog(dev);
    dev.pushTerminate(SIGTERM);
    prog.run(dev);
    EXPECT_EQ(prog.exitReason, "saved and ended");
    EXPECT_EQ(dev.rowText(0, true), "Screen too small");
}

TEST(HeadlessDevice, IdlePollsEndAndTimeMoves) {
    HeadlessDevice dev;
    // With nothing queued, an endless wait returns at once, counts as an idle poll and leaves the
    // clock at 0; a wait with a limit moves the clock by that limit.
    EXPECT_EQ(dev.poll(-1).kind, EventKind::Nothing);
    EXPECT_EQ(dev.idlePolls(), 1);
    EXPECT_EQ(dev.poll(250).kind, EventKind::Nothing);
    EXPECT_EQ(dev.nowMs(), 250u);
    dev.delay(100);
    EXPECT_EQ(dev.nowMs(), 350u);
}

TEST(HeadlessDevice, ShiftStateOfDecodedKeysLapses) {
    HeadlessDevice dev;
    dev.pushBytes("\x1b[1;2B"); // Shift+Down
    const Event e = dev.poll(0);
    ASSERT_EQ(e.kind, EventKind::KeyDown);
    EXPECT_EQ(e.key.keyWord, kbDown);
    EXPECT_EQ(dev.shiftState(), kbLeftShift);
    EXPECT_EQ(dev.poll(5000).kind, EventKind::Nothing); // the lapse wakes the program
    // The wait of 5000 ms ended early, at the moment the Shift taken from the key lapsed.
    EXPECT_EQ(dev.nowMs(), 1000u);
    EXPECT_EQ(dev.shiftState(), 0);
    dev.setShiftState(kbCtrlShift);
    EXPECT_EQ(dev.shiftState(), kbCtrlShift);
}

TEST(HeadlessDevice, ModifierReportWakesTheProgram) {
    HeadlessDevice dev;
    dev.pushBytes("\x1b[?31u");       // the terminal speaks the kitty protocol
    dev.pushBytes("\x1b[57442;5u");   // left Ctrl pressed
    dev.pushBytes("\x1b[57442;1:3u"); // and released
    // Each poll stops at one change of modifiers. Were the press and the release handled in one
    // call, the program would never see Ctrl held.
    EXPECT_EQ(dev.poll(-1).kind, EventKind::Nothing);
    EXPECT_EQ(dev.shiftState(), kbCtrlShift);
    EXPECT_EQ(dev.poll(-1).kind, EventKind::Nothing);
    EXPECT_EQ(dev.shiftState(), 0);
    EXPECT_EQ(dev.queued(), 0u);
}

TEST(HeadlessDevice, UserScreenTakesTheNextKey) {
    HeadlessDevice dev;
    MouseEvent m;
    m.action = MouseAction::Down;
    dev.pushMouse(m);
    dev.pushKey(kbEnter);
    dev.pushKey(kbF1);
    // The mouse press is used up on the way to Enter, and Enter is taken as the key that ends the
    // user screen, so F1 is the next event left.
    EXPECT_TRUE(dev.showUserScreen());
    EXPECT_EQ(dev.userScreenCount(), 1);
    EXPECT_EQ(dev.poll(0).key.keyWord, kbF1);
}

TEST(HeadlessDevice, RowLimitFollowsTheTerminal) {
    HeadlessDevice dev(80, 50);
    dev.setRowLimit(25);
    EXPECT_EQ(dev.screen().rows(), 25);
    EXPECT_EQ(dev.terminalRows(), 50);
    dev.pushResize(100, 20); // a terminal shorter than the limit: all of its rows
    EXPECT_EQ(dev.poll(0).kind, EventKind::Resize);
    EXPECT_EQ(dev.screen().rows(), 20);
    EXPECT_EQ(dev.screen().cols(), 100);
    // A limit of 0 means no limit: the 43 rows of the next size all count.
    dev.setRowLimit(0);
    dev.pushResize(100, 43);
    dev.poll(0);
    EXPECT_EQ(dev.screen().rows(), 43);
}

TEST(HeadlessDevice, SuspendPairsWithResume) {
    HeadlessDevice dev;
    dev.suspend();
    // The second call changes nothing, so the count stays 1 and a single resume is enough.
    dev.suspend();
    EXPECT_TRUE(dev.suspended());
    EXPECT_EQ(dev.suspendCount(), 1);
    dev.resume();
    EXPECT_FALSE(dev.suspended());
}

TEST(HeadlessDevice, ReadsUnicodeCellsBack) {
    HeadlessDevice dev(12, 2);
    Screen& s = dev.screen();
    // Columns: caf in 0 to 2, é in 3, the space in 4, the wide character in 5 and 6, the check
    // mark in 7.
    s.writeUtf8(0, 0, "caf\xc3\xa9 \xe4\xb8\xad\xe2\x9c\x93", 0x1E);
    s.writeText(1, 0, "\xc9\xcd\xbb", 0x1F);
    EXPECT_EQ(dev.rowUtf8(0, true), "caf\xc3\xa9 \xe4\xb8\xad\xe2\x9c\x93");
    EXPECT_EQ(dev.rowUtf8(1, true), "\xe2\x95\x94\xe2\x95\x90\xe2\x95\x97");
    // As code page 437: the letter it has, stand-ins for the rest, a blank for a right half.
    EXPECT_EQ(dev.rowText(0, true), "caf\x82 ? ?");
    EXPECT_EQ(dev.textAt(0, 5), "\xe4\xb8\xad");
    EXPECT_TRUE(s.cell(0, 5).wide());
    EXPECT_EQ(dev.textAt(0, 6), "");
    EXPECT_TRUE(s.cell(0, 6).rightHalf());
    EXPECT_EQ(dev.screenUtf8(),
              "caf\xc3\xa9 \xe4\xb8\xad\xe2\x9c\x93\n\xe2\x95\x94\xe2\x95\x90\xe2\x95\x97\n");
}

TEST(HeadlessDevice, TypedCharactersCarryTheirCodePoints) {
    HeadlessDevice dev;
    // pushText takes code page 437 bytes, where 82 is é, while pushBytes takes what a terminal
    // sends, here UTF-8.
    dev.pushText("\x82");
    dev.pushKey(kbCtrlA);
    dev.pushBytes("\xe2\x9c\x93");
    Event e = dev.poll(0);
    EXPECT_EQ(e.key.codePoint, U'\u00e9');
    EXPECT_EQ(dev.poll(0).key.codePoint, 0u) << "Ctrl+A is no character";
    e = dev.poll(0);
    ASSERT_EQ(e.kind, EventKind::KeyDown);
    EXPECT_EQ(e.key.keyWord, 0);
    EXPECT_EQ(e.key.codePoint, U'\u2713');
}

} // namespace
} // namespace screen
