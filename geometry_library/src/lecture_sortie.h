#pragma once
// Hands a point list read from a file (or outlined from a text) to the caller: the drawing is
// moved so that its smallest x and y are 0 and written into the caller's array.
#include "geometry_library/src/interface.h"
#include "geometry_library/src/lecture.h"
#include "geometry_library/src/listes.h"
#include "geometry_library/src/organisation.h"

#include <cstdint>
#include <string_view>

// Box of the points of a list before they are moved, mm.
struct EtenduePoints
{
    double Xmin = 0, Xmax = 0, Ymin = 0, Ymax = 0;
};

// Writes the flat chain in `chaine` into `tableau` as records of `famille`:
//   - a point of the same sequence as the point before it and nearer than 1e-6 in x and in y is
//     dropped;
//   - French-named family: a point alone in its sequence is followed by a pen-up copy ("PU");
//     the others are "PD"; sequence codes from n = 0, one more at each change of id;
//   - English-named family: Flags 0, SeqNumber 0 for the first record, one more at each change.
// X and Y are written as x - Xmin and y - Ymin in single precision. The chain is freed (also on
// failure). Returns the number of records, MORDRIX_ERR_RIEN_LU for an empty chain, or the
// array codes (-102, -103, -104). `etendue` receives the box when not null.
int32_t SortirPointsLus(ChainePoints &chaine, MxSafeArray *tableau, FamilleEnregistrement famille,
                        EtenduePoints *etendue);

// SortirPointsLus for a drawing organised out of the lists (OrganiserEnAttente): the same
// records, box and codes. Where the organisation's notes stand for it (ApercuChaine), the points
// are walked once. A large result gives the blocks the points waited in back to the system as
// far as its own pages are new.
int32_t SortirDessinCompact(DessinCompact &dessin, MxSafeArray *tableau,
                            FamilleEnregistrement famille, EtenduePoints *etendue);

// The drawing formats, each read by its own reader.
enum class FormatDessin
{
    Dat,
    Dxf,
    Hpgl,
    Percage,
    Eps,
    Svg,
    Inconnu
};

// The format of a path: its extension from the last "." on, compared without regard to case.
FormatDessin FormatDuChemin(std::string_view chemin);

// The whole reading after the file is loaded: `texte` through the reader of `format` into one
// chain, organised (coordinate files excepted) and written into `tableau` as SortirPointsLus
// does. `texte` is released as soon as it is read. Returns the number of records or an error
// code (MORDRIX_ERR_SVG and MORDRIX_ERR_EXTENSION for the formats that are not read);
// `boite` receives the box of the points on success.
int32_t LireTexteDessin(mordrix::TexteFichier &texte, FormatDessin format, MxSafeArray *tableau,
                        FamilleEnregistrement famille, EtenduePoints &boite, char *nom,
                        const mordrix::LimitesLecture &limites = {});
