// The tests run on two SDL 1.2 libraries: the classic one and sdl12-compat,
// its reimplementation on SDL 2. A run names the one it means in
// TOVO_EXPECTED_SDL ("classic" or "compat"); this test fails when the loader
// quietly gave the tests the other one.
#include <gtest/gtest.h>

#include <SDL/SDL.h>

#include <cstdlib>
#include <string>

namespace {

// sdl12-compat reports patch levels from 50 on; the classic library ended at 15.
constexpr int first_compat_patch = 50;

TEST(SdlRuntime, TheLoadedLibraryIsTheOneTheRunNames)
{
    const char* expected = std::getenv("TOVO_EXPECTED_SDL");
    if (expected == nullptr) {
        GTEST_SKIP() << "TOVO_EXPECTED_SDL names no library";
    }
    const SDL_version* linked = SDL_Linked_Version();
    ASSERT_NE(linked, nullptr);
    EXPECT_EQ(linked->major, 1);
    EXPECT_EQ(linked->minor, 2);
    const std::string library = expected;
    if (library == "compat") {
        EXPECT_GE(linked->patch, first_compat_patch) << "the classic library was loaded";
    } else if (library == "classic") {
        EXPECT_LT(linked->patch, first_compat_patch) << "sdl12-compat was loaded";
    } else {
        FAIL() << "TOVO_EXPECTED_SDL is classic or compat, not " << library;
    }
}

}  // namespace
