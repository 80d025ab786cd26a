// rescue_add_words: adds the words of standard input (one a line) to a supplemental dictionary
// through the spelling engine, opened and set up as the editor's built-in spell check opens it
// (its retry count, delay and delay hook), so that the lock stress run can set many writers on
// one dictionary. Where the editor would ask the user to retry a locked file, this program
// always says yes, as a patient user would; it gives up on a word only when the engine does.
//
//   rescue_add_words MAIN.SPL[;NAMES.SPL] AUXILARY.SPL < words
// Exit code: 0 when every word was added, else the code of the addition that failed (cut to 8 bits,
// at least 1), with the code and the failing word on standard error.

#include <chrono>
#include <cstdio>
#include <iostream>
#include <string>
#include <thread>

#include "editor_spell/spell_check_dialog.h"
#include "spelling/spell_engine.h"

namespace {

bool RetryAlways(std::uint16_t, const char*) {
    return true;
}

void Sleep(std::uint16_t milliseconds) {
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fputs("usage: rescue_add_words MAIN[;MAIN...] SUPPLEMENTAL < words\n", stderr);
        return 2;
    }
    std::uint16_t code = 0;
    std::string name;
    std::unique_ptr<spelling::SpellEngine> engine =
        spelling::SpellEngine::Open(argv[1], argv[2], 100, 25, code, name);
    if (!engine) {
        std::fprintf(stderr, "rescue_add_words: open failed: %u %s\n", code, name.c_str());
        return code != 0 ? (code & 0xFF ? code & 0xFF : 1) : 1;
    }
    engine->SetRetryPolicy(editor_spell::lockRetries, editor_spell::retryDelayMs);
    engine->SetRetryHook(RetryAlways);
    engine->SetDelayHook(Sleep);
    std::string word;
    while (std::getline(std::cin, word)) {
        if (word.empty())
            continue;
        if (std::uint16_t failed = engine->AddWord(word); failed != 0) {
            std::fprintf(stderr, "rescue_add_words: %s: error %u\n", word.c_str(), failed);
            return failed & 0xFF ? failed & 0xFF : 1;
        }
    }
    return 0;
}
