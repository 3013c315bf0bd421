#pragma once
// Texts of the settings dialog that the language routine sets at start-up: the version label,
// the translation credits, two frame captions, the unlock box and the two mode options. The
// dialog's other captions are the same in every language.
#include "texts/model/textes.h"

#include <QString>

// The program's version, shown as "Version 1.0.0" (kept equal to the project's version).
inline constexpr int VersionMajeure = 1;
inline constexpr int VersionMineure = 0;
inline constexpr int VersionRevision = 0;

struct LegendesInformations
{
    const char *PrefixeVersion;          // "Version " (German has no blank)
    const char *Traduction;              // heading, an empty line, one line per translation
    const char *APropos;                 // frmAPropos
    const char *ModeExpert;              // frmModeExpert
    const char *ActiverChangementDeMode; // chkActiverLeChangementDeMode
    const char *ModeNormal;              // optNormalExpert(0)
    const char *ModeExpertOption;        // optNormalExpert(1)
};

// The prefix followed by major.minor.revision, plain integers.
QString TexteVersion(const char *prefixe);

// The texts of a language.
const LegendesInformations &LegendesInformationsPour(LangueInterface langue);
// French, the reference wording.
const LegendesInformations &LegendesInformationsFrancais();
