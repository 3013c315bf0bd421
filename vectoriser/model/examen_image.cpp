#include "vectoriser/model/examen_image.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

using Octets = std::span<const uchar>;

// Every size and position is an int64_t: header fields are at most 32 bits, so sums and
// products of two of them cannot overflow.
int64_t Le16(Octets o, int64_t k)
{
    return o[size_t(k)] | o[size_t(k) + 1] << 8;
}
int64_t Le32(Octets o, int64_t k)
{
    return int64_t(Le16(o, k)) | Le16(o, k + 2) << 16;
}
int64_t Be16(Octets o, int64_t k)
{
    return o[size_t(k)] << 8 | o[size_t(k) + 1];
}
int64_t Be32(Octets o, int64_t k)
{
    return Be16(o, k) << 16 | Be16(o, k + 2);
}
// The bitmap decoder reads its fields as signed numbers.
int64_t Signe16(int64_t v)
{
    return v >= 0x8000 ? v - 0x10000 : v;
}
int64_t Signe32(int64_t v)
{
    return v >= 0x80000000LL ? v - 0x100000000LL : v;
}

ExamenImage Etat(const char *format, EtatExamen etat)
{
    return {etat, format, {}};
}

ExamenImage Complete(const char *format, int64_t largeur, int64_t hauteur)
{
    return {EtatExamen::Complete, format, QSize(int(largeur), int(hauteur))};
}

// The end of a file reached: complete if it gave its size on the way (-1 when not).
ExamenImage Termine(const char *format, int64_t largeur, int64_t hauteur)
{
    return largeur < 0 ? Etat(format, EtatExamen::Illisible) : Complete(format, largeur, hauteur);
}

// ---- BMP and DIB ----

// The bytes of a row of the decoder's 8-bit picture, where run-length pixels are written.
int64_t LigneHuitBits(int64_t largeur)
{
    return (largeur + 3) / 4 * 4;
}

// A bitmap as the decoder lays it out from its headers.
struct DispositionBmp
{
    int64_t Largeur = 0;
    int64_t Hauteur = 0; // negative for rows stored top-down
    int64_t Lignes = 0;
    int64_t Bits = 0;
    int64_t Compression = 0; // 1 and 2: run-length pixels of 8 and 4 bits
    int64_t Pixels = 0;      // where the decoder starts reading them
};

// Run-length pixels walked as the decoder walks them, its write position kept as an offset in its
// 8-bit picture (rows bottom-up, `fin` the end of the first row it fills, past which runs are
// cut short and read fewer bytes), to the end-of-bitmap code or the last row's end of line.
// `ecrits(p, n)` is told of each run of n pixels the decoder writes from offset p. False when the
// file ends first.
template <class Ecrits> bool ParcourirRle(Octets o, const DispositionBmp &d, Ecrits ecrits)
{
    const int64_t taille = int64_t(o.size());
    const int64_t largeur = d.Largeur, lignes = d.Lignes;
    const int64_t ligne = LigneHuitBits(largeur);
    const int64_t fin = (lignes - 1) * ligne + largeur;
    int64_t i = d.Pixels, x = 0, y = 0, p = (lignes - 1) * ligne;
    while (y < lignes) {
        if (i + 1 > taille)
            return false;
        int64_t n = o[size_t(i++)];
        if (n != 0) { // a run of one value
            if (i + 1 > taille)
                return false;
            ++i;
            n = std::min(n, fin - p);
            ecrits(p, n);
            x += n;
            p += n;
            continue;
        }
        if (i + 1 > taille)
            return false;
        n = o[size_t(i++)];
        switch (n) {
        case 1: // end of bitmap
            return true;
        case 0: // end of line
            x = 0;
            ++y;
            p = (lignes - y - 1) * ligne;
            break;
        case 2: // move right and up
            if (i + 2 > taille)
                return false;
            x = std::min(x + o[size_t(i)], largeur - 1);
            y = std::min(y + o[size_t(i) + 1], lignes - 1);
            i += 2;
            p = (lignes - y - 1) * ligne + x;
            break;
        default: { // n values as they are, padded to 16 bits
            n = std::min(n, fin - p);
            const int64_t lus =
                d.Bits == 8 ? n + (n & 1) : n / 2 + (n & 1) + ((((n & 3) + 1) & 2) == 2 ? 1 : 0);
            if (i + lus > taille)
                return false;
            i += lus;
            ecrits(p, n);
            x += n;
            p += n;
        }
        }
    }
    return true;
}

