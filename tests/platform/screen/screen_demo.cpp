// A small program on the terminal device for the tmux runs: a frame across the screen,
// shades, arrows and colours, the size, and keys that exercise the ways out.
//   q quit   u show the user screen until a key   z stop as Ctrl+Z does
//   l switch between all rows of the terminal and at most 25
//   x throw an exception nobody catches   a abort   s crash with SIGSEGV
// Environment: SCREEN_DEMO_PIDFILE gets the process id; SCREEN_DEMO_LASTWORDS names a file
// the fatal-signal path writes to after the terminal is restored.

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <string>

#include <fcntl.h>
#include <unistd.h>

#include "platform/screen/keys.h"
#include "platform/screen/signals.h"
#include "platform/screen/terminal.h"
#include "platform/unicode/unicode.h"

namespace {

char lastWordsPath[512];

void sayLastWords(int sig) {
    if (lastWordsPath[0] == '\0')
        return;
    const int fd = ::open(lastWordsPath, O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (fd < 0)
        return;
    char msg[] = "last words for signal 00\n";
    msg[22] = static_cast<char>('0' + sig / 10 % 10);
    msg[23] = static_cast<char>('0' + sig % 10);
    (void)!::write(fd, msg, sizeof msg - 1);
    ::close(fd);
}

// The last character typed, as UTF-8 with its code point ("" before the first).
std::string lastTyped;

void draw(screen::Terminal& term, int keys) {
    screen::Screen& s = term.screen();
    s.clear(0x17);
    if (!s.usable()) {
        s.writeText(0, 0, "Screen too small: need 80 x 24", 0x07);
        term.flush();
        return;
    }
    const int w = s.cols();
    s.fillChar(0, 1, w - 2, 0xCD, 0x1F);
    s.fillChar(s.rows() - 2, 1, w - 2, 0xCD, 0x1F);
    s.writeText(0, 0, "\xC9", 0x1F);
    s.writeText(0, w - 1, "\xBB", 0x1F);
    s.writeText(s.rows() - 2, 0, "\xC8", 0x1F);
    s.writeText(s.rows() - 2, w - 1, "\xBC", 0x1F);
    for (int r = 1; r < s.rows() - 2; ++r) {
        s.writeText(r, 0, "\xBA", 0x1F);
        s.writeText(r, w - 1, "\xBA", 0x1F);
    }
    s.writeText(2, 2, "Shades \xB0\xB1\xB2\xDB Arrows \x18\x19\x1A\x1B", 0x1E);
    s.writeText(3, 2, "BLUE ON RED", 0x41);
    s.writeText(4, 2, "BLINKING", 0xCE);
    // Unicode: accents, a dash, a check mark, wide characters, a combining mark, an emoji and
    // a flag; then a row of wide characters cut by the frame's inner edge.
    s.writeUtf8(7, 2,
                "UTF-8 caf\xc3\xa9 na\xc3\xafve \xe2\x80\x94 Stra\xc3\x9f"
                "e \xe2\x9c\x93 \xe4\xb8\xad\xe6\x96\x87 e\xcc\x81 \xf0\x9f\x98\x80 end",
                0x1E);
    std::string wide;
    for (int i = 0; i < w; ++i)
        wide += "\xe4\xb8\xad";
    s.writeUtf8(8, 2, wide, 0x1A, screen::Rect{8, 1, 1, w - 2});
    s.writeUtf8(9, 2, "Typed: " + lastTyped, 0x1F);
    char line[80];
    std::snprintf(line, sizeof line, "Size %dx%d  keys %d", s.cols(), s.rows(), keys);
    s.writeText(5, 2, line, 0x1F);
    s.writeText(s.rows() - 1, 0, " q Quit  u User screen  z Stop", 0x30);
    s.setAttr(s.rows() - 1, 0, w, 0x30);
    s.setCursor(5, 2 + static_cast<int>(std::strlen(line)));
    term.flush();
}

} // namespace

int main() {
    if (const char* p = std::getenv("SCREEN_DEMO_LASTWORDS"))
        std::snprintf(lastWordsPath, sizeof lastWordsPath, "%s", p);
    screen::setLastWords(sayLastWords);
    std::string error;
    auto term = screen::Terminal::open(screen::TerminalOptions{}, error);
    if (!term) {
        std::fprintf(stderr, "screen_demo: %s\n", error.c_str());
        return 1;
    }
    if (const char* p = std::getenv("SCREEN_DEMO_PIDFILE")) {
        if (FILE* f = std::fopen(p, "w")) {
            std::fprintf(f, "%d\n", static_cast<int>(getpid()));
            std::fclose(f);
        }
    }
    int keys = 0;
    bool limited = false;
    draw(*term, keys);
    for (;;) {
        const screen::Event e = term->poll(-1);
        if (e.kind == screen::EventKind::KeyDown) {
            ++keys;
            if (e.key.codePoint != 0) {
                char cp[16];
                std::snprintf(cp, sizeof cp, " U+%04X", static_cast<unsigned>(e.key.codePoint));
                lastTyped.clear();
                unicode::append(lastTyped, e.key.codePoint);
                lastTyped += cp;
            }
            switch (e.key.ch) {
            case 'q':
                return 0;
            case 'u':
                term->showUserScreen();
                break;
            case 'l':
                limited = !limited;
                term->setRowLimit(limited ? 25 : 0);
                break;
            case 'z':
                term->stopJob();
                break;
            case 'x':
                throw std::runtime_error("nobody catches this");
            case 'a':
                std::abort();
            case 's':
                std::raise(SIGSEGV);
                break;
            default:
                break;
            }
        }
        draw(*term, keys);
    }
}
