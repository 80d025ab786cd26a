#pragma once
// The checker's port on the screen layer's headless device, with the helpers the tests use to
// script keys and read the screen back (rows and columns from 1, as the checker counts them).

#include <stdexcept>
#include <string>

#include "checker/screen_port.h"
#include "checker/text_cells.h"
#include "platform/screen/headless.h"

namespace checker {

class HeadlessPort : public ScreenPort {
public:
    explicit HeadlessPort(int terminalColumns = 80, int terminalRows = 25)
        : ScreenPort(device)
        , device(terminalColumns, terminalRows) {}

    std::optional<std::uint16_t> NextKeyWord(int timeoutMs) override {
        if (timeoutMs < 0 && device.queued() == 0 && onWait)
            onWait(*this);
        if (timeoutMs < 0 && device.queued() == 0)
            throw std::runtime_error("the test ran out of keys");
        std::optional<std::uint16_t> key = ScreenPort::NextKeyWord(timeoutMs);
        if (key && onKey)
            onKey(*this);
        return key;
    }

    void Type(const std::string& text) { device.pushText(text); }
    // Bytes as the terminal sends them: UTF-8 characters, escape sequences.
    void Send(const std::string& bytes) { device.pushBytes(bytes); }
    // A row of the device's screen, as the terminal shows it (rows from 1).
    std::string TerminalRow(int row) const { return device.rowUtf8(row - 1, true); }
    void Press(std::uint16_t keyWord) { device.pushKey(keyWord); }
    // A bracketed paste of UTF-8 text, as a terminal sends it.
    void Paste(const std::string& text) { device.pushBytes("\x1b[200~" + text + "\x1b[201~"); }
    bool NoKeysLeft() const { return device.queued() == 0; }
    int Bells() const { return device.bellCount(); }
    void SetMonochrome(bool on) { device.setMonochrome(on); }

    std::string RowText(int row) const {
        std::string text;
        for (int c = 1; c <= 80; ++c)
            text += static_cast<char>(Read(row, c).character);
        return text;
    }
    // The row as the terminal shows it, in UTF-8: code page 437 cells through the code page,
    // Unicode cells as they are.
    std::string RowUtf8(int row) const {
        Cell shown[80];
        for (int c = 1; c <= 80; ++c)
            shown[c - 1] = Read(row, c);
        return CellsAsUtf8(shown, 80);
    }
    std::uint8_t AttributeAt(int row, int column) const { return Read(row, column).attribute; }
    bool Contains(const std::string& text) const {
        for (int r = 1; r <= 25; ++r)
            if (RowText(r).find(text) != std::string::npos)
                return true;
        return false;
    }

    // Runs as each key is taken, to look at the screen the key was pressed on.
    void (*onKey)(HeadlessPort&) = nullptr;
    // Runs when the program waits for a key and none is queued; it may look and queue one.
    void (*onWait)(HeadlessPort&) = nullptr;

    // The terminal's screen as the device shows it.
    screen::HeadlessDevice& Terminal() { return device; }

private:
    screen::HeadlessDevice device;
};

// PC key words of the keys the tests press.
constexpr std::uint16_t kwUp = 0x4800, kwDown = 0x5000, kwLeft = 0x4B00, kwRight = 0x4D00,
                        kwHome = 0x4700, kwEnd = 0x4F00, kwEnter = 0x1C0D, kwEsc = 0x011B,
                        kwTab = 0x0F09, kwBackspace = 0x0E08, kwDel = 0x5300;

} // namespace checker
