#pragma once
// Qt's own texts (the buttons of the message boxes, the file and input dialogs) in the program's
// language, from the translations Qt ships (Debian: qt6-translations-l10n).
#include "texts/model/textes.h"

// Installs Qt's translation for the language in the application, in place of the one installed
// before. False when there is no application object or no translation for the language (English:
// Qt's own texts): Qt's English texts are then shown.
bool InstallerTraductionsQt(LangueInterface langue);
