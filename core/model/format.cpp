#include "core/model/format.h"

#include <QLocale>

#include <bit>
#include <charconv>
#include <cmath>
#include <limits>
#include <string>

double ArrondiPair(double x)
{
    if (!std::isfinite(x)) {
        return x;
    }
    if (std::fabs(x - std::trunc(x)) == 0.5) {
        return 2.0 * std::round(x / 2.0); // exact half: the even neighbour
    }
    return std::round(x);
}

double Int(double x)
{
    return std::floor(x);
}

namespace {

template <typename Entier> std::optional<Entier> ArrondirDansBornes(double x)
{
    if (!std::isfinite(x)) {
        return std::nullopt;
    }
    const double r = ArrondiPair(x);
    if (r < double(std::numeric_limits<Entier>::min()) ||
        r > double(std::numeric_limits<Entier>::max())) {
        return std::nullopt;
    }
    return static_cast<Entier>(r);
}

} // namespace

std::optional<int16_t> CInt(double x)
{
    return ArrondirDansBornes<int16_t>(x);
}

std::optional<int32_t> CLng(double x)
{
    return ArrondirDansBornes<int32_t>(x);
}

std::optional<uint8_t> CByte(double x)
{
    return ArrondirDansBornes<uint8_t>(x);
}

std::optional<float> CSng(double x)
{
    if (!std::isfinite(x) || std::fabs(x) > double(std::numeric_limits<float>::max())) {
        return std::nullopt;
    }
    return static_cast<float>(x);
}

namespace {

// The digit places of a pattern: "0" places are always written, "#" places only when needed.
struct Masque
{
    QStringView avant;    // copied before the number
    QStringView apres;    // copied after the number
    int zerosEntiers = 0; // minimum number of integer digits
    int decimalesMin = 0; // decimals always written (up to the last "0" after the ".")
    int decimalesMax = 0; // decimals the value is rounded to
};

bool EstPlace(QChar c)
{
    return c == u'#' || c == u'0' || c == u'.';
}

Masque LireMasque(QStringView masque)
{
    Masque m;
    qsizetype premier = 0;
    while (premier < masque.size() && !EstPlace(masque[premier])) {
        ++premier;
    }
    qsizetype dernier = masque.size();
    while (dernier > premier && !EstPlace(masque[dernier - 1])) {
        --dernier;
    }
    m.avant = masque.first(premier);
    m.apres = masque.sliced(dernier);
    bool decimales = false;
    for (qsizetype i = premier; i < dernier; ++i) {
        const QChar c = masque[i];
        if (c == u'.') {
            decimales = true;
        } else if (!decimales) {
            m.zerosEntiers += (c == u'0');
        } else if (c == u'#' || c == u'0') {
            ++m.decimalesMax;
            if (c == u'0') {
                m.decimalesMin = m.decimalesMax;
            }
        }
    }
    return m;
}

// Exact decimal expansion of a finite non-negative double: integer digits, then all the
// decimals it has (a double is a dyadic fraction, so the expansion ends). Returns the integer
// digits and the decimals separately.
void DeveloppementExact(double v, std::string &entiers, std::string &decimales)
{
    int precision = 0;
    if (v != 0.0) {
        int exposant = 0;
        const double mantisse = std::frexp(v, &exposant); // v = mantisse * 2^exposant
        const auto entiere = static_cast<uint64_t>(std::ldexp(mantisse, 53));
        const int dernierBit = exposant - 53 + std::countr_zero(entiere);
        precision = dernierBit < 0 ? -dernierBit : 0;
    }
    // 309 integer digits at most, 1074 decimals at most.
    char tampon[1500];
    const auto resultat =
        std::to_chars(tampon, tampon + sizeof(tampon), v, std::chars_format::fixed, precision);
    const std::string_view texte(tampon, static_cast<std::size_t>(resultat.ptr - tampon));
    const std::size_t point = texte.find('.');
    entiers.assign(texte.substr(0, point));
    decimales.assign(point == std::string_view::npos ? std::string_view()
                                                     : texte.substr(point + 1));
}

} // namespace

QString FormaterNombre(double valeur, QStringView masque, QStringView separateur)
{
    if (std::isnan(valeur)) {
        return QStringLiteral("nan");
    }
    if (std::isinf(valeur)) {
        return valeur < 0 ? QStringLiteral("-inf") : QStringLiteral("inf");
    }
    const Masque m = LireMasque(masque);

    std::string entiers;
    std::string decimales;
    DeveloppementExact(std::fabs(valeur), entiers, decimales);
    decimales.resize(std::size_t(m.decimalesMax) + 1, '0');

    // Keep the integer digits and decimalesMax decimals; the next digit of the exact expansion
    // decides: 5 or more is at least half a unit, rounded away from zero.
    std::string chiffres = entiers + decimales.substr(0, std::size_t(m.decimalesMax));
    if (decimales[std::size_t(m.decimalesMax)] >= '5') {
        std::size_t i = chiffres.size();
        while (i > 0 && chiffres[i - 1] == '9') {
            chiffres[--i] = '0';
        }
        if (i == 0) {
            chiffres.insert(chiffres.begin(), '1');
        } else {
            ++chiffres[i - 1];
        }
    }
    const std::size_t nbEntiers = chiffres.size() - std::size_t(m.decimalesMax);
    std::string partieEntiere = chiffres.substr(0, nbEntiers);
    std::string partieDecimale = chiffres.substr(nbEntiers);
    const bool nul = chiffres.find_first_not_of('0') == std::string::npos;

    while (partieDecimale.size() > std::size_t(m.decimalesMin) && partieDecimale.back() == '0') {
        partieDecimale.pop_back();
    }
    const std::size_t zerosDevant = partieEntiere.find_first_not_of('0');
    partieEntiere.erase(0, zerosDevant == std::string::npos ? partieEntiere.size() : zerosDevant);
    if (partieEntiere.size() < std::size_t(m.zerosEntiers)) {
        partieEntiere.insert(0, std::size_t(m.zerosEntiers) - partieEntiere.size(), '0');
    }

    QString texte;
    texte.reserve(m.avant.size() + qsizetype(partieEntiere.size() + partieDecimale.size()) + 4 +
                  m.apres.size());
    texte.append(m.avant);
    if (valeur < 0 && !nul) {
        texte.append(u'-');
    }
    texte.append(QLatin1StringView(partieEntiere.data(), qsizetype(partieEntiere.size())));
    if (!partieDecimale.empty()) {
        texte.append(separateur);
        texte.append(QLatin1StringView(partieDecimale.data(), qsizetype(partieDecimale.size())));
    }
    texte.append(m.apres);
    return texte;
}

QString SeparateurDecimalLocal()
{
    return QLocale().decimalPoint();
}
