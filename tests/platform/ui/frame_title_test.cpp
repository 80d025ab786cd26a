#include <string>

#include <gtest/gtest.h>

#include "platform/ui/window.h"
#include "tests/platform/ui/core_harness.h"

namespace {

using coretest::TestApp;
using screen::HeadlessDevice;
using ui::Rect;

// A frame keeps room clear of its title only for the icons it has: a 28-column dialog shows a
// 17-letter title whole, a blank after its close icon, and a window with a zoom icon still
// keeps its title off the icon (keeping its end, as every title too long for its frame does).
TEST(FrameTitle, WidthFollowsTheIconsOfTheFrame) {
    HeadlessDevice dev;
    TestApp app(dev);
    ui::Window* d = app.addWindow(Rect(27, 2, 55, 10), "Page Right Margin");
    d->flags = ui::wfMove | ui::wfClose;
    d->drawView();
    app.pump();
    std::string top = coretest::cut(app.row(3), 27, 28);
    EXPECT_NE(top.find("[\xFE] Page Right Margin \xCD"), std::string::npos) << top;

    ui::Window* z = app.addWindow(Rect(10, 12, 38, 20), "Page Right Margin");
    app.pump();
    top = coretest::cut(app.row(13), 10, 28);
    EXPECT_NE(top.find("... Right Margin [\x18]\xCD\xBB"), std::string::npos) << top;
    (void)z;
}

} // namespace
