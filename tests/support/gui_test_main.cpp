#include <cstdlib>

#include <gtest/gtest.h>

// Qt and fontconfig keep some allocations for the life of the process; the
// suppressions name those libraries only. They are given here as well as
// through the test environment so that running a suite by hand (or a test
// whose environment list did not come through) reports only kro's own leaks.
extern "C" const char* __lsan_default_options() {
    return "suppressions=" KRO_SOURCE_DIR "/tests/lsan.supp:print_suppressions=0";
}

// GUI suites run without a display: Qt's offscreen platform gives real fonts
// and images, so the pixels are the same as in a window.
int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
