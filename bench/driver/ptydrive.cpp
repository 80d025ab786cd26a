// A small terminal for timing programs: runs one program on a pseudo-terminal of a fixed size,
// sends it keys from a script and reports, as key=value lines on stdout, how many bytes it
// wrote and how long it took until it fell quiet.
//
//   ptydrive [-r ROWS] [-c COLS] SCRIPT -- PROGRAM [ARGS...]
//   ptydrive --run [-i IN] [-o OUT] -- PROGRAM [ARGS...]
//
// Script lines (blank lines and lines starting with # are skipped):
//   start QUIET_MS TIMEOUT_MS MARKER   wait until MARKER has been written and then QUIET_MS of
//                                      silence; reports start_ms (spawn to the last byte before
//                                      the silence) and start_bytes
//   settle QUIET_MS TIMEOUT_MS         read until QUIET_MS of silence, reporting nothing
//   send KEYS                          send KEYS, then settle 300 ms
//   measure NAME COUNT QUIET_MS KEYS   send KEYS COUNT times, each time until QUIET_MS of silence;
//                                      reports NAME_bytes and NAME_ms, medians over the COUNT
//   timed NAME QUIET_MS TIMEOUT_MS KEYS  send KEYS once; NAME_ms and NAME_bytes to the silence
//   memory                             reports rss_peak_kb (VmHWM) of the program
// With PTYDRIVE_LOG=FILE everything the program writes is copied to FILE.
// KEYS: text with \e \r \n \t \\ \xHH, ^X for control keys (^^ is a caret) and the names
// <up> <down> <left> <right> <pgup> <pgdn> <home> <end>; the cursor keys follow the
// application cursor mode the program set, as a real terminal does.
//
// The terminal answers the primary device attributes request as a VT220 would and a mode
// request as "not recognised", so programs that ask do not wait for a reply that never comes.
//
// --run runs PROGRAM with stdin and stdout redirected and reports wall_s and maxrss_kb.

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;

double MsBetween(Clock::time_point a, Clock::time_point b) {
    return std::chrono::duration<double, std::milli>(b - a).count();
}

[[noreturn]] void Fail(const std::string& what) {
    std::fprintf(stderr, "ptydrive: %s\n", what.c_str());
    std::exit(2);
}

struct Session {
    int master = -1;
    pid_t child = -1;
    bool appCursor = false;
    std::string tail; // last bytes written, to find sequences split across reads
    std::string seen; // everything since the last reset, for markers
    bool keepSeen = false;
    bool exited = false;
    std::FILE* log = nullptr; // everything the program wrote, when PTYDRIVE_LOG names a file

    // Reads what is there within timeoutMs; returns the number of bytes read (0 on silence).
    std::size_t readSome(int timeoutMs) {
        pollfd p{master, POLLIN, 0};
        int r = ::poll(&p, 1, timeoutMs);
        if (r < 0 && errno == EINTR)
            return 0;
        if (r <= 0)
            return 0;
        char buf[65536];
        ssize_t n = ::read(master, buf, sizeof buf);
        if (n <= 0) {
            exited = true;
            return 0;
        }
        scan(std::string(buf, static_cast<std::size_t>(n)));
        return static_cast<std::size_t>(n);
    }

    void reply(const char* s) {
        if (::write(master, s, std::strlen(s)) < 0)
            Fail("write to the terminal failed");
    }

    void scan(const std::string& chunk) {
        if (log)
            std::fwrite(chunk.data(), 1, chunk.size(), log);
        if (keepSeen)
            seen += chunk;
        std::string s = tail + chunk;
        const std::size_t from = tail.size();
        auto foundNew = [&](const char* seq) {
            // Count only occurrences that end in the new chunk.
            std::size_t len = std::strlen(seq), pos = 0;
            int count = 0;
            while ((pos = s.find(seq, pos)) != std::string::npos) {
                if (pos + len > from)
                    ++count;
                pos += 1;
            }
            return count;
        };
        // Application cursor keys on and off, in the order they appear.
        std::size_t on = s.rfind("\x1b[?1h"), off = s.rfind("\x1b[?1l");
        if (on != std::string::npos && on + 5 > from && (off == std::string::npos || on > off))
            appCursor = true;
        else if (off != std::string::npos && off + 5 > from &&
                 (on == std::string::npos || off > on))
            appCursor = false;
        for (int i = foundNew("\x1b[c") + foundNew("\x1b[0c"); i > 0; --i)
            reply("\x1b[?62;1;6c");
        if (foundNew("\x1b[?2026$p"))
            reply("\x1b[?2026;0$y");
        tail = s.size() > 16 ? s.substr(s.size() - 16) : s;
    }

