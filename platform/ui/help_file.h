#pragma once
// The compiled help file: topics made of paragraphs with cross references, found by help
// context number. The layout is read whole and checked when the file is loaded, so a file that
// is missing, cut short or damaged is refused with a code before anything is shown; the help
// compiler (tools/helpc) writes the same layout through encodeHelpFile.
//
// Layout, little-endian numbers:
//   header   "QHLP", u16 version (1), u16 topic count, u16 context count, u16 0,
//            u32 length of the whole file, u32 CRC-32 of every byte after the header
//   contexts context count x (u16 context, u16 topic index), contexts strictly ascending
//   topics   topic count x (u32 offset from the file start, u32 length)
//   bodies   per topic: u16 paragraph count, each (u8 flags, u16 length, bytes),
//            then u16 cross reference count, each (u16 paragraph, u16 offset, u16 length,
//            u16 target topic index)
// Paragraph flag 1 means the text flows and is wrapped to the window; without it the paragraph
// is one line shown as it stands. Texts are code page 437 bytes.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace ui {

struct HelpParagraph {
    bool wrap = false;
    std::string text;
};

// A cross reference covers bytes [offset, offset + length) of one paragraph's text.
struct HelpCrossRef {
    std::uint16_t paragraph = 0;
    std::uint16_t offset = 0;
    std::uint16_t length = 0;
    std::uint16_t target = 0; // topic index
};

struct HelpTopic {
    std::vector<HelpParagraph> paragraphs;
    std::vector<HelpCrossRef> crossRefs; // in reading order
};

enum class HelpError {
    None,
    CannotOpen,
    ReadFailed,
    TooLarge,
    NotHelpFile, // wrong magic
    WrongVersion,
    Truncated,
    Corrupt,
};

// A sentence for the user, such as "The help file is damaged.".
const char* helpErrorText(HelpError error);

// The largest help file accepted; a bigger one is refused rather than read into memory.
constexpr std::size_t maxHelpFileSize = 16u * 1024u * 1024u;

class HelpFile {
public:
    HelpError load(const std::string& path);
    HelpError parse(const std::uint8_t* bytes, std::size_t size);

    // The topic index for a help context, none when no topic carries it.
    std::optional<std::uint16_t> topicOfContext(std::uint16_t context) const;
    std::size_t topicCount() const { return topics.size(); }
    const HelpTopic& topic(std::size_t index) const { return topics[index]; }

private:
    std::vector<HelpTopic> topics;
    std::vector<std::pair<std::uint16_t, std::uint16_t>> contexts; // ascending by context
};

// Builds the file bytes. Contexts must be ascending and unique, topic indexes and cross
// references in range; the compiler checks this before calling.
std::vector<std::uint8_t>
encodeHelpFile(const std::vector<HelpTopic>& topics,
               const std::vector<std::pair<std::uint16_t, std::uint16_t>>& contexts);

std::uint32_t helpChecksum(const std::uint8_t* bytes, std::size_t size);

} // namespace ui
