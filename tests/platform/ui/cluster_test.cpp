#include "platform/ui/cluster.h"

#include <memory>

#include <gtest/gtest.h>

#include "platform/screen/keys.h"
#include "platform/ui/button.h"
#include "platform/ui/dialog.h"
#include "tests/platform/ui/control_harness.h"

namespace {

using namespace screen;

const std::vector<std::string> fiveItems = {"~A~lpha", "~B~eta", "~G~amma", "~D~elta", "~E~ps"};

// A dialog at the top left with a cluster of five items in two rows (three columns) at (2, 2).
template <class C> struct ClusterDialog {
    std::unique_ptr<ui::Dialog> dialog = std::make_unique<ui::Dialog>(ui::Rect(0, 0, 60, 10), "C");
    C* cluster = nullptr;
    ui::Button* ok = nullptr;

    ClusterDialog() {
        cluster = dialog->insert(std::make_unique<C>(ui::Rect(2, 2, 50, 4), fiveItems));
        ok = dialog->insert(
            std::make_unique<ui::Button>(ui::Rect(2, 6, 12, 8), "O~K~", ui::cmOK, ui::bfDefault));
        cluster->select();
    }
};

TEST(Cluster, CheckBoxesLayOutColumnsAndToggleByKeyAndMouse) {
    uitest::Harness h;
    ClusterDialog<ui::CheckBoxes> d;
    h.check([&] {
        // Columns are as wide as the longest item, its box and a blank.
        EXPECT_EQ(h.text(2, 2, 33), " [ ] Alpha  [ ] Gamma  [ ] Eps   ");
        EXPECT_EQ(h.text(2, 3, 22), " [ ] Beta   [ ] Delta ");
    });
    h.key(kbSpace); // Alpha
    h.key(kbDown);
    h.key(kbDown); // wraps to Gamma (rows run down, then across)
    h.key(kbSpace);
    h.click(2 + 22, 2); // Eps, in the third column
    h.key(kbAltD);      // Delta by its hot key
    h.key(kbAltD);      // and off again
    h.text("b");        // the bare hot key of the focused cluster
    h.key(kbEnter);
    EXPECT_EQ(h.exec(*d.dialog), ui::cmOK);
    EXPECT_EQ(d.cluster->value, 0b10111);
}

TEST(Cluster, RadioButtonsFollowTheCursorAndTheirWord) {
    uitest::Harness h;
    ClusterDialog<ui::RadioButtons> d;
    const std::uint16_t in = 3;
    d.cluster->setData(&in);
    h.check([&] {
        EXPECT_EQ(h.text(2, 3, 11), " ( ) Beta  ");
        EXPECT_EQ(h.text(13, 3, 11), " (\x07) Delta ");
    });
    h.key(kbDown); // onto Eps, which is chosen
    h.check([&] { EXPECT_EQ(d.cluster->value, 4); });
    h.key(kbLeft); // one column back: Gamma
    h.key(kbEnter);
    h.exec(*d.dialog);
    std::uint16_t out = 0;
    d.cluster->getData(&out);
    EXPECT_EQ(out, 2);
}

TEST(Button, ADisabledCommandDisablesItsButton) {
    uitest::Harness h;
    ui::View::disableCommand(ui::cmOK);
    ClusterDialog<ui::CheckBoxes> d;
    h.key(kbAltK); // nothing
    h.click(5, 6); // nothing
    h.check([&] { ui::View::enableCommand(ui::cmOK); });
    h.check([&] {
        ui::Event changed = ui::Event::broadcast(ui::cmCommandSetChanged);
        d.dialog->handleEvent(changed);
    });
    h.key(kbAltK); // now it presses
    EXPECT_EQ(h.exec(*d.dialog), ui::cmOK);
    EXPECT_TRUE(h.scriptDone());
}

} // namespace
