#include "checker/pipe_mode.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <unistd.h>

#include "checker/dictionary_search.h"
#include "checker/pipe_streams.h"
#include "platform/dos/file_names.h"
#include "platform/unicode/unicode.h"
#include "spelling/personal_dictionary.h"
#include "spelling/spell_engine.h"
#include "spelling/text_speller.h"

namespace checker {

namespace {

enum class Mode {
    List,
    Pipe,
    VersionLine,
    Help,
    Version,
};

bool ModeOf(std::string_view arg, Mode& mode) {
    if (arg == "-l")
        mode = Mode::List;
    else if (arg == "-a")
        mode = Mode::Pipe;
    else if (arg == "-vv" || arg == "-v")
        mode = Mode::VersionLine;
    else if (arg == "--help")
        mode = Mode::Help;
    else if (arg == "--version")
        mode = Mode::Version;
    else
        return false;
    return true;
}

std::string Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t'))
        s.remove_suffix(1);
    return std::string(s);
}

struct PipeOptions {
    Mode mode = Mode::Pipe;
    std::string supplemental = "AUXILARY.SPL";
    std::string supplementalOverride; // from /D: or -p, already known to exist
};

// Options editors pass that take a value in the next argument.
bool TakesValue(std::string_view arg) {
    return arg == "-d" || arg == "-p" || arg == "-w" || arg == "-T" || arg == "-W" || arg == "-D" ||
           arg == "-k" || arg == "-e" || arg == "--encoding" || arg == "--lang";
}

PipeOptions ParseOptions(int argc, char** argv) {
    PipeOptions options;
    bool haveMode = false;
    for (int i = 1; i < argc; ++i) {
        std::string_view arg = argv[i];
        Mode mode;
        if (!haveMode && ModeOf(arg, mode)) {
            options.mode = mode;
            haveMode = true;
            continue;
        }
        if (TakesValue(arg) && i + 1 < argc) {
            std::string value = argv[++i];
            if (arg == "-p" && !ExistingFile(value).empty())
                options.supplementalOverride = ExistingFile(value);
            continue;
        }
        std::string upper(arg);
        for (char& c : upper)
            if (c >= 'a' && c <= 'z')
                c = static_cast<char>(c - 'a' + 'A');
        if (std::size_t at = upper.find("/D:"); at != std::string::npos) {
            std::string value = Trim(arg.substr(at + 3));
            if (!ExistingFile(value).empty())
                options.supplementalOverride = ExistingFile(value);
        }
        // Everything else (-m, -B, -C, -S, -dNAME, --lang=en, ...) is accepted and ignored.
    }
    return options;
}

const char* DosErrorText(std::uint16_t code) {
    switch (code) {
    case 2:
        return "file not found";
    case 3:
        return "path not found";
    case 4:
        return "too many open files";
    case 5:
        return "access denied";
    case 6:
        return "invalid handle";
    case 8:
        return "not enough memory";
    case 29:
        return "write fault";
    case 32:
        return "sharing violation";
    case 33:
        return "lock violation";
    case 101:
        return "disk full";
    default:
        return "file error";
    }
}

void ReportEngineError(std::uint16_t code, const char* file) {
    const char* text = spelling::EngineErrorText(code);
    if (text == nullptr)
        text = DosErrorText(code);
    if (file != nullptr && file[0] != '\0')
        std::fprintf(stderr, "tarnwick: error %u (%s): %s\n", code, text, file);
    else
        std::fprintf(stderr, "tarnwick: error %u (%s)\n", code, text);
}

void PutVersionLine(Output& out) {
    out.Put("@(#) International Ispell Version 3.1.20 (but really Tarnwick " TARNWICK_VERSION
            ")\n");
}

int Help() {
    std::printf(
        "Usage: tarnwick [options] FILE     check FILE on the screen\n"
        "       tarnwick -l [/D:FILE]        list the unknown words of standard input\n"
        "       tarnwick -a [options]        speak the ispell pipe protocol on standard input\n"
        "       tarnwick -vv                 print the ispell version line\n"
        "\n"
        "Options of the screen check: /NB (no .BAK copy), /NI (no summary), /CQ (check\n"
        "quoted lines), /W: /B: /T: /S: /M: (colours), /D:FILE (user dictionary).\n"
        "In -a mode the options of ispell callers (-m, -B, -C, -S, -d NAME, -w CHARS,\n"
        "-T TYPE, ...) are accepted and ignored; -p FILE names the user dictionary when\n"
        "FILE exists.\n"
        "In -a and -l a token with a digit in it (libgl1, x86) is not checked.\n"
        "A line of valid UTF-8 is read as UTF-8: words are whole (café, Straße) and\n"
        "offsets count characters; any other line is read as code page 437.\n"
        "Suggestions come in the ranked order in -a (likely slips and common words\n"
        "first, a wrong first letter mended) and in the classic order on the screen;\n"
        "ZEPSPELL_ORDER=classic gives the classic order everywhere, ZEPSPELL_ORDER=ranked\n"
        "the ranked order on the screen too.\n"
        "The dictionaries MASTER.SPL, NAMES.SPL and AUXILARY.SPL are looked for in the\n"
        "current directory, the program's directory and the PATH. When no user\n"
        "dictionary is named and no AUXILARY.SPL found may be written, added words go\n"
        "to your own, $XDG_DATA_HOME/quibren/AUXILARY.SPL (~/.local/share/quibren).\n");
    return 0;
}

class PipeRun {
public:
    PipeRun(spelling::SpellEngine& e, Output& o)
        : engine(e)
        , speller(e)
        , out(o) {}

