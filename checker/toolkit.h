#pragma once
// The checker's text-mode toolkit: a stack of framed popup windows with shadows and an opening
// effect, writes with the two-colour "~" rule, saved screen rows and rectangles, cursor shapes,
// one-byte key codes, tones and the display classification. Rows and columns count from 1.

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "checker/text_cells.h"
#include "checker/video_port.h"

namespace checker {

// Frame styles: 0 none, 1 blank, 2/3/11/12 single, 4 double, 5 double top and bottom,
// 6 block, 7 double with tees, 8/9/10 shades.
constexpr int frameNone = 0;
constexpr int frameSingle = 3;
constexpr int frameDouble = 4;
constexpr int frameDoubleTop = 5;
// Shadow kinds: 12 (14, 16, 19) right and below, 13 (15, 17, 18) left and below.
constexpr int shadowRight = 12;
constexpr int shadowLeft = 13;
constexpr int shadowNone = 0;
// Effects.
constexpr int effectGrow = 20;
constexpr int effectNone = 21;
// Title positions and alignments.
constexpr int titleBottom = 5;
constexpr int titleLeft = 7;
constexpr int titleRight = 8;
constexpr int titleCentre = 0;
// Relief kinds.
constexpr int reliefTopLeft = 7;
constexpr int reliefBottomRight = 8;

constexpr int maxWindows = 30;
constexpr std::uint8_t shadowAttribute = 0x08;

// One-byte key codes: the character when the key has one, else 128 + scan code.
namespace key {
constexpr std::uint8_t enter = 13;
constexpr std::uint8_t esc = 27;
constexpr std::uint8_t backspace = 8;
constexpr std::uint8_t tab = 9;
constexpr std::uint8_t f1 = 187;
constexpr std::uint8_t home = 199;
constexpr std::uint8_t up = 200;
constexpr std::uint8_t pgUp = 201;
constexpr std::uint8_t left = 203;
constexpr std::uint8_t right = 205;
constexpr std::uint8_t end = 207;
constexpr std::uint8_t down = 208;
constexpr std::uint8_t pgDn = 209;
constexpr std::uint8_t del = 211;
// Not a key: text pasted from the terminal (ReadKey with Paste::Accept); no key gives 0.
constexpr std::uint8_t paste = 0;
constexpr std::uint8_t Ctrl(char letter) {
    return static_cast<std::uint8_t>(letter - 'A' + 1);
}
} // namespace key

// The byte for a PC key word.
std::uint8_t KeyByte(std::uint16_t keyWord);

enum class Tone {
    Attention,
    Completion,
    Error,
    Chirp,
    LowBeep,
};

// Display classification values: 1 monochrome adapter ... 5 VGA mono, 6 VGA colour.
constexpr int displayVgaMono = 5;
constexpr int displayVgaColour = 6;
bool IsMonochromeDisplay(int display);

struct SavedArea {
    int top = 0, left = 0, height = 0, width = 0;
    std::vector<Cell> cells; // empty when memory was short: the area is not restored
};

class Toolkit {
public:
    explicit Toolkit(VideoPort& port);

    VideoPort& Port() { return port; }
    int Rows() const { return port.Rows(); }
    int Columns() const { return port.Columns(); }

    // Windows. OpenWindow returns false (and opens nothing) when 30 are open.
    bool OpenWindow(int top, int left, int height, int width, std::uint8_t textAttr,
                    std::uint8_t frameAttr, int frameStyle, int shadow, int effect);
    bool OpenReliefWindow(int top, int left, int height, int width, std::uint8_t textAttr,
                          std::uint8_t frameAttr, int frameStyle, int relief, int shadow,
                          int effect);
    void CloseWindow(bool withEffect);
    void CloseAllWindows(bool withEffect);
    int OpenCount() const { return static_cast<int>(windows.size()); }
    void Title(const std::string& text, int position, int alignment, std::uint8_t attr,
               TextKind kind = TextKind::Cp437);

    // The inner area of the top window (the whole screen when none is open).
    int InnerTop() const;
    int InnerLeft() const;
    int InnerBottom() const;
    int InnerRight() const;

