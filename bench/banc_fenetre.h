#pragma once
// What the window benchmarks share: one offscreen application for the program, and a bench with
// a home of its own, the simulated board in place of the library and scripted dialogs.
#include "bench/application_banc.h"
#include "tests/core/carte_branchee.h"

#include <QTemporaryDir>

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
