// Benchmarks that draw with Qt need one QGuiApplication for the whole run
// (fonts and images refuse to work without it); including this header
// starts it before any benchmark runs.
#pragma once

#include <QGuiApplication>

namespace kro_bench {

inline const int gQtApp = [] {
    static int argc = 1;
    static char arg0[] = "bench";
    static char* argv[] = {arg0, nullptr};
    static QGuiApplication app(argc, argv);
    return 0;
}();

}  // namespace kro_bench
