// Object streams from outside: the bytes are read as a stream of registered objects of the
// framework (views, frames, scroll bars, groups, windows and every control), as a desktop or
// resource file would hand them over.

#include <cstddef>
#include <cstdint>

#include "fuzz/fuzz_stream_support.h"
#include "platform/ui/control_types.h"
#include "platform/ui/stream.h"

namespace {

void registerTypes(ui::StreamRegistry& r) {
    ui::registerCoreTypes(r);
    ui::registerControlTypes(r);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static fuzz::StreamHarness harness(registerTypes);
    harness.loadAll(data, size, 8);
    return 0;
}
