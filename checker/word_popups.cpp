// The two popups of the correction menu: the look-up list of close words and the edit box.

#include <algorithm>

#include "checker/correction.h"
#include "checker/dictionary.h"
#include "checker/line_rules.h"
#include "checker/text_cells.h"
#include "checker/toolkit.h"
#include "platform/unicode/unicode.h"

namespace checker {

namespace {

// Counted in characters, not bytes. It cuts the word given to Suggest and limits the edit field,
// where it also serves as the width in cells.
constexpr std::size_t wordLimit = 32;

// Changes only a to z; control codes and bytes above 127 come back as they are, so a key code can
// be passed through it too.
char UpperChar(std::uint8_t c) {
    return static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
}

// Overwrites row 25, so LookUpWord saves that row before this call and puts it back at the end.
void DrawHelpLine(CorrectionContext& cx) {
    const std::string help = "   ~Home,End,\x18\x19\x1B\x1A~ - Cursor         ~\x11\xD9~ - Accept"
                             "            ~Esc~ - Quit  ";
    cx.toolkit.WriteTilde(25, 6, cx.colours.window, cx.colours.highlight, help);
}

// Compared without regard to case: a to z in a code page 437 text, the simple case folding of
// every letter in a UTF-8 one.
bool StartsWithNoCase(const std::string& text, const std::string& prefix, TextKind kind) {
    // The two strings are walked with separate positions, because characters that fold alike can
    // differ in length: the Kelvin sign takes three bytes and folds to k, which takes one. Running
    // out of text before the prefix ends is no match.
    if (kind == TextKind::Utf8) {
        std::size_t i = 0, j = 0;
        while (j < prefix.size()) {
            char32_t a = 0, b = 0;
            const int m = unicode::decode(std::string_view(text).substr(i), a);
            const int n = unicode::decode(std::string_view(prefix).substr(j), b);
            if (m <= 0 || n <= 0 || unicode::foldCase(a) != unicode::foldCase(b))
                return false;
            i += static_cast<std::size_t>(m);
            j += static_cast<std::size_t>(n);
        }
        return true;
    }
    // This test also keeps text[i] within bounds in the loop below. An empty prefix matches every
    // text.
    if (prefix.size() > text.size())
        return false;
    for (std::size_t i = 0; i < prefix.size(); ++i)
        if (UpperChar(static_cast<std::uint8_t>(text[i])) !=
            UpperChar(static_cast<std::uint8_t>(prefix[i])))
            return false;
    return true;
}

} // namespace

// Suggestions are made from taken, while word supplies the title and receives the choice. With no
// suggestions it returns false before anything is drawn; after Esc it also returns false and word
// is unchanged.
bool LookUpWord(CorrectionContext& cx, PopupAnchor anchor, const std::string& taken,
                std::string& word) {
    Toolkit& kit = cx.toolkit;
    const TextKind kind = cx.kind;
    const std::vector<std::string> list =
        cx.dictionary.Suggest(taken.substr(0, CharactersPrefix(taken, kind, wordLimit)));
    if (list.empty())
        return false;
    const int count = static_cast<int>(list.size());
    const std::string title = " " + word + " ";
    int longest = 0;
    // The extra cell is the blank that draw puts before each suggestion.
    for (const std::string& s : list)
        longest = std::max(longest, TextWidth(s, kind) + 1);
    // One blank of margin after the longest row, and room for the title and the search text.
    const int width = std::max({longest + 1, TextWidth(title, kind) + 2, 18}) + 2;
    // Twelve rows at most, fewer when the screen ends sooner. With 25 rows lowest is 23: a window
    // at top 16 with 12 suggestions would end on row 29, so visible drops to 6 and the bottom
    // frame lands on row 23.
    int visible = std::min(count, 12);
    int top = anchor.row + 1;
    // On 80 columns left is at most 57. A window 30 wide would not fit there and moves to column
    // 49, so that it ends at column 78 and leaves two columns to its right.
    int left = std::min(anchor.column + 1, kit.Columns() - 23);
    if (left + width + 1 > kit.Columns())
        left = std::max(1, kit.Columns() - width - 1);
    // The last row carries the help line; the window and its shadow stay above it.
    const int lowest = kit.Rows() - 2;
    if (top + visible + 1 > lowest)
        visible = std::max(1, std::min(visible, lowest - top - 1));
    // Reached when even one row does not fit below the anchor. With lowest 23 and top 23, visible
    // is already 1 and top moves up to 21.
    if (top + visible + 1 > lowest)
        top = std::max(1, lowest - visible - 1);
    const int height = visible + 2;

    // Must come before DrawHelpLine, which writes over this row.
    const std::vector<Cell> helpRow = kit.SaveRow(25);
    kit.OpenWindow(top, left, height, width, cx.colours.window, cx.colours.border, frameSingle,
                   shadowRight, effectGrow);
    kit.Title(title, 0, titleCentre, cx.colours.title, kind);
    DrawHelpLine(cx);

    int current = 0;
    int first = 0; // the suggestion on the first visible row
    std::string search;
    bool chosen = false;
    // Repaints every visible row on each pass. Padding to the inner width makes the selection bar
    // span the window and wipes what a longer suggestion left behind.
    auto draw = [&]() {
        for (int i = 0; i < visible; ++i) {
            const int index = first + i;
            const std::string text = index < count ? " " + list[index] : "";
            kit.Write(top + 1 + i, left + 1,
                      index == current ? cx.colours.select : cx.colours.window,
                      PadToWidth(text, kind, width - 2), kind);
        }
        // The search text sits in the bottom frame line, which is redrawn under it.
        kit.Fill(top + height - 1, left + 1, width - 2, 196, cx.colours.border);
        if (!search.empty())
            kit.Write(top + height - 1, left + 2, cx.colours.title, search, kind);
    };
    // Keeps current inside the list and scrolls just far enough to show it. With 6 visible rows
    // and first at 0, moving to index 8 sets first to 3. Callers may therefore pass an index past
    // either end, as the page keys do.
    auto moveTo = [&](int index) {
        current = std::clamp(index, 0, count - 1);
        if (current < first)
            first = current;
        if (current >= first + visible)
            first = current - visible + 1;
    };
    // Set by Ctrl+Q, it makes the next key the second half of a command: R goes to the first
    // suggestion, C to the last, with or without Ctrl. Any other key is swallowed.
    bool prefixQ = false;
    for (;;) {
        draw();
        std::uint8_t k = kit.ReadKey();
        const bool character = kit.LastKeyWasCharacter();
        if (prefixQ) {
            prefixQ = false;
            const char c = UpperChar(k);
            if (c == 'R' || k == key::Ctrl('R'))
                moveTo(0);
            else if (c == 'C' || k == key::Ctrl('C'))
                moveTo(count - 1);
            search.clear();
            continue;
        }
        if (character && k >= 32 && k != 127) {
            // At 16 characters the search text stops growing; a further character just repeats the
            // same search.
            if (CountCharacters(search, kind) < 16)
                search += kind == TextKind::Cp437 ? std::string(1, static_cast<char>(k))
                                                  : CharacterText(kit.LastCharacter(), kind);
            // The search starts at the current row and wraps: with 5 suggestions and current 3 it
            // tries 3, 4, 0, 1, 2. Starting there keeps the selection in place while the longer
            // text still matches it. Without a match the selection stays and the search text
            // starts over.
            int found = -1;
            for (int i = 0; i < count && found < 0; ++i)
                if (StartsWithNoCase(list[(current + i) % count], search, kind))
                    found = (current + i) % count;
            if (found >= 0)
                moveTo(found);
            else
                search.clear();
            continue;
        }
        // A key that types no character ends the search, so the next letter begins a new one.
        search.clear();
        if (k == key::up || k == key::Ctrl('E') || k == key::Ctrl('W')) {
            moveTo(current - 1);
        } else if (k == key::down || k == key::Ctrl('X') || k == key::Ctrl('Z')) {
            moveTo(current + 1);
        } else if (k == key::pgUp || k == key::Ctrl('R')) {
            moveTo(current - visible);
        } else if (k == key::pgDn || k == key::Ctrl('C')) {
            moveTo(current + visible);
        } else if (k == key::home) {
            moveTo(0);
        } else if (k == key::end) {
            moveTo(count - 1);
        } else if (k == key::Ctrl('Q')) {
            prefixQ = true;
        } else if (k == key::enter) {
            chosen = true;
            break;
        } else if (k == key::esc) {
            break;
        }
    }
    kit.CloseWindow(true);
    kit.RestoreRow(25, helpRow);
    if (chosen)
        word = list[current];
    return chosen;
}

// Edits word in place and returns the key that ended the editing. Changes stay in word even after
// Esc, so the caller has to tell the outcomes apart by the key.
std::uint8_t EditWord(CorrectionContext& cx, int anchorRow, std::string& word) {
    Toolkit& kit = cx.toolkit;
    const TextKind kind = cx.kind;
    const std::string original = word;
    const CursorShape shape = kit.Port().GetCursorShape();
    const int row = anchorRow + 1;
    kit.OpenWindow(row, 9, 3, 55, cx.colours.select, cx.colours.highlight, frameSingle, shadowRight,
                   effectGrow);
    kit.ShowCursor();
    kit.Sound(Tone::Chirp);
    kit.Write(row + 1, 10, cx.colours.select, "Edit Word : ");
    // The cursor is a byte of the word, always at the start of a character. The field holds
    // 32 characters in its 32 cells; a wide character takes two.
    std::size_t cursor = 0;
    // Both limits are needed: 16 wide characters already fill the 32 cells, though they are only
    // half the permitted count.
    auto room = [&](std::string_view character) {
        return CountCharacters(word, kind) < wordLimit &&
               TextWidth(word, kind) + TextWidth(character, kind) <= int{wordLimit};
    };
    // Making room in a full field can shorten the word to before the cursor, hence the clamp. With
    // 32 one-byte characters and the cursor at 32, the last is dropped, the cursor falls to 31 and
    // the new one takes its place.
    auto insert = [&](std::string_view character) {
        cursor = std::min(cursor, word.size());
        word.insert(cursor, character);
        cursor += character.size();
    };
    // The character must not be empty, as its first byte is read. A UTF-8 character is judged by
    // its first code point.
    auto accepted = [&](std::string_view character) {
        if (kind == TextKind::Cp437)
            return IsEditCharacter(static_cast<unsigned char>(character[0]), cx.nationalText);
        char32_t first = 0;
        (void)unicode::characterSize(character, 0, first);
        return IsUnicodeEditCharacter(first);
    };
    // Any key uses this up, so pressing an arrow first keeps the word for editing, while typing at
    // once replaces it.
    bool firstKey = true;
    std::uint8_t k = 0;
    for (;;) {
        kit.Write(row + 1, 22, cx.colours.select, PadToWidth(word, kind, int{wordLimit}), kind);
        // The cursor is a byte offset but the column counts cells: after one wide character it
        // stands at column 24.
        kit.MoveCursor(row + 1, 22 + TextWidth(std::string_view(word).substr(0, cursor), kind));
        k = kit.ReadKey(Toolkit::Paste::Accept);
        const bool character = kit.LastKeyWasCharacter() && k >= 32;
        const bool wasFirst = firstKey;
        firstKey = false;
        if (k == key::paste) {
            // A pasted word goes in as typed, the first key replacing the word, up to the
            // first character a word cannot have (with a beep) or the end of the field. The
            // blanks a copied word often brings along are no part of it.
            std::string pasted = kit.PastedLine(kind);
            // For a paste of blanks alone the search gives npos and everything is erased; the next
            // line then adds one to npos, which wraps to 0, and erases nothing more.
            pasted.erase(0, pasted.find_first_not_of(' '));
            pasted.erase(pasted.find_last_not_of(' ') + 1);
            if (wasFirst) {
                word.clear();
                cursor = 0;
            }
            for (std::size_t at = 0; at < pasted.size();) {
                const std::size_t size = CellAt(pasted, at, kind, 0).size;
                const std::string_view one = std::string_view(pasted).substr(at, size);
                at += size;
                if (!accepted(one)) {
                    kit.Sound(Tone::LowBeep);
                    break;
                }
                // Unlike a typed character, a pasted one never pushes out the last character of a
                // full field.
                if (!room(one))
                    break;
                insert(one);
            }
            continue;
        }
        if (character) {
            // In a UTF-8 text the character goes in as UTF-8, whatever the code page has.
            const std::string typed = kind == TextKind::Cp437
                                          ? std::string(1, static_cast<char>(k))
                                          : CharacterText(kit.LastCharacter(), kind);
            if (typed.empty() || !accepted(typed)) {
                kit.Sound(Tone::LowBeep);
                continue;
            }
            if (wasFirst) {
                word.clear();
                cursor = 0;
            }
            // A full field gives up its last character to make room.
            while (!word.empty() && !room(typed))
                word.erase(PreviousCharacter(word, kind, word.size()));
            insert(typed);
            continue;
        }
        if (k == key::enter || k == key::esc || k == key::tab || k == key::Ctrl('E') ||
            k == key::Ctrl('X'))
            break;
        // The byte after the character at the cursor, shared by the right and delete keys; at the
        // end of the word it equals cursor.
        const std::size_t next =
            cursor < word.size() ? cursor + CellAt(word, cursor, kind, 0).size : cursor;
        if ((k == key::left || k == key::Ctrl('S')) && cursor > 0) {
            cursor = PreviousCharacter(word, kind, cursor);
        } else if ((k == key::right || k == key::Ctrl('D')) && cursor < word.size()) {
            cursor = next;
        } else if (k == key::home || k == key::Ctrl('A')) {
            cursor = 0;
        } else if (k == key::end || k == key::Ctrl('F')) {
            cursor = word.size();
        } else if (k == key::backspace && cursor > 0) {
            // Removes the whole character, which may be several bytes, so the cursor stays on a
            // character start.
            const std::size_t before = PreviousCharacter(word, kind, cursor);
            word.erase(before, cursor - before);
            cursor = before;
        } else if ((k == key::del || k == key::Ctrl('G')) && cursor < word.size()) {
            word.erase(cursor, next - cursor);
        } else if (k == key::Ctrl('Y')) {
            word.clear();
            cursor = 0;
        } else if (k == key::Ctrl('R')) {
            // Brings back the word as it was on entry. The first-key rule is not renewed, so
            // typing now inserts at the start.
            word = original;
            cursor = 0;
        }
    }
    kit.HideCursor();
    kit.CloseWindow(true);
    kit.RestoreCursor(shape);
    return k;
}

} // namespace checker
