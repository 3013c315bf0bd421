#pragma once
// The cut view as data: the machine silhouette, the user scale fitted to it or to the block, and
// the drawing of silhouette, block, home and cut preview as ordered lists of drawing
// instructions that the cut view replays on its picture box.
//
// The view works in the machine frame (mm, Y upwards). A picture box has a persistent image and
// a temporary layer over it; instructions name the layer they draw into, and the clear
// instructions say which layers they empty. Sizes given in pixels (disc radii, the shift of the
// entry and exit paths) are converted with p, the size of one pixel in mm.
#include "cutting/model/trajet_decoupe.h"

#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

// Colour value &H00BBGGRR (red in the low byte).
constexpr uint32_t CouleurRGB(uint8_t r, uint8_t g, uint8_t b)
{
    return uint32_t(r) | (uint32_t(g) << 8) | (uint32_t(b) << 16);
}

inline constexpr uint32_t CouleurNoir = CouleurRGB(0, 0, 0);
inline constexpr uint32_t CouleurContourMachine = CouleurRGB(124, 122, 124); // &H7C7A7C
inline constexpr uint32_t CouleurContourMontant = CouleurRGB(65, 65, 65);    // &H414141
inline constexpr uint32_t CouleurFondA = CouleurRGB(252, 238, 178);          // &HB2EEFC
inline constexpr uint32_t CouleurFondB = CouleurRGB(179, 142, 108);          // &H6C8EB3
inline constexpr uint32_t CouleurFondC = CouleurRGB(178, 178, 178);          // &HB2B2B2
inline constexpr uint32_t CouleurBloc = CouleurRGB(159, 212, 244);           // &HF4D49F
inline constexpr uint32_t CouleurEntree = CouleurRGB(255, 0, 0);             // entry, approach
inline constexpr uint32_t CouleurSortie = CouleurRGB(0, 144, 61);            // exit, return
inline constexpr uint32_t CouleurTrajet = CouleurRGB(0, 0, 255);             // cut path
inline constexpr uint32_t CouleurDecalage = CouleurRGB(240, 136, 0);         // kerf offset path

enum class CoucheVue : uint8_t
{
    Persistante,
    Temporaire
};

enum class StyleLigneVue : uint8_t
{
    Plein,
    Tirets,
    Pointilles
};

enum class TypeInstructionVue : uint8_t
{
    EffacerTout,       // clears the persistent image and the temporary layer
    EffacerTemporaire, // clears the temporary layer only
    Ligne,             // Points[0] to Points[1]
    Polyligne,         // Points in order (one point draws nothing)
    Boite,             // corners Points[0] and Points[1]
    Cercle             // centre Points[0], radius Rayon (mm)
};

// One drawing instruction. Outline in Couleur, Epaisseur pixels wide, in Style; boxes and circles
// are filled with CouleurFond when Rempli is set, transparent otherwise.
struct InstructionVue
{
    TypeInstructionVue Type = TypeInstructionVue::Ligne;
    CoucheVue Couche = CoucheVue::Persistante;
    StyleLigneVue Style = StyleLigneVue::Plein;
    uint8_t Epaisseur = 1;
    uint32_t Couleur = CouleurNoir;
    bool Rempli = false;
    uint32_t CouleurFond = CouleurNoir;
    std::vector<PointXY> Points;
    float Rayon = 0;

    bool operator==(const InstructionVue &) const = default;
};
using ListeInstructionsVue = std::vector<InstructionVue>;

// One box of the machine drawing: two opposite corners in mm.
struct SegmentSilhouette
{
    float X1 = 0, Y1 = 0, X2 = 0, Y2 = 0;
    bool Rempli = false;
    uint32_t CouleurTrait = 0;
    uint32_t CouleurFond = 0;

    bool operator==(const SegmentSilhouette &) const = default;
};

struct EncombrementVue
{
    float Xmax = 0, Xmin = 0, Ymax = 0, Ymin = 0;

    bool operator==(const EncombrementVue &) const = default;
};