// The layout as the decoder takes it: the info header's size picks the long layout only for the
// sizes it knows (40, 64, 108, 124), any other is read as the short one (16-bit dimensions). Its
// colour masks and palette follow that header whatever the pixel offset says; the offset only
// moves the pixels further on. A DIB has no file header: its pixels are found from the end of the
// file by the header's image size. Complete when the headers give a layout, whatever the pixels.
ExamenImage DisposerBmp(Octets o, bool dib, int64_t maxi, DispositionBmp &d)
{
    const char *nom = dib ? "dib" : "bmp";
    const int64_t taille = int64_t(o.size());
    const int64_t debut = dib ? 0 : 14;
    if (taille < debut + 4)
        return Etat(nom, EtatExamen::Incomplete);
    const int64_t entete = Signe32(Le32(o, debut));
    const bool longue = entete == 40 || entete == 64 || entete == 108 || entete == 124;
    // The fields the decoder reads with the info header end here.
    const int64_t finEntete = debut + (!longue ? 12 : entete == 64 ? 40 : entete);
    if (taille < finEntete)
        return Etat(nom, EtatExamen::Incomplete);
    int64_t largeur, hauteur, plans, bits, compression = 0, couleurs = 0, tailleImage = 0;
    if (longue) {
        largeur = Signe32(Le32(o, debut + 4));
        hauteur = Signe32(Le32(o, debut + 8));
        plans = Signe16(Le16(o, debut + 12));
        bits = Signe16(Le16(o, debut + 14));
        compression = Signe32(Le32(o, debut + 16));
        tailleImage = Signe32(Le32(o, debut + 20));
        couleurs = Signe32(Le32(o, debut + 32));
    } else {
        largeur = Signe16(Le16(o, debut + 4));
        hauteur = Signe16(Le16(o, debut + 6));
        plans = Signe16(Le16(o, debut + 8));
        bits = Signe16(Le16(o, debut + 10));
    }
    const bool masques = compression == 3 && (bits == 16 || bits == 32);
    const bool valide =
        (bits == 1 || bits == 4 || bits == 8 || bits == 16 || bits == 24 || bits == 32) &&
        plans == 1 &&
        (compression == 0 || (bits == 8 && compression == 1) || (bits == 4 && compression == 2) ||
         masques);
    if (!valide || largeur <= 0 || hauteur == 0 || hauteur == INT32_MIN)
        return Etat(nom, EtatExamen::Illisible);
    // Rows top-down (negative height) hold as many pixels.
    const int64_t lignes = std::abs(hauteur);
    if (largeur * lignes > maxi)
        return Etat(nom, EtatExamen::TropGrande);

    // The decoder seeks to the end of the header by its size (a negative position is refused and
    // leaves it after the fields), then reads the masks, then the palette.
    int64_t i = debut + entete >= 0 ? debut + entete : finEntete;
    if (entete < 108 && masques)
        i += 12;
    if (bits <= 8) {
        const int64_t nombre = couleurs != 0 ? couleurs : int64_t(1) << bits;
        if (nombre < 1 || nombre > 256)
            return Etat(nom, EtatExamen::Illisible);
        i += nombre * (entete == 12 ? 3 : 4);
    }
    int64_t pixels;
    if (!dib)
        pixels = Signe32(Le32(o, 10));
    else if (tailleImage > 0 && tailleImage < taille)
        pixels = taille - tailleImage;
    else
        pixels = entete + (masques ? 12 : 0);
    d = {largeur, hauteur, lignes, bits, compression, std::max(i, pixels)};
    return Complete(nom, largeur, lignes);
}

ExamenImage ExaminerBmp(Octets o, bool dib, int64_t maxi)
{
    DispositionBmp d;
    const ExamenImage entetes = DisposerBmp(o, dib, maxi, d);
    if (entetes.Etat != EtatExamen::Complete)
        return entetes;
    const ExamenImage coupe{EtatExamen::Incomplete, entetes.Format, {}};
    if (d.Compression == 1 || d.Compression == 2)
        return ParcourirRle(o, d, [](int64_t, int64_t) {}) ? entetes : coupe;
    const int64_t ligne = (d.Largeur * d.Bits + 31) / 32 * 4;
    return d.Pixels + ligne * d.Lignes <= int64_t(o.size()) ? entetes : coupe;
}

