#pragma once
// How a static text is laid out in its rectangle: byte 13 ends a line, byte 3 at the start of a
// line centres it, and a line wider than the rectangle wraps at a blank (a word wider than the
// whole width is cut). Message boxes lay out their texts the same way.

#include <string>
#include <string_view>
#include <vector>

namespace ui {

constexpr char centreMark = 3;
constexpr char lineEnd = 13;

// At most height rows, each exactly width bytes (padded with blanks).
std::vector<std::string> layoutStaticText(std::string_view text, int width, int height);

// The number of rows the text takes at that width, with no limit on the height.
int staticTextRows(std::string_view text, int width);

} // namespace ui
