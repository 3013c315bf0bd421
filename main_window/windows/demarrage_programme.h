#pragma once
// The program's start-up with its windows, in this order:
//    1  one running copy only (a second copy says so and ends)
//    2  flags reset, board memories emptied
//    3  folders, first-run settings file and samples
//    4  settings read (machines, materials, mode, cleaning coefficient, language)
//    5  interface texts; their last step loads the splash window and the main window and gives
//       them their captions (the main window's load runs here, before the table is loaded)
//    6  board library version (too old: the program ends; missing: the board counts as absent)
//    7  the machine table in force
//    8  its name on the status strip, in green; the default block
//    9  the block within its limits
//   10  project scale 1; the block and the scale also go into the first undo snapshot
//   11  board check behind the splash window
//   12  speed-code table
//   13  at least AttenteAccueil seconds with the splash in view, events handled
//   14  longer while the splash's Pause holds
//   15  splash hidden, main window shown and refreshed (its first activation)
#include "texts/model/textes.h"

#include <QString>

namespace platform {
class SingleInstance;
}

inline constexpr float AttenteAccueil = 2.5f; // s

// Runs the start-up. False when the program must end now (second copy, board library too old,
// no table can be loaded); true once the main window is shown.
bool DemarrerProgramme(platform::SingleInstance &instance);

// Held by main after the application object: whatever way the program ends, its destruction
// destroys the program's windows (machine parameters, main window, settings dialog, splash
// window) while the application object still exists.
class FenetresProgramme
{
public:
    FenetresProgramme() = default;
    ~FenetresProgramme();
    FenetresProgramme(const FenetresProgramme &) = delete;
    FenetresProgramme &operator=(const FenetresProgramme &) = delete;
};

// Gives the splash window, the settings dialog and the main window their texts in the chosen
// language (the language routine's window hook), loading them when they are not loaded yet, and
// records the language for the windows built later. `Langue` is the settings value that chose
// it ("english" and "USA" differ in one tooltip).
void AppliquerTextesFenetresProgramme(LangueInterface langue, const QString &Langue);