// ---- JPEG ----

// Its markers walked, each segment skipped by its length and each scan's entropy-coded data
// passed over, to the end-of-image marker; the size is the first frame header's. Fill bytes
// (0xFF) before a marker and stray bytes between markers are passed over as the decoder does.
ExamenImage ExaminerJpeg(Octets o, int64_t maxi)
{
    const int64_t taille = int64_t(o.size());
    int64_t i = 0, largeur = -1, hauteur = -1;
    while (true) {
        if (i >= taille)
            return Etat("jpeg", EtatExamen::Incomplete);
        const void *ff = std::memchr(o.data() + i, 0xFF, size_t(taille - i));
        if (ff == nullptr)
            return Etat("jpeg", EtatExamen::Incomplete);
        i = static_cast<const uchar *>(ff) - o.data();
        while (i < taille && o[size_t(i)] == 0xFF)
            ++i;
        if (i >= taille)
            return Etat("jpeg", EtatExamen::Incomplete);
        const uchar marqueur = o[size_t(i++)];
        if (marqueur == 0xD9)
            return Termine("jpeg", largeur, hauteur);
        // A stuffed zero or a restart marker inside a scan, the start of image, TEM: no length.
        if (marqueur == 0x00 || marqueur == 0x01 || (marqueur >= 0xD0 && marqueur <= 0xD8))
            continue;
        if (i + 2 > taille)
            return Etat("jpeg", EtatExamen::Incomplete);
        const bool trame = marqueur >= 0xC0 && marqueur <= 0xCF && marqueur != 0xC4 &&
                           marqueur != 0xC8 && marqueur != 0xCC;
        if (trame && largeur < 0) {
            if (i + 7 > taille)
                return Etat("jpeg", EtatExamen::Incomplete);
            hauteur = Be16(o, i + 3);
            largeur = Be16(o, i + 5);
            if (largeur * hauteur > maxi)
                return Etat("jpeg", EtatExamen::TropGrande);
        }
        i += Be16(o, i);
    }
}

// ---- PNG ----

// Chunk by chunk, each by its length and checksum, from the header chunk to the end chunk.
ExamenImage ExaminerPng(Octets o, int64_t maxi)
{
    const int64_t taille = int64_t(o.size());
    int64_t i = 8, largeur = -1, hauteur = -1;
    while (true) {
        if (i + 8 > taille)
            return Etat("png", EtatExamen::Incomplete);
        const int64_t longueur = Be32(o, i);
        if (longueur > 0x7FFFFFFF)
            return Etat("png", EtatExamen::Illisible);
        const auto type = [&](const char *nom) {
            return std::memcmp(&o[size_t(i) + 4], nom, 4) == 0;
        };
        if (largeur < 0) {
            if (!type("IHDR") || longueur != 13)
                return Etat("png", EtatExamen::Illisible);
            if (i + 16 > taille)
                return Etat("png", EtatExamen::Incomplete);
            largeur = Be32(o, i + 8);
            hauteur = Be32(o, i + 12);
            // Each below 2^32: the product fits in 64 bits.
            if (uint64_t(largeur) * uint64_t(hauteur) > uint64_t(maxi))
                return Etat("png", EtatExamen::TropGrande);
        }
        const int64_t suivant = i + 12 + longueur;
        if (suivant > taille)
            return Etat("png", EtatExamen::Incomplete);
        if (type("IEND"))
            return Complete("png", largeur, hauteur);
        i = suivant;
    }
}

// ---- GIF ----

