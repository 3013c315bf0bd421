/*
 * Cuts a text held in memory into lines and turns the characters at the front of a view into
 * numbers, without copying or changing the text. The number readers return how many characters
 * they used, and 0 means no number was there, so a caller can step forward by the result or try
 * something else. The variants that skip blanks or fall back to zero are built on the two strict
 * readers, one for decimals and one for 32-bit integers. Comparisons ignore case for ASCII letters
 * only, whatever the locale.
 */
#include "geometry_library/src/lecture_texte.h"

#include <charconv>
#include <cstring>
#include <limits>

namespace mordrix {

// Both views point into the cursor's text, so they are valid only as long as that text is. A blank
// line gives an empty Contenu and still returns true; only the end of the text returns false.
bool CurseurLignes::Lire(Ligne &ligne)
{
    if (position_ >= texte_.size()) {
        return false;
    }
    const char *debut = texte_.data() + position_;
    const size_t reste = texte_.size() - position_;
    const void *fin = std::memchr(debut, '\n', reste);
    size_t longueur = fin ? static_cast<size_t>(static_cast<const char *>(fin) - debut) : reste;
    // The raw length keeps the line end: for "AB\r\n" Brut has 4 characters and Contenu 2. It is
    // at least 1, so each call moves forward.
    const size_t brut = fin ? longueur + 1 : longueur;
    ligne.Brut = std::string_view(debut, brut);
    // A line without "\n" (the last one) may still end with carriage returns.
    int retraits = fin ? 1 : 2;
    while (retraits > 0 && longueur > 0 && debut[longueur - 1] == '\r') {
        --longueur;
        --retraits;
    }
    // A zero byte cuts only Contenu. The position still moves by the raw length, so reading goes
    // on at the next line.
    if (const void *nul = std::memchr(debut, '\0', longueur)) {
        longueur = static_cast<size_t>(static_cast<const char *>(nul) - debut);
    }
    ligne.Contenu = std::string_view(debut, longueur);
    position_ += brut;
    return true;
}

bool EstBlanc(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}

static bool EstChiffre(char c)
{
    return c >= '0' && c <= '9';
}

// Accepts "5.", ".5" and "+1.2e3", but not a lone "." or sign. `valeur` is written only on
// success.
size_t LireNombre(std::string_view texte, double &valeur)
{
    const size_t n = texte.size();
    size_t i = 0;
    bool negatif = false;
    if (i < n && (texte[i] == '+' || texte[i] == '-')) {
        negatif = texte[i] == '-';
        ++i;
    }
    const size_t debutMantisse = i;
    size_t chiffresEntiers = 0;
    size_t chiffresDecimaux = 0;
    // Decimal position of the first significant digit, to tell an underflow from an overflow.
    long long rangSignificatif = 0;
    bool significatifVu = false;
    while (i < n && EstChiffre(texte[i])) {
        if (texte[i] != '0' && !significatifVu) {
            significatifVu = true;
            rangSignificatif = 0;
        }
        if (significatifVu) {
            ++rangSignificatif;
        }
        ++chiffresEntiers;
        ++i;
    }
    if (i < n && texte[i] == '.') {
        size_t j = i + 1;
        long long zerosDevant = 0;
        while (j < n && EstChiffre(texte[j])) {
            if (!significatifVu) {
                if (texte[j] == '0') {
                    ++zerosDevant;
                } else {
                    significatifVu = true;
                    // Power of ten of the leading digit plus one: 3 for "123.4", 0 for "0.5", -2
                    // for "0.00123".
                    rangSignificatif = -zerosDevant;
                }
            }
            ++chiffresDecimaux;
            ++j;
        }
        if (chiffresEntiers > 0 || chiffresDecimaux > 0) {
            i = j;
        }
    }
    if (chiffresEntiers == 0 && chiffresDecimaux == 0) {
        return 0;
    }
    long long exposant = 0;
    if (i < n && (texte[i] == 'e' || texte[i] == 'E')) {
        size_t j = i + 1;
        bool exposantNegatif = false;
        if (j < n && (texte[j] == '+' || texte[j] == '-')) {
            exposantNegatif = texte[j] == '-';
            ++j;
        }
        // An "e" without digits after it is not part of the number: "12e" reads as 12 and uses 2
        // characters.
        if (j < n && EstChiffre(texte[j])) {
            while (j < n && EstChiffre(texte[j])) {
                // Stops growing below 1000000, so a long exponent cannot overflow, while its
                // remaining digits are still consumed.
                if (exposant < 100000) {
                    exposant = exposant * 10 + (texte[j] - '0');
                }
                ++j;
            }
            if (exposantNegatif) {
                exposant = -exposant;
            }
            i = j;
        }
    }
    // from_chars reads the checked span; it takes no "+" and never looks at the locale.
    double lu = 0.0;
    const char *premier = texte.data() + debutMantisse;
    const char *dernier = texte.data() + i;
    const auto resultat = std::from_chars(premier, dernier, lu, std::chars_format::general);
    // from_chars reports both extremes with the same error and leaves `lu` unset. The rank
    // decides: "0.001e-400" gives -2 - 400, hence zero; "1e400" gives 1 + 400, hence a refusal.
    if (resultat.ec == std::errc::result_out_of_range) {
        if (!significatifVu || rangSignificatif + exposant <= 0) {
            lu = 0.0; // too small for a double: zero
        } else {
            return 0; // too large: not a finite number
        }
    } else if (resultat.ec != std::errc() || resultat.ptr != dernier) {
        return 0;
    }
    valeur = negatif ? -lu : lu;
    return i;
}

size_t LireNombreApresBlancs(std::string_view texte, double &valeur)
{
    size_t i = 0;
    while (i < texte.size() && EstBlanc(texte[i])) {
        ++i;
    }
    const size_t lu = LireNombre(texte.substr(i), valeur);
    // The count includes the blanks skipped, but blanks with no number after them give 0.
    return lu ? i + lu : 0;
}

// A text without a number and a written zero both give 0.0.
double ValeurDecimale(std::string_view texte)
{
    double valeur = 0.0;
    if (!LireNombreApresBlancs(texte, valeur)) {
        return 0.0;
    }
    return valeur;
}

size_t LireEntier(std::string_view texte, int32_t &valeur, bool sauterBlancs)
{
    size_t i = 0;
    if (sauterBlancs) {
        while (i < texte.size() && EstBlanc(texte[i])) {
            ++i;
        }
    }
    bool negatif = false;
    if (i < texte.size() && (texte[i] == '+' || texte[i] == '-')) {
        negatif = texte[i] == '-';
        ++i;
    }
    if (i >= texte.size() || !EstChiffre(texte[i])) {
        return 0;
    }
    // Accumulate as a negative number so that the 32-bit minimum is reachable, saturating.
    constexpr int64_t kMin = std::numeric_limits<int32_t>::min();
    int64_t cumul = 0;
    while (i < texte.size() && EstChiffre(texte[i])) {
        // Once past the 32-bit minimum the total stops growing, far inside 64 bits, but the digits
        // left are still consumed so the returned length covers the whole number.
        if (cumul > kMin - 1) {
            cumul = cumul * 10 - (texte[i] - '0');
        }
        ++i;
    }
    if (cumul < kMin) {
        cumul = kMin;
    }
    if (negatif) {
        valeur = static_cast<int32_t>(cumul);
    } else {
        // The positive side is one shorter: "2147483648" becomes 2147483647, while "-2147483648"
        // is kept exactly.
        valeur = cumul < -int64_t{std::numeric_limits<int32_t>::max()}
                     ? std::numeric_limits<int32_t>::max()
                     : static_cast<int32_t>(-cumul);
    }
    return i;
}

int32_t ValeurEntiere(std::string_view texte)
{
    int32_t valeur = 0;
    if (!LireEntier(texte, valeur, true)) {
        return 0;
    }
    return valeur;
}

static char Minuscule(char c)
{
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

bool EgalSansCasse(std::string_view a, std::string_view b)
{
    if (a.size() != b.size()) {
        return false;
    }
    for (size_t i = 0; i < a.size(); ++i) {
        if (Minuscule(a[i]) != Minuscule(b[i])) {
            return false;
        }
    }
    return true;
}

bool CommenceSansCasse(std::string_view texte, std::string_view debut)
{
    // The size test comes first, so a text shorter than the prefix is simply no match.
    return texte.size() >= debut.size() && EgalSansCasse(texte.substr(0, debut.size()), debut);
}

// True only when all kLongueurNom characters are spaces. A zero byte counts as a non-space and
// ends the scan, so a shorter terminated string is not read past its end.
bool NomVierge(const char *nom)
{
    if (!nom) {
        return false;
    }
    for (size_t i = 0; i < kLongueurNom; ++i) {
        if (nom[i] != ' ') {
            return false;
        }
    }
    return true;
}

} // namespace mordrix
