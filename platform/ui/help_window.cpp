/*
 * Shows one help topic in a scrolling view inside a framed window and lets the user move along its
 * cross references. Opening a topic resets the scroll position and the selection, lays the text
 * out for the current width, sets the scroll bars and draws; resizing repeats this from the layout
 * on. Scrolling and selecting reuse the finished layout, in which positions are counted in lines
 * and columns of text, not of the screen. The window around the view adds zooming and closing.
 */
#include "platform/ui/help_window.h"

#include <algorithm>
#include <array>

#include "platform/screen/keys.h"
#include "platform/ui/scroll_bar.h"

namespace ui {

namespace {

constexpr const char* noHelpText = "No help available in this context.";

// Help colours: black on cyan text, yellow cross references, the chosen one on blue.
constexpr std::array<std::uint8_t, helpPaletteSize> colourHelp = {0x37, 0x3F, 0x3A, 0x13,
                                                                  0x13, 0x30, 0x3E, 0x1E};
constexpr std::array<std::uint8_t, helpPaletteSize> monoHelp = {0x70, 0x7F, 0x7F, 0x07,
                                                                0x07, 0x70, 0x7F, 0x0F};

// Help window entries into the application palette.
constexpr char helpPalette[] = {
    static_cast<char>(helpPaletteFirst),     static_cast<char>(helpPaletteFirst + 1),
    static_cast<char>(helpPaletteFirst + 2), static_cast<char>(helpPaletteFirst + 3),
    static_cast<char>(helpPaletteFirst + 4), static_cast<char>(helpPaletteFirst + 5),
    static_cast<char>(helpPaletteFirst + 6), static_cast<char>(helpPaletteFirst + 7)};

// The viewer's colours are entries of the window palette.
constexpr std::uint8_t textColor = wpScrollerNormal;
// These are palette indexes, not attributes; draw sends them through mapColor, and the window's
// own palette leads them on to the application's entries.
constexpr std::uint8_t refColor = wpScrollerSelected;
constexpr std::uint8_t selectedRefColor = wpReserved;

} // namespace

// Any choice other than Colour gets the monochrome set. The pointer handed out refers to a
// constant with static lifetime, so it stays valid.
Palette helpWindowColours(PaletteChoice choice) {
    const auto& attrs = choice == PaletteChoice::Colour ? colourHelp : monoHelp;
    return {reinterpret_cast<const char*>(attrs.data()), attrs.size()};
}

HelpViewer::HelpViewer(const Rect& bounds, ScrollBar* hScrollBar, ScrollBar* vScrollBar,
                       const HelpFile& file, std::uint16_t context)
    : View(bounds)
    , help(file)
    , hBar(hScrollBar)
    , vBar(vScrollBar) {
    options |= ofSelectable;
    eventMask |= evBroadcast;
    growMode = gfGrowHiX | gfGrowHiY;
    // The notice must be filled before showTopic runs, because a context without a topic makes
    // currentTopic return it. The topic count serves as the index that is surely out of range.
    notice.paragraphs.push_back({true, noHelpText});
    std::optional<std::uint16_t> topic = help.topicOfContext(context);
    showTopic(topic ? *topic : help.topicCount());
}

const HelpTopic& HelpViewer::currentTopic() const {
    return topicIndex ? help.topic(*topicIndex) : notice;
}

void HelpViewer::showTopic(std::size_t topic) {
    if (topic < help.topicCount())
        topicIndex = topic;
    else
        topicIndex.reset();
    delta = {0, 0};
    // -1 goes with a topic that has no references; otherwise the first one starts out selected, so
    // Enter works at once.
    selected = currentTopic().crossRefs.empty() ? -1 : 0;
    relayout();
}

void HelpViewer::relayout() {
    // One column stays free at the right, so wrapped text never touches the frame.
    lines = layoutHelpTopic(currentTopic(), static_cast<std::size_t>(std::max(size.x - 1, 1)));
    // The new text may be shorter than the old, so the position is clamped before anything is
    // drawn from it.
    updateScrollBars();
    drawView();
}

// Clamps delta to the current layout and view size, then passes the result to whichever bars
// exist. With 30 lines in 16 rows the last top line is 14.
void HelpViewer::updateScrollBars() {
    const int maxY = std::max(static_cast<int>(lines.lines.size()) - size.y, 0);
    // The extra 1 keeps the free column at the right: a line of 60 in a view of 48 scrolls up to
    // 13, while text wrapped at 47 gives 0 and does not scroll sideways.
    const int maxX = std::max(static_cast<int>(lines.width) - size.x + 1, 0);
    delta.y = std::clamp(delta.y, 0, maxY);
    delta.x = std::clamp(delta.x, 0, maxX);
    if (vBar != nullptr)
        vBar->setParams(delta.y, 0, maxY, std::max(size.y - 1, 1), 1);
    if (hBar != nullptr)
        hBar->setParams(delta.x, 0, maxX, std::max(size.x / 2, 1), 1);
}

// Takes any position, even a negative one or one past the end, since updateScrollBars brings it
// into range; callers need no checks of their own.
void HelpViewer::scrollTo(int x, int y) {
    delta = {x, y};
    updateScrollBars();
    drawView();
}

void HelpViewer::changeBounds(const Rect& bounds) {
    // The base call comes first because relayout wraps to the new size. The selection survives, as
    // it is a reference number and not a place on a line.
    View::changeBounds(bounds);
    relayout();
}

void HelpViewer::setState(std::uint16_t flag, bool enable) {
    View::setState(flag, enable);
    if (flag & (sfActive | sfSelected))
        drawView();
}

void HelpViewer::draw() {
    const std::uint8_t normal = mapColor(textColor);
    const std::uint8_t ref = mapColor(refColor);
    const std::uint8_t chosen = mapColor(selectedRefColor);
    for (int y = 0; y < size.y; ++y) {
        DrawBuffer b(size.x);
        b.moveChar(0, ' ', normal, size.x);
        const std::size_t line = static_cast<std::size_t>(delta.y + y);
        if (line < lines.lines.size()) {
            const std::string& text = lines.lines[line];
            // A line that ends left of the view is skipped: substr throws when it starts beyond
            // the end of the text.
            if (static_cast<std::size_t>(delta.x) < text.size())
                b.moveStr(0, std::string_view(text).substr(static_cast<std::size_t>(delta.x)),
                          normal);
            for (const HelpSpan& s : lines.spans) {
                if (s.line != line)
                    continue;
                const std::uint8_t color = static_cast<int>(s.crossRef) == selected ? chosen : ref;
                for (std::size_t i = 0; i < s.length; ++i) {
                    // Only attributes are replaced, so the characters written above stay. Cells
                    // scrolled off either side are left out one by one, which lets a reference
                    // show in part.
                    int x = static_cast<int>(s.column + i) - delta.x;
                    if (x >= 0 && x < size.x)
                        b.putAttribute(x, color);
                }
            }
        }
        writeLine(0, y, size.x, 1, b);
    }
}

void HelpViewer::selectRef(int ref) {
    const int count = static_cast<int>(currentTopic().crossRefs.size());
    if (count == 0)
        return;
    // Wraps at both ends, the added count making up for a negative remainder: with 3 references,
    // -1 becomes 2 and 3 becomes 0.
    selected = (ref % count + count) % count;
    // Bring it into view.
    if (const HelpSpan* s = lines.firstSpan(static_cast<std::size_t>(selected))) {
        int x = delta.x, y = delta.y;
        const int line = static_cast<int>(s->line);
        if (line < y)
            y = line;
        else if (line >= y + size.y)
            y = line - size.y + 1;
        const int col = static_cast<int>(s->column);
        if (col < x)
            x = col;
        else if (col + static_cast<int>(s->length) > x + size.x)
            x = col + static_cast<int>(s->length) - size.x;
        scrollTo(x, y);
    }
    // Needed for a reference without a span, where scrollTo was not called.
    drawView();
}

void HelpViewer::followSelected() {
    const HelpTopic& topic = currentTopic();
    if (selected < 0 || selected >= static_cast<int>(topic.crossRefs.size()))
        return;
    // The target is passed by value, so it holds while showTopic switches away from the topic it
    // was read from. A target out of range ends at the notice.
    showTopic(topic.crossRefs[static_cast<std::size_t>(selected)].target);
}

// Adds the scroll position to get text coordinates. Every span of a wrapped reference carries the
// same index, so a click on either part finds it.
int HelpViewer::refAt(Point local) const {
    const std::size_t line = static_cast<std::size_t>(local.y + delta.y);
    const std::size_t col = static_cast<std::size_t>(local.x + delta.x);
    for (const HelpSpan& s : lines.spans)
        if (s.line == line && col >= s.column && col < s.column + s.length)
            return static_cast<int>(s.crossRef);
    return -1;
}

void HelpViewer::handleEvent(Event& event) {
    View::handleEvent(event);
    if (event.what == evMouseDown) {
        Point local = makeLocal(event.mouse.where);
        int ref = refAt(local);
        if (ref >= 0) {
            // followSelected reads the selection, so it has to be set first.
            selected = ref;
            followSelected();
        }
        clearEvent(event);
        return;
    }
    if (event.what == evMouseWheel) {
        scrollTo(delta.x, delta.y + event.mouse.wheel);
        clearEvent(event);
        return;
    }
    if (event.what == evKeyDown) {
        // One line of the old page stays visible as a guide: 16 rows move by 15.
        const int page = std::max(size.y - 1, 1);
        switch (event.keyDown.keyCode) {
        case screen::kbTab:
            selectRef(selected + 1);
            break;
        case screen::kbShiftTab:
            selectRef(selected - 1);
            break;
        case screen::kbEnter:
            followSelected();
            break;
        case screen::kbUp:
            scrollTo(delta.x, delta.y - 1);
            break;
        case screen::kbDown:
            scrollTo(delta.x, delta.y + 1);
            break;
        case screen::kbLeft:
            scrollTo(delta.x - 1, delta.y);
            break;
        case screen::kbRight:
            scrollTo(delta.x + 1, delta.y);
            break;
        case screen::kbPgUp:
            scrollTo(delta.x, delta.y - page);
            break;
        case screen::kbPgDn:
            scrollTo(delta.x, delta.y + page);
            break;
        case screen::kbHome:
        case screen::kbCtrlPgUp:
            scrollTo(0, 0);
            break;
        case screen::kbEnd:
        case screen::kbCtrlPgDn:
            // One past the last line on purpose; the clamp turns it into the last full page.
            scrollTo(0, static_cast<int>(lines.lines.size()));
            break;
        default:
            // Leaves the event uncleared, so that keys such as Esc can still be acted on by the
            // window.
            return;
        }
        clearEvent(event);
        return;
    }
    // A missing bar is a null pointer, so without the null test a broadcast carrying no sender
    // would match it.
    if (event.what == evBroadcast && event.message.command == cmScrollBarChanged &&
        event.message.infoPtr != nullptr &&
        (event.message.infoPtr == vBar || event.message.infoPtr == hBar)) {
        int x = hBar ? hBar->value : delta.x;
        int y = vBar ? vBar->value : delta.y;
        // Redraws only on a real change; a bar reporting the position already shown costs nothing.
        if (x != delta.x || y != delta.y) {
            delta = {x, y};
            drawView();
        }
    }
}

HelpWindow::HelpWindow(const HelpFile& file, std::uint16_t context)
    : Window(Rect(0, 0, 50, 18), "Help", wnNoNumber) {
    options |= ofCentered;
    // The bars come before the viewer, whose constructor already sets their range. Shrinking by
    // the frame leaves it 48 by 16 of the 50 by 18.
    ScrollBar* h = standardScrollBar(ScrollBarSide::Horizontal);
    ScrollBar* v = standardScrollBar(ScrollBarSide::Vertical);
    Rect inner = getExtent();
    inner.grow(-1, -1);
    view = insert(std::make_unique<HelpViewer>(inner, h, v, file, context));
    view->select();
}

Palette HelpWindow::getPalette() const {
    return {helpPalette, sizeof helpPalette};
}

void HelpWindow::handleEvent(Event& event) {
    // F5 normally arrives as cmZoom from the status line; without one the key still zooms.
    if (event.what == evKeyDown && event.keyDown.keyCode == screen::kbF5) {
        zoom();
        clearEvent(event);
        return;
    }
    Window::handleEvent(event);
    // Tested after the base call, so only what is left of the event counts. Both results are taken
    // before clearEvent changes the event.
    const bool esc = event.what == evKeyDown && event.keyDown.keyCode == screen::kbEsc;
    const bool cancel = event.what == evCommand && event.message.command == cmCancel;
    if (esc || cancel) {
        clearEvent(event);
        // A modal run has a caller waiting for its result, so it is ended and not closed.
        if (getState(sfModal))
            endModal(cmCancel);
        else
            close(); // may destroy this window: nothing of it is touched after
    }
}

} // namespace ui