// Block by block as the decoder's state machine goes: header, screen descriptor, global colour
// table, then extensions (a graphic control or application block first, whatever its length, then
// sub-blocks) and images (descriptor, local table, code size, data sub-blocks), to the trailer.
// The decoder reads a file without its trailer whole all the same, and common programs write such
// files: one ending after a complete block, with an image before, is complete too.
// The picture is the canvas the decoder makes at its first image: the screen, unless that is zero
// or ten times wider than the image, then the image's extent. No image may reach past the limit.
ExamenImage ExaminerGif(Octets o, int64_t maxi)
{
    const int64_t taille = int64_t(o.size());
    if (taille < 13)
        return Etat("gif", EtatExamen::Incomplete);
    const int64_t ecranL = Le16(o, 6), ecranH = Le16(o, 8);
    int64_t i = 13, largeur = -1, hauteur = -1;
    if (o[10] & 0x80)
        i += 3 * (int64_t(2) << (o[10] & 7));
    const auto sousBlocs = [&]() {
        while (i < taille) {
            const int64_t n = o[size_t(i++)];
            if (n == 0)
                return true;
            i += n;
        }
        return false;
    };
    while (true) {
        if (i == taille && largeur >= 0)
            return Complete("gif", largeur, hauteur);
        if (i >= taille)
            return Etat("gif", EtatExamen::Incomplete);
        const uchar bloc = o[size_t(i++)];
        if (bloc == 0x3B)
            return Termine("gif", largeur, hauteur);
        if (bloc == 0x21) {
            if (i >= taille)
                return Etat("gif", EtatExamen::Incomplete);
            const uchar etiquette = o[size_t(i++)];
            if (etiquette == 0xF9 || etiquette == 0xFF) {
                if (i >= taille)
                    return Etat("gif", EtatExamen::Incomplete);
                i += 1 + o[size_t(i)];
            }
            if (!sousBlocs())
                return Etat("gif", EtatExamen::Incomplete);
            continue;
        }
        if (bloc != 0x2C)
            return Etat("gif", EtatExamen::Illisible);
        if (i + 9 > taille)
            return Etat("gif", EtatExamen::Incomplete);
        const int64_t gauche = Le16(o, i), haut = Le16(o, i + 2);
        const int64_t l = Le16(o, i + 4), h = Le16(o, i + 6);
        const uchar drapeaux = o[size_t(i) + 8];
        if ((gauche + l) * (haut + h) > maxi)
            return Etat("gif", EtatExamen::TropGrande);
        if (largeur < 0) {
            largeur = ecranL / 10 > std::max<int64_t>(l, 200) || ecranL == 0 ? gauche + l : ecranL;
            hauteur = ecranH / 10 > std::max<int64_t>(h, 200) || ecranH == 0 ? haut + h : ecranH;
            if (largeur * hauteur > maxi)
                return Etat("gif", EtatExamen::TropGrande);
        }
        i += 9;
        if (drapeaux & 0x80)
            i += 3 * (int64_t(2) << (drapeaux & 7));
        if (i >= taille)
            return Etat("gif", EtatExamen::Incomplete);
        if (o[size_t(i++)] > 12)
            return Etat("gif", EtatExamen::Illisible);
        if (!sousBlocs())
            return Etat("gif", EtatExamen::Incomplete);
    }
}

// ---- PBM, PGM, PPM ----

bool Espace(uchar c)
{
    return c == ' ' || (c >= '\t' && c <= '\r');
}

// One number as the decoder reads it: blanks and comments skipped, then digits; the character
// after them is consumed too (a comment's whole line). -1 when none; -2 past what an int holds;
// `fin` when the file ends first.
int64_t EntierPnm(Octets o, int64_t &i, bool &fin)
{
    const int64_t taille = int64_t(o.size());
    const auto ligne = [&] {
        while (i < taille && o[size_t(i++)] != '\n') {
        }
    };
    int64_t valeur = -1;
    fin = false;
    while (true) {
        // Digits up to the end of the file may be a number cut short: the last one must end.
        if (i >= taille) {
            fin = true;
            break;
        }
        const uchar c = o[size_t(i++)];
        const bool chiffre = c >= '0' && c <= '9';
        if (valeur >= 0) {
            if (chiffre) {
                valeur = valeur * 10 + (c - '0');
                if (valeur > INT32_MAX)
                    return -2;
                continue;
            }
            if (c == '#')
                ligne();
            break;
        }
        if (chiffre)
            valeur = c - '0';
        else if (c == '#')
            ligne();
        else if (!Espace(c))
            break;
    }
    return valeur;
}

