// Help source syntax
// ==================
//
// A help source is a plain text file of lines (LF or CR LF). It holds topics; the help window
// shows the topic whose help context is the one of the view the user asked help for.
//
//   ; text                A comment, when ";" is the first character of the line.
//
//   .topic NAME[=CONTEXT][, NAME[=CONTEXT]]...
//                         Starts a topic. NAME is the label cross references use: letters,
//                         digits, "_" and ".", case-sensitive, unique in the source. CONTEXT is a
//                         help context number (0 to 65535, decimal or 0x-hex) that shows the
//                         topic; each number belongs to one topic. A topic may carry several
//                         names and numbers; a name without a number can still be referred to.
//
//   Flowing text          A line that starts with a character other than a space or a tab.
//                         Consecutive such lines form one paragraph; the help window wraps it
//                         to its width, so line breaks in the source do not matter.
//
//    Fixed text           A line that starts with a space or a tab is shown as it stands, on a
//                         line of its own (tables, key lists, examples). Tabs go to the next
//                         multiple of 8 columns.
//
//   (empty line)          Ends a paragraph and shows as an empty line. Empty lines at the start
//                         and end of a topic are dropped.
//
// Inside any text line:
//
//   {TEXT:NAME}           A cross reference showing TEXT that leads to the topic called NAME
//                         (split at the last ":", so TEXT may hold colons). It must close on
//                         the line where it opens.
//   {NAME}                The same, showing the name itself.
//   {{                    A literal "{". A "}" outside a cross reference is literal.
//
// A source is UTF-8 when the compiler is given a character table (--charmap): each character
// becomes its code page 437 byte, and one without a byte is an error. Without a table the bytes
// are copied as they are. Text before the first ".topic" line (other than comments and empty
// lines) is an error, as are unknown cross reference names, repeated names or contexts, and a
// paragraph longer than 65535 bytes. Every error is reported with its line number.

#include "tools/helpc/help_compiler.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <fstream>
#include <set>

namespace helpc {

namespace {

struct PendingRef {
    std::size_t topic;
    std::size_t crossRef;
    std::string name;
    int line;
};

bool isNameChar(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
           c == '.';
}

std::string_view trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t'))
        s.remove_suffix(1);
    return s;
}

bool parseContext(std::string_view text, std::uint16_t& value) {
    int base = 10;
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        base = 16;
        text.remove_prefix(2);
    }
    unsigned long v = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v, base);
    if (ec != std::errc() || end != text.data() + text.size() || text.empty() || v > 0xFFFF)
        return false;
    value = static_cast<std::uint16_t>(v);
    return true;
}

