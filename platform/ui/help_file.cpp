/*
 * Reads and writes a binary help format made of a header, a context table, a topic table of
 * offsets and lengths, and the topic bodies. HelpFile::load collects the bytes and hands them to
 * parse, which checks the header and checksum before it walks the tables and gives each body to
 * parseTopic through a Reader of its own. Results are built in local vectors and moved into the
 * object last, so a failed parse leaves it empty. topicOfContext relies on the context order that
 * parse enforces. encodeHelpFile writes the same layout, filling in offsets, lengths and checksum
 * once they are known.
 */
#include "platform/ui/help_file.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <memory>

namespace ui {

namespace {

constexpr char magic[4] = {'Q', 'H', 'L', 'P'};
constexpr std::uint16_t formatVersion = 1;
// Four bytes of magic, four 16-bit fields (version, topic count, context count, reserved) and two
// 32-bit ones (file size, checksum): 4 + 8 + 8 = 20.
constexpr std::size_t headerSize = 20;

// Reads little-endian fields from untrusted bytes; any read past the end sets failed and
// yields zero, so a parser checks once after a group of reads.
class Reader {
public:
    Reader(const std::uint8_t* data, std::size_t size)
        : bytes(data)
        , length(size) {}

    // Keeps pos at or below length, so that length - pos in the other methods cannot wrap round.
    // Seeking to the very end is allowed.
    void seek(std::size_t to) {
        if (to > length)
            failed = true;
        else
            pos = to;
    }
    std::uint8_t u8() {
        if (length - pos < 1) {
            failed = true;
            return 0;
        }
        return bytes[pos++];
    }
    // Two statements fix the order of the reads, which a single expression would leave open: bytes
    // 34 12 give 0x1234. With one byte left the low half is still returned, so the value means
    // nothing until failed has been checked.
    std::uint16_t u16() {
        std::uint16_t lo = u8();
        std::uint16_t hi = u8();
        return static_cast<std::uint16_t>(lo | hi << 8);
    }
    std::uint32_t u32() {
        std::uint32_t lo = u16();
        std::uint32_t hi = u16();
        return lo | hi << 16;
    }
    bool text(std::size_t n, std::string& out) {
        if (length - pos < n) {
            failed = true;
            return false;
        }
        out.assign(reinterpret_cast<const char*>(bytes + pos), n);
        pos += n;
        return true;
    }
    std::size_t remaining() const { return length - pos; }

    bool failed = false;

private:
    const std::uint8_t* bytes;
    std::size_t length;
    std::size_t pos = 0;
};

void put16(std::vector<std::uint8_t>& out, std::uint16_t v) {
    out.push_back(static_cast<std::uint8_t>(v));
    out.push_back(static_cast<std::uint8_t>(v >> 8));
}

void put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    put16(out, static_cast<std::uint16_t>(v));
    put16(out, static_cast<std::uint16_t>(v >> 16));
}

// Overwrites four bytes that must already be in out; it does not grow the vector.
void patch32(std::vector<std::uint8_t>& out, std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i)
        out[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
}

// A topic body is checked against its own bounds, never against the rest of the file.
HelpError parseTopic(Reader& in, std::size_t topicTotal, HelpTopic& topic) {
    std::uint16_t paragraphCount = in.u16();
    if (in.failed)
        return HelpError::Corrupt;
    // Each paragraph takes at least 3 bytes: a count beyond that cannot be honest.
    if (paragraphCount > in.remaining() / 3)
        return HelpError::Corrupt;
    topic.paragraphs.resize(paragraphCount);
    for (HelpParagraph& p : topic.paragraphs) {
        std::uint8_t flags = in.u8();
        std::uint16_t len = in.u16();
        // Bit 0 is the one flag defined; a paragraph with any other bit set is refused.
        if (in.failed || (flags & ~1u) != 0 || !in.text(len, p.text))
            return HelpError::Corrupt;
        p.wrap = (flags & 1u) != 0;
    }
    // A cross reference is four 16-bit fields, hence the 8 bytes each in the check below.
    std::uint16_t refCount = in.u16();
    if (in.failed || refCount > in.remaining() / 8)
        return HelpError::Corrupt;
    topic.crossRefs.resize(refCount);
    for (HelpCrossRef& r : topic.crossRefs) {
        r.paragraph = in.u16();
        r.offset = in.u16();
        r.length = in.u16();
        r.target = in.u16();
        // The target is checked against the topic count, not the topics read so far, so a
        // reference may point to a later topic.
        if (in.failed || r.paragraph >= paragraphCount || r.target >= topicTotal || r.length == 0)
            return HelpError::Corrupt;
        const std::string& text = topic.paragraphs[r.paragraph].text;
        // The offset is tested first so that the subtraction cannot wrap. In a text of 10 bytes,
        // offset 8 with length 2 passes and length 3 fails.
        if (r.offset > text.size() || r.length > text.size() - r.offset)
            return HelpError::Corrupt;
    }
    // The length in the topic table must match the body exactly; leftover bytes count as damage.
    if (in.remaining() != 0)
        return HelpError::Corrupt;
    return HelpError::None;
}

} // namespace

