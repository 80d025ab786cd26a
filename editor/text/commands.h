/*
 * EditorCore::runCommand switches on these numbers: one with its own case runs that command, while
 * the marker and printer numbers are matched as ranges. Anything else, such as cmSave or cmPrint,
 * makes it return false with the text unchanged. A new number needs to stay clear of those ranges,
 * or it is taken for a marker or printer unless it has its own case.
 */
#pragma once
// The command numbers the editor engine handles or enables.

#include <cstdint>

namespace editor {

constexpr std::uint16_t cmCut = 20;
constexpr std::uint16_t cmCopy = 21;
constexpr std::uint16_t cmPaste = 22;
constexpr std::uint16_t cmUndo = 23;
constexpr std::uint16_t cmClear = 24;
constexpr std::uint16_t cmSpellCheck = 60; // answered by the spell-checking edit window
constexpr std::uint16_t cmScrollBarChanged = 53;
constexpr std::uint16_t cmSave = 80;
constexpr std::uint16_t cmSaveAs = 81;
// Find, replace and search again return before runCommand's lock, cursor tracking and blank
// trimming.
constexpr std::uint16_t cmFind = 82;
constexpr std::uint16_t cmReplace = 83;
constexpr std::uint16_t cmSearchAgain = 84;
constexpr std::uint16_t cmSaveClose = 85;
constexpr std::uint16_t cmSaveExit = 86;
constexpr std::uint16_t cmCenterLine = 200;
constexpr std::uint16_t cmGoWindowBottom = 201;
constexpr std::uint16_t cmGoWindowTop = 202;
constexpr std::uint16_t cmToggleAutoIndent = 203;
constexpr std::uint16_t cmSplitLine = 204;
constexpr std::uint16_t cmJumpToLine = 205;
// The offset picks the bookmark: 206 gives marker 0, kept in markers[9], and 207 gives marker 1,
// in markers[0].
constexpr std::uint16_t cmGoMarker0 = 206; // 207 to 215: cmGoMarker1 to cmGoMarker9
constexpr std::uint16_t cmGoMarker9 = 215;
constexpr std::uint16_t cmReformatDocument = 216;
constexpr std::uint16_t cmReformatParagraph = 217;
constexpr std::uint16_t cmSetRightMargin = 218;
constexpr std::uint16_t cmScrollLineDown = 219;
constexpr std::uint16_t cmScrollLineUp = 220;
constexpr std::uint16_t cmCopyWord = 221;
// Keeps the order of the go-to range: 224 stores the cursor in markers[1], where 208 looks for it.
constexpr std::uint16_t cmSetMarker0 = 222; // 223 to 231: cmSetMarker1 to cmSetMarker9
constexpr std::uint16_t cmSetMarker9 = 231;
constexpr std::uint16_t cmEditTabRuler = 232;
constexpr std::uint16_t cmTab = 233;
constexpr std::uint16_t cmToggleWordWrap = 234;
constexpr std::uint16_t cmJustifyParagraph = 236;
constexpr std::uint16_t cmInsertDate = 241;
constexpr std::uint16_t cmInsertTime = 244;
constexpr std::uint16_t cmRedo = 245; // the step last undone, done again
constexpr std::uint16_t cmPrint = 255;
// Numbers from 270 to 274 are accepted, and the number itself is stored in printerType.
constexpr std::uint16_t cmPrinterEpson = 270;
constexpr std::uint16_t cmPrinterLaserJet = 274;
constexpr std::uint16_t cmGoLeft = 500;
constexpr std::uint16_t cmGoRight = 501;
constexpr std::uint16_t cmGoWordLeft = 502;
constexpr std::uint16_t cmGoWordRight = 503;
constexpr std::uint16_t cmGoLineStart = 504;
constexpr std::uint16_t cmGoLineEnd = 505;
constexpr std::uint16_t cmGoLineUp = 506;
constexpr std::uint16_t cmGoLineDown = 507;
constexpr std::uint16_t cmGoPageUp = 508;
constexpr std::uint16_t cmGoPageDown = 509;
constexpr std::uint16_t cmGoTextStart = 510;
constexpr std::uint16_t cmGoTextEnd = 511;
constexpr std::uint16_t cmBreakLine = 512;
constexpr std::uint16_t cmDeleteLeft = 513;
constexpr std::uint16_t cmDeleteRight = 514;
constexpr std::uint16_t cmDeleteWord = 515;
constexpr std::uint16_t cmDeleteToLineStart = 516;
constexpr std::uint16_t cmDeleteToLineEnd = 517;
constexpr std::uint16_t cmDeleteLine = 518;
constexpr std::uint16_t cmToggleOverwrite = 519;
// Empties the selection at the cursor before turning selecting on; cmDropSelection leaves it off.
constexpr std::uint16_t cmBeginSelection = 520;
constexpr std::uint16_t cmDropSelection = 521;
// Broadcasts an edit window answers.
constexpr std::uint16_t cmUpdateTitle = 523;
constexpr std::uint16_t cmRefreshEditor = 524;

} // namespace editor
