// tarnwick -a and -l end to end: the built program with the built dictionaries, fed through
// a pipe as an editor or a script would.

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include <fcntl.h>
#include <grp.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "tests/support/temp_dir.h"

namespace {

struct Result {
    std::string out, err;
    int status = -1;
    long peakKb = 0; // the program's peak resident memory
};

const std::string binDir = QUIBREN_BIN_DIR;
const std::string tarnwick = binDir + "/tarnwick";

// Runs program with args in directory cwd, input on its standard input; inChild runs in the
// child just before the program starts.
Result RunTarnwick(const std::vector<std::string>& args, const std::string& input,
                   const std::string& program = tarnwick, const std::string& cwd = "",
                   const std::function<void()>& inChild = nullptr) {
    int in[2], out[2], err[2];
    EXPECT_EQ(::pipe(in), 0);
    EXPECT_EQ(::pipe(out), 0);
    EXPECT_EQ(::pipe(err), 0);
    pid_t child = ::fork();
    if (child == 0) {
        ::dup2(in[0], 0);
        ::dup2(out[1], 1);
        ::dup2(err[1], 2);
        for (int fd : {in[0], in[1], out[0], out[1], err[0], err[1]})
            ::close(fd);
        if (!cwd.empty() && ::chdir(cwd.c_str()) != 0)
            ::_exit(126);
        // Away from its own directory, the program must not find dictionaries on PATH either.
        if (!cwd.empty())
            ::setenv("PATH", cwd.c_str(), 1);
        if (inChild)
            inChild();
        std::vector<char*> argv{const_cast<char*>(program.c_str())};
        for (const std::string& a : args)
            argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        ::execv(program.c_str(), argv.data());
        ::_exit(127);
    }
    ::close(in[0]);
    ::close(out[1]);
    ::close(err[1]);
    // Write and read at once, so that a large answer cannot block the writer.
    Result r;
    std::size_t written = 0;
    if (input.empty())
        ::close(in[1]);
    bool inOpen = !input.empty(), outOpen = true, errOpen = true;
    while (outOpen || errOpen) {
        pollfd fds[3] = {{out[0], POLLIN, 0}, {err[0], POLLIN, 0}, {in[1], POLLOUT, 0}};
        fds[0].fd = outOpen ? out[0] : -1;
        fds[1].fd = errOpen ? err[0] : -1;
        fds[2].fd = inOpen ? in[1] : -1;
        if (::poll(fds, 3, 20000) <= 0)
            break;
        char buffer[65536];
        if (fds[0].revents) {
            ssize_t n = ::read(out[0], buffer, sizeof buffer);
            if (n <= 0)
                outOpen = false;
            else
                r.out.append(buffer, static_cast<std::size_t>(n));
        }
        if (fds[1].revents) {
            ssize_t n = ::read(err[0], buffer, sizeof buffer);
            if (n <= 0)
                errOpen = false;
            else
                r.err.append(buffer, static_cast<std::size_t>(n));
        }
        if (inOpen && fds[2].revents) {
            ssize_t n = ::write(in[1], input.data() + written, input.size() - written);
            if (n > 0)
                written += static_cast<std::size_t>(n);
            if (n <= 0 || written == input.size()) {
                ::close(in[1]);
                inOpen = false;
            }
        }
    }
    if (inOpen)
        ::close(in[1]);
    ::close(out[0]);
    ::close(err[0]);
    rusage usage{};
    ::wait4(child, &r.status, 0, &usage);
    r.peakKb = usage.ru_maxrss;
    return r;
}

int ExitCode(const Result& r) {
    return WIFEXITED(r.status) ? WEXITSTATUS(r.status) : -1;
}

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line))
        lines.push_back(line);
    return lines;
}

// The shared temporary directory under the checker's naming.
struct TempDir : test_support::TempDir {
    std::string File(const std::string& name) const { return file(name); }
};

// A private copy of the empty user dictionary, so that tests never add to the built one.
std::string CopyUserDictionary(const TempDir& dir) {
    std::string copy = dir.File("USER.SPL");
    std::ifstream from(binDir + "/AUXILARY.SPL", std::ios::binary);
    std::ofstream to(copy, std::ios::binary);
    to << from.rdbuf();
    return copy;
}

const std::string banner = "@(#) International Ispell Version 3.1.20 (but really Tarnwick ";