const char* helpErrorText(HelpError error) {
    switch (error) {
    case HelpError::None:
        return "No error.";
    case HelpError::CannotOpen:
        return "The help file cannot be opened.";
    case HelpError::ReadFailed:
        return "The help file cannot be read.";
    case HelpError::TooLarge:
        return "The help file is too large.";
    case HelpError::NotHelpFile:
        return "The file is not a help file.";
    case HelpError::WrongVersion:
        return "The help file has an unknown version.";
    case HelpError::Truncated:
        return "The help file is incomplete.";
    case HelpError::Corrupt:
        return "The help file is damaged.";
    }
    // Reached only by a value outside the enumerators. Without a default case, compilers can warn
    // when a new error has no text.
    return "The help file cannot be read.";
}

// The common reflected CRC-32, a byte at a time. The table is built once, on the first call; no
// bytes at all give 0.
std::uint32_t helpChecksum(const std::uint8_t* bytes, std::size_t size) {
    static const std::array<std::uint32_t, 256> table = [] {
        std::array<std::uint32_t, 256> t{};
        for (std::uint32_t i = 0; i < 256; ++i) {
            std::uint32_t c = i;
            for (int k = 0; k < 8; ++k)
                c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[i] = c;
        }
        return t;
    }();
    std::uint32_t crc = 0xFFFFFFFFu;
    for (std::size_t i = 0; i < size; ++i)
        crc = table[(crc ^ bytes[i]) & 0xFF] ^ (crc >> 8);
    return crc ^ 0xFFFFFFFFu;
}

HelpError HelpFile::load(const std::string& path) {
    topics.clear();
    contexts.clear();
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "rb"),
                                                         &std::fclose);
    if (!file)
        return HelpError::CannotOpen;
    std::vector<std::uint8_t> bytes;
    std::uint8_t chunk[65536];
    for (;;) {
        std::size_t got = std::fread(chunk, 1, sizeof chunk, file.get());
        // The limit is tested before the chunk is added, so bytes never exceeds it and the
        // subtraction cannot wrap.
        if (got > maxHelpFileSize - bytes.size())
            return HelpError::TooLarge;
        bytes.insert(bytes.end(), chunk, chunk + got);
        // A short read means either the end or an error, and ferror tells which. A file of exactly
        // 65536 bytes takes a second read that returns 0.
        if (got < sizeof chunk) {
            if (std::ferror(file.get()))
                return HelpError::ReadFailed;
            break;
        }
    }
    return parse(bytes.data(), bytes.size());
}

