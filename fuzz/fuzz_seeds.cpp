// Writes a small starting corpus for each fuzz target into OUTDIR/<target>/, made by the real
// encoders so that the fuzzer starts from files the programs write themselves.
//   fuzz_seeds OUTDIR

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <sys/stat.h>

#include "editor/editor_streams.h"
#include "editor/file_text_editor.h"
#include "editor/text/editor_core.h"
#include "platform/screen/headless.h"
#include "platform/ui/application.h"
#include "platform/ui/button.h"
#include "platform/ui/cluster.h"
#include "platform/ui/commands.h"
#include "platform/ui/control_types.h"
#include "platform/ui/desktop.h"
#include "platform/ui/dialog.h"
#include "platform/ui/help_file.h"
#include "platform/ui/history_button.h"
#include "platform/ui/input_line.h"
#include "platform/ui/label.h"
#include "platform/ui/list_viewer.h"
#include "platform/ui/scroll_bar.h"
#include "platform/ui/static_text.h"
#include "platform/ui/stream.h"
#include "platform/ui/window.h"
#include "shell/config_block.h"
#include "shell/desktop_file.h"
#include "tools/dictbuild/dict_writer.h"

namespace {

// Root of the corpus tree. The helper seed writes each sample below it, so main sets it and
// creates the directory before the first group runs. The groups build their samples in memory and
// pass the finished bytes to seed together with a target's name. Samples for the decoder and
// screen targets are laid out by hand to match how those targets split their input; the others
// come from the programs' own encoders and object streams.
std::string outDir;

// Makes only the last directory level, so outDir must exist already. The result of mkdir is
// ignored because the directory is there from the second sample on; a real failure shows up when
// fopen fails. An existing sample of the same name is replaced.
void seed(const std::string& target, const std::string& name, const std::vector<std::uint8_t>& b) {
    std::string dir = outDir + "/" + target;
    ::mkdir(dir.c_str(), 0755);
    std::string path = dir + "/" + name;
    std::FILE* f = std::fopen(path.c_str(), "wb");
    // Closing is checked as well, since buffered bytes may reach the disk only then and a full
    // disk would otherwise go unnoticed.
    if (f == nullptr || std::fwrite(b.data(), 1, b.size(), f) != b.size() || std::fclose(f) != 0) {
        std::perror(path.c_str());
        std::exit(1);
    }
}

void helpSeeds() {
    std::vector<ui::HelpTopic> topics(2);
    topics[0].paragraphs = {{true, "Flowing text with a reference to the other topic."},
                            {false, "  F1   Help"}};
    topics[0].crossRefs = {{0, 32, 5, 1}};
    topics[1].paragraphs = {{true, "Second topic."}};
    seed("fuzz_help_file", "two_topics", ui::encodeHelpFile(topics, {{0, 0}, {80, 1}}));
    seed("fuzz_help_file", "empty", ui::encodeHelpFile({}, {}));
}

void decoderSeeds() {
    // Control byte 0x1F: a chunk of up to 31 bytes; 0x3F adds a time step; 0x5F reads first.
    auto chunks = [](std::vector<std::string> parts) {
        // The target takes its first byte as options, not as a control byte: a clear low bit
        // selects 0x7F as the erase byte.
        std::vector<std::uint8_t> b = {0};
        for (const std::string& p : parts) {
            // Bits 0x20 and 0x40 are set for each part, so the target moves the clock, drains the
            // events, then feeds the part. The six bytes of "\x1b[1;5C" become 0x66, 10 and the
            // text. Keep parts within 31 bytes: a length of 32 would be masked to 0 and the copied
            // text read as control bytes.
            b.push_back(static_cast<std::uint8_t>(0x60 | (p.size() & 0x1F)));
            // The target multiplies this by 8, so 80 ms pass before each part.
            b.push_back(10);
            b.insert(b.end(), p.begin(), p.begin() + std::min<std::size_t>(p.size(), 31));
        }
        return b;
    };
    // Esc is a part of its own, so time passes and events are read before the x arrives.
    seed("fuzz_input_decoder", "keys", chunks({"ab\x1b[A", "\x1b[1;5C", "\x1bOP", "\x1b", "x"}));
    // A press, its release, and a report that breaks off in the middle.
    seed("fuzz_input_decoder", "mouse", chunks({"\x1b[<0;10;5M", "\x1b[<0;10;5m", "\x1b[<0;1"}));
    seed("fuzz_input_decoder", "kitty",
         chunks({"\x1b[?15u", "\x1b[97;5u", "\x1b[57441;2:1u", "\x1b[27;5;9~", "\x1b[?62;4c"}));
    seed("fuzz_input_decoder", "paste", chunks({"\x1b[200~line\r\n", "two\ttabs\x1b[201~"}));
    // The last character is cut after three of its four bytes; the fourth arrives in the next
    // part.
    seed("fuzz_input_decoder", "utf8", chunks({"\xc3\xa9\xe2\x82\xac", "\xf0\x9f\x98", "\x80"}));
    // Overlong forms of a slash, then a surrogate and a value just past U+10FFFF, then a combining
    // accent and a character that never ends.
    seed("fuzz_input_decoder", "utf8_bad",
         chunks({"\xc0\xaf\xe0\x80\xaf", "\xed\xa0\x80\xf4\x90\x80\x80", "e\xcc\x81\xe2\x9c"}));
}

void screenTextSeeds() {
    // Each call: a byte with the text's length in its top five bits and the call in the low
    // three, a row, a column, then the text.
    auto calls = [](std::vector<std::pair<int, std::string>> list) {
        std::vector<std::uint8_t> b;
        int place = 0;
        for (const auto& [call, text] : list) {
            // For "ab" with call 6 this gives 2 << 3 | 6, or 0x16. The target also tests bit 0x40
            // to invalidate the renderer, so texts of 8 to 15 bytes trigger that too.
            b.push_back(static_cast<std::uint8_t>((text.size() & 0x1F) << 3 | call));
            // The target subtracts 1 from the row and 4 from the column, so these offsets give
            // rows 0 to 4 and columns 0 to 21, inside its 24 by 6 screen. The eighth call lands at
            // row 2, column 21, which makes its resize 25 by 6.
            b.push_back(static_cast<std::uint8_t>(1 + place % 5));
            b.push_back(static_cast<std::uint8_t>(4 + place * 3 % 24));
            b.insert(b.end(), text.begin(), text.begin() + std::min<std::size_t>(text.size(), 31));
            ++place;
        }
        return b;
    };
    seed("fuzz_screen_text", "mixed",
         calls({{0, "caf\xc3\xa9 \xe4\xb8\xad\xe6\x96\x87 e\xcc\x81"},
                {2, "\xf0\x9f\x98\x80\xf0\x9f\x87\xa9\xf0\x9f\x87\xaa\xe2\x9c\x93"},
                {3, "\xc9\xcd\xbb"},
                {4, ""},
                {5, ""},
                {6, "ab"},
                {1, "\xcc\x81\xff\xc0\xaf\xe2\x80\x8d\xf0\x9f\x91\xa8\xe2\x80\x8d"},
                {7, ""}}));
}

void dictionarySeeds() {
    auto words = dictbuild::NormaliseList;
    dictbuild::MainInput input;
    input.header = "LEXIKOTE seed dictionary, ORBEN WORDCRAFT CO";
    input.words = words({"apple", "apply", "banana", "cat", "catalogue", "house", "the", "zebra",
                         "don't", "quibble", "xylophone", "mississippi"});
    input.resident = words({"the", "cat"});
    std::vector<std::uint8_t> image;
    std::string error;
    // A build that fails just leaves its sample out; the run goes on and still returns 0.
    if (dictbuild::BuildMain(input, image, error))
        seed("fuzz_dictionary", "main", image);
    if (dictbuild::BuildSupplemental("LEXIKOTE Supplemental Dictionary", 200,
                                     words({"foo", "quux", "zyzzyva"}), image, error))
        seed("fuzz_dictionary", "supplemental", image);
    if (dictbuild::BuildSupplemental("LEXIKOTE Supplemental Dictionary", 40, {}, image, error))
        seed("fuzz_dictionary", "supplemental_empty", image);
}

// Writes with putObject, the counterpart of the getObject that StreamHarness loads with. The
// registry has to be set before the object is put.
std::vector<std::uint8_t> stored(const ui::StreamRegistry& types, const ui::Streamable& object) {
    ui::MemoryStream out;
    out.setRegistry(&types);
    out.putObject(&object);
    return out.bytes();
}

void streamSeeds(ui::Application& app) {
    (void)app;
    // Holds the same two groups of types that fuzz_object_stream registers, so the target knows
    // the classes stored here.
    ui::StreamRegistry types;
    ui::registerCoreTypes(types);
    ui::registerControlTypes(types);

    auto w = std::make_unique<ui::Window>(ui::Rect(3, 2, 50, 20), "Notes", 3);
    w->options |= ui::ofTileable;
    ui::ScrollBar* v = w->standardScrollBar(ui::ScrollBarSide::Vertical);
    v->setParams(7, 0, 40, 17, 1);
    w->insert(std::make_unique<ui::View>(ui::Rect(1, 1, 20, 5)));
    seed("fuzz_object_stream", "window", stored(types, *w));

    auto d = std::make_unique<ui::Dialog>(ui::Rect(10, 2, 60, 20), "Stored");
    // The literal is split because C and e are hex digits and would otherwise be taken into the
    // \x03 escape.
    d->insert(std::make_unique<ui::StaticText>(ui::Rect(2, 1, 40, 2), "\x03"
                                                                      "Centred"));
    // The label and the history button take this pointer, so the input line has to be inserted
    // before them. The scroll bar precedes the list viewer for the same reason.
    auto* find = d->insert(std::make_unique<ui::InputLine>(ui::Rect(3, 3, 30, 4), 40));
    d->insert(std::make_unique<ui::Label>(ui::Rect(2, 2, 8, 3), "~F~ind", find));
    d->insert(std::make_unique<ui::HistoryButton>(ui::Rect(30, 3, 33, 4), find, 42));
    d->insert(std::make_unique<ui::CheckBoxes>(ui::Rect(3, 8, 30, 10),
                                               std::vector<std::string>{"~A~lpha", "~B~eta"}));
    d->insert(std::make_unique<ui::RadioButtons>(ui::Rect(3, 10, 30, 12),
                                                 std::vector<std::string>{"~S~ingle", "~T~wo"}));
    auto* bar = d->insert(std::make_unique<ui::ScrollBar>(ui::Rect(30, 12, 31, 16)));
    d->insert(std::make_unique<ui::ListViewer>(ui::Rect(3, 12, 30, 16), 2, nullptr, bar));
    d->insert(
        std::make_unique<ui::Button>(ui::Rect(35, 3, 45, 5), "O~K~", ui::cmOK, ui::bfDefault));
    seed("fuzz_object_stream", "dialog", stored(types, *d));
}

void shellSeeds(ui::Application& app) {
    shell::ConfigBlock block;
    block.helpFileName = "QUIBREN.HLP";
    block.desktopFileName = "/tmp/QUIBREN.DSK";
    block.desktopEnabled = true;
    std::uint8_t bytes[shell::configBlockSize];
    shell::encodeConfigBlock(block, bytes);
    std::vector<std::uint8_t> b(bytes, bytes + sizeof bytes);
    seed("fuzz_config_block", "block", b);
    // A DOS program header of two 512-byte pages, the block behind them.
    std::vector<std::uint8_t> program(1024, 0);
    program[0] = 'M';
    program[1] = 'Z';
    // Zero bytes in the last page means that page is full, so two pages end at 2 * 512 = 1024,
    // exactly where the block is appended.
    program[2] = 0;
    program[4] = 2;
    program.insert(program.end(), b.begin(), b.end());
    seed("fuzz_config_block", "program", program);

    editor::EditorCore core(4096);
    core.autoIndent = true;
    core.jumpLineText.assign("12");
    core.markers[0] = 3;
    ui::MemoryStream fields;
    editor::storeEditorFields(fields, core);
    seed("fuzz_editor_streams", "fields", fields.bytes());

    // A reference to the application's own registry, so the types added here are also there when
    // the desktop is written.
    ui::StreamRegistry& types = app.streamRegistry();
    ui::registerControlTypes(types);
    editor::registerEditorStreamTypes(types);
    auto window = std::make_unique<editor::TextEditWindow>(ui::Rect(0, 0, 60, 15), "", 1);
    // Stored before the window is moved into the desktop, after which the pointer is empty.
    seed("fuzz_editor_streams", "edit_window", stored(types, *window));

    app.desktop->insert(std::move(window));
    auto plain = std::make_unique<ui::Window>(ui::Rect(5, 3, 40, 12), "plain", 2);
    plain->options |= ui::ofTileable;
    app.desktop->insert(std::move(plain));
    ui::MemoryStream desktop;
    desktop.setRegistry(&types);
    // Both windows must be on the desktop by now, as writeDesktop takes them from the application.
    shell::writeDesktop(app, desktop);
    seed("fuzz_desktop_file", "two_windows", desktop.bytes());
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: fuzz_seeds OUTDIR\n");
        return 2;
    }
    outDir = argv[1];
    ::mkdir(outDir.c_str(), 0755);
    helpSeeds();
    decoderSeeds();
    screenTextSeeds();
    dictionarySeeds();
    // Declared before the application that uses it, so it is destroyed after it.
    screen::HeadlessDevice device(80, 25);
    ui::Application app(device);
    app.initViews();
    streamSeeds(app);
    shellSeeds(app);
    return 0;
}
