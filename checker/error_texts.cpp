/*
 * Turns an error number into the words and title of an error box. A description is looked up in a
 * fixed table first, then asked of an optional hook, and last built from the number itself; the
 * engine's own codes have a second table that is reached through such a hook. The title takes a
 * separate path: a number is mapped to a locus, and the locus to a title. Nothing here keeps state
 * between calls, so the functions can be called in any order.
 */
#include "checker/error_texts.h"

#include <cstdio>

namespace checker {

namespace {

// Entries are found by comparing number, not by position, so the numbers may have gaps; if one
// appeared twice, the earlier entry would win.
struct ErrorText {
    std::uint16_t number;
    const char* text;
};

// Several texts end in a blank; the box shows them exactly so.
constexpr ErrorText errorTexts[] = {
    {1, "Invalid DOS Function Number"},
    {2, "File not found "},
    {3, "Path not found "},
    {4, "Too many open files "},
    {5, "File access denied "},
    {6, "Invalid file handle "},
    {7, "Memory Control Block Destroyed"},
    {8, "Not Enough Memory"},
    {9, "Invalid Memory Block Address"},
    {10, "Environment Scrambled"},
    {11, "Bad Program EXE File"},
    {12, "Invalid file access mode"},
    {13, "Invalid Data"},
    {14, "Unknown Unit"},
    {15, "Invalid drive number "},
    {16, "Cannot remove current directory"},
    {17, "Cannot rename across drives"},
    {18, "Disk Read/Write Error"},
    {19, "Disk Write-Protected"},
    {20, "Unknown Unit"},
    {21, "Drive Not Ready"},
    {22, "Unknown Command"},
    {23, "Data CRC Error"},
    {24, "Bad Request Structure Length"},
    {25, "Seek Error"},
    {26, "Unknown Media Type"},
    {27, "Sector Not Found"},
    {28, "Printer Out Of Paper"},
    {29, "Disk Write Error"},
    {30, "Disk Read Error"},
    {31, "General Failure"},
    {32, "Sharing Violation"},
    {33, "Lock Violation"},
    {34, "Invalid Disk Change"},
    {35, "File Control Block Gone"},
    {36, "Sharing Buffer Exceeded"},
    {50, "Unsupported Network Request"},
    {51, "Remote Machine Not Listening"},
    {52, "Duplicate Network Name"},
    {53, "Network Name NOT Found"},
    {54, "Network BUSY"},
    {55, "Device No Longer Exists On NETWORK"},
    {56, "NetBIOS Command Limit Exceeded"},
    {57, "Adapter Hardware ERROR"},
    {58, "Incorrect Response From NETWORK"},
    {59, "Unexpected NETWORK Error"},
    {60, "Remote Adapter Incompatible"},
    {61, "Print QUEUE FULL"},
    {62, "No space For Print File"},
    {63, "Print File Cancelled"},
    {64, "Network Name Deleted"},
    {65, "Network Access Denied"},
    {66, "Incorrect Network Device Type"},
    {67, "Network Name Not Found"},
    {68, "Network Name Limit Exceeded"},
    {69, "NetBIOS session limit exceeded"},
    {70, "Filer Sharing temporarily paused"},
    {71, "Network Request Not Accepted"},
    {72, "Print or Disk File Paused"},
    {80, "File Already Exists"},
    {82, "Cannot Make Directory"},
    {83, "Fail On Critical Error"},
    {84, "Too Many Redirections"},
    {85, "Duplicate Redirection"},
    {86, "Invalid Password"},
    {87, "Invalid Parameter"},
    {88, "Network Device Fault"},
    {89, "Function Not Supported By NETWORK"},
    {90, "Required Component NOT Installed"},
    {98, "Disk Full"},
    {100, "Disk read error"},
    {101, "Disk write error"},
    {102, "File not assigned"},
    {103, "File not open"},
    {104, "File not open for input"},
    {105, "File not open for output"},
    {106, "Invalid numeric format"},
    {150, "Disk is write_protected"},
    {151, "Unknown unit"},
    {152, "Drive not ready"},
    {153, "Unknown command"},
    {154, "CRC error in data"},
    {155, "Bad drive request structure length"},
    {156, "Disk seek error"},
    {157, "Unknown media type"},
    {158, "Sector not found"},
    {159, "Printer out of paper"},
    {160, "Device write fault"},
    {161, "Device read fault"},
    {162, "Hardware Failure"},
    {163, "Sharing Confilct"},
    {200, "Division by zero "},
    {201, "Range check error "},
    {202, "Stack overflow error "},
    {203, "Heap overflow error "},
    {204, "Invalid pointer operation "},
    {205, "Floating point overflow "},
    {206, "Floating point underflow "},
    {207, "Invalid floating point operation "},
};

// Indexed by code minus 800, so order matters: 805 gives index 5, "user list full". A text added
// or removed here must go with a change to the range test in EngineCodeText.
constexpr const char* engineTexts[] = {
    "file is not a standard dictionary", "file is not an auxilary dictionary",
    "wrong spell file version",          "Wrong user list file version",
    "no user dictionary was specified",  "user list full",
    "invalid dictionary number",         "word must begin with A-Z",
    "Maximum number of dictionaries",    "Supplemental dictionary is corrupt",
};

} // namespace

std::string UnknownErrorText(std::uint16_t number) {
    char buffer[32];
    // The width pads with blanks on the left, so 7 gives "#  7 " and 1234 is printed whole. The
    // longest result, for a five-digit number, is 21 characters and its terminator, which fits the
    // buffer.
    std::snprintf(buffer, sizeof buffer, "Unknown error #%3u ", static_cast<unsigned>(number));
    return buffer;
}

// The pointer leads to a string literal, so it stays valid for the whole run and the caller must
// not free it.
const char* KnownErrorText(std::uint16_t number) {
    for (const ErrorText& entry : errorTexts)
        if (entry.number == number)
            return entry.text;
    return nullptr;
}

std::string ErrorDescription(std::uint16_t number, DescriptionHook hook) {
    // The table comes first, so a hook cannot replace the text of a number listed there.
    if (const char* text = KnownErrorText(number))
        return text;
    // The hook's answer is final: an empty string is returned as it is and does not fall through
    // to the unknown text.
    if (hook != nullptr)
        return hook(number);
    return UnknownErrorText(number);
}

std::string EngineCodeText(std::uint16_t number) {
    // Both bounds guard the array index, which runs from 0 for 800 to 9 for 809.
    if (number >= 800 && number <= 809)
        return engineTexts[number - 800];
    return UnknownErrorText(number);
}

// The groups below do not overlap, so their order does not affect the result.
std::uint8_t LocusFromNumber(std::uint16_t n) {
    if (n == 94)
        return 5;
    if (n == 98 || (n >= 100 && n <= 105) || (n >= 150 && n <= 152) || (n >= 155 && n <= 158) ||
        n == 160 || n == 161)
        return 1;
    // LocusTitle has no case for 100, so these numbers get its default title, as 0 does, yet a
    // caller can still tell them from a number that implies nothing.
    if (n == 106 || n == 153 || n == 154 || n == 162 || n == 200)
        return 100;
    if (n == 159)
        return 4;
    if (n == 163)
        return 10;
    // For example, 202 (stack overflow) gives 5, which LocusTitle shows as a memory error; 200 was
    // already taken above.
    if (n >= 201 && n <= 207)
        return 5;
    // Low DOS numbers such as 2, "File not found ", end here.
    return 0;
}

const char* LocusTitle(std::uint8_t locus) {
    // LocusFromNumber never yields 2, 3 or 15, so those cases serve only a locus obtained
    // elsewhere.
    switch (locus) {
    case 1:
    case 2:
        return " Disk Error ";
    case 3:
        return " Network Error  ";
    case 4:
        return " Serial Device Error ";
    case 5:
        return " Memory Error ";
    case 10:
        return " Network Problem ";
    case 15:
        return " Program Problem ";
    default:
        return " Unrecoverable Error ";
    }
}

} // namespace checker
