#include "core/model/fonctions.h"

#include "core/model/format.h"

#include <QLocale>

#include <charconv>
#include <cmath>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr char16_t EspaceInsecable = 0xA0;

// True when the text at position i starts with the locale's decimal separator; sets its length.
// Only asked for characters that are neither digits, signs, "," nor "."; control characters
// (the carriage return that ends a line of a coordinate file) and Latin letters are never a
// decimal separator, so they end the number without the locale lookup.
bool CommenceParSeparateurLocal(QStringView texte, qsizetype i, qsizetype &longueur)
{
    const char16_t c = texte[i].unicode();
    if (c < u' ' || (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z')) {
        return false;
    }
    const QString separateur = QLocale().decimalPoint();
    if (separateur.isEmpty() || !texte.sliced(i).startsWith(separateur)) {
        return false;
    }
    longueur = separateur.size();
    return true;
}

// Collects sign, digits, "." and digits from the filtered characters of a text. The filter
// (blanks skipped, every separator read as ".") and the reading of the number run in one pass:
// the first character that cannot continue the number ends both.
class LecteurNombre
{
public:
    // Returns false when the character ends the number.
    bool Ajouter(char c)
    {
        if (c == '+' || c == '-') {
            if (etat_ != Etat::Debut) {
                return false;
            }
            negatif_ = (c == '-');
            etat_ = Etat::Signe;
            return true;
        }
        if (c == '.') {
            if (etat_ == Etat::Decimales) {
                return false;
            }
            etat_ = Etat::Decimales;
            Empiler(c);
            return true;
        }
        if (etat_ != Etat::Decimales) {
            etat_ = Etat::Entiers;
            if (c != '0') {
                entierNonNul_ = true;
            }
        }
        chiffres_ = true;
        Empiler(c);
        return true;
    }

    double Valeur() const
    {
        if (!chiffres_) {
            return 0.0;
        }
        const char *debut = long_.empty() ? court_ : long_.data();
        const std::size_t taille = long_.empty() ? taille_ : long_.size();
        double v = 0.0;
        const auto [fin, erreur] = std::from_chars(debut, debut + taille, v);
        (void)fin;
        if (erreur == std::errc::result_out_of_range) {
            // Too many digits for a double (or so many zeros after the point that nothing is
            // left): infinity for the first, zero for the second.
            v = entierNonNul_ ? std::numeric_limits<double>::infinity() : 0.0;
        } else if (erreur != std::errc()) {
            v = 0.0;
        }
        if (v == 0.0) {
            return 0.0; // never a negative zero
        }
        return negatif_ ? -v : v;
    }

private:
    enum class Etat
    {
        Debut,
        Signe,
        Entiers,
        Decimales
    };

    void Empiler(char c)
    {
        if (long_.empty() && taille_ < sizeof(court_)) {
            court_[taille_++] = c;
            return;
        }
        if (long_.empty()) {
            long_.assign(court_, taille_);
        }
        long_.push_back(c);
    }

    Etat etat_ = Etat::Debut;
    bool negatif_ = false;
    bool chiffres_ = false;
    bool entierNonNul_ = false;
    char court_[96];
    std::size_t taille_ = 0;
    std::string long_; // only for texts longer than the short buffer
};

bool EstChiffre(char16_t c)
{
    return c >= u'0' && c <= u'9';
}

} // namespace

double TexteEnNombre(QStringView valeur)
{
    LecteurNombre lecteur;
    const qsizetype n = valeur.size();
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = valeur[i].unicode();
        char filtre;
        if (EstChiffre(c) || c == u'+' || c == u'-') {
            filtre = static_cast<char>(c);
        } else if (c == u',' || c == u'.') {
            filtre = '.';
        } else if (c == u' ' || c == EspaceInsecable) {
            continue;
        } else {
            qsizetype longueur = 0;
            if (!CommenceParSeparateurLocal(valeur, i, longueur)) {
                break;
            }
            filtre = '.';
            i += longueur - 1;
        }
        if (!lecteur.Ajouter(filtre)) {
            break;
        }
    }
    return lecteur.Valeur();
}

QString VirguleEnPoint(QString &texte)
{
    const qsizetype position = texte.indexOf(u',');
    if (position >= 0) {
        texte[position] = u'.';
    }
    return texte;
}

bool EstNombreDecimalValide(QString &texte)
{
    if (texte.endsWith(u',') || texte.endsWith(u'.')) {
        texte.append(u'0');
    }
    // States: 0 start, 1 integer digits, 2 after the sign, 3 after the separator,
    // 4 decimal digits, 5 error (final).
    int etat = 0;
    for (const QChar caractere : std::as_const(texte)) {
        const char16_t c = caractere.unicode();
        const bool chiffre = EstChiffre(c);
        const bool signe = (c == u'+' || c == u'-');
        const bool separateur = (c == u',' || c == u'.');
        switch (etat) {
        case 0:
            etat = chiffre ? 1 : signe ? 2 : separateur ? 3 : 5;
            break;
        case 1:
        case 2:
            etat = chiffre ? 1 : separateur ? 3 : 5;
            break;
        case 3:
        case 4:
            etat = chiffre ? 4 : 5;
            break;
        default:
            return false;
        }
    }
    return etat == 1 || etat == 4;
}

