#pragma once
// Text carried from one kind to the other: a paste between a UTF-8 and a code page 437 text, a
// search text from a dialog (code page 437) into a UTF-8 text, a UTF-8 text on its way to a
// printer that takes code page 437.

#include <string>
#include <string_view>

#include "editor/text/editor_core.h"
#include "platform/unicode/cp437.h"

namespace editor {

// Code page 437 as UTF-8 (see unicode::cp437ToUtf8).
using unicode::cp437ToUtf8;

// UTF-8 as code page 437, where the code page has the characters (see unicode::utf8ToCp437).
using unicode::utf8ToCp437;

// bytes of a text of kind from, for a text of kind to; false (missing set) as utf8ToCp437.
bool convertText(std::string_view bytes, TextKind from, TextKind to, std::string& out,
                 char32_t& missing);

} // namespace editor
