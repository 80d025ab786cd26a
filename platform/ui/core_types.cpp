/*
 * Ties the basic view classes to their stream type numbers; Background's here is the one its
 * streamType() returns. Of the desktop's classes, Background is registered and Desktop is not.
 */
#include "platform/ui/desktop.h"
#include "platform/ui/frame.h"
#include "platform/ui/group.h"
#include "platform/ui/scroll_bar.h"
#include "platform/ui/stream.h"
#include "platform/ui/window.h"

namespace ui {

void registerCoreTypes(StreamRegistry& registry) {
    registry.add<View>(streamView);
    registry.add<Frame>(streamFrame);
    registry.add<ScrollBar>(streamScrollBar);
    registry.add<Group>(streamGroup);
    registry.add<Window>(streamWindow);
    registry.add<Background>(streamBackground);
}

} // namespace ui
