// Bytes the renderer sends to the terminal, and the time it takes, for typical frames:
// one changed cell, a character typed into or deleted from a line, one changed line, and
// full redraws of an editor-like screen.

#include <cstdio>
#include <span>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "platform/screen/input_decoder.h"
#include "platform/screen/renderer.h"

namespace {

using screen::Rect;
using screen::Renderer;
using screen::Screen;

// An editor-like screen: menu bar, a framed window of text, a status line; a few colours.
void paintEditor(Screen& s, int variant) {
    const int w = s.cols();
    const int h = s.rows();
    s.clear(0x17);
    s.fillChar(0, 0, w, ' ', 0x70);
    s.writeText(0, 2, "File  Edit  Search  Options  Window  Help", 0x70);
    s.writeText(0, 2, "F", 0x74);
    s.fillChar(1, 1, w - 2, 0xCD, 0x1F);
    s.writeText(1, 0, "\xC9", 0x1F);
    s.writeText(1, w - 1, "\xBB", 0x1F);
    for (int r = 2; r < h - 2; ++r) {
        s.writeText(r, 0, "\xBA", 0x1F);
        s.writeText(r, w - 1, "\xB1", 0x31);
        char line[64];
        std::snprintf(line, sizeof line, "Line %d of the text, with words in it %d.", r, variant);
        s.writeText(r, 2, line, 0x1E);
    }
    s.fillChar(h - 2, 1, w - 2, 0xCD, 0x1F);
    s.fillChar(h - 1, 0, w, ' ', 0x70);
    s.writeText(h - 1, 1, "F1 Help  F2 Save  F3 Open  Alt+F3 Close  F10 Menu", 0x70);
    s.setCursor(5, 10);
}

// Bytes written per frame, averaged over the frames of the run.
void report(benchmark::State& state, std::size_t totalBytes) {
    state.counters["bytes"] =
        state.iterations() ? static_cast<double>(totalBytes) / state.iterations() : 0.0;
}

// The editor-like screen and a renderer that has drawn it once.
struct Drawn {
    Screen s;
    Renderer r;
    std::string out;
    explicit Drawn(int cols = 80, int rows = 25)
        : s(cols, rows) {
        paintEditor(s, 0);
        r.render(s, out);
    }
    // One frame of the screen as it is now; its bytes.
    std::size_t frame() {
        out.clear();
        r.render(s, out);
        benchmark::DoNotOptimize(out.data());
        return out.size();
    }
};

// One frame after each change(screen, frame number), and the bytes of a frame.
template <class Change> void measureFrames(benchmark::State& state, Change change) {
    Drawn d;
    std::size_t bytes = 0;
    int i = 0;
    for (auto _ : state) {
        change(d.s, i++);
        bytes += d.frame();
    }
    report(state, bytes);
}

// A cell away from the cursor (a clock tick, a flag in the status line): the renderer has to
// go there and put the cursor back.
void BM_OneChangedCell(benchmark::State& state) {
    measureFrames(state, [](Screen& s, int i) { s.writeText(24, 70, (i & 1) ? "*" : " ", 0x70); });
}
BENCHMARK(BM_OneChangedCell);

// A character typed at the cursor, which moves on by one.
void BM_TypedCharacter(benchmark::State& state) {
    measureFrames(state, [](Screen& s, int i) {
        s.writeText(5, 10 + (i & 31), ((i >> 5) & 1) ? "a" : "b", 0x1E);
        s.setCursor(5, 11 + (i & 31));
    });
}
BENCHMARK(BM_TypedCharacter);

// Moves the cells of a row between from and to (one past the end) by shift columns, right
// when positive, filling the cells left open with ch: typing into or deleting from a line
// of text in the window.
void shiftCells(Screen& s, int row, int from, int to, int shift, char ch, std::uint8_t attr) {
    const std::span<const screen::Cell> line = s.row(row);
    std::vector<screen::Cell> moved(line.begin() + from, line.begin() + to);
    for (int c = from; c < to; ++c) {
        const int src = c - shift;
        moved[c - from] =
            src >= from && src < to ? line[src] : screen::Cell{static_cast<std::uint8_t>(ch), attr};
    }
    s.writeCells(row, from, moved);
}

// A character typed in the middle of a line of text, which moves the rest of the line one
// cell right, and then deleted again; the bytes of each frame are counted apart.
void BM_CharacterInsertedAndDeleted(benchmark::State& state) {
    Drawn d;
    std::size_t inserted = 0;
    std::size_t deleted = 0;
    for (auto _ : state) {
        shiftCells(d.s, 5, 10, 79, 1, 'x', 0x1E);
        d.s.setCursor(5, 11);
        inserted += d.frame();
        shiftCells(d.s, 5, 10, 79, -1, ' ', 0x1E);
        d.s.setCursor(5, 10);
        deleted += d.frame();
    }
    const double n = state.iterations() ? static_cast<double>(state.iterations()) : 1.0;
    state.counters["insert_bytes"] = static_cast<double>(inserted) / n;
    state.counters["delete_bytes"] = static_cast<double>(deleted) / n;
}
BENCHMARK(BM_CharacterInsertedAndDeleted);

void BM_OneChangedLine(benchmark::State& state) {
    measureFrames(state, [](Screen& s, int i) {
        // Every cell of the line's text changes, as when a line is retyped or scrolled.
        s.writeText(7, 2,
                    (i & 1)
                        ? "The quick brown fox jumps over the lazy dog, and then it sleeps a while."
                        : "Pack my box with five dozen liquor jugs; sphinx of black quartz, judge!",
                    0x1E);
    });
}
BENCHMARK(BM_OneChangedLine);

void fullRedraw(benchmark::State& state, int cols, int rows) {
    Drawn d(cols, rows);
    std::size_t bytes = 0;
    for (auto _ : state) {
        d.r.invalidate();
        bytes += d.frame();
    }
    report(state, bytes);
}

void BM_FullRedraw80x25(benchmark::State& state) {
    fullRedraw(state, 80, 25);
}
BENCHMARK(BM_FullRedraw80x25);

void BM_FullRedraw200x60(benchmark::State& state) {
    fullRedraw(state, 200, 60);
}
BENCHMARK(BM_FullRedraw200x60);

// Every cell changes between two frames (a scrolled window of text), without invalidating.
void BM_ScrolledWindow80x25(benchmark::State& state) {
    measureFrames(state, [](Screen& s, int i) {
        s.scrollUp(Rect{2, 1, 21, 78}, 1, 0x1E);
        char line[64];
        std::snprintf(line, sizeof line, "Line %d of the text, with words in it.", i);
        s.writeText(22, 2, line, 0x1E);
    });
}
BENCHMARK(BM_ScrolledWindow80x25);

// Decoding a mix of typed text and cursor keys, per input byte.
void BM_DecodeInput(benchmark::State& state) {
    const std::string chunk =
        "hello world\x1b[A\x1b[1;5D\x1b[3~\x1bOP\xc3\xa9\x1b[<0;10;5M\x1b[<0;10;5m";
    screen::InputDecoder d;
    std::uint64_t now = 0;
    for (auto _ : state) {
        d.feed(chunk, now);
        for (screen::Event e = d.next(now); e.kind != screen::EventKind::Nothing; e = d.next(now))
            benchmark::DoNotOptimize(e);
        now += 1000;
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(chunk.size()));
}
BENCHMARK(BM_DecodeInput);

} // namespace

BENCHMARK_MAIN();
