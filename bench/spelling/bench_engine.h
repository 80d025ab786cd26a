#pragma once
// The engine as the spelling figures measure it: the dictionaries of one folder, splits
// suggested, ordinals not checked.

#include <cstdio>
#include <memory>
#include <string>

#include "spelling/spell_engine.h"

// Opens DIR's MASTER.SPL, NAMES.SPL and AUXILARY.SPL; null, with a line on stderr that names
// the program, when they cannot be opened.
inline std::unique_ptr<spelling::SpellEngine> OpenBenchEngine(const std::string& dir,
                                                              const char* program) {
    std::uint16_t code = 0;
    std::string name;
    auto engine = spelling::SpellEngine::Open(dir + "/MASTER.SPL;" + dir + "/NAMES.SPL",
                                              dir + "/AUXILARY.SPL", 100, 25, code, name);
    if (!engine) {
        std::fprintf(stderr, "%s: cannot open the dictionaries: %u %s\n", program, code,
                     name.c_str());
        return nullptr;
    }
    engine->SetOptions(spelling::SuggestSplits);
    engine->ClearOptions(spelling::CheckOrdinals);
    return engine;
}