// The boxes of the machine: fixed drawings for the built-in "Quol v10" and "Quol v12" (names
// compared exactly), two boxes sized from the travel for any other machine (the plate and the
// left tower).
std::vector<SegmentSilhouette> ConstruireSilhouetteMachine(const QString &nom, int32_t courseX,
                                                           int32_t courseY);

// The box the view is fitted to: the extremes of every corner, starting from 0, so the machine
// origin (0, 0) is always inside.
EncombrementVue CalculerEncombrementSilhouette(const std::vector<SegmentSilhouette> &silhouette);

// The user scale of the picture box: left and top edges, width and height of the visible window
// in mm (height negative, Y upwards), over a picture box of LargeurPixels x HauteurPixels.
struct EchelleVue
{
    float Left = 0;
    float Top = 0;
    float Width = 1;
    float Height = -1;

    bool operator==(const EchelleVue &) const = default;
};

// Size of one pixel in mm for that scale over that many pixels across.
float TaillePixelVue(const EchelleVue &echelle, int32_t largeurPixels);

// Fits the view to the silhouette box, or with the block zoom to the block (with MargeFilBloc
// to its right), keeping the aspect ratio of the picture box and centring the other direction.
// A picture box without width or height, a silhouette box without extent, or a block without
// width or height under the block zoom have no scale: the previous one is returned.
EchelleVue AjusterEchelleVueDecoupe(const EchelleVue &precedente, int32_t largeurPixels,
                                    int32_t hauteurPixels, bool zoomBloc,
                                    const EncombrementVue &encombrement, DimensionsBloc bloc,
                                    float margeFilBloc);

// Clears everything and draws the silhouette into the persistent image, boxes in list order.
ListeInstructionsVue DessinerSilhouetteMachine(const std::vector<SegmentSilhouette> &silhouette);

// The block's box: from (MargeOrigineBloc, 0) to (MargeOrigineBloc + BlocX, BlocY), filled.
SegmentSilhouette SegmentBlocVue(DimensionsBloc bloc, float margeOrigineBloc);

// The block and the wire's home (a black disc of 4 pixels) into the persistent image; with no
// placed profile also a dotted outline of the travel in the temporary layer, cleared first.
ListeInstructionsVue DessinerBlocVueDecoupe(const MesuresMachine &machine, DimensionsBloc bloc,
                                            int32_t nbTransf, float taillePixel);

// What the cut preview shows.
struct EtatTraceDecoupe
{
    int32_t NbTransf = 0;
    bool DessinPersistant = false; // the simulation draws into the persistent image
    bool CoupePreparee = false;    // the validation panel is shown
    bool SansDecalage = false;     // the kerf option without offset is selected
    int StyleEntree = 0;
    int StyleSortie = 0;
    const Sequence *Assemblee = nullptr;
    const Sequence *Entree = nullptr;
    const Sequence *Sortie = nullptr;
    const Sequence *Approche = nullptr;
    const Sequence *Retour = nullptr;
    const Sequence *Decalee = nullptr;
};

// The cut preview over silhouette and block: entry path (or, once a cut is prepared, the
// approach path, rapid moves dashed and the others dotted) in red shifted by (+p, +p), exit (or
// return) path in green shifted by (-p, -p), the cut path in blue, a red disc of 3 pixels where
// the wire enters it and a green ring of 4 pixels where it leaves it, the kerf-offset path in
// orange 2 pixels wide once a cut with an offset is prepared, and the dotted outline of the
// travel where the entry and exit styles do not run along it. Nothing at all, not even the
// clear, when no profile is placed; only the clear of the temporary layer (which removes the old
// preview) when the cut path or its entry or exit path is empty.
ListeInstructionsVue TraceDecoupe(const EtatTraceDecoupe &etat, const MesuresMachine &machine,
                                  DimensionsBloc bloc, float taillePixel);

// The dotted outline of the travel (the last lines of the preview), F being the first and L the
// last point of the cut path.
ListeInstructionsVue ContourCourseDecoupe(const MesuresMachine &machine, DimensionsBloc bloc,
                                          int styleEntree, int styleSortie, PointXY F, PointXY L,
                                          CoucheVue couche);
