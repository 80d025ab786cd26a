// The controls inside the real application on the headless screen: keys travel from the
// device through the event queue, and the screen is read back from the device.

#include <memory>

#include <gtest/gtest.h>

#include "platform/screen/headless.h"
#include "platform/screen/keys.h"
#include "platform/ui/application.h"
#include "platform/ui/button.h"
#include "platform/ui/cluster.h"
#include "platform/ui/dialog.h"
#include "platform/ui/help_window.h"
#include "platform/ui/history_button.h"
#include "platform/ui/history_lists.h"
#include "platform/ui/input_line.h"
#include "platform/ui/label.h"

namespace {

using namespace screen;

// Input is queued before the dialog starts, because executeOnDesktop() does not return until the
// dialog ends. The callback therefore has to both check the screen and push the Enter that closes
// it.
TEST(ControlsInTheApplication, ADialogRunsOnTheDesktopWithTypedKeys) {
    // The history lists are shared by the process, so entries left by another test could take
    // place 0 of list 10.
    ui::historyLists().clear();
    HeadlessDevice dev(80, 25);
    ui::Application app(dev);
    app.initViews();
    auto d = std::make_unique<ui::Dialog>(ui::Rect(10, 3, 50, 13), "Find");
    auto* line = d->insert(std::make_unique<ui::InputLine>(ui::Rect(3, 3, 32, 4), 80));
    d->insert(std::make_unique<ui::Label>(ui::Rect(2, 2, 15, 3), "~T~ext to find", line));
    d->insert(std::make_unique<ui::HistoryButton>(ui::Rect(32, 3, 35, 4), line, 10));
    auto* checks = d->insert(std::make_unique<ui::CheckBoxes>(
        ui::Rect(3, 5, 35, 7), std::vector<std::string>{"~C~ase sensitive", "~W~hole words"}));
    d->insert(std::make_unique<ui::Button>(ui::Rect(7, 7, 17, 9), "O~K~", ui::cmOK, ui::bfDefault));
    line->select();

    dev.pushText("needle");
    dev.pushKey(kbAltC);
    app.atInputEnd([&] {
        // The plain application has no menu bar: desktop row 3 is screen row 3.
        EXPECT_NE(dev.rowText(3).find(" Find "), std::string::npos) << dev.screenUtf8();
        // Adds the dialog's top row, 3, to the control's own row inside the dialog.
        EXPECT_NE(dev.rowText(3 + 3).find("needle"), std::string::npos) << dev.screenUtf8();
        EXPECT_NE(dev.rowText(3 + 5).find("[X] Case sensitive"), std::string::npos);
        dev.pushKey(kbEnter);
    });
    EXPECT_EQ(app.executeOnDesktop(*d), ui::cmOK);
    EXPECT_EQ(line->text(), "needle");
    // Bit 0 stands for the first box, the one Alt+C ticked; the second box would add 2.
    EXPECT_EQ(checks->value, 1);
    // List 10 is the number given to the history button, and the accepted text is its entry 0.
    EXPECT_EQ(ui::historyLists().entry(10, 0), "needle");
}

TEST(ControlsInTheApplication, TheHelpWindowShowsItsTopicAndClosesOnEsc) {
    ui::HelpTopic topic;
    topic.paragraphs.push_back({true, "Press F2 to save."});
    // The pair ties help context 2700 to topic index 0, the only topic, and the window below is
    // opened with that same number.
    std::vector<std::uint8_t> bytes = ui::encodeHelpFile({topic}, {{2700, 0}});
    ui::HelpFile file;
    ASSERT_EQ(file.parse(bytes.data(), bytes.size()), ui::HelpError::None);

    HeadlessDevice dev(80, 25);
    ui::Application app(dev);
    app.initViews();
    ui::HelpWindow w(file, 2700);
    app.atInputEnd([&] {
        EXPECT_NE(dev.screenUtf8().find("Press F2 to save."), std::string::npos)
            << dev.screenUtf8();
        // Esc must be pushed from inside the loop, after the text was checked, and ends the window
        // with cmCancel.
        dev.pushKey(kbEsc);
    });
    EXPECT_EQ(app.executeOnDesktop(w), ui::cmCancel);
}

} // namespace
