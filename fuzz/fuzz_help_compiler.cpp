// Help sources from outside through the help compiler, once with the bytes taken as they are
// and once read as UTF-8 through the code page table. Whatever compiles must encode into a file
// the help reader loads with the same topics.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/fuzz_common.h"
#include "platform/ui/help_file.h"
#include "tools/helpc/help_compiler.h"

namespace {

// The table is loaded on the first call and shared by all later runs, so inputs must not change
// it. Its path is fixed at compile time, and the file must still be there when the fuzzer runs.
const helpc::CharMap& codePage() {
    static helpc::CharMap map = [] {
        helpc::CharMap m;
        std::string error;
        if (!helpc::loadCharMap(QUIBREN_SOURCE_DIR "/data/cp437.tsv", m, error))
            fuzz::fail("the code page table cannot be read");
        return m;
    }();
    return map;
}

// A refused source is a normal outcome as long as at least one error comes with it; only an
// accepted one goes on to the round trip.
void compile(std::string_view source, const helpc::CharMap& map) {
    helpc::CompiledHelp out;
    std::vector<helpc::SourceError> errors;
    if (!helpc::compileHelpSource(source, map, out, errors)) {
        if (errors.empty())
            fuzz::fail("the compiler refused a source without saying why");
        return;
    }
    std::vector<std::uint8_t> bytes = ui::encodeHelpFile(out.topics, out.contexts);
    ui::HelpFile file;
    if (file.parse(bytes.data(), bytes.size()) != ui::HelpError::None)
        fuzz::fail("a compiled help file does not load");
    // Compared before the loop, which uses the indexes of out.topics on the loaded file as well.
    if (file.topicCount() != out.topics.size())
        fuzz::fail("a compiled help file loads with another topic count");
    for (std::size_t t = 0; t < out.topics.size(); ++t) {
        const ui::HelpTopic& a = out.topics[t];
        const ui::HelpTopic& b = file.topic(t);
        // Equal paragraph counts keep b.paragraphs[p] in range below. Of the cross references only
        // the number is compared, not their offsets or targets.
        if (a.paragraphs.size() != b.paragraphs.size() || a.crossRefs.size() != b.crossRefs.size())
            fuzz::fail("a compiled topic loads with other paragraphs or references");
        for (std::size_t p = 0; p < a.paragraphs.size(); ++p)
            if (a.paragraphs[p].text != b.paragraphs[p].text ||
                a.paragraphs[p].wrap != b.paragraphs[p].wrap)
                fuzz::fail("a compiled paragraph loads with other text");
    }
    // A context the file lost gives an empty result, which differs from any topic and so fails
    // too.
    for (const auto& [context, topic] : out.contexts)
        if (file.topicOfContext(context) != topic)
            fuzz::fail("a compiled context leads to another topic");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // The view carries its own length, so zero bytes stay part of the source and no terminator is
    // needed.
    std::string_view source(reinterpret_cast<const char*>(data), size);
    compile(source, helpc::CharMap());
    compile(source, codePage());
    return 0;
}
