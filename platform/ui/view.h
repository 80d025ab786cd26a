#pragma once
// View: the leaf of the view tree. A rectangle in its owner's coordinates with state and
// option flags, a help context, a palette that maps its colour indexes into its owner's, and
// the virtual hooks that groups, windows and controls override. Views draw through the
// writers below into the screen image the application composes; drawing is requested with
// drawView and carried out once per pass of the event loop. The code is split by job:
// view.cpp (construction, streams, state), view_geometry, view_draw, view_events, view_drag
// and view_commands.cpp.

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/ui/command_set.h"
#include "platform/ui/draw_buffer.h"
#include "platform/ui/event.h"
#include "platform/ui/geometry.h"
#include "platform/ui/palette.h"
#include "platform/ui/streamable.h"

namespace ui {

class Group;
class Stream;

// State flags.
constexpr std::uint16_t sfVisible = 0x0001;
constexpr std::uint16_t sfCursorVis = 0x0002;
constexpr std::uint16_t sfCursorIns = 0x0004; // block cursor (insert shape)
constexpr std::uint16_t sfShadow = 0x0008;
constexpr std::uint16_t sfActive = 0x0010;   // in the active window
constexpr std::uint16_t sfSelected = 0x0020; // the current view of its owner
constexpr std::uint16_t sfFocused = 0x0040;  // selected, and every owner up to the top too
constexpr std::uint16_t sfDragging = 0x0080;
constexpr std::uint16_t sfDisabled = 0x0100;
constexpr std::uint16_t sfModal = 0x0200;
constexpr std::uint16_t sfDefault = 0x0400;
constexpr std::uint16_t sfExposed = 0x0800; // visible, and every owner up to the top too

// Option flags.
constexpr std::uint16_t ofSelectable = 0x0001;
constexpr std::uint16_t ofTopSelect = 0x0002;  // selecting it brings it to the front
constexpr std::uint16_t ofFirstClick = 0x0004; // the click that selects it is also handled
constexpr std::uint16_t ofFramed = 0x0008;
constexpr std::uint16_t ofPreProcess = 0x0010;  // sees focused events before the current view
constexpr std::uint16_t ofPostProcess = 0x0020; // ... and after it
constexpr std::uint16_t ofBuffered = 0x0040;
constexpr std::uint16_t ofTileable = 0x0080;
constexpr std::uint16_t ofCenterX = 0x0100;
constexpr std::uint16_t ofCenterY = 0x0200;
constexpr std::uint16_t ofCentered = 0x0300;
constexpr std::uint16_t ofValidate = 0x0400; // asked valid(cmReleasedFocus) before losing focus

// Grow modes: which edges follow the owner's bottom-right corner when it changes size.
constexpr std::uint8_t gfGrowLoX = 0x01;
constexpr std::uint8_t gfGrowLoY = 0x02;
constexpr std::uint8_t gfGrowHiX = 0x04;
constexpr std::uint8_t gfGrowHiY = 0x08;
constexpr std::uint8_t gfGrowAll = 0x0F;
constexpr std::uint8_t gfGrowRel = 0x10; // keeps its place in proportion to the owner

// Drag modes.
constexpr std::uint8_t dmDragMove = 0x01;
constexpr std::uint8_t dmDragGrow = 0x02;
constexpr std::uint8_t dmLimitLoX = 0x10; // may not leave the owner on the left
constexpr std::uint8_t dmLimitLoY = 0x20;
constexpr std::uint8_t dmLimitHiX = 0x40;
constexpr std::uint8_t dmLimitHiY = 0x80;
constexpr std::uint8_t dmLimitAll = 0xF0;

// Where a view with sfShadow darkens what lies behind it: two columns to the right, one row
// below, in this attribute.
constexpr Point shadowSize{2, 1};
constexpr std::uint8_t shadowAttr = 0x08;

class View : public Streamable {
public:
    explicit View(const Rect& bounds);
    // Loads the fields store wrote; a bad field puts the stream in its error state.
    explicit View(Stream& in);
    ~View() override;
    View(const View&) = delete;
    View& operator=(const View&) = delete;

    // Geometry.
    Rect getBounds() const;
    Rect getExtent() const { return Rect(0, 0, size.x, size.y); }
    // The part of the view that the owners leave on screen, in the view's coordinates.
    Rect getClipRect() const;
    virtual void changeBounds(const Rect& bounds);
    // Moves and sizes the view within its size limits and redraws what changed.
    void locate(Rect bounds);
    void moveTo(int x, int y);
    void growTo(int x, int y);
    virtual void sizeLimits(Point& min, Point& max);
    // The new bounds when the owner's size changes by delta, following growMode.
    virtual void calcBounds(Rect& bounds, Point delta);
    Point makeGlobal(Point local) const;
    Point makeLocal(Point global) const;
    bool mouseInView(Point global) const;
    bool containsMouse(const Event& event) const;