TEST(PipeMode, AnswersEachWordOfEachLine) {
    Result r = RunTarnwick({"-a"}, "Teh qick brown fox\n");
    ASSERT_EQ(ExitCode(r), 0) << r.err;
    std::vector<std::string> lines = Lines(r.out);
    ASSERT_EQ(lines.size(), 6u) << r.out;
    EXPECT_EQ(lines[0].rfind(banner, 0), 0u) << lines[0];
    // "& WORD COUNT OFFSET: S1, S2, ..." with the count matching the list.
    EXPECT_EQ(lines[1].rfind("& Teh ", 0), 0u) << lines[1];
    std::size_t colon = lines[1].find(": ");
    ASSERT_NE(colon, std::string::npos);
    std::istringstream head(lines[1].substr(6, colon - 6));
    int count = -1, offset = -1;
    head >> count >> offset;
    EXPECT_EQ(offset, 0);
    std::string list = lines[1].substr(colon + 2);
    EXPECT_EQ(count, static_cast<int>(std::count(list.begin(), list.end(), ',')) + 1);
    EXPECT_NE((", " + list + ",").find(", The,"), std::string::npos) << list;
    EXPECT_EQ(lines[2].rfind("& qick ", 0), 0u);
    EXPECT_NE(lines[2].find(" 4: "), std::string::npos) << lines[2];
    EXPECT_NE(lines[2].find("quick"), std::string::npos) << lines[2];
    EXPECT_EQ(lines[3], "*");
    EXPECT_EQ(lines[4], "*");
    EXPECT_EQ(lines[5], "");
}

TEST(PipeMode, CommandLinesAddIgnoreAndSwitchTerseMode) {
    TempDir dir;
    std::string user = CopyUserDictionary(dir);
    std::string input = "*Zorblax\n"
                        "@Qwxzy\n"
                        "#\n"
                        "+\n-\n~tex\n$$cr\n"
                        "Zorblax qwxzy\n"
                        "!\n"
                        "the Xqzvjkw\n"
                        "%\n"
                        "^the Teh\n"
                        "\n";
    Result r = RunTarnwick(
        {"-a", "-m", "-B", "-C", "-S", "-d", "english", "-w", "xyz", "-T", "latin1", "-p", user},
        input);
    ASSERT_EQ(ExitCode(r), 0) << r.err;
    std::vector<std::string> lines = Lines(r.out);
    ASSERT_EQ(lines.size(), 10u) << r.out;
    EXPECT_EQ(lines[1], "*");
    EXPECT_EQ(lines[2], "*");
    EXPECT_EQ(lines[3], "");
    // Terse: known words give nothing; a word without suggestions gives "#".
    EXPECT_EQ(lines[4], "# Xqzvjkw 4");
    EXPECT_EQ(lines[5], "");
    // After "^" the offsets still count from the start of the line.
    EXPECT_EQ(lines[6], "*");
    EXPECT_EQ(lines[7].rfind("& Teh ", 0), 0u) << lines[7];
    EXPECT_NE(lines[7].find(" 5: "), std::string::npos) << lines[7];
    EXPECT_EQ(lines[8], "");
    EXPECT_EQ(lines[9], ""); // the empty input line
    // The addition went to the named user dictionary and stays there.
    Result again = RunTarnwick({"-l", "-p", user}, "Zorblax\nqwxzy\n");
    EXPECT_EQ(again.out, "qwxzy\n");
}

TEST(PipeMode, QuotesAroundAWordAreNotPartOfIt) {
    Result r = RunTarnwick({"-a"}, "'Xqzvjkw' and the cats' don't\n");
    ASSERT_EQ(ExitCode(r), 0) << r.err;
    std::vector<std::string> lines = Lines(r.out);
    ASSERT_EQ(lines.size(), 7u) << r.out;
    EXPECT_EQ(lines[1], "# Xqzvjkw 1");
    for (std::size_t i = 2; i < 6; ++i)
        EXPECT_EQ(lines[i], "*") << i;
    Result list = RunTarnwick({"-l"}, "say 'Xqzvjkw'\n");
    EXPECT_EQ(list.out, "Xqzvjkw\n");
}

// Reads from fd until the text ends with the marker or 10 seconds pass.
std::string ReadUntil(int fd, const std::string& marker) {
    std::string got;
    while (got.size() < marker.size() ||
           got.compare(got.size() - marker.size(), marker.size(), marker) != 0) {
        pollfd p{fd, POLLIN, 0};
        if (::poll(&p, 1, 10000) <= 0)
            break;
        char buffer[4096];
        ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n <= 0)
            break;
        got.append(buffer, static_cast<std::size_t>(n));
    }
    return got;
}

