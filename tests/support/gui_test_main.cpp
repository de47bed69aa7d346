#include <cstdlib>

#include <gtest/gtest.h>

// GUI suites run without a display: Qt's offscreen platform gives real fonts
// and images, so the pixels are the same as in a window.
int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
