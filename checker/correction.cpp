#include "checker/correction.h"

#include <algorithm>

#include "checker/dictionary.h"
#include "checker/line_rules.h"
#include "checker/toolkit.h"

namespace checker {

namespace {

constexpr std::size_t wordLimit = 32;

std::string UpperCut(const std::string& word) {
    std::string upper = word.substr(0, wordLimit);
    for (char& c : upper)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return upper;
}

char UpperChar(std::uint8_t c) {
    return static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
}

bool Between(int value, int low, int high) {
    return value >= low && value <= high;
}

// The correction menu: items with their hot keys, drawn in a framed popup.
struct Menu {
    std::vector<std::string> items; // without the "^" marks, padded to one length
    std::vector<int> hotPositions;  // index of each item's hot key in its text
    std::vector<char> hotKeys;
    int top = 0, left = 0, width = 0, itemColumn = 0;
    int current = 0;
};

Menu BuildMenu(const std::string& taken, PopupAnchor anchor, int screenRows) {
    const std::string raw[] = {
        " ^Look Up Word : " + taken + " ",
        " ^Skip Word Once ",
        " ^Do Not Check Again ",
        " ^Edit From Keyboard ",
        " ^Mark This Word ",
        " ^Add Word To Dictionary ",
        " ^Quit Spell Check ",
    };
    Menu menu;
    std::size_t longest = 0;
    for (const std::string& item : raw) {
        std::string cut = item.substr(0, 50);
        const std::size_t mark = cut.find('^');
        int position = 0;
        if (mark != std::string::npos) {
            cut.erase(mark, 1);
            position = static_cast<int>(mark);
        }
        menu.hotPositions.push_back(position);
        menu.hotKeys.push_back(UpperChar(static_cast<std::uint8_t>(cut[position])));
        longest = std::max(longest, cut.size());
        menu.items.push_back(cut);
    }
    for (std::string& item : menu.items)
        item.resize(longest, ' ');
    const std::string title = " Select Option ";
    menu.width = static_cast<int>(std::max(longest, title.size() + 2)) + 3;
    menu.top = anchor.row;
    menu.left = anchor.column;
    if (menu.left + menu.width - 1 > 80)
        menu.left = 78 - menu.width + 1;
    if (menu.top + 9 > screenRows)
        menu.top = screenRows - 10;
    menu.itemColumn = menu.left + menu.width / 2 - static_cast<int>(longest) / 2;
    return menu;
}

void DrawItem(CorrectionContext& cx, const Menu& menu, int index, bool withBar) {
    Toolkit& kit = cx.toolkit;
    const int row = menu.top + 1 + index;
    kit.ChangeAttribute(row, menu.left + 1, menu.width - 2,
                        withBar ? cx.colours.select : cx.colours.window);
    if (withBar)
        return;
    kit.Write(row, menu.itemColumn, cx.colours.window, menu.items[index]);
    kit.ChangeAttribute(row, menu.itemColumn + menu.hotPositions[index], 1, cx.colours.highlight);
}

// Runs the menu's keys until a choice (its index) or Esc (-1).
int ChooseFromMenu(CorrectionContext& cx, Menu& menu) {
    Toolkit& kit = cx.toolkit;
    const int count = static_cast<int>(menu.items.size());
    DrawItem(cx, menu, menu.current, true);
    for (;;) {
        const std::uint8_t k = kit.ReadKey();
        int next = menu.current;
        if (k == key::down || k == key::right || k == 171 || k == 178 || k == 182) {
            next = (menu.current + 1) % count;
        } else if (k == key::up || k == key::left || k == 173 || k == 180 || k == 184) {
            next = (menu.current + count - 1) % count;
        } else if (k == key::home) {
            next = 0;
        } else if (k == key::end) {
            next = count - 1;
        } else if (k == key::enter) {
            return menu.current;
        } else if (k == key::esc) {
            return -1;
        } else if (kit.LastKeyWasCharacter()) {
            for (int i = 0; i < count; ++i)
                if (menu.hotKeys[i] == UpperChar(k)) {
                    DrawItem(cx, menu, menu.current, false);
                    menu.current = i;
                    DrawItem(cx, menu, i, true);
                    return i;
                }
        }
        if (next != menu.current) {
            DrawItem(cx, menu, menu.current, false);
            menu.current = next;
            DrawItem(cx, menu, next, true);
        }
    }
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

PopupAnchor ComputePopupAnchor(int row, int column, int screenColumns, int screenRows) {
    PopupAnchor a{row + 2, column + 18};
    if (a.row > 12)
        a.row = 4;
    while (a.column > screenColumns - 23 && a.column > 1)
        --a.column;
    if (Between(row, a.row, a.row + 10))
        a.column = column > screenColumns / 2 ? 6 : screenColumns / 2 + 5;
    if (Between(column, a.column, a.column + 30))
        while (Between(row, a.row, a.row + 10) && row < screenRows - 10)
            ++a.row;
    return a;
}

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
        k = kit.ReadKey();
        const bool character = kit.LastKeyWasCharacter() && k >= 32;
        const bool wasFirst = firstKey;
        firstKey = false;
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

WordAction CorrectWord(CorrectionContext& cx, int row, int column, std::string& word) {
    Toolkit& kit = cx.toolkit;
    const PopupAnchor anchor = ComputePopupAnchor(row, column, kit.Columns(), kit.Rows());
    if (cx.dictionary.LookupWord(UpperCut(word)))
        return WordLeft;
    ++cx.badWords;
    const CursorShape shape = kit.SaveCursor();
    const std::string taken = word;
    WordAction result = WordLeft;

    Menu menu = BuildMenu(taken, anchor, kit.Rows());
    kit.OpenWindow(menu.top, menu.left, 9, menu.width, cx.colours.window, cx.colours.border,
                   frameDoubleTop, shadowRight, effectGrow);
    kit.Title(" Select Option ", 0, titleCentre, cx.colours.title);
    for (int i = 0; i < static_cast<int>(menu.items.size()); ++i)
        DrawItem(cx, menu, i, false);

    bool done = false;
    while (!done) {
        const int choice = ChooseFromMenu(cx, menu);
        switch (choice) {
        case 0:
            result = WordReplaced;
            done = LookUpWord(cx, anchor, taken, word);
            break;
        case 1:
            word = taken;
            result = WordLeft;
            done = true;
            break;
        case 2:
            result = WordIgnored;
            cx.dictionary.IgnoreWord(taken);
            done = true;
            break;
        case 3: {
            std::string edited = taken;
            const std::uint8_t ended = EditWord(cx, anchor.row, edited);
            word = edited;
            if (ended == key::enter && cx.dictionary.LookupWord(UpperCut(edited))) {
                result = WordEdited;
                done = true;
            } else {
                kit.Sound(Tone::Error);
            }
            break;
        }
        case 4:
            word = "~" + taken;
            result = WordMarked;
            done = true;
            break;
        case 5:
            result = WordAdded;
            cx.dictionary.AddWord(taken);
            done = true;
            break;
        case 6:
            result = WordQuit;
            done = true;
            break;
        default:
            done = true;
            break;
        }
    }
    kit.CloseWindow(false);
    kit.RestoreCursor(shape);
    return result;
}

} // namespace checker
