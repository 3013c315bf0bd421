#pragma once
// Reading helpers of the program's own files: numbers where "." is the only decimal separator
// (the wing-profile counts and the .kqv coordinates), independent of the user's locale, and the
// numbered point keys of an INI section.
#include "core/model/sequences.h"

#include <QString>
#include <QStringView>

#include <cstdint>
#include <optional>
#include <vector>

namespace platform {
class ProfileDocument;
}

// The number at the start of the text: blanks and tabs are skipped anywhere, then an optional
// sign, digits, an optional "." with digits and an optional exponent ("e" or "E", sign, digits);
// reading stops at the first character that cannot continue the number. No number gives 0.
double NombreEnTete(QStringView texte);

// The text as a whole is one finite number with "." as decimal separator (blanks and tabs
// allowed around it, an optional sign, an optional exponent); empty otherwise ("", "1,5",
// "1.5x", "inf" and "nan" are not numbers).
std::optional<double> NombreStrict(QStringView texte);

// The points under the keys "1" .. "n" of a section, each value read by `lirePoint`. Nothing at
// the first missing key or refused value. The count comes from the file, so points are added as
// their keys are found: a count larger than the file can hold stops at the first missing key
// rather than in an allocation of that size.
std::optional<std::vector<PointSequence>>
LirePointsSection(const platform::ProfileDocument &document, const QString &section, int32_t n,
                  std::optional<PointSequence> (*lirePoint)(QStringView valeur));
