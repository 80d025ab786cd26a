#include <gtest/gtest.h>

#include "platform/screen/headless.h"
#include "platform/ui/application.h"
#include "platform/ui/history_lists.h"

namespace {

// The lists belong to the running application: what one run typed is gone with it, and
// views tried without an application keep a set of their own that no application touches.
TEST(HistoryOwner, TheRunningApplicationOwnsTheLists) {
    ui::historyLists().clear();
    ui::historyLists().add(10, "before");
    {
        screen::HeadlessDevice dev(80, 25);
        ui::Application app(dev);
        EXPECT_EQ(&ui::historyLists(), &app.histories());
        EXPECT_EQ(ui::historyLists().count(10), 0u) << "an application starts with no entries";
        ui::historyLists().add(10, "needle");
        ui::historyLists().add(11, "thread");
        EXPECT_EQ(app.histories().entry(10, 0), "needle");
        EXPECT_EQ(app.histories().count(11), 1u);
    }
    EXPECT_EQ(ui::historyLists().count(10), 1u);
    EXPECT_EQ(ui::historyLists().entry(10, 0), "before");
    EXPECT_EQ(ui::historyLists().count(11), 0u);
    ui::historyLists().clear();

    screen::HeadlessDevice dev(80, 25);
    ui::Application next(dev);
    EXPECT_EQ(next.histories().count(10), 0u) << "nothing carries over from the last run";
}

} // namespace
