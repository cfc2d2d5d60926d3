#include "platform/Backends.h"

#include <gtest/gtest.h>

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    // Glyphs, clip lengths and HTTP for every test, with a back end or without one.
    Engine::Platform::InstallServices();
    return RUN_ALL_TESTS();
}
