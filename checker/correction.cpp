#include "checker/correction.h"

#include <algorithm>

#include "checker/dictionary.h"
#include "checker/line_rules.h"
#include "checker/text_cells.h"
#include "checker/toolkit.h"
#include "spelling/spell_errors.h"

namespace checker {

namespace {

constexpr std::size_t wordLimit = 32;

// The word as the dictionary is asked about it: its first 32 characters, a to z upper-cased.
// In a UTF-8 text a letter that carries a combining mark stays as it is: with its mark it is a
// national letter (e and an acute are the byte of e acute), whose case the engine keeps.
std::string UpperCut(const std::string& word, TextKind kind) {
    std::string upper = word.substr(0, CharactersPrefix(word, kind, wordLimit));
    for (std::size_t at = 0; at < upper.size();) {
        const std::size_t size = kind == TextKind::Cp437 ? 1 : CellAt(upper, at, kind, 0).size;
        char& c = upper[at];
        if (size == 1 && c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
        at += size;
    }
    return upper;
}

char UpperChar(std::uint8_t c) {
    return static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
}

bool Between(int value, int low, int high) {
    return value >= low && value <= high;
}

// An addition that failed is said once for each reason, on the bottom line as the checker's
// other messages are; silence would leave the user believing the word was stored. The word
// stands for the rest of the run all the same.
void TellAddFailure(CorrectionContext& cx, std::uint16_t code) {
    const std::uint16_t kind = spelling::AddFailureReason(code);
    if (std::find(cx.toldAddFailures.begin(), cx.toldAddFailures.end(), kind) !=
        cx.toldAddFailures.end())
        return;
    cx.toldAddFailures.push_back(kind);
    std::string text;
    switch (kind) {
    case 5:
        text = "User dictionary read-only";
        break;
    case 32:
        text = "User dictionary in use";
        break;
    case 39:
        text = "User dictionary: disk full";
        break;
    case 804:
        text = "No user dictionary";
        break;
    case 805:
        text = "User dictionary full";
        break;
    default:
        text = "User dictionary error " + std::to_string(code);
        break;
    }
    Toolkit& kit = cx.toolkit;
    const std::vector<Cell> bottom = kit.SaveRow(kit.Rows());
    BottomLineMessage(kit, text + " - word accepted for this run", true, true);
    kit.RestoreRow(kit.Rows(), bottom);
}

// The correction menu: items with their hot keys, drawn in a framed popup.
struct Menu {
    std::vector<std::string> items; // without the "^" marks, padded to one width
    std::vector<int> hotPositions;  // index of each item's hot key in its text
    std::vector<char> hotKeys;
    int top = 0, left = 0, width = 0, itemColumn = 0;
    int current = 0;
};

Menu BuildMenu(const std::string& taken, TextKind kind, PopupAnchor anchor, int screenRows) {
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
    // Widths count cells: the labels are ASCII, the word may take more cells than bytes or
    // fewer. The hot keys all lie in the labels, before the word.
    for (const std::string& item : raw) {
        std::string cut = item.substr(0, FitWidth(item, kind, 50));
        const std::size_t mark = cut.find('^');
        int position = 0;
        if (mark != std::string::npos) {
            cut.erase(mark, 1);
            position = static_cast<int>(mark);
        }
        menu.hotPositions.push_back(position);
        menu.hotKeys.push_back(UpperChar(static_cast<std::uint8_t>(cut[position])));
        longest = std::max(longest, static_cast<std::size_t>(TextWidth(cut, kind)));
        menu.items.push_back(cut);
    }
    for (std::string& item : menu.items)
        item = PadToWidth(item, kind, static_cast<int>(longest));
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
    kit.Write(row, menu.itemColumn, cx.colours.window, menu.items[index], cx.kind);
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

WordAction CorrectWord(CorrectionContext& cx, int row, int column, std::string& word) {
    Toolkit& kit = cx.toolkit;
    const PopupAnchor anchor = ComputePopupAnchor(row, column, kit.Columns(), kit.Rows());
    if (cx.dictionary.LookupWord(UpperCut(word, cx.kind)))
        return WordLeft;
    ++cx.badWords;
    const CursorShape shape = kit.SaveCursor();
    const std::string taken = word;
    WordAction result = WordLeft;
    std::uint16_t addFailure = 0;

    Menu menu = BuildMenu(taken, cx.kind, anchor, kit.Rows());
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
            if (ended == key::enter && cx.dictionary.LookupWord(UpperCut(edited, cx.kind))) {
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
            addFailure = cx.dictionary.AddWord(taken);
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
    if (addFailure != 0)
        TellAddFailure(cx, addFailure);
    kit.RestoreCursor(shape);
    return result;
}

} // namespace checker
