#pragma once
// The help window: shows the topic of a help context from a help file. Tab and Shift+Tab move
// between the topic's cross references, Enter or a click follows one, the arrows and page keys
// scroll, F5 (cmZoom) zooms, Esc closes. A context without a topic shows a short notice.
//
// Its palette maps into eight entries the application appends after its standard palette;
// helpWindowColours gives the attributes for those entries.

#include <cstdint>
#include <memory>
#include <optional>

#include "platform/ui/help_file.h"
#include "platform/ui/help_layout.h"
#include "platform/ui/window.h"

namespace ui {

class ScrollBar;

// Application palette indexes of the help window's entries: frame passive, frame active,
// frame icons, scroll bar page, scroll bar controls, text, cross reference, selected one.
constexpr std::uint8_t helpPaletteFirst = appPaletteSize + 1;
constexpr int helpPaletteSize = 8;
// The eight attributes to append to the application palette for a choice.
Palette helpWindowColours(PaletteChoice choice);

class HelpViewer : public View {
public:
    HelpViewer(const Rect& bounds, ScrollBar* hScrollBar, ScrollBar* vScrollBar,
               const HelpFile& file, std::uint16_t context);

    void draw() override;
    void handleEvent(Event& event) override;
    void changeBounds(const Rect& bounds) override;
    void setState(std::uint16_t flag, bool enable) override;

    // Shows topic index; out of range shows the notice.
    void showTopic(std::size_t topic);
    // The topic shown, none for the notice.
    std::optional<std::size_t> topicShown() const { return topicIndex; }
    // The cross reference selected, -1 for none.
    int selectedRef() const { return selected; }
    const HelpLayout& layout() const { return lines; }
    Point delta; // the column and line shown at the top left

private:
    const HelpTopic& currentTopic() const;
    void relayout();
    void selectRef(int ref);
    void followSelected();
    void scrollTo(int x, int y);
    void updateScrollBars();
    int refAt(Point local) const;

    const HelpFile& help;
    ScrollBar* hBar;
    ScrollBar* vBar;
    std::optional<std::size_t> topicIndex;
    HelpTopic notice;
    HelpLayout lines;
    int selected = -1;
};

class HelpWindow : public Window {
public:
    // The file must outlive the window.
    HelpWindow(const HelpFile& file, std::uint16_t context);

    Palette getPalette() const override;
    void handleEvent(Event& event) override;

    HelpViewer* viewer() const { return view; }

private:
    HelpViewer* view = nullptr;
};

} // namespace ui
