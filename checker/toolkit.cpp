/*
 * Draws the checker's popup windows on a VideoPort and reads its keys. OpenWindow copies the cells
 * that the window and its shadow will cover, draws, and pushes the window on a stack; CloseWindow
 * pops the last one and writes its copy back. Titles, the inner area and scrolling refer to the
 * window on top. Rectangular copies share one byte budget, charged in SaveArea and returned in
 * ReleaseArea. KeyWaiting may take one key from the port early and park it, and ReadKey or
 * TakeKeyIf collects it from there.
 */
#include "checker/toolkit.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <limits>

#include "platform/dos/file_names.h"

namespace checker {

namespace {

// Upper-left, lower-left, upper-right, lower-right, top, bottom, left side, right side.
struct FrameChars {
    // FrameFor fills this by position, so the field order and its lists must change together.
    std::uint8_t ul, ll, ur, lr, top, bottom, leftSide, rightSide;
};

// Styles without a case get the default single lines, frameSingle (3) among them. DrawFrame deals
// with frameNone before it calls here.
FrameChars FrameFor(int style) {
    switch (style) {
    case 1:
        return {32, 32, 32, 32, 32, 32, 32, 32};
    case 4:
        return {201, 200, 187, 188, 205, 205, 186, 186};
    case 5:
        return {213, 212, 184, 190, 205, 205, 179, 179};
    case 6:
        return {219, 219, 219, 219, 219, 219, 219, 219};
    case 7:
        return {201, 200, 187, 188, 204, 205, 183, 186};
    case 8:
        return {176, 176, 176, 176, 176, 176, 176, 176};
    case 9:
        return {177, 177, 177, 177, 177, 177, 177, 177};
    case 10:
        return {178, 178, 178, 178, 178, 178, 178, 178};
    default:
        return {218, 192, 191, 217, 196, 196, 179, 179};
    }
}

// A kind in neither this list nor the left one draws no shadow, and OpenWindow then saves no extra
// cells for it.
bool ShadowOnRight(int kind) {
    return kind == 12 || kind == 14 || kind == 16 || kind == 19;
}
bool ShadowOnLeft(int kind) {
    return kind == 13 || kind == 15 || kind == 17 || kind == 18;
}

// Borrowed, not owned: the toolkit must outlive its stay here, or null must be set first.
Toolkit* currentToolkit = nullptr;

} // namespace

// A low byte of 0 or 0xE0 means the key has no character, and the scan code in the high byte is
// used: 0x4800 gives 128 + 72 = 200, key::up, while 0x1C0D gives 13, key::enter. No word can give
// 0, which leaves 0 free for key::paste.
std::uint8_t KeyByte(std::uint16_t keyWord) {
    const auto character = static_cast<std::uint8_t>(keyWord & 0xFF);
    if (character != 0 && character != 0xE0)
        return character;
    return static_cast<std::uint8_t>(128 + ((keyWord >> 8) & 0x7F));
}

bool IsMonochromeDisplay(int display) {
    return display == 3 || display == 5 || display == 7;
}

namespace {

constexpr const char* bottomLinePrompt = " .. Any key continues ..";

} // namespace

void BottomLineMessage(Toolkit& toolkit, const std::string& text, const std::string& name,
                       bool tone, bool waitForKey) {
    // The prompt is 24 bytes, so on 80 columns a text of 20 leaves 36 for the name. The minimum of
    // 4 is applied before the cast, since a negative room would turn into a huge size.
    const int room =
        toolkit.Columns() - static_cast<int>(text.size() + std::strlen(bottomLinePrompt));
    BottomLineMessage(toolkit,
                      text + dos::shownPath(name, static_cast<std::size_t>(std::max(room, 4))),
                      tone, waitForKey);
}

void BottomLineMessage(Toolkit& toolkit, const std::string& text, bool tone, bool waitForKey) {
    constexpr std::uint8_t messageAttr = 0x4F;
    if (tone)
        toolkit.Sound(Tone::Attention);
    const int row = toolkit.Rows();
    toolkit.Fill(row, 1, toolkit.Columns(), ' ', messageAttr);
    const std::string line = text + bottomLinePrompt;
    // A file name in the message is shown as the terminal has it when it is UTF-8.
    const TextKind kind = spelling::KindOfText(line);
    // A line of 44 cells on 80 columns starts at (80 - 44) / 2 + 1 = 19. A line wider than the
    // screen starts at column 1.
    const int column = std::max(1, (toolkit.Columns() - TextWidth(line, kind)) / 2 + 1);
    toolkit.Write(row, column, messageAttr, line, kind);
    // ReadKey presents the screen itself when no key is pending, so only the other path has to do
    // it here.
    if (waitForKey)
        (void)toolkit.ReadKey();
    else
        toolkit.Port().Present();
}

Toolkit* CurrentToolkit() {
    return currentToolkit;
}
void SetCurrentToolkit(Toolkit* toolkit) {
    currentToolkit = toolkit;
}

Toolkit::Toolkit(VideoPort& videoPort)
    : port(videoPort)
    , saveBudget(std::numeric_limits<std::size_t>::max()) {}

// A count of zero or less writes nothing; DrawFrame relies on this for frames two columns wide.
void Toolkit::Fill(int row, int column, int count, std::uint8_t ch, std::uint8_t attr) {
    for (int i = 0; i < count; ++i)
        port.Write(row, column + i, {ch, attr});
}

void Toolkit::Write(int row, int column, std::uint8_t attr, std::string_view text, TextKind kind) {
    if (kind == TextKind::Cp437) {
        for (std::size_t i = 0; i < text.size(); ++i)
            port.Write(row, column + static_cast<int>(i),
                       {static_cast<std::uint8_t>(text[i]), attr});
        return;
    }
    // On 80 columns a wide character at column 79 fills 79 and 80, column becomes 81 and the loop
    // ends; at column 80 only a blank is written.
    for (std::size_t at = 0; at < text.size() && column <= Columns();) {
        const TextCell t = CellAt(text, at, kind, attr);
        at += t.size;
        if (t.width == 2 && column == Columns()) {
            port.Write(row, column, {' ', attr});
            break;
        }
        port.Write(row, column, t.cell);
        if (t.width == 2)
            port.Write(row, column + 1, RightHalfOf(t.cell));
        column += t.width;
    }
}

void Toolkit::WriteTilde(int row, int column, std::uint8_t inner, std::uint8_t outer,
                         const std::string& text, TextKind kind) {
    bool useOuter = true;
    // "~F1~ Help" splits into an empty outer piece, "F1" in inner and " Help" in outer, so a
    // leading tilde starts the text in the inner colour. The tildes take no columns. The last
    // piece ends at text.size(), which puts at one past it and stops the loop.
    for (std::size_t at = 0; at <= text.size();) {
        std::size_t tilde = text.find('~', at);
        if (tilde == std::string::npos)
            tilde = text.size();
        const std::string_view piece = std::string_view(text).substr(at, tilde - at);
        Write(row, column, useOuter ? outer : inner, piece, kind);
        column += TextWidth(piece, kind);
        useOuter = !useOuter;
        at = tilde + 1;
    }
}

void Toolkit::ChangeAttribute(int row, int column, int count, std::uint8_t attr) {
    if (count <= 0)
        return;
    // Widens the range to whole characters. With wide characters at 4-5 and 6-7, a request for
    // columns 5 and 6 first moves its start to 4 with count 3, leaving its end at 6; that end is a
    // wide cell, so count becomes 4 and columns 4 to 7 change.
    if (port.Read(row, column).form == Cell::RightHalf && column > 1) {
        --column;
        ++count;
    }
    if (port.Read(row, column + count - 1).form == Cell::Wide)
        ++count;
    for (int i = 0; i < count; ++i) {
        Cell cell = port.Read(row, column + i);
        cell.attribute = attr;
        port.Write(row, column + i, cell);
    }
}

// Row copies stand outside the save budget, so nothing has to be released after RestoreRow.
std::vector<Cell> Toolkit::SaveRow(int row) const {
    std::vector<Cell> cells;
    for (int c = 1; c <= 80; ++c)
        cells.push_back(port.Read(row, c));
    return cells;
}

void Toolkit::RestoreRow(int row, const std::vector<Cell>& cells) {
    for (std::size_t i = 0; i < cells.size(); ++i)
        port.Write(row, static_cast<int>(i) + 1, cells[i]);
}

SavedArea Toolkit::SaveArea(int top, int left, int height, int width) {
    // Only what lies on the screen is kept.
    const int bottom = std::min(top + height - 1, Rows());
    const int right = std::min(left + width - 1, Columns());
    // The near edges are clamped only after the far ones are known. With left = -1 and width = 10
    // the right edge is 8, and the area kept is columns 1 to 8; clamping first would have moved
    // the right edge to 10.
    top = std::max(top, 1);
    left = std::max(left, 1);
    SavedArea area;
    area.top = top;
    area.left = left;
    area.height = std::max(0, bottom - top + 1);
    area.width = std::max(0, right - left + 1);
    // The budget counts two bytes a cell, whatever the size of Cell: 25 rows of 80 cost 4000.
    const std::size_t bytes = static_cast<std::size_t>(area.height) * area.width * 2;
    if (bytes == 0)
        return area;
    // Comparing bytes first keeps the unsigned subtraction from wrapping. With a budget of 10000
    // and 8000 in use, a request for 4000 fails because 6000 is below 8000.
    if (bytes > saveBudget || saveBudget - bytes < savedBytes) {
        Sound(Tone::LowBeep);
        const std::uint8_t attr = windows.empty() ? 0x07 : windows.back().textAttr;
        Write(Rows(), 1, attr, " Out Of Memory !! ");
        Delay(5000);
        // An area without cells makes RestoreArea do nothing. OpenWindow still opens its window,
        // which then stays on the screen when it is closed.
        area.height = area.width = 0;
        return area;
    }
    savedBytes += bytes;
    area.cells.reserve(bytes / 2);
    for (int r = area.top; r < area.top + area.height; ++r)
        for (int c = area.left; c < area.left + area.width; ++c)
            area.cells.push_back(port.Read(r, c));
    return area;
}

// Reads the cells in the row by row order in which SaveArea stored them. The copy stays intact, so
// ShrinkFrame can restore it once per step.
void Toolkit::RestoreArea(const SavedArea& area) {
    if (area.cells.empty())
        return;
    std::size_t i = 0;
    for (int r = area.top; r < area.top + area.height; ++r)
        for (int c = area.left; c < area.left + area.width; ++c)
            port.Write(r, c, area.cells[i++]);
}

void Toolkit::ReleaseArea(SavedArea& area) {
    // Gives back what SaveArea charged, worked out from the cell count, so it must come before the
    // clear. Releasing an empty area changes nothing.
    savedBytes -= std::min(savedBytes, area.cells.size() * 2);
    area.cells.clear();
    area.cells.shrink_to_fit();
}

void Toolkit::DrawFrame(int top, int left, int height, int width, std::uint8_t textAttr,
                        std::uint8_t frameAttr, int frameStyle) {
    if (frameStyle == frameNone) {
        for (int r = top; r < top + height; ++r)
            Fill(r, left, width, ' ', textAttr);
        return;
    }
    // The four corners need two rows and two columns; a smaller frame draws nothing.
    if (width < 2 || height < 2)
        return;
    const FrameChars f = FrameFor(frameStyle);
    const int bottom = top + height - 1;
    const int right = left + width - 1;
    port.Write(top, left, {f.ul, frameAttr});
    Fill(top, left + 1, width - 2, f.top, frameAttr);
    port.Write(top, right, {f.ur, frameAttr});
    for (int r = top + 1; r < bottom; ++r) {
        port.Write(r, left, {f.leftSide, frameAttr});
        Fill(r, left + 1, width - 2, ' ', textAttr);
        port.Write(r, right, {f.rightSide, frameAttr});
    }
    port.Write(bottom, left, {f.ll, frameAttr});
    Fill(bottom, left + 1, width - 2, f.bottom, frameAttr);
    port.Write(bottom, right, {f.lr, frameAttr});
}

void Toolkit::DrawShadow(const Window& w) {
    auto darken = [this](int r, int c) {
        if (r < 1 || r > Rows() || c < 1 || c > Columns())
            return;
        // Only the attribute changes, so the text beneath stays readable. A cell already in the
        // shadow attribute turns to 0x07, so a second visit would spoil the first; the loops below
        // must touch each cell once, which is why the side strip ends at bottom and the lower
        // strip has a row of its own.
        Cell cell = port.Read(r, c);
        cell.attribute = cell.attribute == shadowAttribute ? 0x07 : shadowAttribute;
        port.Write(r, c, cell);
    };
    const int bottom = w.top + w.height - 1;
    if (ShadowOnRight(w.shadow)) {
        // For top 5, left 10, height 4 and width 20, the side strip is columns 30 and 31 in rows 6
        // to 8, and the lower strip is row 9 from column 12 to 31.
        const int right = w.left + w.width - 1;
        for (int r = w.top + 1; r <= bottom; ++r)
            for (int c = right + 1; c <= right + 2; ++c)
                darken(r, c);
        for (int c = w.left + 2; c <= right + 2; ++c)
            darken(bottom + 1, c);
    } else if (ShadowOnLeft(w.shadow)) {
        // Close to the left edge the shadow narrows to one column. OpenWindow still saves two,
        // which covers either width.
        const int columns = w.left <= 3 ? 1 : 2;
        for (int r = w.top + 1; r <= bottom; ++r)
            for (int c = w.left - columns; c < w.left; ++c)
                darken(r, c);
        for (int c = w.left - columns; c <= w.left + w.width - 3; ++c)
            darken(bottom + 1, c);
    }
}

namespace {

// All four edges are inclusive.
struct Rect {
    int top, left, bottom, right;
};

// The sizes the growing effect passes through, from the centre to the full window.
std::vector<Rect> GrowthSteps(int top, int left, int height, int width) {
    const int bottom = top + height - 1;
    const int right = left + width - 1;
    // Columns to add on each side per step, against one row, so that a wide window reaches its
    // full width in few steps. The inner max prevents a division by zero.
    const int step = std::min(width / std::max(height, 1) + 1, 4);
    Rect r{top + (height - 1) / 2, left + (width - 1) / 2, 0, 0};
    r.bottom = r.top;
    r.right = r.left;
    std::vector<Rect> steps;
    // The clamps stop each edge exactly on its target. A window of 5 rows and 20 columns at (1, 1)
    // has step 4 and starts at row 3, column 10; its columns go 6-14, 2-18, 1-20, three steps with
    // the full window last. A 1 by 1 window gives no steps.
    while (r.top != top || r.bottom != bottom || r.left != left || r.right != right) {
        r.left = std::max(left, r.left - step);
        r.right = std::min(right, r.right + step);
        r.top = std::max(top, r.top - 1);
        r.bottom = std::min(bottom, r.bottom + 1);
        steps.push_back(r);
    }
    return steps;
}

} // namespace

// Each step covers the one before it, so nothing needs erasing in between. The cells beneath must
// already be saved.
void Toolkit::GrowFrame(const Window& w) {
    for (const Rect& r : GrowthSteps(w.top, w.left, w.height, w.width)) {
        DrawFrame(r.top, r.left, r.bottom - r.top + 1, r.right - r.left + 1, w.textAttr,
                  w.frameAttr, w.frameStyle);
        Delay(10);
    }
}

void Toolkit::ShrinkFrame(const Window& w) {
    std::vector<Rect> steps = GrowthSteps(w.top, w.left, w.height, w.width);
    // Without steps there is no second to last one to start from, and without a copy the cells
    // that shrinking uncovers could not be shown.
    if (steps.empty() || w.under.cells.empty())
        return;
    // Skips the last step, the full window already on the screen. The copy is put back before each
    // smaller frame, because that frame no longer covers the edge of the larger one.
    for (auto it = steps.rbegin() + 1; it != steps.rend(); ++it) {
        RestoreArea(w.under);
        DrawFrame(it->top, it->left, it->bottom - it->top + 1, it->right - it->left + 1, w.textAttr,
                  w.frameAttr, w.frameStyle);
        Delay(10);
    }
}

bool Toolkit::OpenWindow(int top, int left, int height, int width, std::uint8_t textAttr,
                         std::uint8_t frameAttr, int frameStyle, int shadow, int effect) {
    if (OpenCount() >= maxWindows) {
        port.Bell();
        port.Bell();
        Write(port.CursorRow(), port.CursorColumn(), 0x07, "Too Many Windows!");
        return false;
    }
    Window w{top,
             left,
             height,
             width,
             textAttr,
             frameAttr,
             frameStyle,
             shadow,
             effect,
             port.CursorRow(),
             port.CursorColumn(),
             {}};
    // The copy must take in everything DrawShadow darkens: up to two columns on one side and the
    // row below.
    int saveLeft = left;
    int saveWidth = width;
    int saveHeight = height;
    if (ShadowOnRight(shadow)) {
        saveWidth += 2;
        saveHeight += 1;
    } else if (ShadowOnLeft(shadow)) {
        saveLeft -= 2;
        saveWidth += 2;
        saveHeight += 1;
    }
    // Has to come before any drawing, or the window would restore parts of itself when it closes.
    w.under = SaveArea(top, saveLeft, saveHeight, saveWidth);
    if (effect == effectGrow)
        GrowFrame(w);
    DrawFrame(top, left, height, width, textAttr, frameAttr, frameStyle);
    DrawShadow(w);
    // The push comes before the cursor move, because InnerTop and InnerLeft look at the top of the
    // stack. The cursor position stored in w is the earlier one, which CloseWindow returns to.
    windows.push_back(std::move(w));
    port.MoveCursor(InnerTop(), InnerLeft());
    return true;
}

bool Toolkit::OpenReliefWindow(int top, int left, int height, int width, std::uint8_t textAttr,
                               std::uint8_t frameAttr, int frameStyle, int relief, int shadow,
                               int effect) {
    if (!OpenWindow(top, left, height, width, textAttr, frameAttr, frameStyle, shadow, effect))
        return false;
    if (frameStyle == frameNone)
        return true;
    // Keeps the background and sets the foreground to bright white: 0x17 becomes 0x1F.
    const std::uint8_t bright = static_cast<std::uint8_t>((frameAttr & 0xF0) | 0x0F);
    const int bottom = top + height - 1;
    const int right = left + width - 1;
    if (relief == reliefTopLeft) {
        ChangeAttribute(top, left, width, bright);
        for (int r = top; r <= bottom; ++r)
            ChangeAttribute(r, left, 1, bright);
    } else if (relief == reliefBottomRight) {
        ChangeAttribute(bottom, left, width, bright);
        for (int r = top; r <= bottom; ++r)
            ChangeAttribute(r, right, 1, bright);
    }
    return true;
}

void Toolkit::CloseWindow(bool withEffect) {
    if (windows.empty())
        return;
    Window w = std::move(windows.back());
    windows.pop_back();
    // Shrinking needs both the caller's wish and a window opened with effectGrow.
    if (withEffect && w.effect == effectGrow)
        ShrinkFrame(w);
    // Restore comes before release, since ReleaseArea empties the cells.
    RestoreArea(w.under);
    ReleaseArea(w.under);
    port.MoveCursor(w.cursorRow, w.cursorColumn);
}

// Each copy may contain parts of the windows below it, so closing from the top down is what brings
// back the first screen.
void Toolkit::CloseAllWindows(bool withEffect) {
    while (!windows.empty())
        CloseWindow(withEffect);
}

void Toolkit::Title(const std::string& text, int position, int alignment, std::uint8_t attr,
                    TextKind kind) {
    if (windows.empty())
        return;
    const Window& w = windows.back();
    const int row = position == titleBottom ? w.top + w.height - 1 : w.top;
    const int length = TextWidth(text, kind);
    // For left 10, width 20 and a title of 6 cells, the right alignment starts at 22 and ends at
    // 27, leaving one frame cell before the corner at 29. The centre gives 10 + 13 / 2 + 1 = 17,
    // with seven cells free on either side.
    int column;
    if (alignment == titleLeft)
        column = w.left + 2;
    else if (alignment == titleRight)
        column = w.left + w.width - 2 - length;
    else
        column = w.left + (w.width - (length + 1)) / 2 + 1;
    // A title never runs over the window's corners.
    std::string shown = text.substr(0, FitWidth(text, kind, std::max(0, w.width - 2)));
    // The column came from the uncut length, so a long title, centred or right, may start left of
    // the window; the max moves it to the cell after the corner.
    Write(row, std::max(column, w.left + 1), attr, shown, kind);
}

int Toolkit::InnerTop() const {
    if (windows.empty())
        return 1;
    const Window& w = windows.back();
    return w.frameStyle == frameNone ? w.top : w.top + 1;
}

int Toolkit::InnerLeft() const {
    if (windows.empty())
        return 1;
    const Window& w = windows.back();
    return w.frameStyle == frameNone ? w.left : w.left + 1;
}

int Toolkit::InnerBottom() const {
    if (windows.empty())
        return Rows();
    const Window& w = windows.back();
    // The last row is top + height - 1, and a frame takes one more: top 5 and height 4 give 7 with
    // a frame, 8 without. InnerRight counts the same way.
    return w.top + w.height - (w.frameStyle == frameNone ? 1 : 2);
}

int Toolkit::InnerRight() const {
    if (windows.empty())
        return Columns();
    const Window& w = windows.back();
    return w.left + w.width - (w.frameStyle == frameNone ? 1 : 2);
}

void Toolkit::WriteScrolling(int& row, int column, std::uint8_t attr, const std::string& text,
                             TextKind kind) {
    const int bottom = InnerBottom();
    if (row > bottom) {
        const int top = InnerTop();
        const int left = InnerLeft();
        const int right = InnerRight();
        // Goes from the top down so that each row is read before it is overwritten. One call
        // scrolls one line, however far row lies past the bottom.
        for (int r = top; r < bottom; ++r)
            for (int c = left; c <= right; ++c)
                port.Write(r, c, port.Read(r + 1, c));
        const std::uint8_t blank = windows.empty() ? 0x07 : windows.back().textAttr;
        Fill(bottom, left, right - left + 1, ' ', blank);
        row = bottom;
    }
    // Write stops at most at the screen's edge and knows nothing of the window, so the caller has
    // to keep the text within InnerRight.
    Write(row, column, attr, text, kind);
}

CursorShape Toolkit::SaveCursor() {
    // The shape is read before hiding, or RestoreCursor would later be handed Hidden.
    CursorShape shape = port.GetCursorShape();
    HideCursor();
    return shape;
}

void Toolkit::Button(int row, int column, std::uint8_t textAttr, std::uint8_t highlightAttr,
                     std::uint8_t shadowFrom, const std::string& text) {
    bool highlighted = false;
    int c = column;
    for (char ch : text) {
        // The \x01 byte switches the highlight on and off and takes no cell, so the width is
        // counted from c and not from the text's size.
        if (ch == '\x01') {
            highlighted = !highlighted;
            continue;
        }
        port.Write(row, c++,
                   {static_cast<std::uint8_t>(ch), highlighted ? highlightAttr : textAttr});
    }
    const int visible = c - column;
    // The background colour of shadowFrom becomes the foreground on black: 0x70 gives 0x07. The
    // shadow reaches one column past the text and into the next row.
    const auto shade = static_cast<std::uint8_t>((shadowFrom >> 4) & 0x07);
    port.Write(row, c, {223, shade});
    Fill(row + 1, column + 1, visible, 220, shade);
}

bool Toolkit::AskYesNo(int row, int column, std::uint8_t attr, const std::string& prompt,
                       char defaultAnswer, std::uint8_t& key) {
    Fill(row, column, static_cast<int>(prompt.size()) + 2, ' ', attr);
    Write(row, column, attr, prompt + defaultAnswer);
    const CursorShape shape = port.GetCursorShape();
    // Places the cursor on the default answer, which follows the prompt.
    port.MoveCursor(row, column + static_cast<int>(prompt.size()));
    ShowCursor();
    for (;;) {
        key = ReadKey();
        if (key == key::enter || key == key::esc || key == ' ' || key == 'Y' || key == 'y' ||
            key == 'N' || key == 'n')
            break;
    }
    RestoreCursor(shape);
    if (key == key::enter)
        return defaultAnswer == 'Y' || defaultAnswer == 'y';
    // Esc and space end here as no; a caller that must tell them from N looks at key.
    return key == 'Y' || key == 'y';
}

std::uint8_t Toolkit::ReadKey(Paste paste) {
    if (!pendingKey)
        port.Present();
    for (;;) {
        // Noted before the reset below, because the character has to come from the same place as
        // the key: the parked one for a parked key, the port's for a new one.
        const bool pending = pendingKey.has_value();
        std::optional<std::uint16_t> word = pending ? pendingKey : port.NextKeyWord(-1);
        pendingKey.reset();
        if (!word)
            continue;
        lastKey = *word;
        lastCharacter = pending ? pendingCharacter : port.LastCharacter();
        if (*word != pasteKeyWord)
            return KeyByte(lastKey);
        if (paste == Paste::Accept)
            return key::paste;
        // Pasted text is never taken as keys: in a menu its letters would be commands.
    }
}

// Uses the same test as KeyByte, so it is true exactly when that function returned the low byte.
bool Toolkit::LastKeyWasCharacter() const {
    const auto character = static_cast<std::uint8_t>(lastKey & 0xFF);
    return character != 0 && character != 0xE0;
}

bool Toolkit::KeyWaiting() {
    // At most one key is parked. While it waits, further calls neither ask the port nor present
    // the screen.
    if (!pendingKey) {
        // The scan looks at the keyboard after every line; it shows its progress only now
        // and then, so that a long file is not held up by the terminal.
        const auto now = std::chrono::steady_clock::now();
        if (now - lastPresent >= std::chrono::milliseconds(40)) {
            port.Present();
            lastPresent = now;
        }
        pendingKey = port.NextKeyWord(0);
        if (pendingKey == pasteKeyWord)
            pendingKey.reset(); // while the scan runs a paste has nowhere to go
        pendingCharacter = port.LastCharacter();
    }
    return pendingKey.has_value();
}

bool Toolkit::TakeKeyIf(std::uint8_t wanted) {
    // A different key stays pending for ReadKey. Taking the key here leaves lastKey and
    // lastCharacter as they were.
    if (!KeyWaiting() || KeyByte(*pendingKey) != wanted)
        return false;
    pendingKey.reset();
    return true;
}

void Toolkit::Sound(Tone tone) {
    // The speaker's tones are one terminal bell each; only their pauses where the flow waits on
    // them stay, and those are the callers' business.
    (void)tone;
    port.Bell();
}

void Toolkit::Delay(int milliseconds) {
    // With pauses off the screen is not presented either, so the growing steps are drawn over
    // unseen.
    if (!pausesEnabled)
        return;
    port.Present();
    port.Sleep(milliseconds);
}

} // namespace checker