// The header (type, width, height, largest value), then exactly the bytes of the raster, or in
// the text variants every value of every pixel, each a number no larger than the header's.
ExamenImage ExaminerPnm(Octets o, int64_t maxi)
{
    const uchar type = o[1];
    const char *nom = type == '1' || type == '4'   ? "pbm"
                      : type == '2' || type == '5' ? "pgm"
                                                   : "ppm";
    int64_t i = 3;
    bool fin = false;
    int64_t valeurs[3] = {-1, -1, 1};
    for (int k = 0; k < (type == '1' || type == '4' ? 2 : 3); ++k) {
        valeurs[k] = EntierPnm(o, i, fin);
        if (fin)
            return Etat(nom, EtatExamen::Incomplete);
    }
    const int64_t largeur = valeurs[0], hauteur = valeurs[1], maximum = valeurs[2];
    if (largeur <= 0 || largeur > 32767 || hauteur <= 0 || hauteur > 32767 || maximum <= 0 ||
        maximum > 0xFFFF)
        return Etat(nom, EtatExamen::Illisible);
    if (largeur * hauteur > maxi)
        return Etat(nom, EtatExamen::TropGrande);
    const int64_t composantes = type == '3' || type == '6' ? 3 : 1;
    if (type >= '4') {
        const int64_t ligne =
            type == '4' ? (largeur + 7) / 8 : largeur * composantes * (maximum < 256 ? 1 : 2);
        return i + ligne * hauteur <= int64_t(o.size()) ? Complete(nom, largeur, hauteur)
                                                        : Etat(nom, EtatExamen::Incomplete);
    }
    for (int64_t n = largeur * hauteur * composantes; n > 0; --n) {
        const int64_t v = EntierPnm(o, i, fin);
        if (fin)
            return Etat(nom, EtatExamen::Incomplete);
        if (v < 0 || v > maximum)
            return Etat(nom, EtatExamen::Illisible);
    }
    return Complete(nom, largeur, hauteur);
}

// ---- XBM ----

// The decoder reads an XBM as lines of at most 299 bytes (a longer line comes in pieces) and
// searches each for "0x" up to its first zero byte.
struct LignesXbm
{
    Octets o;
    int64_t i = 0;
    int64_t Debut = 0; // where the last line read starts
    std::span<const uchar> Suivante()
    {
        Debut = i;
        const int64_t reste = std::min<int64_t>(299, int64_t(o.size()) - i);
        if (reste <= 0)
            return {};
        const void *nl = std::memchr(o.data() + i, '\n', size_t(reste));
        const int64_t n = nl ? static_cast<const uchar *>(nl) - (o.data() + i) + 1 : reste;
        const auto ligne = o.subspan(size_t(i), size_t(n));
        i += n;
        const void *zero = std::memchr(ligne.data(), 0, ligne.size());
        return zero ? ligne.first(size_t(static_cast<const uchar *>(zero) - ligne.data())) : ligne;
    }
};

int64_t ChercherOx(std::span<const uchar> ligne, int64_t depuis)
{
    for (int64_t k = depuis; k + 1 < int64_t(ligne.size()); ++k)
        if (ligne[size_t(k)] == '0' && ligne[size_t(k) + 1] == 'x')
            return k;
    return -1;
}

// "#define name value": a name of letters, digits, '_' and '.', blanks or tabs around it, then
// digits and nothing but blanks. -1 otherwise.
int64_t DefineXbm(std::span<const uchar> ligne)
{
    size_t k = 7;
    if (ligne.size() < k || std::memcmp(ligne.data(), "#define", k) != 0)
        return -1;
    const auto sauter = [&](auto garder) {
        const size_t avant = k;
        while (k < ligne.size() && garder(ligne[k]))
            ++k;
        return k > avant;
    };
    const auto blanc = [](uchar c) { return c == ' ' || c == '\t'; };
    const auto nom = [](uchar c) {
        return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
               c == '_' || c == '.';
    };
    if (!sauter(blanc) || !sauter(nom) || !sauter(blanc))
        return -1;
    int64_t valeur = 0;
    const size_t chiffres = k;
    for (; k < ligne.size() && ligne[k] >= '0' && ligne[k] <= '9'; ++k)
        valeur = std::min<int64_t>(valeur * 10 + (ligne[k] - '0'), INT32_MAX + int64_t(1));
    if (k == chiffres)
        return -1;
    sauter(Espace);
    return k == ligne.size() ? valeur : -1;
}

