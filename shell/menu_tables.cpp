/*
 * Builds the menu bar, the status line definitions and the hint texts as plain tables. Small
 * helpers fill one node each, buildTree nests them, and each table is made on its first request
 * and then shared for the rest of the run. Hints are looked up in the menu tree itself, so a help
 * context number links a menu entry to its hint and to the status definition whose range covers
 * it. Some key codes stand in both tables, so changing such a binding means changing both.
 */
#include "shell/menu_tables.h"

#include "shell/commands.h"

namespace shell {

namespace {

using Kind = MenuNode::Kind;

// The kind keeps its default, Item. A keyCode of 0 leaves keyLabel as display text alone: "^KD"
// appears beside Save Quit, but this table binds no key to it.
MenuNode item(const char* text, const char* keyLabel, std::uint16_t keyCode, std::uint16_t command,
              std::uint16_t helpContext, const char* hint) {
    MenuNode n;
    n.text = text;
    n.keyLabel = keyLabel;
    n.keyCode = keyCode;
    n.command = command;
    n.helpContext = helpContext;
    n.hint = hint;
    return n;
}

MenuNode separator() {
    MenuNode n;
    n.kind = Kind::Separator;
    return n;
}

// The command stays 0, since a submenu leads to its children. They are taken by value and moved
// in, which spares a second copy of the nested list.
MenuNode submenu(const char* text, std::uint16_t helpContext, const char* hint,
                 std::vector<MenuNode> children) {
    MenuNode n;
    n.kind = Kind::Submenu;
    n.text = text;
    n.helpContext = helpContext;
    n.hint = hint;
    n.children = std::move(children);
    return n;
}

// The non-zero contexts written here as numbers run from 2002 to 2569, inside the range for which
// buildStatusDefs shows only F1. A new one above 2600 would select a different status line.
std::vector<MenuNode> buildTree() {
    std::vector<MenuNode> bar;
    // The tilde after \xF0 also ends the hex escape; a hex digit in its place would be read as
    // part of the byte.
    bar.push_back(submenu(
        "~\xF0~", hcSystemMenu, "",
        {item("~A~bout", "", 0, cmAbout, 2002, "Info About The Author"),
         item("~R~efresh display", "", 0, cmRefreshDisplay, 2008, "Redraw the screen"),
         item("~C~lear desktop", "Ctrl-F3", 0x6000, cmClearDesktop, 2007,
              "Close all Files and Windows"),
         separator(),
         item("~S~ystem files", "", 0, cmSystemFiles, 2009, "Load AUTOEXEC.BAT and CONFIG.SYS")}));
    bar.push_back(submenu(
        "~F~ile", 2100, "This menu contains file and DOS features.",
        {item("~O~pen", "F3", 0x3D00, cmOpenFile, 2101, "Open a file for editing."),
         item("~N~ew", "", 0, cmNewFile, 2102, "Create a new file for editing."), separator(),
         item("Save ~C~ontinue", "F2", 0x3C00, cmSave, 2103,
              "Save current file and continue editing."),
         item("Save ~Q~uit", "^KD", 0, cmSaveClose, 2104, "Save current file and close window."),
         item("Save File ~A~s", "^KF", 0, cmSaveAs, 2105,
              "Save current file to a different file name."),
         item("Cha~r~acter Set", "", 0, cmReopenOtherKind, hcReopen,
              "Reopen current file as UTF-8, or as code page 437."),
         separator(),
         item("C~h~ange Dir", "", 0, cmChangeDir, 2106, "Change to another directory."),
         item("~S~hell To DOS", "", 0, cmDosShell, 2107, "Drop into MS-DOS command shell."),
         separator(),
         item("E~X~it", "Alt-X", 0x2D00, cmQuit, 2199, "Exit application and return to MS-DOS.")}));
    // F4 is only a label on Spell Check, as its code here is 0. The binding to cmSpellCheck is the
    // 0x3E00 entry in mainItems.
    bar.push_back(submenu(
        "~E~dit", 2200, "This menu contains cut and paste features.",
        {item("~U~ndo", "^U", 0, cmUndo, 2201, "Undo last non-wordwrap operation."),
         item("~R~edo", "^KR", 0, cmRedo, hcRedo, "Redo last undone operation."), separator(),
         item("~C~lipboard", "", 0, cmShowClipboard, 2205, "View the contents of the clipboard."),
         item("C~o~py", "Ctrl-Ins", 0x0400, cmCopy, 2202, "Copy selected text into clipboard."),
         item("Cu~t~", "Shift-Del", 0x0700, cmCut, 2203,
              "Delete selected text and put into clipboard."),
         item("~P~aste", "Shift-Ins", 0x0500, cmPaste, 2204,
              "Paste clipboard contents into document."),
         separator(),
         item("C~l~ear", "Ctrl-Del", 0x0600, cmClear, 2206,
              "Delete selected text, do NOT put in clipboard."),
         separator(),
         item("~S~pell Check", "F4", 0, cmSpellCheck, 2208,
              "Run spelling check on current document.")}));
    bar.push_back(submenu(
        "~S~earch", 2300, "This menu contains find and replace features.",
        {item("~F~ind", "^QF", 0, cmFind, 2301, "Find particular text."),
         item("~S~earch/Replace", "^QA", 0, cmReplace, 2302,
              "Find text and replace it with new text."),
         separator(),
         item("~A~gain", "^L", 0, cmSearchAgain, 2303, "Repeat last FIND or SEARCH operation.")}));
    bar.push_back(submenu(
        "~W~indows", 2400, "This menu contains windowing features.",
        {item("~R~esize/Move", "Ctrl-F5", 0x6200, cmResize, 2401,
              "Change current window size and/or position."),
         item("~Z~oom", "F5", 0x3F00, cmZoom, 2402, "Toggle current window to full/normal size."),
         item("~P~revious", "Shift-F6", 0x5900, cmPrev, 2403, "Go to previous window."),
         item("~N~ext", "F6", 0x4000, cmNext, 2404, "Go to next window."),
         item("~C~lose", "Alt-F3", 0x6A00, cmClose, 2405, "Close current window."),
         item("~T~ile", "", 0, cmTile, 2406, "Arrange desktop windows into tile pattern."),
         item("C~a~scade", "", 0, cmCascade, 2407, "Arrange desktop windows into cascade pattern."),
         separator(),
         item("~U~ser screen", "Alt-F5", 0x6C00, cmUserScreen, 2408, "Display DOS Screen")}));
    bar.push_back(submenu(
        "~D~esktop", 2500, "This menu contains Desktop/Video options.",
        {item("~L~oad Desktop", "", 0, cmLoadDesktop, 2501, "Load contents of previous desktop."),
         item("~S~ave Desktop", "", 0, cmSaveDesktop, 2502, "Save contents of current desktop."),
         item(disableDesktopText, "", 0, cmToggleDesktop, 2503,
              "Enable/Disable Desktop Loading/Saving."),
         separator(),
         item("~4~3/50 Lines", "", 0, cmToggleLines, 2505,
              "Toggle between 25 and 43/50 line screen."),
         separator(),
         item("Default ~R~ight Margin", "", 0, cmDefaultRightMargin, 2507,
              "Set Default Right Margin.")}));
    // The printer types carry context 0 and no hint, so findHint can never return them; the hint
    // for 2567 belongs to the submenu that holds them.
    bar.push_back(submenu(
        "~P~rint", 2565, "This menu contains file printing features.",
        {item("~P~rint Current File", "^KP", 0, cmPrint, 2566, "Print The current file."),
         separator(),
         item("~T~op Printer Margin", "", 0, cmTopPrintMargin, 2568, "Set Top Printer Margin."),
         item("~L~eft Printer Margin", "", 0, cmLeftPrintMargin, 2569, "Set Left Printer Margin."),
         submenu("~S~elect PrinterType", 2567, "Select printer type to use.",
                 {item("~I~bm, Epson", "", 0, cmPrinterEpson, 0, ""),
                  item("~A~lps 500", "", 0, cmPrinterAlps, 0, ""),
                  item("~B~rother", "", 0, cmPrinterBrother, 0, ""),
                  item("~T~oshiba", "", 0, cmPrinterToshiba, 0, ""),
                  item("~L~aserjet", "", 0, cmPrinterLaserJet, 0, "")})}));
    return bar;
}

// Used by two definitions, so an edit here changes both. The entries without text add keys that
// have no visible item, such as 0x6A00 for cmClose and 0x2D00 for cmQuit; others, such as 0x3F00,
// repeat a visible item's key and command.
std::vector<StatusItemEntry> mainItems() {
    return {
        {"~F1~:Help", 0x3B00, cmHelp},
        {"~F2~:Save", 0x3C00, cmSave},
        {"~F3~:Open", 0x3D00, cmOpenFile},
        {"~F4~:Spell", 0x3E00, cmSpellCheck},
        {"~F5~:Zoom", 0x3F00, cmZoom},
        {"~F6~:Next", 0x4000, cmNext},
        {"~F10~:SaveExit", 0x4400, cmSaveExit},
        {"~ESC~:Menu", 0x011B, cmMenu},
        {"", 0x3B00, cmHelp},
        {"", 0x6A00, cmClose},
        {"", 0x3F00, cmZoom},
        {"", 0x4000, cmNext},
        {"", 0x5900, cmPrev},
        {"", 0x6200, cmResize},
        {"", 0x011B, cmMenu},
        {"", 0x2D00, cmQuit},
    };
}

// Order matters because ranges overlap and the first match wins. Context 1 also lies in 0 to 2001,
// so its own definition has to come first; 2001 lies in two ranges and gets mainItems, which
// leaves 2002 to 2600 for the F1-only line.
std::vector<StatusDefEntry> buildStatusDefs() {
    // The arrows are code page 437 bytes 24 to 27: up, down, right, left.
    const std::string arrows = "\x18\x19\x1a\x1b";
    // Entries with key and command both 0 are text only. In 2601 to 2603 the labels leave out the
    // modifier key: 0x0700, shown as Del, is the code the Edit menu labels Shift-Del.
    return {
        {1,
         1,
         {{"", 0x3B00, cmHelp},
          {"~" + arrows + "~:Move,", 0, 0},
          {"~Shift-" + arrows + "~:Resize,", 0, 0},
          {"~Enter~:Done,", 0, 0},
          {"~Esc~:Cancel", 0, 0}}},
        {0, 2001, mainItems()},
        {2001, 2600, {{"~F1~:Help", 0x3B00, cmHelp}}},
        {2601,
         2601,
         {{"~Del~:Cut,", 0x0700, cmCut},
          {"~F6~:Prev,", 0x5900, cmPrev},
          {"~Ins~:Paste", 0x0500, cmPaste}}},
        {2602,
         2602,
         {{"~B~:Reformat,", 0, cmReformatParagraph},
          {"~Del~:Clear,", 0x0600, cmClear},
          {"~F5~:Resize,", 0x6200, cmResize},
          {"~Ins~:Copy,", 0x0400, cmCopy},
          {"~U~:Undo", 0, cmUndo}}},
        {2603, 2603, {{"~F3~:Close,", 0x6A00, cmClose}, {"~X~:Exit", 0x2D00, cmQuit}}},
        {2700, 65534, mainItems()},
        {65535,
         65535,
         {{"~Enter~:Select,", 0, 0},
          {"~Esc~:Exit,", 0x011B, cmClose},
          {"~F5~:Zoom,", 0x3F00, cmZoom},
          {"~Shift-Tab~:Prev,", 0, 0},
          {"~Tab~:Next", 0, 0},
          {"", 0x6A00, cmClose},
          {"", 0x3F00, cmZoom},
          {"", 0x6200, cmResize}}},
    };
}

// Searches depth first, a node before its children, so if two nodes shared a context the earlier
// one would supply the hint. For 2567 it passes over five top-level menus, fails on Print itself
// (2565), then finds the printer type submenu among its children. The result points into the given
// vector and lasts only as long as that does.
const MenuNode* findHint(const std::vector<MenuNode>& nodes, std::uint16_t context) {
    for (const MenuNode& n : nodes) {
        if (n.kind == Kind::Separator)
            continue;
        // A matching node with an empty hint does not end the search; its children and later nodes
        // are still tried.
        if (n.helpContext == context && !n.hint.empty())
            return &n;
        if (const MenuNode* found = findHint(n.children, context))
            return found;
    }
    return nullptr;
}

} // namespace

// The tree is built once, on the first call, so the reference and the pointers findHint takes from
// it stay valid while the program runs.
const std::vector<MenuNode>& menuBarTree() {
    static const std::vector<MenuNode> tree = buildTree();
    return tree;
}

const std::vector<StatusDefEntry>& statusLineDefs() {
    static const std::vector<StatusDefEntry> defs = buildStatusDefs();
    return defs;
}

std::string hintFor(std::uint16_t context) {
    switch (context) {
    case hcResizing:
        return "RESIZE VIEW";
    case hcShiftHeld:
        return "[SHIFT] KEY";
    case hcCtrlHeld:
        return "[CTRL] KEY";
    case hcAltHeld:
        return "[ALT] KEY";
    case hcHelpWindow:
        return "HELP MODE";
    default:
        break;
    }
    // Context 0 means no hint; returning here spares a walk through the whole tree that would find
    // nothing.
    if (context == 0)
        return std::string();
    const MenuNode* n = findHint(menuBarTree(), context);
    return n ? n->hint : std::string();
}

} // namespace shell