TEST(PipeMode, EachAnswerArrivesWhileTheEditorKeepsThePipeOpen) {
    int in[2], out[2];
    ASSERT_EQ(::pipe(in), 0);
    ASSERT_EQ(::pipe(out), 0);
    pid_t child = ::fork();
    if (child == 0) {
        ::dup2(in[0], 0);
        ::dup2(out[1], 1);
        for (int fd : {in[0], in[1], out[0], out[1]})
            ::close(fd);
        ::execl(tarnwick.c_str(), tarnwick.c_str(), "-a", static_cast<char*>(nullptr));
        ::_exit(127);
    }
    ::close(in[0]);
    ::close(out[1]);
    EXPECT_EQ(ReadUntil(out[0], "\n").rfind(banner, 0), 0u);
    ASSERT_EQ(::write(in[1], "!\n", 2), 2);
    ASSERT_EQ(::write(in[1], "the qick\n", 9), 9);
    std::string answer = ReadUntil(out[0], "\n\n");
    EXPECT_EQ(answer.rfind("& qick ", 0), 0u) << answer;
    ASSERT_EQ(::write(in[1], "\n", 1), 1);
    EXPECT_EQ(ReadUntil(out[0], "\n"), "\n");
    ::close(in[1]);
    ::close(out[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

TEST(PipeMode, UserDictionaryNamedWithSlashD) {
    TempDir dir;
    std::string user = CopyUserDictionary(dir);
    Result r = RunTarnwick({"-a", "/D:  " + user + " "}, "*Glorbnik\n");
    ASSERT_EQ(ExitCode(r), 0) << r.err;
    EXPECT_EQ(RunTarnwick({"-l", "/d:" + user}, "Glorbnik\n").out, "");
    // A /D: naming no file is ignored: the built user dictionary does not know the word.
    EXPECT_EQ(RunTarnwick({"-l", "/D:" + dir.File("NONE.SPL")}, "Glorbnik\n").out, "Glorbnik\n");
}

TEST(ListMode, WritesEveryUnknownWordAsItStands) {
    Result r =
        RunTarnwick({"-l"}, "Teh qick brown fox\r\nThe fox's tail; teh END\nqick 1990 21th\n");
    ASSERT_EQ(ExitCode(r), 0) << r.err;
    EXPECT_EQ(r.out, "Teh\nqick\nteh\nqick\n");
}

TEST(ListMode, LargeInputInOneGo) {
    std::string input;
    for (int k = 0; k < 20000; ++k)
        input += "the quick brown fox jumpd over the lazy dog\n";
    Result r = RunTarnwick({"-l"}, input);
    ASSERT_EQ(ExitCode(r), 0) << r.err;
    EXPECT_EQ(Lines(r.out).size(), 20000u);
}

TEST(PipeMode, TokensWithDigitsAreNotChecked) {
    Result r = RunTarnwick({"-a"}, "libgl1 x86 3rd 1990 v2.0 Teh 'n'8\n");
    ASSERT_EQ(ExitCode(r), 0) << r.err;
    std::vector<std::string> lines = Lines(r.out);
    // Teh alone gets an answer; the tokens with digits get none, not even "*".
    ASSERT_EQ(lines.size(), 3u) << r.out;
    EXPECT_EQ(lines[1].rfind("& Teh ", 0), 0u) << lines[1];
    EXPECT_NE(lines[1].find(" 25: "), std::string::npos) << lines[1];
    EXPECT_EQ(lines[2], "");
    EXPECT_EQ(RunTarnwick({"-l"}, "libgl1 qick 2nd mp3\n").out, "qick\n");
}

TEST(PipeMode, LongLinesAreReadInPiecesWithOffsetsFromTheLineStart) {
    std::string text;
    for (int k = 0; k < 30000; ++k)
        text += "the ";
    std::string input = "!\n" + text + "qick the\n" + "@" + std::string(40000, 'x') + "\nwrold\n";
    Result r = RunTarnwick({"-a"}, input);
    ASSERT_EQ(ExitCode(r), 0) << r.err;
    std::vector<std::string> lines = Lines(r.out);
    ASSERT_EQ(lines.size(), 5u) << r.out.substr(0, 500);
    EXPECT_EQ(lines[1].rfind("& qick ", 0), 0u) << lines[1];
    EXPECT_NE(lines[1].find(" 120000: "), std::string::npos) << lines[1];
    EXPECT_EQ(lines[2], "");
    // The command line of 40001 bytes is one command: no answer, and the next line is text.
    EXPECT_EQ(lines[3].rfind("& wrold ", 0), 0u) << lines[3];
    EXPECT_NE(lines[3].find(" 0: "), std::string::npos) << lines[3];
    EXPECT_EQ(lines[4], "");
}

TEST(ListMode, MemoryStaysFlatHoweverLongTheLine) {
    // The same text as one line of 1 MB and of 48 MB: with blanks to cut at, and with none.
    struct Case {
        const char* what;
        std::string unit;
    };
    const Case cases[] = {{"words and blanks", "a" + std::string(1023, ' ')},
                          {"no blank at all", std::string(1024, '.')}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string small, large;
        for (int k = 0; k < 1024; ++k)
            small += c.unit;
        for (int k = 0; k < 48; ++k)
            large += small;
        Result a = RunTarnwick({"-l"}, small);
        Result b = RunTarnwick({"-l"}, large);
        ASSERT_EQ(ExitCode(a), 0) << a.err;
        ASSERT_EQ(ExitCode(b), 0) << b.err;
        EXPECT_EQ(b.out, "");
        EXPECT_LT(b.peakKb - a.peakKb, 4096) << a.peakKb << " KB, then " << b.peakKb << " KB";
    }
}

std::string Fixture(const std::string& name) {
    return test_support::readFile(std::string(QUIBREN_SOURCE_DIR) + "/tests/checker/data/" + name);
}

// The answers of -a up to their suggestions ("& word count offset", "# word offset", "*", and
// "" after each line), without the banner and # comments of a recorded file.
std::vector<std::string> Answers(const std::string& output, bool recorded) {
    std::vector<std::string> answers;
    std::vector<std::string> lines = Lines(output);
    for (std::size_t i = recorded ? 0 : 1; i < lines.size(); ++i) {
        const std::string& line = lines[i];
        if (recorded && line.rfind("# ", 0) == 0 && line.find(' ', 2) != line.rfind(' '))
            continue; // a comment, not a "# word offset" answer
        answers.push_back(line.substr(0, line.find(':')));
    }
    return answers;
}

// "& word count offset" without the count, which depends on the dictionary.
std::string WordAndOffset(const std::string& answer) {
    if (answer.rfind("& ", 0) != 0)
        return answer;
    std::istringstream in(answer.substr(2));
    std::string word, count, offset;
    in >> word >> count >> offset;
    return "& " + word + " " + offset;
}

std::string Caret(const std::string& text) {
    std::string out;
    for (const std::string& line : Lines(text))
        out += "^" + line + "\n";
    return out;
}

// Latin accents, a wide character, a combining mark, an emoji, a tab, a letter code page 437
// lacks and a typographic apostrophe: words are whole and offsets count characters, as aspell
// counts them (recorded from aspell beside the fixture).
TEST(PipeMode, Utf8LinesHaveWholeWordsAndOffsetsInCharacters) {
    const std::string text = Fixture("mixed_utf8.txt");
    Result r = RunTarnwick({"-a"}, Caret(text));
    ASSERT_EQ(ExitCode(r), 0) << r.err;
    std::vector<std::string> ours = Answers(r.out, false);
    std::vector<std::string> aspell = Answers(Fixture("mixed_utf8.aspell"), true);
    // Line by line, every word we flag aspell flags at the same place.
    std::size_t a = 0;
    std::vector<std::string> flagged;
    for (const std::string& answer : ours) {
        if (answer.empty()) {
            while (a < aspell.size() && !aspell[a].empty())
                ++a;
            ++a;
            continue;
        }
        if (answer == "*")
            continue;
        flagged.push_back(answer.substr(2, answer.find(' ', 2) - 2));
        bool found = false;
        for (std::size_t k = a; k < aspell.size() && !aspell[k].empty() && !found; ++k)
            found = WordAndOffset(aspell[k]) == WordAndOffset(answer);
        EXPECT_TRUE(found) << answer;
    }
    EXPECT_EQ(a, aspell.size()) << "as many lines answered as aspell answered";
    // Łódź has a letter code page 437 lacks, and 漢字 none the engine knows: passed over.
    const std::vector<std::string> words = {"Café", "naïve", "teh",        "Straße", "wrold",
                                            "qick", "teh",   "cafe\u0301", "teh",    "wory"};
    EXPECT_EQ(flagged, words);
    std::string listed;
    for (const std::string& w : words)
        listed += w + "\n";
    EXPECT_EQ(RunTarnwick({"-l"}, text).out, listed);
}

TEST(PipeMode, Utf8WordsGoInAndComeBackInUtf8) {
    TempDir dir;
    std::string user = CopyUserDictionary(dir);
    Result r = RunTarnwick({"-a", "-p", user}, "*café\n@naïve\n!\n^cafè naïve won’tt\n");
    ASSERT_EQ(ExitCode(r), 0) << r.err;
    std::vector<std::string> lines = Lines(r.out);
    ASSERT_EQ(lines.size(), 4u) << r.out;
    EXPECT_EQ(lines[1].rfind("& cafè ", 0), 0u) << lines[1];
    EXPECT_NE((lines[1] + ",").find(" café,"), std::string::npos) << lines[1];
    EXPECT_EQ(lines[2].rfind("& won’tt ", 0), 0u) << lines[2];
    EXPECT_NE(lines[2].find(" 12: won’t"), std::string::npos) << lines[2];
    // The added word went in as code page 437, where the interactive checker finds it too.
    EXPECT_EQ(RunTarnwick({"-l", "-p", user}, "café cafe\u0301\n").out, "");
    EXPECT_EQ(RunTarnwick({"-l", "-p", user}, "caf\x82\n").out, "caf\n");
}

// Input that is not UTF-8 is read as code page 437 bytes, exactly as before UTF-8 was read
// (recorded then): é is the byte 82 and ends a word in the pipe modes.
TEST(PipeMode, CodePage437LinesAreReadAsBefore) {
    const std::string text = Fixture("cp437.txt");
    Result r = RunTarnwick({"-a"}, Caret(text));
    ASSERT_EQ(ExitCode(r), 0) << r.err;
    EXPECT_EQ(Answers(r.out, false), Answers(Fixture("cp437.pipe"), true));
    EXPECT_EQ(RunTarnwick({"-l"}, text).out, Fixture("cp437.list"));
}

// A line with no blank to cut at is cut at the piece limit; a character is never cut in two,
// or both pieces would read as code page 437 and the offsets would count bytes.
TEST(PipeMode, LongLinesAreNeverCutInsideACharacter) {
    struct Case {
        std::string lead, unit;
    };
    // Leads of one to three bytes put the limit at each place inside a sequence.
    const Case cases[] = {{"", "漢"}, {"-", "漢"}, {"-", "é"},  {"", "😀"},
                          {"-", "😀"}, {"--", "😀"}, {"---", "😀"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lead + c.unit);
        std::string line = "^" + c.lead;
        const int count = 12000;
        for (int k = 0; k < count; ++k)
            line += c.unit;
        Result r = RunTarnwick({"-a"}, "!\n" + line + " teh\n");
        ASSERT_EQ(ExitCode(r), 0) << r.err;
        std::vector<std::string> lines = Lines(r.out);
        ASSERT_EQ(lines.size(), 3u) << r.out.substr(0, 300);
        const std::string offset = std::to_string(1 + c.lead.size() + count + 1);
        EXPECT_NE(lines[1].find(" " + offset + ": the"), std::string::npos) << lines[1];
    }
}

// However the input ends, each line gets one answer: a lone CR after the last line end is no
// line, and a last line without its LF that fills a piece exactly still gets its empty line.
TEST(PipeMode, EveryLineIsAnsweredOnceWhereverTheInputEnds) {
    const std::string full = std::string(16383, 'x') + " ";
    struct Case {
        std::string input;
        long lines; // after the banner: one per word and an empty one per text line
    };
    const Case cases[] = {{"teh\n\r", 2}, {full, 2}, {"teh\n" + full, 4}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.input.substr(0, 8));
        Result r = RunTarnwick({"-a"}, c.input);
        ASSERT_EQ(ExitCode(r), 0) << r.err;
        EXPECT_EQ(std::count(r.out.begin(), r.out.end(), '\n') - 1, c.lines)
            << r.out.substr(0, 200);
    }
}

TEST(PipeMode, VersionHelpAndVersionLine) {
    Result vv = RunTarnwick({"-vv"}, "");
    EXPECT_EQ(ExitCode(vv), 0);
    EXPECT_EQ(vv.out.rfind(banner, 0), 0u);
    Result version = RunTarnwick({"--version"}, "");
    EXPECT_EQ(ExitCode(version), 0);
    EXPECT_EQ(version.out.rfind("tarnwick ", 0), 0u);
    Result help = RunTarnwick({"--help"}, "");
    EXPECT_EQ(ExitCode(help), 0);
    EXPECT_NE(help.out.find("-a"), std::string::npos);
}

TEST(PipeMode, DictionaryErrorsGoToStandardErrorWithTheFile) {
    TempDir dir;
    // A user dictionary that is not one.
    std::string bogus = dir.File("BOGUS.SPL");
    std::ofstream(bogus) << "not a dictionary at all, just some text of more than 84 bytes ......"
                            "................................";
    Result r = RunTarnwick({"-a", "-p", bogus}, "word\n");
    EXPECT_NE(ExitCode(r), 0);
    EXPECT_NE(r.err.find("801"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find(bogus), std::string::npos) << r.err;

    // A copy of the program far from any dictionary.
    std::string lonely = dir.File("tarnwick");
    ASSERT_TRUE(std::filesystem::copy_file(tarnwick, lonely));
    r = RunTarnwick({"-l"}, "word\n", lonely, dir.path);
    EXPECT_NE(ExitCode(r), 0);
    EXPECT_NE(r.err.find("error 2"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("MASTER.SPL"), std::string::npos) << r.err;
}

TEST(PipeMode, FullUserDictionaryKeepsTheSessionGoing) {
    TempDir dir;
    std::string user = CopyUserDictionary(dir);
    {
        // Capacity 4: room for one short word.
        std::fstream f(user, std::ios::in | std::ios::out | std::ios::binary);
        f.seekp(82);
        f.put(4).put(0);
    }
    Result r = RunTarnwick({"-a", "-p", user}, "*abc\n*defgh\n*ijklm\nabc defgh ijklm\nthe\n");
    ASSERT_EQ(ExitCode(r), 0) << r.err;
    // No reply to the additions; the words that did not fit stand for this run.
    EXPECT_EQ(r.out.substr(r.out.find('\n') + 1), "*\n*\n*\n\n*\n\n");
    EXPECT_EQ(r.err, "tarnwick: user dictionary " + user +
                         " is full; the words are accepted for this run only\n");
    EXPECT_EQ(RunTarnwick({"-l", "-p", user}, "abc defgh\n").out, "defgh\n");
}

// Runs tarnwick as an ordinary user whose data folder is data.
std::function<void()> AsOrdinaryUser(const std::string& data) {
    return [data] {
        ::setenv("XDG_DATA_HOME", data.c_str(), 1);
        if (::geteuid() == 0 &&
            (::setgroups(0, nullptr) != 0 || ::setgid(65534) != 0 || ::setuid(65534) != 0))
            ::_exit(125);
    };
}

TEST(PipeMode, UserDictionaryThisUserMayNotWrite) {
    TempDir dir;
    ASSERT_EQ(::chmod(dir.path.c_str(), 0755), 0);
    const std::string shipped = dir.File("AUXILARY.SPL");
    std::rename(CopyUserDictionary(dir).c_str(), shipped.c_str());
    ASSERT_EQ(::chmod(shipped.c_str(), 0444), 0);
    const std::string before = test_support::readFile(shipped);
    const std::string data = dir.File("data");
    ASSERT_EQ(::mkdir(data.c_str(), 0777), 0);
    ASSERT_EQ(::chmod(data.c_str(), 0777), 0);
    const std::string personal = data + "/quibren/AUXILARY.SPL";
    const std::string input = "*Glorbnik\nGlorbnik the\n";

    // Named: refused with a note, and checking goes on.
    Result named = RunTarnwick({"-a", "-p", shipped}, input, tarnwick, "", AsOrdinaryUser(data));
    if (ExitCode(named) == 125)
        GTEST_SKIP() << "cannot become an ordinary user here";
    ASSERT_EQ(ExitCode(named), 0) << named.err;
    EXPECT_EQ(named.out.substr(named.out.find('\n') + 1), "*\n*\n\n");
    EXPECT_EQ(named.err, "tarnwick: user dictionary " + shipped +
                             " is read-only; the words are accepted for this run only\n");
    EXPECT_NE(::access(personal.c_str(), F_OK), 0);

    // Found (here in the current folder): the word goes to the user's own copy of it.
    Result found = RunTarnwick({"-a"}, input, tarnwick, dir.path, AsOrdinaryUser(data));
    ASSERT_EQ(ExitCode(found), 0) << found.err;
    EXPECT_EQ(found.err, "");
    EXPECT_EQ(found.out.substr(found.out.find('\n') + 1), "*\n*\n\n");
    EXPECT_EQ(RunTarnwick({"-l", "-p", personal}, "Glorbnik\n").out, "");
    EXPECT_EQ(test_support::readFile(shipped), before);
}

} // namespace
