/*
 * Follows a help text from its source through the helpc compiler to the reader, ui::HelpFile. Some
 * tests run the compiler as a program and load the file it wrote, so writer and reader must agree
 * on the format; others call the compiler's functions directly, or encode a topic and alter bytes
 * of the result. Bad sources must give messages, and damaged files an error code.
 */
#include "platform/ui/help_file.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "tests/support/spawn.h"
#include "tests/support/temp_dir.h"
#include "tools/helpc/help_compiler.h"

namespace {

namespace fs = std::filesystem;

// The offsets and counts expected below are worked out from this text, so a change here moves
// them. Topics are numbered in source order: Index is 0, Edit 1, Save 2. Save has no context and
// is reached through a cross reference.
const char* const sampleSource = "; a small help text\n"
                                 ".topic Index=100, Contents\n"
                                 "Welcome. Read {Editing text:Edit} or\n"
                                 "{Save} first.\n"
                                 "\n"
                                 "\n"
                                 " F2\tSave\n"
                                 "\n"
                                 ".topic Edit=2700, Typing=2701\n"
                                 "Type {{braces} here: {back:Index}.\n"
                                 ".topic Save\n"
                                 "Saving \xE2\x96\x91 keeps a backup.\n";

class HelpFileTest : public ::testing::Test {
protected:
    // With an empty path, dir / name would be a relative name and the files would land in the
    // working directory.
    void SetUp() override { ASSERT_FALSE(dir.empty()); }

    fs::path write(const std::string& name, const std::string& bytes) {
        fs::path p = dir / name;
        // The temporary stream is closed at the end of this statement, so the file is complete
        // before the compiler opens it.
        std::ofstream(p, std::ios::binary) << bytes;
        return p;
    }

    // Runs the real compiler program, its standard error kept in the file "stderr"; returns
    // its exit code.
    int runHelpc(const fs::path& source, const fs::path& output) {
        const test_support::ProgramRun run =
            test_support::spawnAndWait({std::string(QUIBREN_BIN_DIR) + "/helpc", "--charmap",
                                        std::string(QUIBREN_SOURCE_DIR) + "/data/cp437.tsv",
                                        source.string(), output.string()});
        std::ofstream(dir / "stderr", std::ios::binary) << run.err;
        return run.exitCode;
    }