// The header as the decoder finds it (lines skipped up to the first starting with '#', within
// 4 KB: the width, then the height on the next line), then one "0xHH" value for every byte of
// every row, then the closing "};".
ExamenImage ExaminerXbm(Octets o, int64_t maxi)
{
    LignesXbm lignes{o};
    std::span<const uchar> ligne;
    int64_t lu = 0;
    do {
        ligne = lignes.Suivante();
        const int64_t n = lignes.i - lu;
        lu = lignes.i;
        if (n <= 0 || n >= 299 || lu >= 4096)
            return Etat("", EtatExamen::Illisible);
    } while (ligne.empty() || ligne[0] != '#');
    const int64_t largeur = DefineXbm(ligne);
    const int64_t hauteur = DefineXbm(lignes.Suivante());
    if (largeur <= 0 || largeur > 32767 || hauteur <= 0 || hauteur > 32767)
        return Etat("", EtatExamen::Illisible);
    if (largeur * hauteur > maxi)
        return Etat("xbm", EtatExamen::TropGrande);
    int64_t p = -1;
    while (p < 0) {
        if (lignes.i >= int64_t(o.size()))
            return Etat("xbm", EtatExamen::Incomplete);
        ligne = lignes.Suivante();
        p = ChercherOx(ligne, 0);
    }
    const auto hexa = [](uchar c) {
        return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
    };
    int64_t apres = 0; // past the last value
    for (int64_t n = (largeur + 7) / 8 * hauteur; n > 0;) {
        if (p >= 0 && p + 4 <= int64_t(ligne.size())) {
            if (!hexa(ligne[size_t(p) + 2]) || !hexa(ligne[size_t(p) + 3]))
                return Etat("xbm", EtatExamen::Illisible);
            --n;
            apres = lignes.Debut + p + 4;
            p = ChercherOx(ligne, p + 2);
        } else {
            if (lignes.i >= int64_t(o.size()))
                return Etat("xbm", EtatExamen::Incomplete);
            ligne = lignes.Suivante();
            p = ChercherOx(ligne, 0);
        }
    }
    // Then the closing brace and semicolon.
    const auto reste = o.subspan(size_t(apres));
    const auto accolade = std::find(reste.begin(), reste.end(), uchar('}'));
    const auto point =
        std::find_if_not(accolade == reste.end() ? accolade : accolade + 1, reste.end(), Espace);
    if (point == reste.end() || *point != ';')
        return Etat("xbm", EtatExamen::Incomplete);
    return Complete("xbm", largeur, hauteur);
}

} // namespace

void EffacerPixelsNonEcrits(std::span<const uchar> octets, const QByteArray &format, QImage &image)
{
    DispositionBmp d;
    if ((format != "bmp" && format != "dib") ||
        DisposerBmp(octets, format == "dib", INT64_MAX, d).Etat != EtatExamen::Complete ||
        (d.Compression != 1 && d.Compression != 2) || image.format() != QImage::Format_Indexed8 ||
        image.width() != d.Largeur || image.height() != d.Lignes)
        return;
    // Offsets in the decoder's picture, rows bottom-up.
    const int64_t ligne = LigneHuitBits(d.Largeur);
    std::vector<bool> ecrits(size_t(ligne * d.Lignes));
    ParcourirRle(octets, d, [&](int64_t p, int64_t n) {
        std::fill_n(ecrits.begin() + ptrdiff_t(p), n, true);
    });
    // Rows stored top-down are turned over once the decoder has filled them.
    for (int64_t r = 0; r < d.Lignes; ++r) {
        uchar *pixels = image.scanLine(int(d.Hauteur < 0 ? d.Lignes - 1 - r : r));
        for (int64_t x = 0; x < d.Largeur; ++x)
            if (!ecrits[size_t(r * ligne + x)])
                pixels[x] = 0;
    }
}

ExamenImage ExaminerImage(std::span<const uchar> o, bool nommeDib, int64_t pixelsMaxi)
{
    const auto commence = [&](const char *magique, size_t n) {
        return o.size() >= n && std::memcmp(o.data(), magique, n) == 0;
    };
    if (nommeDib)
        return ExaminerBmp(o, true, pixelsMaxi);
    if (commence("BM", 2))
        return ExaminerBmp(o, false, pixelsMaxi);
    if (commence("\xFF\xD8", 2))
        return ExaminerJpeg(o, pixelsMaxi);
    if (commence("\x89PNG\r\n\x1A\n", 8))
        return ExaminerPng(o, pixelsMaxi);
    if (commence("GIF87a", 6) || commence("GIF89a", 6))
        return ExaminerGif(o, pixelsMaxi);
    if (o.size() >= 3 && o[0] == 'P' && o[1] >= '1' && o[1] <= '6' && Espace(o[2]))
        return ExaminerPnm(o, pixelsMaxi);
    return ExaminerXbm(o, pixelsMaxi);
}
