// The two popups of the correction menu: the look-up list of close words and the edit box.

#include <algorithm>

#include "checker/correction.h"
#include "checker/dictionary.h"
#include "checker/line_rules.h"
#include "checker/toolkit.h"

namespace checker {

namespace {

constexpr std::size_t wordLimit = 32;

char UpperChar(std::uint8_t c) {
    return static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
}

void DrawHelpLine(CorrectionContext& cx) {
    const std::string help = "   ~Home,End,\x18\x19\x1B\x1A~ - Cursor         ~\x11\xD9~ - Accept"
                             "            ~Esc~ - Quit  ";
    cx.toolkit.WriteTilde(25, 6, cx.colours.window, cx.colours.highlight, help);
}

bool StartsWithNoCase(const std::string& text, const std::string& prefix) {
    if (prefix.size() > text.size())
        return false;
    for (std::size_t i = 0; i < prefix.size(); ++i)
        if (UpperChar(static_cast<std::uint8_t>(text[i])) !=
            UpperChar(static_cast<std::uint8_t>(prefix[i])))
            return false;
    return true;
}

} // namespace

bool LookUpWord(CorrectionContext& cx, PopupAnchor anchor, const std::string& taken,
                std::string& word) {
    Toolkit& kit = cx.toolkit;
    const std::vector<std::string> list = cx.dictionary.Suggest(taken.substr(0, wordLimit));
    if (list.empty())
        return false;
    const int count = static_cast<int>(list.size());
    const std::string title = " " + word + " ";
    std::size_t longest = 0;
    for (const std::string& s : list)
        longest = std::max(longest, s.size() + 1);
    // One blank of margin after the longest row, and room for the title and the search text.
    const int width =
        static_cast<int>(std::max({longest + 1, title.size() + 2, std::size_t{18}})) + 2;
    int visible = std::min(count, 12);
    int top = anchor.row + 1;
    int left = std::min(anchor.column + 1, kit.Columns() - 23);
    if (left + width + 1 > kit.Columns())
        left = std::max(1, kit.Columns() - width - 1);
    // The last row carries the help line; the window and its shadow stay above it.
    const int lowest = kit.Rows() - 2;
    if (top + visible + 1 > lowest)
        visible = std::max(1, std::min(visible, lowest - top - 1));
    if (top + visible + 1 > lowest)
        top = std::max(1, lowest - visible - 1);
    const int height = visible + 2;

    const std::vector<Cell> helpRow = kit.SaveRow(25);
    kit.OpenWindow(top, left, height, width, cx.colours.window, cx.colours.border, frameSingle,
                   shadowRight, effectGrow);
    kit.Title(title, 0, titleCentre, cx.colours.title);
    DrawHelpLine(cx);

    int current = 0;
    int first = 0; // the suggestion on the first visible row
    std::string search;
    bool chosen = false;
    auto draw = [&]() {
        for (int i = 0; i < visible; ++i) {
            const int index = first + i;
            std::string text = index < count ? " " + list[index] : "";
            text.resize(width - 2, ' ');
            kit.Write(top + 1 + i, left + 1,
                      index == current ? cx.colours.select : cx.colours.window, text);
        }
        // The search text sits in the bottom frame line, which is redrawn under it.
        kit.Fill(top + height - 1, left + 1, width - 2, 196, cx.colours.border);
        if (!search.empty())
            kit.Write(top + height - 1, left + 2, cx.colours.title, search);
    };
    auto moveTo = [&](int index) {
        current = std::clamp(index, 0, count - 1);
        if (current < first)
            first = current;
        if (current >= first + visible)
            first = current - visible + 1;
    };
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
            if (search.size() < 16)
                search += static_cast<char>(k);
            int found = -1;
            for (int i = 0; i < count && found < 0; ++i)
                if (StartsWithNoCase(list[(current + i) % count], search))
                    found = (current + i) % count;
            if (found >= 0)
                moveTo(found);
            else
                search.clear();
            continue;
        }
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

std::uint8_t EditWord(CorrectionContext& cx, int anchorRow, std::string& word) {
    Toolkit& kit = cx.toolkit;
    const std::string original = word;
    const CursorShape shape = kit.Port().GetCursorShape();
    const int row = anchorRow + 1;
    kit.OpenWindow(row, 9, 3, 55, cx.colours.select, cx.colours.highlight, frameSingle, shadowRight,
                   effectGrow);
    kit.ShowCursor();
    kit.Sound(Tone::Chirp);
    kit.Write(row + 1, 10, cx.colours.select, "Edit Word : ");
    std::size_t cursor = 0;
    bool firstKey = true;
    std::uint8_t k = 0;
    for (;;) {
        std::string shown = word;
        shown.resize(wordLimit, ' ');
        kit.Write(row + 1, 22, cx.colours.select, shown);
        kit.MoveCursor(row + 1, 22 + static_cast<int>(cursor));
        k = kit.ReadKey(Toolkit::Paste::Accept);
        const bool character = kit.LastKeyWasCharacter() && k >= 32;
        const bool wasFirst = firstKey;
        firstKey = false;
        if (k == key::paste) {
            // A pasted word goes in as typed, the first key replacing the word, up to the
            // first character a word cannot have (with a beep) or the end of the field. The
            // blanks a copied word often brings along are no part of it.
            std::string pasted = kit.PastedLine();
            pasted.erase(0, pasted.find_first_not_of(' '));
            pasted.erase(pasted.find_last_not_of(' ') + 1);
            if (wasFirst) {
                word.clear();
                cursor = 0;
            }
            cursor = std::min(cursor, word.size());
            for (char c : pasted) {
                if (!IsEditCharacter(static_cast<unsigned char>(c), cx.nationalText)) {
                    kit.Sound(Tone::LowBeep);
                    break;
                }
                if (word.size() >= wordLimit)
                    break;
                word.insert(cursor++, 1, c);
            }
            continue;
        }
        if (character) {
            if (!IsEditCharacter(k, cx.nationalText)) {
                kit.Sound(Tone::LowBeep);
                continue;
            }
            if (wasFirst) {
                word.clear();
                cursor = 0;
            }
            if (word.size() >= wordLimit)
                word.pop_back();
            cursor = std::min(cursor, word.size());
            word.insert(cursor, 1, static_cast<char>(k));
            ++cursor;
            continue;
        }
        if (k == key::enter || k == key::esc || k == key::tab || k == key::Ctrl('E') ||
            k == key::Ctrl('X'))
            break;
        if ((k == key::left || k == key::Ctrl('S')) && cursor > 0)
            --cursor;
        else if ((k == key::right || k == key::Ctrl('D')) && cursor < word.size())
            ++cursor;
        else if (k == key::home || k == key::Ctrl('A'))
            cursor = 0;
        else if (k == key::end || k == key::Ctrl('F'))
            cursor = word.size();
        else if (k == key::backspace && cursor > 0)
            word.erase(--cursor, 1);
        else if ((k == key::del || k == key::Ctrl('G')) && cursor < word.size())
            word.erase(cursor, 1);
        else if (k == key::Ctrl('Y'))
            word.clear(), cursor = 0;
        else if (k == key::Ctrl('R'))
            word = original, cursor = 0;
    }
    kit.HideCursor();
    kit.CloseWindow(true);
    kit.RestoreCursor(shape);
    return k;
}

} // namespace checker
