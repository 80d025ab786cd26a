#pragma once
// TextEditor: the editing view. The text core below it holds the gap buffer and every text
// operation; this view shows the text with the selection, scrolls, keeps its scroll bars and
// position indicator in step, turns keys into commands through the key maps, selects with
// the mouse and enables the framework's commands.

#include <cstdint>

#include "editor/text/editor_core.h"
#include "platform/ui/view.h"

namespace ui {
class ScrollBar;
}

namespace editor {

class PositionIndicator;

class TextEditor : public ui::View, public EditorCore {
public:
    TextEditor(const ui::Rect& bounds, ui::ScrollBar* hScrollBar, ui::ScrollBar* vScrollBar,
               PositionIndicator* indicator, std::uint16_t bufferSize);
    ~TextEditor() override;

    // The window's views that show where the text is; any of them may be none.
    ui::ScrollBar* hScrollBar = nullptr;
    ui::ScrollBar* vScrollBar = nullptr;
    PositionIndicator* indicator = nullptr;

    // Both bases name these; the text core's meanings are the editor's.
    using EditorCore::cursor;
    using EditorCore::lock;
    using EditorCore::unlock;

    // Framework hooks.
    void draw() override;
    ui::Palette getPalette() const override;
    void handleEvent(ui::Event& event) override;
    void changeBounds(const ui::Rect& bounds) override;
    void setState(std::uint16_t flag, bool enable) override;
    bool valid(std::uint16_t command) override;

    // Key to command through the key maps; a prefix key is consumed and remembered.
    virtual void convertKey(ui::Event& event);
    // Enables and disables the framework's commands for this editor's state.
    virtual void updateCommands();
    // On only when enable is true and this editor is in the active window.
    void setCommandState(std::uint16_t command, bool enable);

    void drawLines(int row, int count, std::uint16_t linePos);
    // The text position under a screen point.
    std::uint16_t mousePos(ui::Point global);

    // Text-core hooks.
    int viewWidth() const override { return size.x; }
    int viewHeight() const override { return size.y; }
    void* cursorScreenPoint() const override;
    void doUpdate() override;
    void overwriteChanged() override;

protected:
    // For editors with their own block: the derived constructor calls initBuffer.
    TextEditor(const ui::Rect& bounds, ui::ScrollBar* hScrollBar, ui::ScrollBar* vScrollBar,
               PositionIndicator* indicator, std::uint16_t bufferSize, BufferInit init);

private:
    void trackMouse(ui::Event& event, std::uint8_t selMode);
    void insertLiteral(ui::Event& event, bool centerCursor);
};

} // namespace editor