// With size 0 the bytes pointer is never read, so an empty vector's data() will do.
HelpError HelpFile::parse(const std::uint8_t* bytes, std::size_t size) {
    topics.clear();
    contexts.clear();
    // A file cut inside its magic, even an empty one, is a help file cut short.
    if (size < sizeof magic)
        return size == 0 || std::memcmp(bytes, magic, size) == 0 ? HelpError::Truncated
                                                                 : HelpError::NotHelpFile;
    if (std::memcmp(bytes, magic, sizeof magic) != 0)
        return HelpError::NotHelpFile;
    if (size < headerSize)
        return HelpError::Truncated;
    Reader in(bytes, size);
    in.seek(4);
    std::uint16_t version = in.u16();
    std::uint16_t topicTotal = in.u16();
    std::uint16_t contextTotal = in.u16();
    std::uint16_t reserved = in.u16();
    std::uint32_t declaredSize = in.u32();
    std::uint32_t checksum = in.u32();
    if (version != formatVersion)
        return HelpError::WrongVersion;
    if (reserved != 0)
        return HelpError::Corrupt;
    // Tested ahead of the checksum, which a shortened file would normally fail too, so that it is
    // reported as incomplete rather than damaged.
    if (declaredSize > size)
        return HelpError::Truncated;
    if (declaredSize < size)
        return HelpError::Corrupt;
    if (helpChecksum(bytes + headerSize, size - headerSize) != checksum)
        return HelpError::Corrupt;

    std::vector<std::pair<std::uint16_t, std::uint16_t>> readContexts(contextTotal);
    // Both tables must fit in what follows the header: 3 contexts and 2 topics need 12 + 16 = 28
    // bytes.
    if (std::size_t(contextTotal) * 4 + std::size_t(topicTotal) * 8 > in.remaining())
        return HelpError::Corrupt;
    for (std::size_t i = 0; i < contextTotal; ++i) {
        readContexts[i].first = in.u16();
        readContexts[i].second = in.u16();
        // Context numbers must rise strictly, which rules out duplicates and lets topicOfContext
        // use a binary search.
        if (readContexts[i].second >= topicTotal ||
            (i > 0 && readContexts[i].first <= readContexts[i - 1].first))
            return HelpError::Corrupt;
    }
    std::vector<HelpTopic> readTopics(topicTotal);
    for (HelpTopic& topic : readTopics) {
        // Offsets count from the start of the file, not from the end of the tables.
        std::uint32_t offset = in.u32();
        std::uint32_t length = in.u32();
        if (in.failed || offset < headerSize || offset > size || length > size - offset)
            return HelpError::Corrupt;
        Reader body(bytes + offset, length);
        if (HelpError e = parseTopic(body, topicTotal, topic); e != HelpError::None)
            return e;
    }
    if (in.failed)
        return HelpError::Corrupt;
    topics = std::move(readTopics);
    contexts = std::move(readContexts);
    return HelpError::None;
}

std::optional<std::uint16_t> HelpFile::topicOfContext(std::uint16_t context) const {
    auto it = std::lower_bound(contexts.begin(), contexts.end(), context,
                               [](const auto& entry, std::uint16_t c) { return entry.first < c; });
    // lower_bound may stop at a higher number: with contexts 10 and 20, asking for 15 finds 20,
    // which is no match.
    if (it == contexts.end() || it->first != context)
        return std::nullopt;
    return it->second;
}

// The contexts must already be in strictly rising order and name existing topics, or parse will
// refuse the result. Counts and text lengths are stored in 16 bits, so each must be at most 65535.
std::vector<std::uint8_t>
encodeHelpFile(const std::vector<HelpTopic>& topics,
               const std::vector<std::pair<std::uint16_t, std::uint16_t>>& contexts) {
    std::vector<std::uint8_t> out(magic, magic + sizeof magic);
    put16(out, formatVersion);
    put16(out, static_cast<std::uint16_t>(topics.size()));
    put16(out, static_cast<std::uint16_t>(contexts.size()));
    put16(out, 0);
    put32(out, 0); // length, patched below
    put32(out, 0); // checksum, patched below
    for (const auto& [context, topic] : contexts) {
        put16(out, context);
        put16(out, topic);
    }
    // Kept as an index because out grows below and may move its storage. With one context and two
    // topics the table starts at 24 and the first body at 40.
    std::size_t tableAt = out.size();
    out.resize(out.size() + topics.size() * 8);
    for (std::size_t i = 0; i < topics.size(); ++i) {
        std::size_t start = out.size();
        const HelpTopic& topic = topics[i];
        put16(out, static_cast<std::uint16_t>(topic.paragraphs.size()));
        for (const HelpParagraph& p : topic.paragraphs) {
            out.push_back(p.wrap ? 1 : 0);
            put16(out, static_cast<std::uint16_t>(p.text.size()));
            out.insert(out.end(), p.text.begin(), p.text.end());
        }
        put16(out, static_cast<std::uint16_t>(topic.crossRefs.size()));
        for (const HelpCrossRef& r : topic.crossRefs) {
            put16(out, r.paragraph);
            put16(out, r.offset);
            put16(out, r.length);
            put16(out, r.target);
        }
        patch32(out, tableAt + i * 8, static_cast<std::uint32_t>(start));
        patch32(out, tableAt + i * 8 + 4, static_cast<std::uint32_t>(out.size() - start));
    }
    patch32(out, 12, static_cast<std::uint32_t>(out.size()));
    // Comes last because the sum covers the topic table, whose entries are patched in the loop
    // above.
    patch32(out, 16, helpChecksum(out.data() + headerSize, out.size() - headerSize));
    return out;
}

} // namespace ui
