#pragma once
// The generated table behind cp437.h; used only inside this folder.

namespace unicode::detail {

// The code point shown for each byte, from data/cp437.tsv.
extern const char32_t cp437CodePoints[256];

} // namespace unicode::detail
