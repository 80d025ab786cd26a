#pragma once
// The editor program's command numbers. Commands travel as command events; the framework and
// the editor engine use the same numbers for the commands they handle themselves.

#include <cstdint>

namespace shell {

// Framework commands.
constexpr std::uint16_t cmQuit = 1;
constexpr std::uint16_t cmMenu = 3;
constexpr std::uint16_t cmClose = 4;
constexpr std::uint16_t cmZoom = 5;
constexpr std::uint16_t cmResize = 6;
constexpr std::uint16_t cmNext = 7;
constexpr std::uint16_t cmPrev = 8;
constexpr std::uint16_t cmHelp = 9;
constexpr std::uint16_t cmOK = 10;
constexpr std::uint16_t cmCancel = 11;
constexpr std::uint16_t cmYes = 12;
constexpr std::uint16_t cmNo = 13;
constexpr std::uint16_t cmTile = 25;
constexpr std::uint16_t cmCascade = 26;

// Editor commands reached from the menus and the status line.
constexpr std::uint16_t cmCut = 20;
constexpr std::uint16_t cmCopy = 21;
constexpr std::uint16_t cmPaste = 22;
constexpr std::uint16_t cmUndo = 23;
constexpr std::uint16_t cmClear = 24;
constexpr std::uint16_t cmSpellCheck = 60;
constexpr std::uint16_t cmSave = 80;
constexpr std::uint16_t cmSaveAs = 81;
constexpr std::uint16_t cmFind = 82;
constexpr std::uint16_t cmReplace = 83;
constexpr std::uint16_t cmSearchAgain = 84;
constexpr std::uint16_t cmSaveClose = 85;
constexpr std::uint16_t cmSaveExit = 86;
constexpr std::uint16_t cmReformatParagraph = 217;
constexpr std::uint16_t cmPrint = 255;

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
constexpr std::uint16_t cmUpdateTitle = 523;
constexpr std::uint16_t cmRefreshEditor = 524;

// Help contexts outside the menus.
constexpr std::uint16_t hcResizing = 1;
constexpr std::uint16_t hcSystemMenu = 1000;
constexpr std::uint16_t hcShiftHeld = 2601;
constexpr std::uint16_t hcCtrlHeld = 2602;
constexpr std::uint16_t hcAltHeld = 2603;
constexpr std::uint16_t hcEditWindow = 2700;
constexpr std::uint16_t hcClipboard = 2205;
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
