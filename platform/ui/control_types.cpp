/*
 * Ties the control classes to their stream type numbers in the registry the caller passes in.
 */
#include "platform/ui/control_types.h"

#include "platform/ui/button.h"
#include "platform/ui/cluster.h"
#include "platform/ui/dialog.h"
#include "platform/ui/history_button.h"
#include "platform/ui/input_line.h"
#include "platform/ui/label.h"
#include "platform/ui/list_viewer.h"
#include "platform/ui/static_text.h"
#include "platform/ui/stream.h"

namespace ui {

// The number paired with a class here has to equal what its streamType() returns, as Dialog's does
// with streamDialog; a new stored control needs its constant, its streamType() and a line here.
void registerControlTypes(StreamRegistry& registry) {
    registry.add<Button>(streamButton);
    registry.add<StaticText>(streamStaticText);
    registry.add<Label>(streamLabel);
    registry.add<InputLine>(streamInputLine);
    registry.add<CheckBoxes>(streamCheckBoxes);
    registry.add<RadioButtons>(streamRadioButtons);
    registry.add<ListViewer>(streamListViewer);
    registry.add<HistoryButton>(streamHistoryButton);
    registry.add<Dialog>(streamDialog);
}

} // namespace ui