    // Lists each unknown word of a text line.
    void ListLine(std::string_view line) {
        SetLine(line);
        ForEachWord(line, 0, [&](std::string_view word, std::size_t) {
            if (!Known(word)) {
                out.Put(word);
                out.Put('\n');
            }
        });
    }

    // One line of the pipe protocol, or its first piece when it is longer than a piece: a
    // command or a text line. Returns true when the line got its whole answer, which the other
    // end is waiting for.
    bool PipeLine(std::string_view line, bool ended) {
        SetLine(line);
        textLine = false;
        lineOffset = spelling::CharacterCount(line, speller.Kind());
        if (line.empty()) {
            out.Put('\n');
            return true;
        }
        switch (line[0]) {
        case '*':
        case '&':
            AddWord(Trim(line.substr(1)));
            return false;
        case '@':
            speller.Ignore(Trim(line.substr(1)));
            return false;
        case '#': // additions are written as they are made
        case '+':
        case '-':
        case '~':
        case '$':
            return false;
        case '!':
            terse = true;
            return false;
        case '%':
            terse = false;
            return false;
        case '^':
            return CheckPiece(line, 1, 0, ended);
        default:
            return CheckPiece(line, 0, 0, ended);
        }
    }

    // A later piece of a long line: more text to check, with offsets that go on counting from
    // the start of the line; the rest of a command line is ignored.
    bool ContinueLine(std::string_view piece, bool ended) {
        SetLine(piece);
        std::size_t offset = lineOffset;
        lineOffset += spelling::CharacterCount(piece, speller.Kind());
        if (!textLine)
            return false;
        return CheckPiece(piece, 0, offset, ended);
    }

private:
    // Each line is UTF-8 or code page 437 on its own (a long line piece by piece): a pipe
    // cannot look ahead, and an editor sends its text one line at a time. The words of an
    // ASCII line, the same in both, are found byte by byte.
    void SetLine(std::string_view line) {
        asciiLine = unicode::isAscii(line);
        speller.SetKind(asciiLine ? spelling::TextKind::Utf8 : spelling::KindOfText(line));
    }

    bool Known(std::string_view word) {
        return asciiLine ? engine.LookupWord(word) : speller.Lookup(word);
    }

    // The other end expects no answer to an addition, so a word that cannot be stored is only
    // noted on standard error, once for each reason, and accepted for the rest of the run (the
    // engine does that). An error the engine keeps ends the run after this line.
    void AddWord(const std::string& word) {
        const std::uint16_t code = speller.Add(word);
        if (code == 0 || engine.ErrorCode() != 0)
            return;
        const std::uint16_t kind = spelling::AddFailureReason(code);
        for (std::uint16_t k : told)
            if (k == kind)
                return;
        told.push_back(kind);
        std::string why;
        switch (kind) {
        case 5:
            why = "is read-only";
            break;
        case 32:
            why = "is in use by another program";
            break;
        case 39:
            why = "does not fit on the disk";
            break;
        case spelling::ErrUserListFull:
            why = "is full";
            break;
        default:
            why = "cannot take it (error " + std::to_string(code) + ")";
            break;
        }
        const std::string& file = engine.AddFailureFile();
        if (code == spelling::ErrNoUserDictionary || file.empty())
            std::fprintf(stderr, "tarnwick: there is no user dictionary to add \"%s\" to; ",
                         word.c_str());
        else
            std::fprintf(stderr, "tarnwick: user dictionary %s %s; ", file.c_str(), why.c_str());
        std::fputs("the words are accepted for this run only\n", stderr);
    }

    // Calls visit(word, start) for each word of the line from byte from on, start being the
    // word's first byte.
    template <typename Visit>
    void ForEachWord(std::string_view line, std::size_t from, Visit visit) {
        spelling::TextWord w;
        const spelling::TextKind kind = asciiLine ? spelling::TextKind::Cp437 : speller.Kind();
        for (std::size_t i = from; spelling::NextWord(line, kind, {}, i, w); i = w.start + w.size) {
            // Apostrophes at either end are quotes, as other spellers take them: the engine
            // would pass any word after one unchecked, and flag every plural possessive.
            std::size_t start = w.start, end = w.start + w.size;
            while (start < end && line[start] == '\'')
                ++start;
            while (end > start && line[end - 1] == '\'')
                --end;
            // A token with a digit in it (libgl1, 3rd, x86) is a name or a number, not a word
            // to check, as other spellers take it.
            std::string_view token = line.substr(start, end - start);
            bool digit = std::any_of(token.begin(), token.end(),
                                     [](char c) { return c >= '0' && c <= '9'; });
            if (!token.empty() && !digit)
                visit(token, start);
        }
    }

