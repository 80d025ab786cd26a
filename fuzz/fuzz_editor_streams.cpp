// The editor's stored forms from outside: the bytes are read as an editor's own fields, then as
// a stream of objects of the framework and of the editor (edit windows, file editors, memo
// editors, position indicators), loaded, stored again and drawn.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "editor/editor_streams.h"
#include "editor/file_text_editor.h"
#include "editor/text/editor_core.h"
#include "fuzz/fuzz_common.h"
#include "fuzz/fuzz_stream_support.h"
#include "platform/ui/control_types.h"
#include "platform/ui/stream.h"

namespace {

void registerTypes(ui::StreamRegistry& r) {
    ui::registerCoreTypes(r);
    ui::registerControlTypes(r);
    editor::registerEditorStreamTypes(r);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    {
        ui::MemoryStream in(std::vector<std::uint8_t>(data, data + size));
        editor::EditorCore core(64);
        (void)editor::loadEditorFields(in, core);
        if (in.ok()) {
            ui::MemoryStream out;
            editor::storeEditorFields(out, core);
            if (!out.ok() || out.bytes().size() != editor::storedEditorFieldsSize)
                fuzz::fail("loaded editor fields do not store as 112 bytes");
        }
    }
    static fuzz::StreamHarness harness(registerTypes);
    harness.loadAll(data, size, 4);
    return 0;
}