    // Writes text through the top window's inner area: a row past its last inner row scrolls
    // the area up one line and row becomes that last row.
    void WriteScrolling(int& row, int column, std::uint8_t attr, const std::string& text,
                        TextKind kind = TextKind::Cp437);
    // Writes text from (row, column): a code page 437 text a byte per cell, a UTF-8 one a
    // character per cell, two for a wide one. A wide character that the screen's right edge
    // would cut leaves a blank.
    void Write(int row, int column, std::uint8_t attr, std::string_view text,
               TextKind kind = TextKind::Cp437);
    // Pieces between "~" alternate between outer (first) and inner attributes.
    void WriteTilde(int row, int column, std::uint8_t inner, std::uint8_t outer,
                    const std::string& text, TextKind kind = TextKind::Cp437);
    // A wide character has one attribute: touching either half changes both.
    void ChangeAttribute(int row, int column, int count, std::uint8_t attr);
    void Fill(int row, int column, int count, std::uint8_t ch, std::uint8_t attr);
    Cell Read(int row, int column) const { return port.Read(row, column); }
    std::vector<Cell> SaveRow(int row) const;
    void RestoreRow(int row, const std::vector<Cell>& cells);

    // Screen copies; a copy is taken only while the save budget allows it.
    SavedArea SaveArea(int top, int left, int height, int width);
    void RestoreArea(const SavedArea& area);
    // Limits the bytes the screen copies may hold together (the checked heap).
    void SetSaveBudget(std::size_t bytes) { saveBudget = bytes; }

    // Cursor.
    void ShowCursor() { port.SetCursorShape(CursorShape::Normal); }
    void HideCursor() { port.SetCursorShape(CursorShape::Hidden); }
    CursorShape SaveCursor();
    void RestoreCursor(CursorShape shape) { port.SetCursorShape(shape); }
    void MoveCursor(int row, int column) { port.MoveCursor(row, column); }

    void SetBlink(bool on) { port.SetBlink(on); }
    bool BlinkOn() const { return port.BlinkOn(); }

    void Button(int row, int column, std::uint8_t textAttr, std::uint8_t highlightAttr,
                std::uint8_t shadowFrom, const std::string& text);
    // Returns true for yes; key receives the key that answered.
    bool AskYesNo(int row, int column, std::uint8_t attr, const std::string& prompt,
                  char defaultAnswer, std::uint8_t& key);

    // Keys. A paste is no key: ReadKey passes over it unless the caller takes text, and then
    // gives key::paste with the pasted line in PastedLine().
    enum class Paste {
        Ignore,
        Accept,
    };
    std::uint8_t ReadKey(Paste paste = Paste::Ignore);
    // The pasted line in the kind of the text it goes into.
    std::string PastedLine(TextKind kind = TextKind::Cp437) const {
        return kind == TextKind::Utf8 ? port.PastedUtf8Line() : port.PastedLine();
    }
    // Whether the last key read carried a character (so 200 is a typed byte, not Up).
    bool LastKeyWasCharacter() const;
    // The character the last key read typed, as Unicode; 0 for none.
    char32_t LastCharacter() const { return lastCharacter; }
    bool KeyWaiting();
    // Takes the waiting key when it is this one.
    bool TakeKeyIf(std::uint8_t wanted);

    void Sound(Tone tone);
    // Pauses, showing the screen first; tests turn pauses off.
    void Delay(int milliseconds);
    void SetPausesEnabled(bool on) { pausesEnabled = on; }
    int Display() const { return port.Monochrome() ? displayVgaMono : displayVgaColour; }

private:
    struct Window {
        int top, left, height, width;
        std::uint8_t textAttr, frameAttr;
        int frameStyle, shadow, effect;
        int cursorRow, cursorColumn;
        SavedArea under;
    };

    void DrawFrame(int top, int left, int height, int width, std::uint8_t textAttr,
                   std::uint8_t frameAttr, int frameStyle);
    void DrawShadow(const Window& w);
    void GrowFrame(const Window& w);
    void ShrinkFrame(const Window& w);
    void ReleaseArea(SavedArea& area);

    VideoPort& port;
    std::vector<Window> windows;
    std::size_t saveBudget;
    std::size_t savedBytes = 0;
    std::optional<std::uint16_t> pendingKey; // a key word taken by KeyWaiting
    std::uint16_t lastKey = 0;
    char32_t pendingCharacter = 0; // what the pending key typed
    char32_t lastCharacter = 0;
    std::chrono::steady_clock::time_point lastPresent{};
    bool pausesEnabled = true;
};

// Fills the last screen row in bright white on red and centres text followed by
// " .. Any key continues .." in it; optionally sounds the attention tone first and waits for
// a key after.
void BottomLineMessage(Toolkit& toolkit, const std::string& text, bool tone, bool waitForKey);
// The same for a message that ends in a file's name: a name too long for the row keeps its
// end behind "..." (dos::shownPath), so that the whole message and its prompt stay on the row.
void BottomLineMessage(Toolkit& toolkit, const std::string& text, const std::string& name,
                       bool tone, bool waitForKey);

// The program-wide toolkit, for the run-time error trap; null before the program set one.
Toolkit* CurrentToolkit();
void SetCurrentToolkit(Toolkit* toolkit);

} // namespace checker