    // Offsets count characters, as the other spellers give them: bytes of a code page 437
    // line, code points of a UTF-8 one. base is the count before this piece.
    bool CheckPiece(std::string_view line, std::size_t from, std::size_t base, bool ended) {
        textLine = true;
        std::size_t counted = 0; // bytes of the piece whose characters are in base
        ForEachWord(line, from, [&](std::string_view word, std::size_t at) {
            base += spelling::CharacterCount(line.substr(counted, at - counted), speller.Kind());
            counted = at;
            const std::size_t offset = base;
            if (Known(word)) {
                if (!terse)
                    out.Put("*\n");
                return;
            }
            const std::vector<std::string>& list = speller.Suggest(word);
            const std::size_t count = list.size();
            if (count == 0) {
                out.Put("# ");
                out.Put(word);
                out.Put(' ');
                out.PutNumber(offset);
                out.Put('\n');
                return;
            }
            out.Put("& ");
            out.Put(word);
            out.Put(' ');
            out.PutNumber(count);
            out.Put(' ');
            out.PutNumber(offset);
            out.Put(':');
            for (std::size_t k = 0; k < count; ++k) {
                out.Put(k == 0 ? " " : ", ");
                out.Put(list[k]);
            }
            out.Put('\n');
        });
        if (ended)
            out.Put('\n');
        return ended;
    }

    spelling::SpellEngine& engine;
    spelling::TextSpeller speller; // the words of the line being read, in its encoding
    Output& out;
    bool terse = false;
    bool asciiLine = false;          // the piece being read is all ASCII
    bool textLine = false;           // the line being read is text, not a command
    std::size_t lineOffset = 0;      // characters of that line before the next piece
    std::vector<std::uint16_t> told; // reasons already noted for a failed addition
};

} // namespace

bool IsPipeCommand(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        Mode mode;
        if (ModeOf(argv[i], mode))
            return true;
    }
    return false;
}

int RunPipeMode(int argc, char** argv) {
    PipeOptions options = ParseOptions(argc, argv);
    auto out = std::make_unique<Output>();
    switch (options.mode) {
    case Mode::Help:
        return Help();
    case Mode::Version:
        std::printf("tarnwick " TARNWICK_VERSION "\n");
        return 0;
    case Mode::VersionLine:
        PutVersionLine(*out);
        return out->Flush() ? 0 : 1;
    case Mode::List:
    case Mode::Pipe:
        break;
    }

    std::string programDirectory = dos::programDirectory();
    std::string master = FindDictionary("MASTER.SPL", programDirectory);
    std::string names = FindDictionary("NAMES.SPL", programDirectory);
    // A user dictionary the caller named is used as it is; one found that this user may not
    // write gives way to the per-user one.
    spelling::UserDictionaryChoice user{options.supplementalOverride, ""};
    if (user.open.empty())
        user = spelling::ChooseUserDictionary(
            ExistingFile(FindDictionary(options.supplemental, programDirectory)));
    const std::string& supplemental = user.open;
    std::uint16_t errorCode = 0;
    std::string errorName;
    std::unique_ptr<spelling::SpellEngine> engine = spelling::SpellEngine::Open(
        master + ";" + names, supplemental, 100, 25, errorCode, errorName);
    if (!engine) {
        ReportEngineError(errorCode, errorName.c_str());
        return 1;
    }
    engine->SetOptions(spelling::SuggestSplits);
    engine->ClearOptions(spelling::CheckOrdinals);
    // Editors and scripts get the ranked order unless ZEPSPELL_ORDER asks for the classic one.
    engine->SetSuggestOrder(spelling::SuggestOrderFromEnvironment(spelling::SuggestOrder::Ranked));
    WaitOutLockConflicts(*engine);
    engine->SetPersonalDictionary(user.personal);

    auto in = std::make_unique<Input>();
    PipeRun run(*engine, *out);
    bool pipe = options.mode == Mode::Pipe;
    if (pipe) {
        PutVersionLine(*out);
        out->Flush();
    }
    // A line is read in pieces of this many bytes at most, so that a line of any length, or
    // input with no line breaks at all, is checked in the same memory.
    constexpr std::size_t pieceLimit = 16384;
    std::string line;
    line.reserve(pieceLimit);
    bool ended = true;
    while (true) {
        bool lineStart = ended;
        if (!in->NextPiece(line, ended, pieceLimit))
            break;
        bool answered = false;
        if (!pipe)
            run.ListLine(line);
        else if (lineStart)
            answered = run.PipeLine(line, ended);
        else
            answered = run.ContinueLine(line, ended);
        if (engine->ErrorCode() != 0) {
            out->Flush();
            ReportEngineError(engine->ErrorCode(), engine->ErrorFile());
            return 1;
        }
        // An editor waits for each answer; a list reader can wait for a full buffer.
        if (answered)
            out->Flush();
    }
    if (!out->Flush()) {
        std::fprintf(stderr, "tarnwick: cannot write the output: %s\n", std::strerror(errno));
        return 1;
    }
    return 0;
}

} // namespace checker
