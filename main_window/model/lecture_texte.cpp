/*
 * Turns text into numbers and the numbered keys of an INI section into points. NombreEnTete and
 * NombreStrict both filter their characters into an ASCII string and leave the conversion to
 * LireAscii: the first keeps the usable start and falls back to 0, the second refuses the text as
 * a whole. LirePointsSection leaves the reading of a value to the function it is given. No state
 * is kept between calls.
 */
#include "main_window/model/lecture_texte.h"

#include "platform/core/profile_file.h"

#include <charconv>
#include <cmath>
#include <string>

namespace {

bool EstChiffre(QChar c)
{
    return c >= u'0' && c <= u'9';
}

bool EstBlanc(QChar c)
{
    return c == u' ' || c == u'\t';
}

// Digits, "." and exponent of a plain decimal number, ASCII, sign first. from_chars reads it
// in the "C" way whatever the locale.
std::optional<double> LireAscii(const std::string &ascii)
{
    if (ascii.empty()) {
        return std::nullopt;
    }
    const char *debut = ascii.data();
    const char *fin = debut + ascii.size();
    const bool negatif = *debut == '-';
    if (*debut == '-' || *debut == '+') {
        ++debut;
        // from_chars accepts a minus itself, so without this test "--5" would be read as 5 and
        // "+-5" as -5.
        if (debut != fin && (*debut == '-' || *debut == '+')) {
            return std::nullopt;
        }
    }
    double valeur = 0.0;
    const auto [ptr, ec] = std::from_chars(debut, fin, valeur, std::chars_format::general);
    // Leftover characters ("1.5-2") and values outside the range of a double ("1e999") both count
    // as no number.
    if (ec != std::errc() || ptr != fin) {
        return std::nullopt;
    }
    return negatif ? -valeur : valeur;
}

} // namespace

double NombreEnTete(QStringView texte)
{
    std::string ascii;
    bool chiffres = false;
    bool point = false;
    bool exposant = false;
    bool chiffresExposant = false;
    for (QChar c : texte) {
        // A blank or a line break does not end the number: "1 2" is read as 12.
        if (EstBlanc(c) || c == u'\n' || c == u'\r') {
            continue;
        }
        if (EstChiffre(c)) {
            ascii.push_back(char(c.unicode()));
            if (exposant) {
                chiffresExposant = true;
            } else {
                chiffres = true;
            }
        } else if ((c == u'-' || c == u'+') &&
                   (ascii.empty() || (exposant && (ascii.back() == 'e')))) {
            // A sign anywhere else ends the number: "12-3" gives 12.
            ascii.push_back(char(c.unicode()));
        } else if (c == u'.' && !point && !exposant) {
            ascii.push_back('.');
            point = true;
        } else if ((c == u'e' || c == u'E') && chiffres && !exposant) {
            ascii.push_back('e');
            exposant = true;
        } else {
            break;
        }
    }
    // Drop an exponent without digits ("12e" is 12).
    if (exposant && !chiffresExposant) {
        // Erasing runs to the end of the string, so a sign after the letter goes too: "12e-"
        // becomes "12".
        ascii.erase(ascii.find('e'));
    }
    if (!chiffres) {
        return 0.0;
    }
    if (ascii.back() == '.') {
        ascii.pop_back();
    }
    const std::optional<double> valeur = LireAscii(ascii);
    // A number too large for a double gives 0, like a text without a number.
    return valeur.value_or(0.0);
}

std::optional<double> NombreStrict(QStringView texte)
{
    while (!texte.isEmpty() && EstBlanc(texte.front())) {
        texte = texte.sliced(1);
    }
    while (!texte.isEmpty() && EstBlanc(texte.back())) {
        texte.chop(1);
    }
    std::string ascii;
    ascii.reserve(std::size_t(texte.size()));
    for (QChar c : texte) {
        // Only the characters of a plain decimal number: no "inf", "nan" or hexadecimal.
        if (!(EstChiffre(c) || c == u'.' || c == u'-' || c == u'+' || c == u'e' || c == u'E')) {
            return std::nullopt;
        }
        ascii.push_back(char(c.unicode()));
    }
    const std::optional<double> valeur = LireAscii(ascii);
    if (!valeur || !std::isfinite(*valeur)) {
        return std::nullopt;
    }
    return valeur;
}

std::optional<std::vector<PointSequence>>
LirePointsSection(const platform::ProfileDocument &document, const QString &section, int32_t n,
                  std::optional<PointSequence> (*lirePoint)(QStringView valeur))
{
    std::vector<PointSequence> points;
    QString valeur;
    // A count of 0 or less skips the loop and gives an empty list, not a failure.
    for (int32_t j = 1; j <= n; ++j) {
        if (!document.value(section, QString::number(j), &valeur)) {
            return std::nullopt;
        }
        const std::optional<PointSequence> p = lirePoint(valeur);
        if (!p) {
            return std::nullopt;
        }
        points.push_back(*p);
    }
    return points;
}
