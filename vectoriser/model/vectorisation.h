#pragma once
// The vectorising run: a picture at full resolution becomes closed polygonal profiles, in pixels
// of the picture on its pixel-edge grid (the pixel in row r from the top and column c from the
// left of a W x H picture is the square from X = c, Y = H + 1 - r to X = c + 1, Y = H + 2 - r;
// Y upwards).
//
//   pixels -> ink matrix (seuil.h) -> contours (contours.h) -> one profile per contour
//   -> fitted polygon (lissage.h) -> two equal points become one -> start at the leftmost point
//   -> reversed (every profile of more than one point then runs clockwise)
//
// A run builds its profiles aside and returns them; the window installs them only on success,
// so a run that finds nothing, fails or is interrupted leaves the previous profiles in place.
#include "core/model/sequences.h"
#include "vectoriser/model/traitement.h"

#include <QImage>

#include <cstdint>
#include <functional>
#include <vector>

struct ParametresVectorisation
{
    int Seuil = 100;         // threshold, 1 to 200
    bool Interieurs = false; // also trace the outlines of holes
    int Lissage = 10;        // smoothing, 1 to 100
};

enum class IssueVectorisation
{
    Profils,      // at least one profile
    AucunContour, // no ink under the threshold
    Interrompue,  // unreadable picture, too many contours, memory, or the window closed
};

struct ResultatVectorisation
{
    IssueVectorisation Issue = IssueVectorisation::Interrompue;
    std::vector<Sequence> Profils; // boxes computed; only X and Y of the points are set
};

// Texts of the run's two outcomes other than success.
inline constexpr char TexteAucunContour[] = "Aucun contour trouvé";
inline constexpr char TexteInterruptionVectorisation[] =
    "Interruption de la vectorisation par erreur ou demande utilisateur";

ResultatVectorisation Vectoriser(const QImage &image, const ParametresVectorisation &parametres,
                                 SuiviTraitement &suivi,
                                 const std::function<void()> &varianceNulle = {});

// The steps after the fitting, for one profile: a profile of two equal points becomes a point
// profile; a profile of more than one point restarts at its first point of smallest X (its last
// point the repeat of the new first one), is reversed and gets its box.
void OrienterProfilVectorise(Sequence &profil);

// ---- Scaling to the machine ----

// Margin kept inside the machine's travel, mm.
inline constexpr int32_t MargeEchelleMachine = 14;

// The factor that makes the drawing's larger extent, relative to the working area, the travel
// less the margin; taken from the profiles' stored boxes. A drawing of zero width and height
// gets 1 (there is nothing to stretch).
float FacteurEchelleMachine(const std::vector<Sequence> &profils, int32_t CourseX, int32_t CourseY);
// A copy of the pixel profiles multiplied by that factor about the origin, boxes recomputed.
// The pixel profiles stay as they are, so every save and every hand-over scales them once.
std::vector<Sequence> MettreAEchelleMachine(const std::vector<Sequence> &profils, int32_t CourseX,
                                            int32_t CourseY);

// ---- Saving ----

// Code of profile j (from 1): "1 " to "9 ", "10" to "99"; from 100 on the last two digits,
// which still differ from one profile to the next.
void CodeProfil(int64_t j, uint16_t code[2]);
// Every point of every profile in order, X and Y, with its profile's code: the records the
// library's writer turns into one polyline per profile.
std::vector<PointFichier> PointsFichierVectorises(const std::vector<Sequence> &profils);

// ---- Display ----

// The profiles mapped into a box of w x h pixels with Y upwards: centred, undistorted, with
// `marge` pixels free on the tighter side (scale 1 when all points coincide). Boxes recomputed.
std::vector<Sequence> ProfilsAffichage(const std::vector<Sequence> &profils, double w, double h,
                                       double marge);