    // Reads until quietMs without output or timeoutMs in all; returns bytes and the time of
    // the last byte.
    std::size_t untilQuiet(int quietMs, int timeoutMs, Clock::time_point& last) {
        const Clock::time_point begin = Clock::now();
        std::size_t total = 0;
        while (!exited) {
            const double left = timeoutMs - MsBetween(begin, Clock::now());
            if (left <= 0)
                break;
            std::size_t n = readSome(std::min(quietMs, static_cast<int>(left) + 1));
            if (n == 0)
                break;
            total += n;
            last = Clock::now();
        }
        return total;
    }

    void send(const std::string& keys) {
        std::size_t done = 0;
        while (done < keys.size()) {
            ssize_t n = ::write(master, keys.data() + done, keys.size() - done);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                Fail("write to the terminal failed");
            done += static_cast<std::size_t>(n);
        }
    }
};

std::string Keys(const std::string& text, bool appCursor) {
    static const struct {
        const char* name;
        char final;
        const char* tilde;
    } named[] = {
        {"<up>", 'A', nullptr},   {"<down>", 'B', nullptr}, {"<right>", 'C', nullptr},
        {"<left>", 'D', nullptr}, {"<home>", 'H', nullptr}, {"<end>", 'F', nullptr},
        {"<pgup>", 0, "\x1b[5~"}, {"<pgdn>", 0, "\x1b[6~"},
    };
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c == '<') {
            bool matched = false;
            for (const auto& k : named) {
                std::size_t len = std::strlen(k.name);
                if (text.compare(i, len, k.name) == 0) {
                    if (k.tilde)
                        out += k.tilde;
                    else
                        out += std::string(appCursor ? "\x1bO" : "\x1b[") + k.final;
                    i += len - 1;
                    matched = true;
                    break;
                }
            }
            if (!matched)
                out += c;
        } else if (c == '^' && i + 1 < text.size()) {
            char n = text[++i];
            out += n == '^' ? '^' : static_cast<char>(n & 0x1f);
        } else if (c == '\\' && i + 1 < text.size()) {
            char n = text[++i];
            switch (n) {
            case 'e':
                out += '\x1b';
                break;
            case 'r':
                out += '\r';
                break;
            case 'n':
                out += '\n';
                break;
            case 't':
                out += '\t';
                break;
            case 's':
                out += ' ';
                break;
            case 'x':
                if (i + 2 < text.size()) {
                    out += static_cast<char>(std::stoi(text.substr(i + 1, 2), nullptr, 16));
                    i += 2;
                }
                break;
            default:
                out += n;
            }
        } else {
            out += c;
        }
    }
    return out;
}

