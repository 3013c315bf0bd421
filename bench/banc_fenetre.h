#pragma once
// What the window benchmarks share: one offscreen application for the program, and a bench with
// a home of its own, the simulated board in place of the library and scripted dialogs.
#include "tests/core/carte_branchee.h"

#include <QApplication>
#include <QTemporaryDir>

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

struct Banc : CarteBranchee<>
{
    Banc()
    {
        ApplicationBanc();
        qputenv("HOME", maison.path().toUtf8());
        qputenv("XDG_DOCUMENTS_DIR", (maison.path() + QStringLiteral("/Documents")).toUtf8());
    }
    QTemporaryDir maison;
};
