#include "editor/printing.h"

#include <string_view>

#include "editor/printer_device.h"
#include "editor/text/conversion.h"
#include "editor/text/dialog_hook.h"
#include "editor/text/editor_core.h"
#include "editor/text/editor_settings.h"

namespace editor {

namespace {

constexpr std::string_view lineEnd = "\r\n";
constexpr char formFeed = '\x0C';

} // namespace

std::string printerStartSequence(std::uint16_t type) {
    switch (type) {
    case 270: // IBM/Epson: draft quality off, elite pitch
        return "\x1Bx1\x1BM";
    case 271: // Alps 500
        return "\x1Bx1\x1Bk5\x1BM";
    case 272: // Brother
        return std::string("\x1B\x1F\x0B\x0D", 4);
    case 273: // Toshiba
        return "\x1B*2\x1B"
               "E10";
    case 274: // LaserJet: reset, then left margin 0, right margin 132, 10 pitch
        return std::string("\x1B"
                           "E") +
               "\x1B&a0L\x1B&a132M\x1B&k10H";
    default:
        return {};
    }
}

std::string printerEndSequence(std::uint16_t type) {
    switch (type) {
    case 270:
    case 271:
        return "\x1B@";
    case 273:
        return "\x1B\x1AI";
    default:
        return {};
    }
}

bool waitReady(PrinterDevice& printer) {
    for (int attempt = 0; attempt < readyPolls; ++attempt)
        if (printer.status() == printerReady)
            return true;
    return printer.status() == printerReady;
}

bool printText(EditorCore& editor, PrinterDevice& printer, PrintHost& host) {
    while (!waitReady(printer)) {
        host.tone(500, 200);
        host.tone(1000, 200);
        if (host.notReadyBox() != cmOK)
            return false;
    }
    host.showHardwareCursor(false);
    printer.write(printerStartSequence(printerType));
    for (int i = 0; i < printTopMargin; ++i)
        printer.write(lineEnd);

    std::uint16_t saved = editor.cursor;
    // A printer knows code page 437, so a UTF-8 text goes to it converted, with "?" for a
    // character the code page lacks; a command reads the text as it stands.
    const bool toCodePage = editor.kind == TextKind::Utf8 && !printer.takesUtf8();
    std::string line, bytes, converted;
    std::uint16_t pos = 0;
    for (;;) {
        line.assign(printLeftMargin > 0 ? static_cast<std::size_t>(printLeftMargin) : 0, ' ');
        std::uint16_t end = editor.lineEndOf(pos);
        if (editor.kind == TextKind::Cp437) {
            for (std::uint16_t p = pos; p < end; p = editor.nextCharPos(p)) {
                std::uint8_t c = editor.charAt(p);
                if (c != 0 && c != LF && c != CR)
                    line.push_back(static_cast<char>(c));
            }
        } else {
            // Every byte of every character; none of those three is ever part of another
            // character's bytes.
            bytes.clear();
            for (std::uint16_t p = pos; p < end; ++p) {
                std::uint8_t c = editor.charAt(p);
                if (c != 0 && c != LF && c != CR)
                    bytes.push_back(static_cast<char>(c));
            }
            if (toCodePage) {
                char32_t missing = 0;
                utf8ToCp437(bytes, converted, missing, true);
                line.append(converted);
            } else {
                line.append(bytes);
            }
        }
        line.append(lineEnd);
        printer.write(line);
        if (host.keyWaiting() || end >= editor.textLength)
            break;
        std::uint16_t next = editor.moveLines(pos, 1);
        if (next <= pos)
            break; // no further line start: the text ends here
        pos = next;
    }
    printer.write(std::string_view(&formFeed, 1));
    printer.write(printerEndSequence(printerType));

    printer.endJob();
    printer.clearError();
    host.showHardwareCursor(true);
    // The cursor walked the text while printing; it comes back to where it was, and like every
    // cursor move that drops the selection.
    editor.moveCursor(saved, 0);
    return true;
}

} // namespace editor
