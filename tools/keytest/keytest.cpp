// keytest: a key tester. Every key press shows its PC key word, its character and the shift
// state of that moment; mouse events show too. The bottom line follows the shift state as it
// changes (exactly with the kitty keyboard protocol, else lapsing after about a second).
// Esc twice or Ctrl+C quits.

#include <csignal>
#include <cstdio>
#include <deque>
#include <string>

#include "platform/screen/keys.h"
#include "platform/screen/terminal.h"

namespace {

// Polls the terminal in a loop, turns key, mouse and paste events into one line of text each, and
// redraws the whole screen after every pass that does not quit. run() appends through log() to the
// deque that draw() reads, so the two share no other state but the terminal. The shift state on
// the bottom line comes from the terminal at drawing time, not from the last logged event.
std::string shiftText(std::uint8_t s) {
    std::string out;
    // Names join with one space in the order of the calls below: the left shift and Ctrl bits
    // together give "LShift Ctrl", and no known bit gives "-".
    auto add = [&](std::uint8_t bit, const char* name) {
        if (s & bit) {
            if (!out.empty())
                out += ' ';
            out += name;
        }
    };
    add(screen::kbLeftShift, "LShift");
    add(screen::kbRightShift, "RShift");
    add(screen::kbCtrlShift, "Ctrl");
    add(screen::kbAltShift, "Alt");
    add(screen::kbCapsState, "Caps");
    add(screen::kbNumState, "Num");
    add(screen::kbScrollState, "Scroll");
    return out.empty() ? "-" : out;
}

const char* mouseAction(screen::MouseAction a) {
    switch (a) {
    case screen::MouseAction::Down:
        return "down";
    case screen::MouseAction::Up:
        return "up";
    case screen::MouseAction::Move:
        return "move";
    case screen::MouseAction::AutoRepeat:
        return "repeat";
    case screen::MouseAction::WheelUp:
        return "wheel up";
    case screen::MouseAction::WheelDown:
        return "wheel down";
    }
    // Reached only by a value outside the enumerators. The switch has no default label, so a
    // compiler can warn when a new action is not handled.
    return "?";
}

class KeyTester {
public:
    explicit KeyTester(screen::Terminal& t)
        : term(t) {}

    int run() {
        draw();
        // Counts Esc presses in a row. Only another key resets it; mouse events and pastes in
        // between leave it alone.
        int escapes = 0;
        for (;;) {
            const screen::Event e = term.poll(100);
            char line[160];
            switch (e.kind) {
            // Nothing and Resize log no line but still reach draw() below, which picks up a
            // changed shift state or screen size.
            case screen::EventKind::Nothing:
                break;
            case screen::EventKind::Resize:
                break;
            // A plain return, so main's locals, the terminal among them, are destroyed on the way
            // out.
            case screen::EventKind::Terminate:
                return 0;
            case screen::EventKind::KeyDown: {
                char name[32];
                screen::keyName(e.key.keyWord, name, sizeof name);
                // A character without a key of its own: show it; the screen shows any byte.
                if (screen::scanCodeOf(e.key.keyWord) == 0 && e.key.ch >= 0x20)
                    std::snprintf(name, sizeof name, "'%c'", static_cast<char>(e.key.ch));
                std::snprintf(line, sizeof line, "key %04X  %-16s char %02X  shift %02X  %s",
                              e.key.keyWord, name, e.key.ch, e.key.shiftState,
                              shiftText(e.key.shiftState).c_str());
                log(line);
                if (e.key.keyWord == screen::kbCtrlC || e.key.keyWord == screen::kbAltEsc)
                    return 0;
                // Esc, A, Esc leaves the count at 1, while Esc, Esc reaches 2 and quits.
                escapes = e.key.keyWord == screen::kbEsc ? escapes + 1 : 0;
                if (escapes == 2)
                    return 0;
                break;
            }
            case screen::EventKind::Paste: {
                // The paste's bytes, with its line ends shown as the marks the screen has.
                std::string shown;
                for (char c : e.paste.text)
                    shown += c == '\r' ? '\x11' : c == '\n' ? '\x19' : c;
                // The precision of 60 bounds the text, so a long paste still fits the 160-byte
                // buffer; its full size is printed as a number.
                std::snprintf(line, sizeof line, "paste %zu bytes  %.60s", e.paste.size,
                              shown.c_str());
                log(line);
                break;
            }
            case screen::EventKind::Mouse:
                std::snprintf(
                    line, sizeof line, "mouse %-10s row %3d col %3d  buttons %X%s  shift %02X",
                    mouseAction(e.mouse.action), e.mouse.row, e.mouse.col, e.mouse.buttons,
                    e.mouse.doubleClick ? "  double" : "", e.mouse.shiftState);
                log(line);
                break;
            }
            draw();
        }
    }

private:
    // Copies the text, since run() reuses its buffer, and drops the oldest lines beyond 200.
    void log(const char* line) {
        lines.emplace_back(line);
        while (lines.size() > 200)
            lines.pop_front();
    }

    void draw() {
        screen::Screen& s = term.screen();
        s.clear(0x07);
        s.setCursorVisible(false);
        s.writeText(0, 0, " Key tester - press keys; Esc twice or Ctrl+C quits", 0x70);
        s.setAttr(0, 0, s.cols(), 0x70);
        const int room = s.rows() - 3;
        const int first =
            static_cast<int>(lines.size()) > room ? static_cast<int>(lines.size()) - room : 0;
        for (int i = first, row = 2; i < static_cast<int>(lines.size()); ++i, ++row)
            s.writeText(row, 1, lines[static_cast<std::size_t>(i)], 0x07);
        char status[160];
        // The temporary string from shiftText lives until the end of this full expression, so its
        // c_str() stays valid during the call.
        std::snprintf(status, sizeof status, " Shift state %02X: %s   %s   %dx%d",
                      term.shiftState(), shiftText(term.shiftState()).c_str(),
                      term.kittyKeyboard() ? "kitty keyboard" : "legacy keyboard", s.cols(),
                      s.rows());
        s.writeText(s.rows() - 1, 0, status, 0x1F);
        s.setAttr(s.rows() - 1, 0, s.cols(), 0x1F);
        term.flush();
    }

    screen::Terminal& term;
    std::deque<std::string> lines;
};

} // namespace

int main() {
    std::string error;
    screen::TerminalOptions options;
    options.terminateAsEvent = true;
    auto term = screen::Terminal::open(options, error);
    if (!term) {
        // Without a terminal there is no screen to draw on, so the reason goes to stderr.
        std::fprintf(stderr, "keytest: %s\n", error.c_str());
        return 1;
    }
    // Declared after term and so destroyed before it, which keeps the tester's reference valid for
    // its whole life.
    KeyTester tester(*term);
    return tester.run();
}
