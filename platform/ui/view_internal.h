#pragma once
// What views need from the one running application without naming it: the event queue, the
// command set, redraw requests and the screen image of the draw pass. Only the framework
// core includes this.

#include "platform/ui/command_set.h"
#include "platform/ui/event.h"
#include "platform/ui/view.h"

namespace ui::detail {

class AppHooks {
public:
    virtual ~AppHooks() = default;
    virtual void getEvent(Event& event) = 0;
    virtual void putEvent(const Event& event) = 0;
    virtual bool eventAvail() = 0;
    // True when no input can ever arrive again (a scripted test ran out of events); loops
    // that wait for a mouse release stop then instead of spinning.
    virtual bool inputClosed() = 0;
    virtual void requestRedraw() = 0;
    virtual CommandSet& commands() = 0;
    virtual void commandsChanged() = 0;
    // A modal loop starts or ends for view; the innermost one decides the help context.
    virtual void modalBegin(View& view) = 0;
    virtual void modalEnd(View& view) = 0;
};

AppHooks* appHooks();
void setAppHooks(AppHooks* hooks);

// The screen image a draw pass writes into; nullptr outside the pass.
struct DrawTarget {
    DrawCell* cells; // cols * rows, row by row
    int cols;
    int rows;
};
DrawTarget* drawTarget();
void setDrawTarget(DrawTarget* target);

} // namespace ui::detail