double Median(std::vector<double> v) {
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    std::size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

long PeakRssKb(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmHWM:", 0) == 0)
            return std::atol(line.c_str() + 6);
    return -1;
}

int RunRedirected(int argc, char** argv) {
    const char* in = nullptr;
    const char* out = nullptr;
    int i = 2;
    for (; i < argc && std::strcmp(argv[i], "--") != 0; ++i) {
        if (std::strcmp(argv[i], "-i") == 0 && i + 1 < argc)
            in = argv[++i];
        else if (std::strcmp(argv[i], "-o") == 0 && i + 1 < argc)
            out = argv[++i];
    }
    if (i + 1 >= argc)
        Fail("--run needs -- PROGRAM");
    char** program = argv + i + 1;
    const Clock::time_point begin = Clock::now();
    pid_t pid = ::fork();
    if (pid < 0)
        Fail("fork failed");
    if (pid == 0) {
        int fin = ::open(in ? in : "/dev/null", O_RDONLY);
        int fout = ::open(out ? out : "/dev/null", O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (fin < 0 || fout < 0)
            _exit(126);
        ::dup2(fin, 0);
        ::dup2(fout, 1);
        ::execvp(program[0], program);
        _exit(127);
    }
    int status = 0;
    rusage usage{};
    if (::wait4(pid, &status, 0, &usage) < 0)
        Fail("wait failed");
    const double wall = MsBetween(begin, Clock::now()) / 1000;
    std::printf("wall_s=%.4f\nmaxrss_kb=%ld\nexit=%d\n", wall, usage.ru_maxrss,
                WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status));
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    if (argc > 1 && std::strcmp(argv[1], "--run") == 0)
        return RunRedirected(argc, argv);
    int rows = 25, cols = 80, i = 1;
    for (; i < argc && argv[i][0] == '-' && std::strcmp(argv[i], "--") != 0; ++i) {
        if (std::strcmp(argv[i], "-r") == 0 && i + 1 < argc)
            rows = std::atoi(argv[++i]);
        else if (std::strcmp(argv[i], "-c") == 0 && i + 1 < argc)
            cols = std::atoi(argv[++i]);
        else
            Fail(std::string("unknown option ") + argv[i]);
    }
    if (i + 2 >= argc || std::strcmp(argv[i + 1], "--") != 0)
        Fail("usage: ptydrive [-r ROWS] [-c COLS] SCRIPT -- PROGRAM [ARGS...]");
    std::ifstream scriptFile(argv[i]);
    if (!scriptFile)
        Fail(std::string("cannot read ") + argv[i]);
    char** program = argv + i + 2;

    Session s;
    if (const char* logName = std::getenv("PTYDRIVE_LOG"))
        s.log = std::fopen(logName, "wb");
    winsize size{};
    size.ws_row = static_cast<unsigned short>(rows);
    size.ws_col = static_cast<unsigned short>(cols);
    std::signal(SIGPIPE, SIG_IGN);
    const Clock::time_point spawned = Clock::now();
    s.child = ::forkpty(&s.master, nullptr, nullptr, &size);
    if (s.child < 0)
        Fail("forkpty failed");
    if (s.child == 0) {
        ::execvp(program[0], program);
        std::fprintf(stderr, "ptydrive: cannot run %s\n", program[0]);
        _exit(127);
    }

    std::string line;
    int status = 0;
    while (std::getline(scriptFile, line)) {
        if (line.empty() || line[0] == '#')
            continue;
        std::istringstream words(line);
        std::string verb;
        words >> verb;
        auto rest = [&]() {
            std::string r;
            std::getline(words >> std::ws, r);
            return r;
        };
        Clock::time_point last = Clock::now();
        if (verb == "start") {
            int quiet = 0, timeout = 0;
            words >> quiet >> timeout;
            const std::string marker = rest();
            s.keepSeen = true;
            std::size_t bytes = 0;
            last = spawned;
            const Clock::time_point limit = spawned + std::chrono::milliseconds(timeout);
            while (!s.exited && s.seen.find(marker) == std::string::npos && Clock::now() < limit) {
                std::size_t n = s.readSome(50);
                if (n) {
                    bytes += n;
                    last = Clock::now();
                }
            }
            const bool found = s.seen.find(marker) != std::string::npos;
            s.keepSeen = false;
            s.seen.clear();
            if (found)
                bytes += s.untilQuiet(quiet, timeout, last);
            std::printf("start_ms=%.1f\nstart_bytes=%zu\nstart_found=%d\n",
                        MsBetween(spawned, last), bytes, found ? 1 : 0);
            if (!found)
                status = 1;
        } else if (verb == "settle") {
            int quiet = 0, timeout = 0;
            words >> quiet >> timeout;
            s.untilQuiet(quiet, timeout, last);
        } else if (verb == "send") {
            s.send(Keys(rest(), s.appCursor));
            s.untilQuiet(300, 10000, last);
        } else if (verb == "measure") {
            std::string name;
            int count = 0, quiet = 0;
            words >> name >> count >> quiet;
            const std::string keys = rest();
            std::vector<double> ms, bytes;
            for (int k = 0; k < count && !s.exited; ++k) {
                const Clock::time_point sent = Clock::now();
                last = sent;
                s.send(Keys(keys, s.appCursor));
                std::size_t n = s.untilQuiet(quiet, 5000, last);
                ms.push_back(MsBetween(sent, last));
                bytes.push_back(static_cast<double>(n));
            }
            std::printf("%s_ms=%.3f\n%s_bytes=%.0f\n", name.c_str(), Median(ms), name.c_str(),
                        Median(bytes));
        } else if (verb == "timed") {
            std::string name;
            int quiet = 0, timeout = 0;
            words >> name >> quiet >> timeout;
            const std::string keys = rest();
            const Clock::time_point sent = Clock::now();
            last = sent;
            s.send(Keys(keys, s.appCursor));
            std::size_t n = s.untilQuiet(quiet, timeout, last);
            std::printf("%s_ms=%.1f\n%s_bytes=%zu\n", name.c_str(), MsBetween(sent, last),
                        name.c_str(), n);
        } else if (verb == "memory") {
            std::printf("rss_peak_kb=%ld\n", PeakRssKb(s.child));
        } else {
            Fail("unknown script line: " + line);
        }
        std::fflush(stdout);
        if (s.exited) {
            std::printf("exited_early=1\n");
            status = 1;
            break;
        }
    }
    ::kill(s.child, SIGKILL);
    int ignored = 0;
    ::waitpid(s.child, &ignored, 0);
    ::close(s.master);
    return status;
}
