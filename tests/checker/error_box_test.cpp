#include "checker/error_box.h"

#include <functional>
#include <stdexcept>
#include <string>

#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "checker/toolkit.h"
#include "tests/checker/headless_port.h"

namespace checker {
namespace {

// The box ends the program, so each report runs in a child process that hands its screen
// back through a pipe when the program ends.
struct ChildRun {
    std::string screen; // 25 rows of 80 cells, attributes after each row's text
    int exitCode = -1;
};

int childPipe = -1;

ChildRun RunReport(const std::function<void(Toolkit&)>& body) {
    int fds[2];
    EXPECT_EQ(pipe(fds), 0);
    const pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        static HeadlessPort port;
        static Toolkit kit(port);
        kit.SetPausesEnabled(false);
        childPipe = fds[1];
        // The screen as the box left it is what the test reads: take it at the key wait.
        port.onKey = [](HeadlessPort& p) {
            std::string out;
            for (int r = 1; r <= 25; ++r)
                out += p.RowText(r) + "\n";
            (void)!write(childPipe, out.data(), out.size());
        };
        port.Type(" ");
        SetCurrentToolkit(&kit);
        SetProgramEnd([](int code) { _exit(code); });
        body(kit);
        _exit(99); // ReportError came back
    }
    close(fds[1]);
    ChildRun run;
    char buffer[4096];
    ssize_t got;
    while ((got = read(fds[0], buffer, sizeof buffer)) > 0)
        run.screen.append(buffer, static_cast<std::size_t>(got));
    close(fds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 1000 + WTERMSIG(status);
    return run;
}

std::string Row(const ChildRun& run, int row) {
    return run.screen.substr(static_cast<std::size_t>(row - 1) * 81, 80);
}

ExtendedError FileNotFound() {
    return {2, 2};
}
ExtendedError NothingFromDos() {
    return {};
}

TEST(ErrorBox, DictionaryFileNotFound) {
    ChildRun run = RunReport([](Toolkit& kit) {
        SetExtendedErrorSource(FileNotFound);
        SetDescriptionHook(EngineCodeText);
        SetErrorContext("/dict/MASTER.SPL", "Correct and Retry");
        CurrentErrorReport().Code = 2;
        ReportError(kit);
    });
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_NE(Row(run, 10).find(" Disk Error "), std::string::npos);
    // Width 17 + 25 from column 19; labels from column 21, values from column 42.
    EXPECT_EQ(Row(run, 12).substr(20, 38), "Error Source      :  /dict/MASTER.SPL ");
    EXPECT_EQ(Row(run, 13).substr(20, 30), "Error Code        :  2 - $0002");
    EXPECT_EQ(Row(run, 14).substr(20, 37), "Error Description :  File not found  ");
    EXPECT_EQ(Row(run, 16).substr(20, 38), "Action To Take    :  Correct and Retry");
    EXPECT_EQ(Row(run, 18).substr(29, 17), "Any Key Continues");
    EXPECT_EQ(Row(run, 20)[18], '\xC0') << "height 11: the bottom frame on row 20";
    EXPECT_EQ(Row(run, 20)[59], '\xD9');
}

// A dictionary deep in the tree: the box, as wide as the screen allows, shows the end of its
// path, where the file's name is, behind "...".
TEST(ErrorBox, ALongSourceKeepsItsEnd) {
    ChildRun run = RunReport([](Toolkit& kit) {
        SetExtendedErrorSource(FileNotFound);
        SetDescriptionHook(EngineCodeText);
        SetErrorContext("/tmp/" + std::string(90, 'd') + "/dict/MASTER.SPL", "Correct and Retry");
        CurrentErrorReport().Code = 2;
        ReportError(kit);
    });
    // 55 characters for the value, the longest the box takes.
    EXPECT_NE(
        Row(run, 12).find("Error Source      :  ..." + std::string(36, 'd') + "/dict/MASTER.SPL"),
        std::string::npos)
        << Row(run, 12);
}

TEST(ErrorBox, EngineCodeAndUnknownNumbers) {
    ChildRun engine = RunReport([](Toolkit& kit) {
        SetExtendedErrorSource(NothingFromDos);
        SetDescriptionHook(EngineCodeText);
        SetErrorContext("/dict/MASTER.SPL", "Correct and Retry");
        CurrentErrorReport().Code = 800;
        ReportError(kit);
    });
    EXPECT_NE(Row(engine, 10).find(" Unrecoverable Error "), std::string::npos);
    EXPECT_NE(Row(engine, 13).find("800 - $0320"), std::string::npos);
    EXPECT_NE(Row(engine, 14).find("file is not a standard dictionary"), std::string::npos);

    ChildRun unknown = RunReport([](Toolkit& kit) {
        SetErrorContext("x", "");
        CurrentErrorReport().Code = 5000;
        ReportError(kit);
    });
    EXPECT_NE(Row(unknown, 14).find("Unknown error #5000 "), std::string::npos);
    EXPECT_EQ(Row(unknown, 16).find("Action"), std::string::npos);
    EXPECT_EQ(UnknownErrorText(7), "Unknown error #  7 ");

    ChildRun nothing = RunReport([](Toolkit& kit) {
        SetErrorContext("x", "");
        ReportError(kit);
    });
    EXPECT_EQ(nothing.exitCode, 99) << "a report whose number is 0 returns";
}

[[noreturn]] __attribute__((noinline)) void ThrowRange() {
    throw std::out_of_range("index");
}

__attribute__((noinline, no_sanitize("undefined"))) int Divide(int a, int b) {
    return a / b;
}

TEST(ErrorBox, DivisionByZeroIsTrapped) {
    ChildRun run = RunReport([](Toolkit&) {
        InstallRuntimeErrorTrap();
        volatile int seven = 7;
        volatile int zero = 0;
        volatile int result = Divide(seven, zero);
        (void)result;
    });
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_NE(Row(run, 10).find(" Unrecoverable Error "), std::string::npos);
    EXPECT_NE(Row(run, 13).find("200 - $00C8"), std::string::npos);
    EXPECT_NE(Row(run, 14).find("Division by zero "), std::string::npos);
    const std::size_t at = Row(run, 12).find(": ");
    ASSERT_NE(at, std::string::npos);
    const std::string address = Row(run, 12).substr(at + 3, 9);
    EXPECT_EQ(address[4], ':') << address;
    EXPECT_EQ(Row(run, 16).find("Action"), std::string::npos) << "height 9";
}

TEST(ErrorBox, EscapingExceptionIsTrapped) {
    ChildRun run = RunReport([](Toolkit&) {
        InstallRuntimeErrorTrap();
        // Nothing of the test framework may catch it on the way out.
        []() noexcept { ThrowRange(); }();
    });
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_NE(Row(run, 14).find("Range check error "), std::string::npos);
}

} // namespace
} // namespace checker
