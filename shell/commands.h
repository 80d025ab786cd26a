#pragma once
// The editor program's command numbers. Commands travel as command events; those the framework
// and the editor engine handle themselves are theirs, named here too for the menu tables.

#include <cstdint>

#include "editor/text/commands.h"
#include "platform/ui/commands.h"

namespace shell {

// The framework's and the editor engine's commands, under the names the menus use.
using ui::cmCancel;
using ui::cmCascade;
using ui::cmClose;
using ui::cmHelp;
using ui::cmMenu;
using ui::cmNext;
using ui::cmNo;
using ui::cmOK;
using ui::cmPrev;
using ui::cmQuit;
using ui::cmResize;
using ui::cmTile;
using ui::cmYes;
using ui::cmZoom;

using editor::cmClear;
using editor::cmCopy;
using editor::cmCut;
using editor::cmFind;
using editor::cmPaste;
using editor::cmPrint;
using editor::cmRedo;
using editor::cmReformatParagraph;
using editor::cmReplace;
using editor::cmSave;
using editor::cmSaveAs;
using editor::cmSaveClose;
using editor::cmSaveExit;
using editor::cmSearchAgain;
using editor::cmSpellCheck;
using editor::cmUndo;

// Application commands.
constexpr std::uint16_t cmAbout = 100;
constexpr std::uint16_t cmClearDesktop = 103;
constexpr std::uint16_t cmSystemFiles = 108;
constexpr std::uint16_t cmRefreshDisplay = 109;
constexpr std::uint16_t cmOpenFile = 110;
constexpr std::uint16_t cmNewFile = 111;
constexpr std::uint16_t cmChangeDir = 112;
constexpr std::uint16_t cmDosShell = 113;
constexpr std::uint16_t cmShowClipboard = 120;
constexpr std::uint16_t cmUserScreen = 144;
constexpr std::uint16_t cmLoadDesktop = 150;
constexpr std::uint16_t cmSaveDesktop = 151;
constexpr std::uint16_t cmToggleDesktop = 152;
constexpr std::uint16_t cmToggleLines = 155;
constexpr std::uint16_t cmDefaultRightMargin = 160;
constexpr std::uint16_t cmTopPrintMargin = 256;
constexpr std::uint16_t cmLeftPrintMargin = 257;
constexpr std::uint16_t cmPrinterEpson = 270;
constexpr std::uint16_t cmPrinterAlps = 271;
constexpr std::uint16_t cmPrinterBrother = 272;
constexpr std::uint16_t cmPrinterToshiba = 273;
constexpr std::uint16_t cmPrinterLaserJet = 274;

// Broadcasts an edit window answers.
using editor::cmRefreshEditor;
using editor::cmUpdateTitle;

// Help contexts outside the menus.
constexpr std::uint16_t hcResizing = 1;
constexpr std::uint16_t hcSystemMenu = 1000;
constexpr std::uint16_t hcShiftHeld = 2601;
constexpr std::uint16_t hcCtrlHeld = 2602;
constexpr std::uint16_t hcAltHeld = 2603;
constexpr std::uint16_t hcEditWindow = 2700;
constexpr std::uint16_t hcClipboard = 2205;
constexpr std::uint16_t hcRedo = 2207; // the Edit menu's Redo, in the menu's own range
constexpr std::uint16_t hcCancelButton = 2801;
constexpr std::uint16_t hcOkButton = 2803;
constexpr std::uint16_t hcAbout = 2805;
constexpr std::uint16_t hcChangeDir = 2806;
constexpr std::uint16_t hcOpenFile = 2810;
constexpr std::uint16_t hcFindText = 2812;
constexpr std::uint16_t hcFindOptions = 2813;
constexpr std::uint16_t hcLineNumber = 2814;
constexpr std::uint16_t hcReformatChoice = 2815;
constexpr std::uint16_t hcNewText = 2816;
constexpr std::uint16_t hcReplaceOptions = 2817;
constexpr std::uint16_t hcSettingValue = 2818;
constexpr std::uint16_t hcTabRuler = 2819;
constexpr std::uint16_t hcHelpWindow = 0xFFFF;

} // namespace shell