double Plafond(double x)
{
    return -Int(-x);
}

namespace {

// One digit of a source text: a letter is worth 10 to 35, anything else is read as a decimal
// number (a character that is no digit counts 0).
double ValeurChiffre(QStringView chiffre)
{
    if (chiffre.size() == 1) {
        const char16_t c = QChar(chiffre[0]).toUpper().unicode();
        if (c >= u'A' && c <= u'Z') {
            return 10.0 + (c - u'A');
        }
    }
    return TexteEnNombre(chiffre);
}

QString EcrireChiffre(int32_t chiffre, int32_t base)
{
    if (chiffre >= 10 && chiffre <= 35 && base < 36) {
        return QString(QChar(u'A' + (chiffre - 10)));
    }
    return QString::number(chiffre);
}

} // namespace

std::optional<int32_t> ConvertirBaseEnEntier(QStringView valeur, int32_t baseSource)
{
    if (baseSource < 2) {
        return std::nullopt;
    }
    if (baseSource == 10) {
        return CLng(TexteEnNombre(valeur));
    }
    // Digits from the last (weight 1) to the first; the running sum stays a 32-bit integer.
    std::vector<QStringView> chiffres;
    if (baseSource < 36) {
        for (qsizetype i = 0; i < valeur.size(); ++i) {
            chiffres.push_back(valeur.sliced(i, 1));
        }
    } else {
        qsizetype debut = 0;
        for (qsizetype i = 0; i <= valeur.size(); ++i) {
            if (i == valeur.size() || valeur[i] == u'.') {
                chiffres.push_back(valeur.sliced(debut, i - debut));
                debut = i + 1;
            }
        }
    }
    int32_t somme = 0;
    double poids = 1.0;
    for (auto it = chiffres.rbegin(); it != chiffres.rend(); ++it) {
        const std::optional<int32_t> suivante = CLng(somme + ValeurChiffre(*it) * poids);
        if (!suivante) {
            return std::nullopt;
        }
        somme = *suivante;
        poids *= baseSource;
    }
    return somme;
}

std::optional<QString> ConvertirBase(QStringView valeur, int32_t baseSource, int32_t baseCible)
{
    if (baseCible < 2) {
        return std::nullopt;
    }
    const std::optional<int32_t> entier = ConvertirBaseEnEntier(valeur, baseSource);
    if (!entier) {
        return std::nullopt;
    }
    int32_t n = *entier;
    if (baseCible == 10) {
        return QString::number(n);
    }
    const QString lien = baseCible >= 36 ? QStringLiteral(".") : QString();
    QString texte;
    while (n >= baseCible) {
        texte.prepend(lien + EcrireChiffre(n % baseCible, baseCible));
        n /= baseCible;
    }
    texte.prepend(EcrireChiffre(n, baseCible));
    return texte;
}

int32_t AssemblerOctetsEnLong(uint8_t b0, uint8_t b1, uint8_t b2, uint8_t b3)
{
    const uint32_t mot = uint32_t(b0) | uint32_t(b1) << 8 | uint32_t(b2) << 16 | uint32_t(b3) << 24;
    return static_cast<int32_t>(mot);
}

uint8_t ExtraireOctet0(int32_t x)
{
    return static_cast<uint8_t>(static_cast<uint32_t>(x) & 0xFFu);
}

uint8_t ExtraireOctet1(int32_t x)
{
    return static_cast<uint8_t>((static_cast<uint32_t>(x) >> 8) & 0xFFu);
}

uint8_t ExtraireOctet2(int32_t x)
{
    return static_cast<uint8_t>((static_cast<uint32_t>(x) >> 16) & 0xFFu);
}

uint8_t ExtraireOctet3(int32_t x)
{
    return static_cast<uint8_t>((static_cast<uint32_t>(x) >> 24) & 0xFFu);
}

namespace {

constexpr int16_t ToucheRetourArriere = 8;
constexpr int16_t ToucheTabulation = 9;
constexpr int16_t ToucheEntree = 13;

// Keeps the key when it is a digit, a control key every field takes, or one of the extra
// characters the field allows; otherwise drops it.
void FiltrerTouche(int16_t &codeTouche, std::u16string_view autorises)
{
    const bool garde =
        (codeTouche >= '0' && codeTouche <= '9') || codeTouche == ToucheRetourArriere ||
        codeTouche == ToucheTabulation || codeTouche == ToucheEntree ||
        (codeTouche > 0 && autorises.find(char16_t(codeTouche)) != std::u16string_view::npos);
    if (!garde) {
        codeTouche = 0;
    }
}

} // namespace

void FiltrerToucheDecimale(int16_t &codeTouche)
{
    FiltrerTouche(codeTouche, u",-.");
}

void FiltrerToucheEntierPositif(int16_t &codeTouche)
{
    FiltrerTouche(codeTouche, u"");
}

void FiltrerToucheEntier(int16_t &codeTouche)
{
    FiltrerTouche(codeTouche, u"-");
}
