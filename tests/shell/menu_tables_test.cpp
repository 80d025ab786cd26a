/*
 * Checks the menu and status line tables against expected values and against the texts that
 * describe them. Two recursive helpers walk the menu tree, one gathering help contexts and the
 * other finding the item for a command. The contexts are then looked up in the built help file,
 * while the help source, README and manual page are searched for what they say about F10 and, in
 * the help source, the number of menus.
 */
#include "shell/menu_tables.h"

#include <fstream>
#include <iterator>
#include <regex>
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "platform/ui/help_file.h"
#include "shell/commands.h"

namespace {

using shell::MenuNode;

// A node with context 0 is skipped together with its children, since the loop moves on before the
// recursive call. The set absorbs contexts that several nodes share.
void collectContexts(const std::vector<MenuNode>& nodes, std::set<std::uint16_t>& into) {
    for (const MenuNode& n : nodes) {
        if (n.kind == MenuNode::Kind::Separator || n.helpContext == 0)
            continue;
        into.insert(n.helpContext);
        collectContexts(n.children, into);
    }
}

// Searches depth first and matches only Item nodes, though children of other kinds are searched
// too. The pointer leads into the tree passed in, so it is valid only while that tree lives.
const MenuNode* findCommand(const std::vector<MenuNode>& nodes, std::uint16_t command) {
    for (const MenuNode& n : nodes) {
        if (n.kind == MenuNode::Kind::Item && n.command == command)
            return &n;
        if (const MenuNode* found = findCommand(n.children, command))
            return found;
    }
    return nullptr;
}

TEST(MenuTables, HintsOfMenusItemsAndModes) {
    struct Case {
        std::uint16_t context;
        const char* hint;
    };
    const Case cases[] = {
        {0, ""},
        {1, "RESIZE VIEW"},
        {1000, ""},
        {2002, "Info About The Author"},
        {2100, "This menu contains file and DOS features."},
        {2104, "Save current file and close window."},
        {2199, "Exit application and return to MS-DOS."},
        {2205, "View the contents of the clipboard."},
        {2207, "Redo last undone operation."},
        {2567, "Select printer type to use."},
        {2601, "[SHIFT] KEY"},
        {2602, "[CTRL] KEY"},
        {2603, "[ALT] KEY"},
        {2700, ""},
        {2812, ""},
        {65535, "HELP MODE"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(shell::hintFor(c.context), c.hint) << c.context;
}

TEST(MenuTables, KeyCodesOfItemsThatWorkFromAnywhere) {
    struct Case {
        std::uint16_t command;
        std::uint16_t keyCode;
        const char* keyLabel;
    };
    // A key label may stand beside key code 0: cmSaveClose shows "^KD" but carries no code.
    const Case cases[] = {
        {shell::cmOpenFile, 0x3D00, "F3"},
        {shell::cmSave, 0x3C00, "F2"},
        {shell::cmSaveClose, 0, "^KD"},
        {shell::cmQuit, 0x2D00, "Alt-X"},
        {shell::cmCut, 0x0700, "Shift-Del"},
        {shell::cmSpellCheck, 0, "F4"},
        {shell::cmUserScreen, 0x6C00, "Alt-F5"},
        {shell::cmClearDesktop, 0x6000, "Ctrl-F3"},
        {shell::cmRedo, 0, "^KR"},
    };
    for (const Case& c : cases) {
        const MenuNode* n = findCommand(shell::menuBarTree(), c.command);
        ASSERT_NE(n, nullptr) << c.command;
        EXPECT_EQ(n->keyCode, c.keyCode) << c.command;
        EXPECT_EQ(n->keyLabel, c.keyLabel) << c.command;
    }
}

// The status line takes the first definition whose range holds the context.
TEST(MenuTables, StatusDefinitionChosenForAContext) {
    // Both ends of a range are inclusive, and front() needs every matched definition to have an
    // item. "none" tells a context without a definition from one whose first text is empty, as for
    // context 1.
    auto firstItem = [](std::uint16_t context) {
        for (const shell::StatusDefEntry& d : shell::statusLineDefs())
            if (context >= d.minContext && context <= d.maxContext)
                return d.items.front().text;
        return std::string("none");
    };
    EXPECT_EQ(shell::statusLineDefs().size(), 8u);
    EXPECT_EQ(firstItem(1), "");
    EXPECT_EQ(firstItem(0), "~F1~:Help");
    EXPECT_EQ(firstItem(2001), "~F1~:Help"); // the main items, not the menu definition
    EXPECT_EQ(shell::statusLineDefs()[1].items.size(), 16u);
    EXPECT_EQ(firstItem(2602), "~B~:Reformat,");
    EXPECT_EQ(firstItem(65535), "~Enter~:Select,");
}

// F1 on any menu item, window or dialog control must find a topic of its own.
TEST(MenuTables, EveryHelpContextHasATopic) {
    ui::HelpFile help;
    ASSERT_EQ(help.load(std::string(QUIBREN_BIN_DIR) + "/QUIBREN.HLP"), ui::HelpError::None);
    // Contexts added to those of the menus; 0 has to be listed here because collectContexts leaves
    // it out.
    std::set<std::uint16_t> contexts = {
        0,    1,    1000, 2205, 2601, 2602, 2603, 2700, 2801, 2803, 2805,
        2806, 2810, 2812, 2813, 2814, 2815, 2816, 2817, 2818, 2819,
    };
    collectContexts(shell::menuBarTree(), contexts);
    for (std::uint16_t c : contexts)
        EXPECT_TRUE(help.topicOfContext(c).has_value()) << c;
}

// The texts a user reads about these tables: F10 is bound to save-and-exit here (the status
// line says "F10:SaveExit"), whatever other programs use it for, and the help counts the menus
// the bar holds.
TEST(MenuTables, HelpReadmeAndManualSayWhatTheKeysDo) {
    // Line breaks become spaces so that a phrase wrapped over two lines still matches a pattern
    // written with spaces. A file that can't be opened yields an empty string, which the caller
    // checks for.
    auto read = [](const std::string& name) {
        std::ifstream in(std::string(QUIBREN_SOURCE_DIR) + "/" + name, std::ios::binary);
        std::string text(std::istreambuf_iterator<char>(in), {});
        for (char& c : text)
            if (c == '\n')
                c = ' ';
        return text;
    };
    for (const char* name : {"help/quibren.txt", "README.md", "man/quibren.1"}) {
        SCOPED_TRACE(name);
        const std::string text = read(name);
        ASSERT_FALSE(text.empty());
        for (std::size_t at = text.find("F10"); at != std::string::npos;
             at = text.find("F10", at + 3)) {
            // The 24 characters include "F10" itself, so the word must end within the 21 that
            // follow; "F10:SaveExit" passes. Near the end of the text substr just returns less.
            const std::string after = text.substr(at, 24);
            EXPECT_TRUE(after.find("save") != std::string::npos ||
                        after.find("Save") != std::string::npos)
                << after;
        }
    }
    // The index is the count it spells, so the table serves up to ten menus; the assertion below
    // guards the lookup.
    const char* const numbers[] = {"no",  "one",   "two",   "three", "four", "five",
                                   "six", "seven", "eight", "nine",  "ten"};
    const std::size_t menus = shell::menuBarTree().size();
    ASSERT_LT(menus, std::size(numbers));
    // Holds iterators into the searched string, so help must be a named variable that outlives the
    // use of said.
    std::smatch said;
    const std::string help = read("help/quibren.txt");
    ASSERT_TRUE(std::regex_search(help, said, std::regex("holds ([a-z]+) menus")));
    EXPECT_EQ(said[1].str(), numbers[menus]);
}

} // namespace