    std::string readAll(const fs::path& p) {
        std::ifstream in(p, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    // Must stay declared before dir: members are initialised in order of declaration, and dir
    // copies its path.
    test_support::TempDir temp;
    fs::path dir = temp.path;
};

TEST_F(HelpFileTest, CompiledTopicsAreFoundByContextWithTheirCrossReferences) {
    ASSERT_EQ(runHelpc(write("a.txt", sampleSource), dir / "A.HLP"), 0) << readAll(dir / "stderr");
    ui::HelpFile help;
    ASSERT_EQ(help.load((dir / "A.HLP").string()), ui::HelpError::None);
    ASSERT_EQ(help.topicCount(), 3u);
    EXPECT_EQ(help.topicOfContext(100), std::optional<std::uint16_t>(0));
    EXPECT_EQ(help.topicOfContext(2700), std::optional<std::uint16_t>(1));
    EXPECT_EQ(help.topicOfContext(2701), std::optional<std::uint16_t>(1));
    EXPECT_FALSE(help.topicOfContext(2702).has_value());
    EXPECT_FALSE(help.topicOfContext(0).has_value());

    const ui::HelpTopic& index = help.topic(0);
    // The flowing lines join into one paragraph; two empty lines stay two; the trailing one goes.
    ASSERT_EQ(index.paragraphs.size(), 4u);
    EXPECT_TRUE(index.paragraphs[0].wrap);
    EXPECT_EQ(index.paragraphs[0].text, "Welcome. Read Editing text or Save first.");
    EXPECT_EQ(index.paragraphs[1].text, "");
    EXPECT_EQ(index.paragraphs[2].text, "");
    EXPECT_FALSE(index.paragraphs[3].wrap);
    // The tab is widened to the next multiple of eight columns: " F2" ends at column 3, so five
    // blanks bring "Save" to column 8.
    EXPECT_EQ(index.paragraphs[3].text, " F2     Save");
    ASSERT_EQ(index.crossRefs.size(), 2u);
    // Offsets count in the shown text, without braces and target names: "Welcome. Read " is 14
    // characters, the label 12 more, and " or " brings the second reference to 30. Targets are
    // topic numbers, not help contexts.
    EXPECT_EQ(index.crossRefs[0].offset, 14);
    EXPECT_EQ(index.crossRefs[0].length, 12);
    EXPECT_EQ(index.crossRefs[0].target, 1);
    EXPECT_EQ(index.crossRefs[1].offset, 30);
    EXPECT_EQ(index.crossRefs[1].target, 2);

    // A doubled brace stands for one literal brace and opens no cross reference.
    EXPECT_EQ(help.topic(1).paragraphs[0].text, "Type {braces} here: back.");
    EXPECT_EQ(help.topic(1).crossRefs[0].target, 0);
    // UTF-8 in the source becomes code page 437 (U+2591 is byte 0xB0).
    EXPECT_EQ(help.topic(2).paragraphs[0].text, "Saving \xB0 keeps a backup.");
}

TEST_F(HelpFileTest, FailedCompileListsErrorsAndWritesNothing) {
    fs::path out = dir / "B.HLP";
    ASSERT_EQ(runHelpc(write("b.txt", "stray text\n"
                                      ".topic One=5\n"
                                      "{Two} and {open\n"
                                      ".topic One=5\n"),
                       out),
              1);
    std::string errors = readAll(dir / "stderr");
    EXPECT_NE(errors.find("b.txt:1: text before the first .topic line"), std::string::npos);
    EXPECT_NE(errors.find(":3: cross reference without its closing"), std::string::npos);
    EXPECT_NE(errors.find(":4: help context 5 is used twice"), std::string::npos);
    EXPECT_NE(errors.find(":4: topic name \"One\" is used twice"), std::string::npos);
    EXPECT_NE(errors.find(":3: cross reference to unknown topic \"Two\""), std::string::npos);
    EXPECT_FALSE(fs::exists(out));
    // The two entries are b.txt and stderr; a leftover output under another name would make a
    // third.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 2);
}

TEST(HelpCompiler, RejectsBadSources) {
    struct Case {
        const char* source;
        const char* message;
    };
    // 70000 does not fit in sixteen bits, the byte 0xC3 needs a continuation byte that "(" is not,
    // and U+20AC is valid UTF-8 that the character map cannot place.
    const Case cases[] = {
        {"", "the source holds no topic"},
        {".topic\n", ".topic needs a name"},
        {".topic A=70000\n", "bad help context"},
        {".topic A=12x\n", "bad help context"},
        {".topic A b\n", "bad topic name"},
        {".topic A\n{:A}\n", "empty cross reference"},
        {".topic A\n\xC3(\n", "not valid UTF-8"},
        {".topic A\n\xE2\x82\xAC\n", "U+20AC has no code page 437 byte"},
    };
    helpc::CharMap map;
    std::string error;
    ASSERT_TRUE(helpc::loadCharMap(std::string(QUIBREN_SOURCE_DIR) + "/data/cp437.tsv", map, error))
        << error;
    // A flowing paragraph over the 65535 bytes its length field holds.
    const std::string longParagraph =
        ".topic A\n" + std::string(40000, 'x') + "\n" + std::string(40000, 'y') + "\n";
    std::vector<Case> all(std::begin(cases), std::end(cases));
    // Joined, the paragraph has 40000 + 1 + 40000 = 80001 bytes. The case holds a bare pointer
    // into longParagraph, which must outlive the loop.
    all.push_back({longParagraph.c_str(), "paragraph longer than 65535 bytes"});
    for (const Case& c : all) {
        SCOPED_TRACE(std::string(c.source).substr(0, 40));
        helpc::CompiledHelp out;
        std::vector<helpc::SourceError> errors;
        EXPECT_FALSE(helpc::compileHelpSource(c.source, map, out, errors));
        ASSERT_FALSE(errors.empty());
        EXPECT_NE(errors[0].message.find(c.message), std::string::npos) << errors[0].message;
    }
}

TEST_F(HelpFileTest, DamagedFilesAreRefusedWithACode) {
    ASSERT_EQ(runHelpc(write("a.txt", sampleSource), dir / "A.HLP"), 0);
    const std::string good = readAll(dir / "A.HLP");
    ui::HelpFile help;

    EXPECT_EQ(help.load((dir / "missing.hlp").string()), ui::HelpError::CannotOpen);
    EXPECT_EQ(help.load(write("empty", "").string()), ui::HelpError::Truncated);
    // These 12 bytes are fewer than the header's 20, yet the answer is not Truncated: a wrong
    // beginning outweighs the missing length.
    EXPECT_EQ(help.load(write("text", "plain words\n").string()), ui::HelpError::NotHelpFile);
    std::string wrongVersion = good;
    wrongVersion[4] = 9;
    EXPECT_EQ(help.load(write("v", wrongVersion).string()), ui::HelpError::WrongVersion);
    EXPECT_EQ(help.load(write("long", good + "x").string()), ui::HelpError::Corrupt);

    // Every cut-off length and every flipped byte is refused; none is taken for a help file.
    for (std::size_t n = 0; n < good.size(); ++n) {
        auto bytes = reinterpret_cast<const std::uint8_t*>(good.data());
        // A prefix of a good file begins correctly, so the answer is Truncated at every length
        // from 0 to one byte short.
        ui::HelpError e = help.parse(bytes, n);
        EXPECT_EQ(e, ui::HelpError::Truncated) << n;
        std::string flipped = good;
        // XOR with a value other than zero changes the byte whatever it was, so no round parses an
        // intact file.
        flipped[n] = static_cast<char>(flipped[n] ^ 0x41);
        EXPECT_NE(help.parse(reinterpret_cast<const std::uint8_t*>(flipped.data()), flipped.size()),
                  ui::HelpError::None)
            << n;
        EXPECT_EQ(help.topicCount(), 0u);
    }
}

// A file whose checksum is right but whose counts and offsets lie must still be refused: the
// reader never trusts them beyond the bytes that are there.
TEST(HelpFile, LyingCountsWithAValidChecksumAreRefused) {
    ui::HelpTopic topic;
    topic.paragraphs.push_back({true, "see here"});
    topic.crossRefs.push_back({0, 4, 4, 0});
    std::vector<std::uint8_t> good = ui::encodeHelpFile({topic}, {{7, 0}});
    struct Case {
        std::size_t at;
        std::uint8_t value;
    };
    // The topic starts at 32, after a header of 20 bytes, a context entry of 4 and a topic entry
    // of 8. Paragraph count 2, flags 1, length 2, text 8 and reference count 2 then put the
    // reference at body + 15, as four fields of 2 bytes. Its offset changed to 7, with length 4,
    // would end at 11 in a text of 8.
    const std::size_t body = 20 + 4 + 8;
    const Case cases[] = {
        {6, 0xFF},        // topic count
        {8, 0x40},        // context count
        {22, 5},          // context names a topic that does not exist
        {24, 0xFF},       // topic offset beyond the file
        {28, 0xFF},       // topic length beyond the file
        {body, 0xFF},     // paragraph count
        {body + 2, 2},    // paragraph flags
        {body + 3, 0xFF}, // paragraph length
        {body + 15, 9},   // cross reference paragraph
        {body + 17, 7},   // cross reference offset past the text
        {body + 19, 0},   // empty cross reference
        {body + 21, 3},   // cross reference target
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.at);
        std::vector<std::uint8_t> bad = good;
        ASSERT_LT(c.at, bad.size());
        bad[c.at] = c.value;
        // The checksum covers what follows the header and is stored low byte first at 16. Unless
        // it is renewed, a change past the header could be refused for the checksum alone, leaving
        // the checks on counts and offsets untried.
        std::uint32_t crc = ui::helpChecksum(bad.data() + 20, bad.size() - 20);
        for (int i = 0; i < 4; ++i)
            bad[16 + i] = static_cast<std::uint8_t>(crc >> (8 * i));
        ui::HelpFile help;
        EXPECT_NE(help.parse(bad.data(), bad.size()), ui::HelpError::None);
    }
    ui::HelpFile help;
    // The unaltered bytes must pass, or the refusals above would say nothing about the changed
    // values.
    EXPECT_EQ(help.parse(good.data(), good.size()), ui::HelpError::None);
}

TEST(HelpCompiler, ALeadingByteOrderMarkIsNoText) {
    helpc::CharMap map;
    std::string error;
    ASSERT_TRUE(
        helpc::loadCharMap(std::string(QUIBREN_SOURCE_DIR) + "/data/cp437.tsv", map, error));
    helpc::CompiledHelp out;
    std::vector<helpc::SourceError> errors;
    // Left in place, the mark would keep the first line from starting with .topic. The carriage
    // returns must go too, or the paragraph would end in one.
    ASSERT_TRUE(helpc::compileHelpSource("\xEF\xBB\xBF.topic A=1\r\nText\r\n", map, out, errors));
    ASSERT_EQ(out.topics.size(), 1u);
    EXPECT_EQ(out.topics[0].paragraphs[0].text, "Text");
}

} // namespace
