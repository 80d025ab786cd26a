// Compiled help files from outside: the bytes are parsed as they come, and again with the
// header's length and checksum made to fit, so that damage inside the topics gets past the
// checksum. Every topic of a file that loads is laid out as the help window would, and what
// the window relies on is checked: references inside their paragraph and pointing at a topic,
// spans inside the lines they mark.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "fuzz/fuzz_common.h"
#include "platform/ui/help_file.h"
#include "platform/ui/help_layout.h"

namespace {

constexpr std::size_t headerSize = 20;

void put32(std::uint8_t* at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i)
        at[i] = static_cast<std::uint8_t>(v >> (8 * i));
}

void check(const ui::HelpFile& file, std::size_t width) {
    for (std::size_t t = 0; t < file.topicCount(); ++t) {
        const ui::HelpTopic& topic = file.topic(t);
        for (const ui::HelpCrossRef& r : topic.crossRefs) {
            if (r.paragraph >= topic.paragraphs.size() || r.target >= file.topicCount())
                fuzz::fail("a cross reference names a paragraph or topic that is not there");
            const std::string& text = topic.paragraphs[r.paragraph].text;
            if (std::size_t(r.offset) + r.length > text.size())
                fuzz::fail("a cross reference runs past its paragraph");
        }
        ui::HelpLayout layout = ui::layoutHelpTopic(topic, width);
        for (const ui::HelpSpan& s : layout.spans) {
            if (s.crossRef >= topic.crossRefs.size() || s.line >= layout.lines.size() ||
                s.column + s.length > layout.lines[s.line].size())
                fuzz::fail("a layout span lies outside its line");
        }
    }
    for (std::uint32_t context : {0u, 1u, 2u, 80u, 1000u, 65535u}) {
        auto index = file.topicOfContext(static_cast<std::uint16_t>(context));
        if (index && *index >= file.topicCount())
            fuzz::fail("a context leads to a topic that is not there");
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // The last byte picks the window width, 1 to 128, as a user can make the window narrow.
    std::size_t width = size != 0 ? data[size - 1] % 128 + 1 : 40;
    {
        ui::HelpFile file;
        if (file.parse(data, size) == ui::HelpError::None)
            check(file, width);
    }
    if (size >= headerSize) {
        std::vector<std::uint8_t> fixed(data, data + size);
        put32(fixed.data() + 12, static_cast<std::uint32_t>(size));
        put32(fixed.data() + 16, ui::helpChecksum(fixed.data() + headerSize, size - headerSize));
        ui::HelpFile file;
        if (file.parse(fixed.data(), fixed.size()) == ui::HelpError::None)
            check(file, width);
    }
    return 0;
}
