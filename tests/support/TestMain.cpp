// Runs the tests on SDL's dummy drivers unless the caller chose others, and
// removes the tests' temporary folders as they end.
#include <gtest/gtest.h>

#include <cstdlib>

#include "Fixtures.h"

int main(int argc, char** argv)
{
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::UnitTest::GetInstance()->listeners().Append(new fixtures::FolderCleanup);
    return RUN_ALL_TESTS();
}
