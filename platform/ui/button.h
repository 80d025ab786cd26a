#pragma once
// Button: a labelled push button with a shadow. Pressed by the mouse, by Space or Enter while
// it has the focus, by Alt with its hot key anywhere in the dialog (or the bare hot key when
// the focused control does not take the key), and by Enter in the dialog when it is the
// default button. A press sends its command to the owner, or broadcasts it.

#include <cstdint>
#include <string>

#include "platform/ui/view.h"

namespace ui {

constexpr std::uint8_t bfNormal = 0x00;
constexpr std::uint8_t bfDefault = 0x01;   // the dialog's default button
constexpr std::uint8_t bfLeftJust = 0x02;  // title at the left instead of centred
constexpr std::uint8_t bfBroadcast = 0x04; // a press broadcasts the command to the owner

class Button : public View {
public:
    // title marks its hot key between '~'.
    Button(const Rect& bounds, std::string title, std::uint16_t command, std::uint8_t flags);
    explicit Button(Stream& in);

    void draw() override;
    void handleEvent(Event& event) override;
    void setState(std::uint16_t flag, bool enable) override;
    std::uint16_t streamType() const override;
    void store(Stream& out) const override;

    // Sends the command as a click would.
    virtual void press();

    const std::string& title() const { return text; }
    std::uint16_t command() const { return cmd; }
    bool isDefault() const { return (flags & bfDefault) != 0; }

private:
    void drawState(bool down);
    // Whether the default look is shown: the default button while no other button has the
    // focus.
    bool showsDefault() const;

    std::string text;
    std::uint16_t cmd;
    std::uint8_t flags;
};

} // namespace ui
