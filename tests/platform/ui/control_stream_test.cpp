/*
 * Writes a dialog full of controls to a memory stream, reads it back and checks that the copy has
 * the same data, look and behaviour. One helper builds the dialog and another the type registry,
 * which both the writing and the reading stream need. The original is filled through setData()
 * before it is stored, and the two dialogs are then run one after the other under a scripted
 * harness. A second test cuts the same stream at each length and expects an error.
 */
#include <cstring>
#include <memory>

#include <gtest/gtest.h>

#include "platform/screen/keys.h"
#include "platform/ui/button.h"
#include "platform/ui/cluster.h"
#include "platform/ui/control_types.h"
#include "platform/ui/dialog.h"
#include "platform/ui/history_button.h"
#include "platform/ui/history_lists.h"
#include "platform/ui/input_line.h"
#include "platform/ui/label.h"
#include "platform/ui/list_viewer.h"
#include "platform/ui/scroll_bar.h"
#include "platform/ui/static_text.h"
#include "platform/ui/stream.h"
#include "tests/platform/ui/control_harness.h"

namespace {

using namespace screen;

std::unique_ptr<ui::Dialog> makeDialog() {
    auto d = std::make_unique<ui::Dialog>(ui::Rect(10, 2, 60, 20), "Stored");
    // The literal is split because C and e are hex digits and would otherwise be taken into the
    // \x03 escape.
    d->insert(std::make_unique<ui::StaticText>(ui::Rect(2, 1, 40, 2), "\x03"
                                                                      "Centred text"));
    auto* find = d->insert(std::make_unique<ui::InputLine>(ui::Rect(3, 3, 30, 4), 40));
    d->insert(std::make_unique<ui::Label>(ui::Rect(2, 2, 8, 3), "~F~ind", find));
    d->insert(std::make_unique<ui::HistoryButton>(ui::Rect(30, 3, 33, 4), find, 42));
    auto* other = d->insert(std::make_unique<ui::InputLine>(ui::Rect(3, 6, 30, 7), 10));
    d->insert(std::make_unique<ui::Label>(ui::Rect(2, 5, 9, 6), "~O~ther", other));
    d->insert(std::make_unique<ui::CheckBoxes>(ui::Rect(3, 8, 30, 10),
                                               std::vector<std::string>{"~A~lpha", "~B~eta"}));
    d->insert(std::make_unique<ui::RadioButtons>(ui::Rect(3, 10, 30, 12),
                                                 std::vector<std::string>{"~S~ingle", "~T~wo"}));
    auto* bar = d->insert(std::make_unique<ui::ScrollBar>(ui::Rect(30, 12, 31, 16)));
    d->insert(std::make_unique<ui::ListViewer>(ui::Rect(3, 12, 30, 16), 2, nullptr, bar));
    d->insert(
        std::make_unique<ui::Button>(ui::Rect(35, 3, 45, 5), "O~K~", ui::cmOK, ui::bfDefault));
    d->insert(
        std::make_unique<ui::Button>(ui::Rect(35, 6, 45, 8), "Cancel", ui::cmCancel, ui::bfNormal));
    find->select();
    return d;
}

struct Record {
    // Fields follow the order of insertion: the 40-character line at 0 and the 10-character line
    // at 41, each with a leading length byte, then two bytes each for the check boxes at 52 and
    // the radio buttons at 54. That makes 56 bytes; the other controls add none.
    std::uint8_t data[41 + 11 + 2 + 2];
};

ui::StreamRegistry registry() {
    ui::StreamRegistry r;
    ui::registerCoreTypes(r);
    ui::registerControlTypes(r);
    return r;
}

TEST(ControlStreams, ADialogComesBackWithItsControlsAndTheirLinks) {
    ui::historyLists().clear();
    const ui::StreamRegistry types = registry();
    auto original = makeDialog();
    Record in{};
    in.data[0] = 3;
    std::memcpy(in.data + 1, "abc", 3);
    in.data[41] = 2;
    std::memcpy(in.data + 42, "xy", 2);
    // Bit 1 ticks the second box, whereas the radio value below is an index, so 1 picks the second
    // button.
    in.data[52] = 0x02; // check boxes
    in.data[54] = 1;    // radio buttons
    original->setData(&in);

    ui::MemoryStream out;
    out.setRegistry(&types);
    out.putObject(original.get());
    ASSERT_TRUE(out.ok());
    ui::MemoryStream back(out.bytes());
    back.setRegistry(&types);
    std::unique_ptr<ui::Dialog> loaded = back.getObjectAs<ui::Dialog>();
    ASSERT_NE(loaded, nullptr) << back.status();
    // Nothing may be left over, which shows that reading consumed exactly what writing produced.
    EXPECT_EQ(back.remaining(), 0u);

    ASSERT_EQ(loaded->dataSize(), sizeof(Record));
    Record got{};
    loaded->getData(&got);
    EXPECT_EQ(std::memcmp(&in, &got, sizeof in), 0);

    // Both draw the same, and the loaded labels and history button act on their lines.
    std::vector<std::string> rows[2];
    for (int i = 0; i < 2; ++i) {
        uitest::Harness h;
        ui::Dialog& d = i == 0 ? *original : *loaded;
        // Rows are captured before any other key runs, so both pictures show the stored state and
        // not the edits made to the loaded copy.
        h.check([&, i] {
            for (int y = 2; y < 20; ++y)
                rows[i].push_back(h.row(y));
        });
        if (i == 1) {
            // Alt+O works only if the loaded label still points to its own input line; "zz" then
            // replaces the "xy" there. Alt+F tests the other label and puts the focus where Down
            // reaches the history button's link.
            h.key(kbAltO);
            h.text("zz");
            h.key(kbAltF);
            h.key(kbDown); // the history drop-down of the find line
            h.key(kbEsc);
        }
        h.key(kbEnter);
        EXPECT_EQ(h.exec(d), ui::cmOK);
    }
    EXPECT_EQ(rows[0], rows[1]);
    loaded->getData(&got);
    // Byte 41 holds the length of the second line and its text starts at 42.
    EXPECT_EQ(std::string(reinterpret_cast<char*>(got.data + 42), got.data[41]), "zz");
    EXPECT_EQ(ui::historyLists().entry(42, 0), "abc");
}

TEST(ControlStreams, ACutOrDamagedStreamGivesAnErrorAndNoDialog) {
    const ui::StreamRegistry types = registry();
    auto original = makeDialog();
    ui::MemoryStream out;
    out.setRegistry(&types);
    out.putObject(original.get());
    const std::vector<std::uint8_t>& bytes = out.bytes();
    // Stops one byte short of the full stream, so that even the longest cut must fail, both with a
    // null result and with the stream's error state set.
    for (std::size_t n = 1; n < bytes.size(); ++n) {
        ui::MemoryStream cut(std::vector<std::uint8_t>(bytes.begin(), bytes.begin() + n));
        cut.setRegistry(&types);
        EXPECT_EQ(cut.getObjectAs<ui::Dialog>(), nullptr) << n;
        EXPECT_FALSE(cut.ok()) << n;
    }
}

} // namespace
