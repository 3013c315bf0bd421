#pragma once
// Project files (extension "zpj"): the chain of placed profiles, the block and the entry and exit
// styles, in INI form:
//
//   [ParametresSequences]  NombreSequences=N
//   [Sequence1] .. [SequenceN], in chain order:
//                          NombrePoints=n, then keys 1..n = "X:Y:CodeBord"
//   [Bloc]                 BlocX, BlocY
//   [Decoupe]              TypeEntree, TypeSortie (0, 1 or 2)
//
// X, Y, BlocX and BlocY are mm written "#####0.000000" with "." whatever the locale; numbers are
// read back the locale-proof way (TexteEnNombre), so "," reads the same. Speeds, rapid flags,
// the selection and the project scale are not stored.
//
// Reading validates the whole file before anything is handed back; writing builds the whole
// document in memory and replaces the old file in one step, so a failure leaves it as it was.
#include "core/model/sequences.h"
#include "core/model/type_machine.h"

#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

// No entry or exit option selected.
inline constexpr int16_t AucuneOptionDecoupe = -1;

// A project as read from its file.
struct ProjetLu
{
    std::vector<Sequence> Sequences; // chain order; X, Y and CodeBord set, boxes computed
    float BlocX = 0.0f;              // mm, as stored (not yet limited to the machine)
    float BlocY = 0.0f;
    int16_t TypeEntree = 0; // index of the entry option, 0..2
    int16_t TypeSortie = 0; // index of the exit option, 0..2
};

// Reads and checks the whole project file. Nothing when the file cannot be read or holds a
// missing key, a count that is not a whole number (NombreSequences below 0, NombrePoints below
// 1), a coordinate or block value that is not a finite 32-bit float, a border code outside 0..4,
// or an entry or exit style outside 0..2. A missing TypeEntree or TypeSortie reads as 0.
std::optional<ProjetLu> LireProjet(const QString &chemin);

// The project shown in the source preview: its N profiles (X and Y only), then profile N + 1
// holding every point of the project in chain order, moved right of the project by one tenth of
// its width so that the whole project can be dragged as one profile. Nothing for a project
// without profiles.
std::optional<std::vector<Sequence>> ProfilsApercuProjet(const ProjetLu &projet);

// Limits a block read from a project to the machine: width at most CourseX - MargeFilBloc -
// MargeOrigineBloc, height at most CourseY - MargeFilBloc (32-bit float arithmetic).
void BornerBlocProjet(float &blocX, float &blocY, const TableMachine &table);

// Writes the project to the path as a whole new file. The entry and exit styles are the index of
// the selected option, or AucuneOptionDecoupe (written 0). Profiles without points are left out.
// False when the file cannot be written or a value is not finite; the old file is then unchanged.
// A successful save removes the temporaries that earlier saves of the same path, killed before
// their rename, left beside it.
bool EcritureProjet(const QString &chemin, const std::vector<Sequence> &chaine, float blocX,
                    float blocY, int16_t typeEntree, int16_t typeSortie);

// The export array of a chain: every point of every profile in chain order, X and Y only, with
// empty pen and sequence codes, so that the library writes the chain as one polyline.
std::vector<PointFichier> TableauExportDxf(const std::vector<Sequence> &chaine);

// Exports the chain as a DXF file through the geometry library. Returns 0 on success, 53 for an
// empty chain (nothing written), 54 when the library is missing or reports a failure; a non-zero
// result has been shown in a box with the critical icon.
int ExporterChaineDxf(const QString &chemin, const std::vector<Sequence> &chaine);