// Decodes one UTF-8 character at s[i]; returns its length, 0 when the bytes are not UTF-8.
std::size_t decodeUtf8(std::string_view s, std::size_t i, char32_t& cp) {
    auto b = static_cast<unsigned char>(s[i]);
    std::size_t n = b < 0x80 ? 1 : (b >> 5) == 6 ? 2 : (b >> 4) == 14 ? 3 : (b >> 3) == 30 ? 4 : 0;
    if (n == 0 || s.size() - i < n)
        return 0;
    cp = n == 1 ? b : n == 2 ? b & 0x1F : n == 3 ? b & 0x0F : b & 0x07;
    for (std::size_t k = 1; k < n; ++k) {
        auto c = static_cast<unsigned char>(s[i + k]);
        if ((c & 0xC0) != 0x80)
            return 0;
        cp = cp << 6 | (c & 0x3F);
    }
    static constexpr char32_t least[] = {0, 0, 0x80, 0x800, 0x10000};
    if (cp < least[n] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
        return 0;
    return n;
}

class Compiler {
public:
    Compiler(const CharMap& map, CompiledHelp& result, std::vector<SourceError>& errorList)
        : charMap(map)
        , out(result)
        , errors(errorList) {}

    void run(std::string_view source) {
        // Editors on some systems start UTF-8 files with a byte order mark; it is no text.
        if (!charMap.empty() && source.substr(0, 3) == "\xEF\xBB\xBF")
            source.remove_prefix(3);
        int lineNo = 0;
        std::size_t pos = 0;
        while (pos < source.size()) {
            std::size_t nl = source.find('\n', pos);
            std::string_view raw = source.substr(pos, nl == std::string_view::npos ? nl : nl - pos);
            pos = nl == std::string_view::npos ? source.size() : nl + 1;
            if (!raw.empty() && raw.back() == '\r')
                raw.remove_suffix(1);
            ++lineNo;
            std::string line;
            if (!convert(raw, lineNo, line))
                continue;
            handleLine(line, lineNo);
        }
        finishTopic();
        if (out.topics.empty() && errors.empty())
            error(0, "the source holds no topic");
        resolve();
    }

private:
    void error(int line, std::string message) { errors.push_back({line, std::move(message)}); }

    bool convert(std::string_view raw, int lineNo, std::string& line) {
        if (charMap.empty()) {
            line.assign(raw);
            return true;
        }
        for (std::size_t i = 0; i < raw.size();) {
            char32_t cp = 0;
            std::size_t n = decodeUtf8(raw, i, cp);
            if (n == 0) {
                error(lineNo, "the line is not valid UTF-8");
                return false;
            }
            i += n;
            if (cp >= 0x20 && cp < 0x7F) {
                line.push_back(static_cast<char>(cp));
                continue;
            }
            if (cp == '\t') {
                line.push_back('\t');
                continue;
            }
            auto it = charMap.find(cp);
            if (it == charMap.end()) {
                char buf[64];
                std::snprintf(buf, sizeof buf, "character U+%04X has no code page 437 byte",
                              static_cast<unsigned>(cp));
                error(lineNo, buf);
                return false;
            }
            line.push_back(static_cast<char>(it->second));
        }
        return true;
    }

    void handleLine(const std::string& line, int lineNo) {
        if (!line.empty() && line[0] == ';')
            return;
        if (line.rfind(".topic", 0) == 0 &&
            (line.size() == 6 || line[6] == ' ' || line[6] == '\t')) {
            finishTopic();
            startTopic(std::string_view(line).substr(6), lineNo);
            return;
        }
        std::string_view body = trim(line);
        if (!inTopic) {
            if (!body.empty())
                error(lineNo, "text before the first .topic line");
            return;
        }
        if (body.empty()) {
            endFlow();
            ++blankPending;
            return;
        }
        if (line[0] == ' ' || line[0] == '\t') {
            endFlow();
            flushBlanks();
            std::string fixed;
            for (char c : std::string_view(line).substr(0, line.find_last_not_of(" \t") + 1)) {
                if (c == '\t')
                    fixed.append(8 - fixed.size() % 8, ' ');
                else
                    fixed.push_back(c);
            }
            newParagraph(false);
            appendText(fixed, lineNo);
            return;
        }
        if (!flowing) {
            flushBlanks();
            newParagraph(true);
            flowing = true;
        } else {
            appendText(" ", lineNo);
        }
        appendText(body, lineNo);
    }

    void startTopic(std::string_view header, int lineNo) {
        inTopic = true;
        out.topics.emplace_back();
        std::size_t index = out.topics.size() - 1;
        if (trim(header).empty())
            error(lineNo, ".topic needs a name");
        while (!trim(header).empty()) {
            std::size_t comma = header.find(',');
            std::string_view item = trim(header.substr(0, comma));
            header =
                comma == std::string_view::npos ? std::string_view() : header.substr(comma + 1);
            std::string_view name = item;
            std::size_t eq = item.find('=');
            if (eq != std::string_view::npos) {
                name = trim(item.substr(0, eq));
                std::uint16_t context = 0;
                if (!parseContext(trim(item.substr(eq + 1)), context)) {
                    error(lineNo, "bad help context in \"" + std::string(item) + "\"");
                } else if (!usedContexts.insert(context).second) {
                    error(lineNo, "help context " + std::to_string(context) + " is used twice");
                } else {
                    out.contexts.emplace_back(context, static_cast<std::uint16_t>(index));
                }
            }
            bool nameOk = !name.empty();
            for (char c : name)
                nameOk = nameOk && isNameChar(c);
            if (!nameOk) {
                error(lineNo, "bad topic name \"" + std::string(name) + "\"");
                continue;
            }
            if (!names.emplace(std::string(name), index).second)
                error(lineNo, "topic name \"" + std::string(name) + "\" is used twice");
        }
        if (out.topics.size() > 0xFFFF)
            error(lineNo, "too many topics");
    }

    void finishTopic() {
        endFlow();
        blankPending = 0; // trailing empty lines are dropped
    }

    void endFlow() { flowing = false; }

    void flushBlanks() {
        if (!out.topics.back().paragraphs.empty())
            for (; blankPending > 0; --blankPending)
                newParagraph(false);
        blankPending = 0;
    }

    void newParagraph(bool wrap) {
        currentTopic().paragraphs.push_back({wrap, {}});
        if (currentTopic().paragraphs.size() > 0xFFFF)
            error(0, "too many paragraphs in one topic");
    }

    ui::HelpTopic& currentTopic() { return out.topics.back(); }

    // Appends text with its cross references to the last paragraph.
    void appendText(std::string_view text, int lineNo) {
        ui::HelpTopic& topic = currentTopic();
        std::string& para = topic.paragraphs.back().text;
        for (std::size_t i = 0; i < text.size(); ++i) {
            if (text[i] != '{') {
                para.push_back(text[i]);
                continue;
            }
            if (i + 1 < text.size() && text[i + 1] == '{') {
                para.push_back('{');
                ++i;
                continue;
            }
            std::size_t close = text.find('}', i);
            if (close == std::string_view::npos) {
                error(lineNo, "cross reference without its closing \"}\"");
                para.append(text.substr(i));
                break;
            }
            std::string_view inner = text.substr(i + 1, close - i - 1);
            std::size_t colon = inner.rfind(':');
            std::string_view shown =
                colon == std::string_view::npos ? inner : inner.substr(0, colon);
            std::string_view name =
                colon == std::string_view::npos ? inner : inner.substr(colon + 1);
            name = trim(name);
            if (shown.empty() || name.empty()) {
                error(lineNo, "empty cross reference");
            } else if (para.size() + shown.size() > 0xFFFF) {
                error(lineNo, "paragraph longer than 65535 bytes");
            } else {
                ui::HelpCrossRef ref;
                ref.paragraph = static_cast<std::uint16_t>(topic.paragraphs.size() - 1);
                ref.offset = static_cast<std::uint16_t>(para.size());
                ref.length = static_cast<std::uint16_t>(shown.size());
                topic.crossRefs.push_back(ref);
                pending.push_back(
                    {out.topics.size() - 1, topic.crossRefs.size() - 1, std::string(name), lineNo});
            }
            para.append(shown);
            i = close;
        }
        if (para.size() > 0xFFFF && !tooLongReported) {
            error(lineNo, "paragraph longer than 65535 bytes");
            tooLongReported = true;
        }
    }

    void resolve() {
        for (const PendingRef& p : pending) {
            auto it = names.find(p.name);
            if (it == names.end()) {
                error(p.line, "cross reference to unknown topic \"" + p.name + "\"");
                continue;
            }
            out.topics[p.topic].crossRefs[p.crossRef].target =
                static_cast<std::uint16_t>(it->second);
        }
        std::sort(out.contexts.begin(), out.contexts.end());
    }

    const CharMap& charMap;
    CompiledHelp& out;
    std::vector<SourceError>& errors;
    std::map<std::string, std::size_t> names;
    std::set<std::uint16_t> usedContexts;
    std::vector<PendingRef> pending;
    bool inTopic = false;
    bool flowing = false;
    int blankPending = 0; // empty lines seen since the last text
    bool tooLongReported = false;
};

} // namespace

