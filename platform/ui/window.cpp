/*
 * Builds a framed group and turns commands, keys and broadcasts into moving, zooming, closing and
 * selecting it. The flags field decides both which commands are enabled while the window is
 * selected and which of them handleEvent obeys. Size changes made by zoom go through locate, which
 * applies the limits of sizeLimits, and zoomRect keeps the bounds to return to. The stream
 * constructor and store must read and write the same fields in the same order.
 */
#include "platform/ui/window.h"

#include <memory>

#include "platform/ui/frame.h"
#include "platform/ui/scroll_bar.h"
#include "platform/ui/stream.h"

namespace ui {

namespace {

constexpr std::uint16_t keyTab = 0x0F09, keyShiftTab = 0x0F00;
constexpr std::size_t maxTitle = 255;

} // namespace

Window::Window(const Rect& bounds, std::string_view t, std::int16_t n)
    : Group(bounds)
    , zoomRect(getBounds())
    , number(n)
    , title(t) {
    state |= sfShadow;
    options |= ofSelectable | ofTopSelect;
    growMode = gfGrowAll | gfGrowRel;
    // The group owns the frame; the member is only a pointer to it.
    frame = insert(std::make_unique<Frame>(getExtent()));
}

Window::Window(Stream& in)
    : Group(in) {
    flags = in.read8();
    zoomRect.a.x = in.readInt16();
    zoomRect.a.y = in.readInt16();
    zoomRect.b.x = in.readInt16();
    zoomRect.b.y = in.readInt16();
    number = in.readInt16();
    std::uint8_t colour = in.read8();
    // Checked before the cast so that palette holds a named colour. A bad value is reported on the
    // stream and replaced by Blue, and reading goes on in step with what was stored.
    if (colour > static_cast<std::uint8_t>(WindowColor::Gray)) {
        in.error(stReadError, 10);
        colour = 0;
    }
    palette = static_cast<WindowColor>(colour);
    // Null when the reference does not lead to a Frame.
    frame = dynamic_cast<Frame*>(in.getSubViewRef(*this));
    title = in.readString(maxTitle);
}

std::uint16_t Window::streamType() const {
    return streamWindow;
}

void Window::store(Stream& out) const {
    Group::store(out);
    out.write8(flags);
    out.writeInt16(static_cast<std::int16_t>(zoomRect.a.x));
    out.writeInt16(static_cast<std::int16_t>(zoomRect.a.y));
    out.writeInt16(static_cast<std::int16_t>(zoomRect.b.x));
    out.writeInt16(static_cast<std::int16_t>(zoomRect.b.y));
    out.writeInt16(number);
    out.write8(static_cast<std::uint8_t>(palette));
    out.putSubViewRef(*this, frame);
    out.writeString(title);
}

// One link in the chain that View::mapColor follows: indexes used by subviews are looked up here,
// then in the window's owners.
Palette Window::getPalette() const {
    switch (palette) {
    case WindowColor::Blue:
        return blueWindowPalette;
    case WindowColor::Cyan:
        return cyanWindowPalette;
    case WindowColor::Gray:
        return grayWindowPalette;
    }
    return blueWindowPalette;
}

std::string Window::getTitle(int maxSize) const {
    // A negative size would turn into a huge std::size_t below and return the whole title.
    if (maxSize <= 0)
        return {};
    return title.substr(0, static_cast<std::size_t>(maxSize));
}

// valid may refuse, and then the window stays. After destroy the object must not be used again, by
// this method or its caller.
void Window::close() {
    if (!valid(cmClose))
        return;
    if (owner)
        owner->destroy(this);
}

void Window::zoom() {
    Point minSize, maxSize;
    sizeLimits(minSize, maxSize);
    // Only the size is compared, so a full-sized window counts as zoomed wherever it stands. The
    // current bounds are saved before locate replaces them.
    if (size != maxSize) {
        zoomRect = getBounds();
        locate(Rect(Point{0, 0}, maxSize));
    } else {
        locate(zoomRect);
    }
}

ScrollBar* Window::standardScrollBar(ScrollBarSide side) {
    // The bars lie on the frame's edge and leave the corners free. In a 40 by 10 window the
    // vertical one takes (39, 1)-(40, 9) and the horizontal one (2, 9)-(38, 10).
    Rect r = getExtent();
    if (side == ScrollBarSide::Vertical)
        r = Rect(r.b.x - 1, r.a.y + 1, r.b.x, r.b.y - 1);
    else
        r = Rect(r.a.x + 2, r.b.y - 1, r.b.x - 2, r.b.y);
    return insert(std::make_unique<ScrollBar>(r));
}

void Window::sizeLimits(Point& min, Point& max) {
    View::sizeLimits(min, max);
    min = minWinSize;
}

void Window::setState(std::uint16_t flag, bool enable) {
    Group::setState(flag, enable);
    if (flag == sfSelected) {
        // Calls this method again with another flag, so the block is not entered a second time.
        setState(sfActive, enable);
        // Collects only the commands this window's flags allow; the same set is enabled on
        // selection and disabled when it is lost.
        CommandSet windowCommands{cmNext, cmPrev};
        if (flags & (wfMove | wfGrow))
            windowCommands.enable(cmResize);
        if (flags & wfClose)
            windowCommands.enable(cmClose);
        if (flags & wfZoom)
            windowCommands.enable(cmZoom);
        if (enable)
            enableCommands(windowCommands);
        else
            disableCommands(windowCommands);
    }
}

void Window::handleEvent(Event& event) {
    // The group and its subviews go first; what they clear arrives as evNothing and matches no
    // branch below.
    Group::handleEvent(event);
    if (event.what == evCommand) {
        // A command naming another window is not for this one.
        const bool forMe = event.message.infoPtr == nullptr || event.message.infoPtr == this;
        switch (event.message.command) {
        case cmResize:
            if ((flags & (wfMove | wfGrow)) && owner) {
                Point minSize, maxSize;
                sizeLimits(minSize, maxSize);
                // A copy, so that the rights added from flags last for this drag only.
                std::uint8_t mode = dragMode;
                if (flags & wfMove)
                    mode |= dmDragMove;
                if (flags & wfGrow)
                    mode |= dmDragGrow;
                dragView(event, mode, owner->getExtent(), minSize, maxSize);
                clearEvent(event);
            }
            break;
        case cmClose:
            if ((flags & wfClose) && forMe) {
                // Cleared before close(), because clearEvent stores this window's pointer and the
                // window may be gone afterwards.
                clearEvent(event);
                if (getState(sfModal)) {
                    // A modal window is not destroyed from inside its own event handling; cmCancel
                    // is queued instead.
                    putEvent(Event::command(cmCancel));
                } else {
                    close(); // may destroy this window: nothing of it is touched after
                    return;
                }
            }
            break;
        case cmZoom:
            if ((flags & wfZoom) && forMe) {
                zoom();
                clearEvent(event);
            }
            break;
        default:
            break;
        }
    } else if (event.what == evKeyDown) {
        if (event.keyDown.keyCode == keyTab) {
            focusNext(true);
            clearEvent(event);
        } else if (event.keyDown.keyCode == keyShiftTab) {
            focusNext(false);
            clearEvent(event);
        }
    } else if (event.what == evBroadcast && event.message.command == cmSelectWindowNum &&
               event.message.infoInt == number && number != wnNoNumber &&
               (options & ofSelectable)) {
        select();
        clearEvent(event);
    }
}

} // namespace ui
