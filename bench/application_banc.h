#pragma once
// The one offscreen application of a window benchmark. It is made on first use and never
// destroyed: destroyed with the program's statics, it would go after Qt's own globals and crash
// the benchmark's exit.
#include <QApplication>

inline QApplication &ApplicationBanc()
{
    static int argc = 1;
    static char nom[] = "bench";
    static char *argv[] = {nom, nullptr};
    static QApplication *application = [] {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        return new QApplication(argc, argv);
    }();
    return *application;
}