bool loadCharMap(const std::string& path, CharMap& map, std::string& error) {
    std::ifstream in(path);
    if (!in) {
        error = "cannot open " + path;
        return false;
    }
    std::string line;
    std::getline(in, line); // header
    int lineNo = 1;
    while (std::getline(in, line)) {
        ++lineNo;
        if (line.empty())
            continue;
        std::size_t tab = line.find('\t');
        std::size_t tab2 = line.find('\t', tab == std::string::npos ? tab : tab + 1);
        unsigned byte = 0, cp = 0;
        auto r1 = std::from_chars(line.data(), line.data() + std::min(tab, line.size()), byte, 16);
        if (tab == std::string::npos || r1.ec != std::errc() || byte > 0xFF) {
            error = path + ":" + std::to_string(lineNo) + ": bad line";
            return false;
        }
        const char* cpStart = line.data() + tab + 1;
        const char* cpEnd = line.data() + (tab2 == std::string::npos ? line.size() : tab2);
        auto r2 = std::from_chars(cpStart, cpEnd, cp, 16);
        if (r2.ec != std::errc() || cp > 0x10FFFF) {
            error = path + ":" + std::to_string(lineNo) + ": bad line";
            return false;
        }
        // Byte 0 shows as a blank but is no character to write; the first byte of a code point
        // wins.
        if (byte != 0)
            map.emplace(static_cast<char32_t>(cp), static_cast<std::uint8_t>(byte));
    }
    return true;
}

bool compileHelpSource(std::string_view source, const CharMap& charMap, CompiledHelp& out,
                       std::vector<SourceError>& errors) {
    out = CompiledHelp();
    std::size_t before = errors.size();
    Compiler(charMap, out, errors).run(source);
    return errors.size() == before;
}

} // namespace helpc
