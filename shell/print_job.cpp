/*
 * Prints an editor's text by joining the printing code to the running application, which supplies
 * the key check, the bell and the not-ready question.
 */
#include "shell/print_job.h"

#include "editor/printer_device.h"
#include "editor/printing.h"
#include "platform/screen/device.h"
#include "platform/ui/application.h"
#include "shell/dialogs.h"

namespace shell {

namespace {

class AppPrintHost : public editor::PrintHost {
public:
    // Without a running application no key is ever reported as waiting.
    bool keyWaiting() override {
        ui::Application* app = ui::Application::current();
        return app && static_cast<ui::View*>(app)->eventAvail();
    }
    void tone(int hz, int ms) override {
        (void)hz; // a terminal has one bell and no pitch
        if (ui::Application* app = ui::Application::current()) {
            app->device().bell();
            app->device().delay(ms);
        }
    }
    std::uint16_t notReadyBox() override { return askOkCancel(editor::printerNotReadyText); }
    void showHardwareCursor(bool visible) override { (void)visible; }
};

} // namespace

void printEditorText(editor::EditorCore& e) {
    editor::PrinterDevice printer(editor::PrinterDevice::destinationFromEnvironment());
    AppPrintHost host;
    editor::printText(e, printer, host);
    // Reached whatever the outcome of printText, since no result is checked; only an exception
    // would skip it.
    printer.endJob();
}

} // namespace shell
