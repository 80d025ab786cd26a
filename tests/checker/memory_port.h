/*
 * Keeps cells, cursor, blink flag and keys in plain members, so that a test needs no terminal. A
 * test queues keys with Type and Press and runs the code, which draws through Write and takes keys
 * through NextKeyWord; the test then looks at the result with RowText, AttributeAt and Contains.
 * Rows and columns count from 1, and a position off the screen reads as a default cell and drops
 * writes.
 */
#pragma once
// An 80 x 25 screen in memory with a scripted key queue, for driving the checker's screens in
// tests and reading them back as text and attributes.

#include <deque>
#include <stdexcept>
#include <string>
#include <vector>

#include "checker/video_port.h"

namespace checker {

class MemoryPort : public VideoPort {
public:
    explicit MemoryPort(int rows = 25, int columns = 80)
        : rowCount(rows)
        , columnCount(columns)
        , cells(static_cast<std::size_t>(rows * columns)) {}

    int Rows() const override { return rowCount; }
    int Columns() const override { return columnCount; }
    Cell Read(int row, int column) const override {
        if (!Inside(row, column))
            return {};
        return cells[Index(row, column)];
    }
    void Write(int row, int column, Cell cell) override {
        if (Inside(row, column))
            cells[Index(row, column)] = cell;
    }
    void MoveCursor(int row, int column) override {
        cursorRow = row;
        cursorColumn = column;
    }
    int CursorRow() const override { return cursorRow; }
    int CursorColumn() const override { return cursorColumn; }
    void SetCursorShape(CursorShape s) override { shape = s; }
    CursorShape GetCursorShape() const override { return shape; }
    void SetBlink(bool on) override { blink = on; }
    bool BlinkOn() const override { return blink; }
    // Never waits: with no key left, a timeout of 0 or more gives nullopt at once, while a
    // negative one throws, since no key could ever end that wait.
    std::optional<std::uint16_t> NextKeyWord(int timeoutMs) override {
        if (keys.empty()) {
            if (timeoutMs < 0)
                throw std::runtime_error("the test ran out of keys");
            return std::nullopt;
        }
        std::uint16_t k = keys.front();
        keys.pop_front();
        // The key has left the queue but the caller has not seen it yet, so the hook finds the
        // screen as it was before this key took effect. Keys the hook types come after those
        // already queued.
        if (onKey)
            onKey(*this);
        return k;
    }
    void Bell() override { ++bells; }
    void Present() override {}
    void Sleep(int) override {}
    bool Monochrome() const override { return monochrome; }

    // Key words: a typed character, or a scan code alone for a key without one.
    void Type(const std::string& text) {
        // unsigned char prevents sign extension: byte 0x82 is queued as 0x0082, not 0xFF82.
        for (unsigned char c : text)
            keys.push_back(c);
    }
    void Press(std::uint16_t keyWord) { keys.push_back(keyWord); }

    std::string RowText(int row) const {
        std::string text;
        for (int c = 1; c <= columnCount; ++c)
            text += static_cast<char>(Read(row, c).character);
        return text;
    }
    std::uint8_t AttributeAt(int row, int column) const { return Read(row, column).attribute; }
    bool Contains(const std::string& text) const {
        // Rows are searched one at a time, so text that runs on into the next row is not found.
        for (int r = 1; r <= rowCount; ++r)
            if (RowText(r).find(text) != std::string::npos)
                return true;
        return false;
    }

    std::deque<std::uint16_t> keys;
    int bells = 0;
    bool monochrome = false;
    void (*onKey)(MemoryPort&) = nullptr;

private:
    bool Inside(int row, int column) const {
        return row >= 1 && row <= rowCount && column >= 1 && column <= columnCount;
    }
    std::size_t Index(int row, int column) const {
        // Valid only for positions that pass Inside. With 80 columns, row 2 column 1 gives 1 * 80
        // + 0 = 80.
        return static_cast<std::size_t>((row - 1) * columnCount + (column - 1));
    }
    int rowCount, columnCount;
    std::vector<Cell> cells;
    int cursorRow = 1, cursorColumn = 1;
    CursorShape shape = CursorShape::Normal;
    bool blink = true;
};

// PC key words of keys without a character.
constexpr std::uint16_t kwUp = 0x4800, kwDown = 0x5000, kwLeft = 0x4B00, kwRight = 0x4D00,
                        kwHome = 0x4700, kwEnd = 0x4F00, kwEnter = 0x1C0D, kwEsc = 0x011B,
                        kwTab = 0x0F09, kwBackspace = 0x0E08, kwDel = 0x5300;

} // namespace checker
