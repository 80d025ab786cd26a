// Settings blocks from outside: the bytes are decoded as a block (whole or cut short), and read
// as a settings file, which may start with a DOS program header that places the block. What
// decodes must fit the block's fields and decode to itself after encoding.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "fuzz/fuzz_common.h"
#include "shell/config_block.h"

namespace {

bool same(const shell::ConfigBlock& a, const shell::ConfigBlock& b) {
    return a.spellCheckerPath == b.spellCheckerPath && a.helpFileName == b.helpFileName &&
           a.desktopFileName == b.desktopFileName && a.printerType == b.printerType &&
           a.defaultRightMargin == b.defaultRightMargin && a.printTopMargin == b.printTopMargin &&
           a.printLeftMargin == b.printLeftMargin && a.desktopEnabled == b.desktopEnabled;
}

void checkBlock(const shell::ConfigBlock& block) {
    for (const std::string* text :
         {&block.spellCheckerPath, &block.helpFileName, &block.desktopFileName})
        if (text->size() > shell::configTextCapacity)
            fuzz::fail("a decoded text is longer than its field");
    std::uint8_t bytes[shell::configBlockSize];
    shell::encodeConfigBlock(block, bytes);
    if (!shell::hasConfigMarker(bytes, sizeof bytes))
        fuzz::fail("an encoded block lacks its marker");
    shell::ConfigBlock again;
    shell::decodeConfigBlock(bytes, sizeof bytes, again);
    if (!same(block, again))
        fuzz::fail("a decoded block decodes differently after encoding");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    (void)shell::hasConfigMarker(data, size);
    (void)shell::imageSizeOf(data, size);
    shell::ConfigBlock block;
    shell::decodeConfigBlock(data, size, block);
    checkBlock(block);

    std::string path = fuzz::tempFile("QUIBREN.CFG");
    fuzz::writeFile(path, data, size);
    (void)shell::hasAppendedData(path);
    shell::ConfigBlock fromFile;
    if (shell::readConfigBlock(path, fromFile) == shell::ReadResult::Read)
        checkBlock(fromFile);
    return 0;
}
