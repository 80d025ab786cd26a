// The cost of one frame of the framework: composing the whole view tree into the screen after
// a change, for a screen of overlapping windows, and the cost of routing one key through it.

#include <memory>
#include <string>

#include <benchmark/benchmark.h>

#include "platform/screen/headless.h"
#include "platform/screen/keys.h"
#include "platform/ui/application.h"
#include "platform/ui/desktop.h"
#include "platform/ui/scroll_bar.h"
#include "platform/ui/window.h"

namespace {

// A view that fills its rows with text, as an editor would.
class TextView : public ui::View {
public:
    explicit TextView(const ui::Rect& r)
        : ui::View(r) {
        growMode = ui::gfGrowHiX | ui::gfGrowHiY;
        options |= ui::ofSelectable;
    }
    // Each row is blanked over the full width before the text goes in, because the 61 characters
    // leave the end of a wider row uncovered.
    void draw() override {
        ui::DrawBuffer b(size.x);
        for (int y = 0; y < size.y; ++y) {
            b.moveChar(0, ' ', mapColor(1), size.x);
            b.moveStr(0, "The quick brown fox jumps over the lazy dog, line after line.",
                      mapColor(1));
            writeLine(0, y, size.x, 1, b);
        }
    }
    // One entry: colour 1 of this view is looked up as entry 6 of its owner's palette.
    ui::Palette getPalette() const override { return {"\x06", 1}; }
};

// initViews has to come first, since the desktop is used right after it. Each window starts two
// columns further right and one row lower, while its right edge moves by one, so the windows
// overlap: on 80 columns window 0 spans 0 to 70 and window 9 spans 18 to 79.
void buildScreen(ui::Application& app, int windows) {
    app.initViews();
    const ui::Rect d = app.desktop->getExtent();
    for (int i = 0; i < windows; ++i) {
        ui::Rect r(i * 2, i, d.b.x - 10 + i, d.b.y - 5 + i % 5);
        auto w = std::make_unique<ui::Window>(r, "Window", static_cast<std::int16_t>(i % 10));
        w->options |= ui::ofTileable;
        ui::Rect inner = w->getExtent();
        // Shrinks the text by one cell on each side to keep it off the window's frame.
        inner.grow(-1, -1);
        w->insert(std::make_unique<TextView>(inner));
        w->standardScrollBar(ui::ScrollBarSide::Vertical);
        w->standardScrollBar(ui::ScrollBarSide::Horizontal);
        app.desktop->insert(std::move(w));
    }
}

// The arguments are columns, rows and windows. Building the screen and setting the mode stay
// outside the loop, so a round costs one full redraw and one flush to the headless device.
void BM_ComposeFrame(benchmark::State& state) {
    screen::HeadlessDevice dev(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    ui::Application app(dev);
    buildScreen(app, static_cast<int>(state.range(2)));
    app.setScreenMode(app.screenMode() | ui::smFont8x8);
    for (auto _ : state) {
        app.redrawAll();
        app.flushScreen();
    }
    state.counters["cells"] = static_cast<double>(state.range(0) * state.range(1));
}
// The first two runs differ only in the number of windows, the last two only in screen size: 2000
// cells against 12000.
BENCHMARK(BM_ComposeFrame)->Args({80, 25, 1})->Args({80, 25, 10})->Args({200, 60, 10});

void BM_RouteKey(benchmark::State& state) {
    screen::HeadlessDevice dev(80, 25);
    ui::Application app(dev);
    buildScreen(app, 10);
    for (auto _ : state) {
        // Made afresh each round, because handling may change the event and a used one would no
        // longer measure the same route.
        ui::Event e = ui::Event::key(screen::kbF9);
        app.handleEvent(e);
        benchmark::DoNotOptimize(e);
    }
}
BENCHMARK(BM_RouteKey);

} // namespace

BENCHMARK_MAIN();