    // Drawing.
    virtual void draw();
    // Asks for a redraw; the application draws at the end of the current pass.
    void drawView();
    bool exposed() const;
    // Writers: local coordinates, colours are palette indexes of this view (or attributes
    // already mapped with getColor for writeLine and writeBuf), clipped to what is exposed.
    // writeChar and writeStr take code page 437 bytes. A wide character that the clip cuts
    // leaves a blank in its one cell inside, whichever writer brought it.
    void writeChar(int x, int y, char c, std::uint8_t color, int count);
    void writeStr(int x, int y, std::string_view text, std::uint8_t color);
    // UTF-8 text (or code points) at (x, y), one character per cell, two for a wide one, as
    // DrawBuffer::moveUtf8 lays it out. Returns the column after the text (clipping aside).
    int writeUtf8(int x, int y, std::string_view text, std::uint8_t color);
    int writeCodePoints(int x, int y, std::u32string_view text, std::uint8_t color);
    void writeLine(int x, int y, int w, int h, const DrawBuffer& buffer);
    // Rows of w cells each, row after row.
    void writeBuf(int x, int y, int w, int h, const DrawCell* cells);
    void writeBuf(int x, int y, int w, int h, const PackedCell* cells);
    // Within the draw pass, changes the attribute of the cells of r (local coordinates) to
    // the shadow's, keeping their characters.
    void shade(const Rect& r);
    // Two palette indexes (low byte, high byte) mapped to two attributes.
    std::uint16_t getColor(std::uint16_t color) const;
    std::uint8_t mapColor(std::uint8_t index) const;
    virtual Palette getPalette() const { return {}; }

    // Cursor.
    void setCursor(int x, int y);
    void showCursor() { setState(sfCursorVis, true); }
    void hideCursor() { setState(sfCursorVis, false); }
    void normalCursor() { setState(sfCursorIns, false); }
    void blockCursor() { setState(sfCursorIns, true); }

    // State.
    virtual void setState(std::uint16_t flag, bool enable);
    bool getState(std::uint16_t mask) const { return (state & mask) == mask; }
    void show();
    void hide();
    // Makes this view the current one of its owner (bringing it to the front when it has
    // ofTopSelect); focus also asks the current view's valid(cmReleasedFocus) under ofValidate.
    void select();
    bool focus();
    void makeFirst();
    // Moves this view in its owner's z-order to directly in front of target (nullptr: to
    // the back).
    void putInFrontOf(View* target);
    virtual bool valid(std::uint16_t command);
    virtual std::uint16_t getHelpCtx() const;

    // Events.
    virtual void handleEvent(Event& event);
    void clearEvent(Event& event);
    virtual void getEvent(Event& event);
    virtual void putEvent(const Event& event);
    bool eventAvail();
    // Waits for the next mouse event of mask; false once the button is released (then the
    // up event is in event).
    bool mouseEvent(Event& event, std::uint16_t mask);
    // Moves or sizes the view with the mouse (event: the mouse down) within limits.
    void dragView(Event& event, std::uint8_t mode, Rect limits, Point minSize, Point maxSize);

    // Modal execution.
    virtual std::uint16_t execute();
    virtual void endModal(std::uint16_t command);
    View* topView();

    // Dialog data exchange.
    virtual std::size_t dataSize() const { return 0; }
    virtual void getData(void* record);
    virtual void setData(const void* record);

    // Commands, kept by the application.
    static bool commandEnabled(std::uint16_t command);
    static void enableCommand(std::uint16_t command);
    static void disableCommand(std::uint16_t command);
    static void enableCommands(const CommandSet& commands);
    static void disableCommands(const CommandSet& commands);
    static CommandSet getCommands();
    static void setCommands(const CommandSet& commands);

    // Streams.
    std::uint16_t streamType() const override;
    void store(Stream& out) const override;

    // Neighbours in the owner's z-order: the view behind and the one in front.
    View* nextView() const;
    View* prevView() const;

    Group* owner = nullptr;
    Point origin;
    Point size;
    Point cursor;
    std::uint8_t growMode = 0;
    std::uint8_t dragMode = dmLimitLoY;
    std::uint16_t helpCtx = hcNoContext;
    std::uint16_t state = sfVisible;
    std::uint16_t options = 0;
    std::uint16_t eventMask = evMouseDown | evKeyDown | evCommand;

protected:
    // Where the next pass must draw; set by drawView, cleared by the application.
    void invalidate();

private:
    // Calls put(row of the screen image, column there, index into the w * h cells, count) for
    // each run of the rectangle that is exposed and on the screen, in the draw pass.
    template <class Put> void forExposedSpans(int x, int y, int w, int h, Put put);
};

// Sends an event to receiver; returns the view that cleared it (its infoPtr), or nullptr when
// none did or receiver is nullptr.
void* message(View* receiver, std::uint16_t what, std::uint16_t command, void* info);

} // namespace ui
