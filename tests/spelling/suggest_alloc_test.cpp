// The engine allocates everything at Open and nothing while checking: counted here by
// replacing the program's operator new, in a test program of its own.

#include <cstdlib>
#include <new>
#include <string>

#include <gtest/gtest.h>

#include "spelling/spell_engine.h"
#include "tests/spelling/engine_fixture.h"

namespace {
// Counts only while counting is set, which keeps out what the test framework and the opening of
// the engine allocate.
long allocations = 0;
bool counting = false;

// operator new must give a distinct non-null pointer even for size 0, where malloc may return
// null, hence the 1. Real failure is returned as null: the plain forms turn it into bad_alloc, the
// nothrow forms pass it on.
void* Allocate(std::size_t n) {
    if (counting)
        ++allocations;
    return std::malloc(n == 0 ? 1 : n);
}
} // namespace

#if !defined(__SANITIZE_ADDRESS__)
// The replacements pair malloc with free, which the compiler cannot see through.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t n) {
    if (void* p = Allocate(n))
        return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t n) {
    if (void* p = Allocate(n))
        return p;
    throw std::bad_alloc();
}
void* operator new(std::size_t n, const std::nothrow_t&) noexcept {
    return Allocate(n);
}
void* operator new[](std::size_t n, const std::nothrow_t&) noexcept {
    return Allocate(n);
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}
#endif

namespace spelling {
namespace {

class SuggestMemory : public spelling_test::EngineTest {};

TEST_F(SuggestMemory, NothingIsAllocatedWhileCheckingOrSuggesting) {
#if defined(__SANITIZE_ADDRESS__)
    // The counting operators are compiled out in this build, so the count would stay 0 and prove
    // nothing.
    GTEST_SKIP() << "the address sanitizer owns operator new in this build";
#endif
    auto engine = OpenAll();
    ASSERT_TRUE(engine);
    // Built before counting starts, since a string of 40 letters allocates its own storage.
    const std::string longWord(40, 'a');
    for (SuggestOrder order : {SuggestOrder::Classic, SuggestOrder::Ranked}) {
        SCOPED_TRACE(order == SuggestOrder::Classic ? "classic" : "ranked");
        engine->SetSuggestOrder(order);
        allocations = 0;
        // Between here and the reset only engine calls may run: the trace above and the
        // expectation below can allocate themselves.
        counting = true;
        for (const char* w : {"teh", "hte", "Qick", "recieve", "infact", "pple", "acomodatee",
                              "bananna", "zzzzz", "THE'S", longWord.c_str()}) {
            (void)engine->LookupWord(w);
            std::uint16_t count = 0;
            (void)engine->Suggest(w, count);
        }
        counting = false;
        EXPECT_EQ(allocations, 0);
    }
}

} // namespace
} // namespace spelling
