#pragma once
// The source profiles: what the last file read (or the vectoriser) put into the source preview,
// and the routines that prepare them (orientation, mirror, simplification) before they are shown.
//
// Conventions: every array is a std::vector indexed from 0; "profile k" counted from 1 is element
// k - 1. Source profiles carry X and Y in mm (Y upwards) and nothing else: the other point fields
// are 0 and Etat is 0. A source profile always has at least one point: the readers never store
// an empty one.
//
// Readers build their profiles in a local vector and hand it to RemplacerProfilsSource only once
// the whole file was read, so a file that fails halfway leaves the preview as it was.
#include "core/model/sequences.h"

#include <QString>

#include <cstdint>
#include <vector>

// The source profiles in mm (SequencesSource[k - 1] is profile k).
extern std::vector<Sequence> SequencesSource;
inline int32_t NbSequencesSource()
{
    return static_cast<int32_t>(SequencesSource.size());
}
// The same profiles in pixels of the preview box, rebuilt by the preview's fit. Every change of
// the source profiles resizes it like SequencesSource (a full copy until the fit runs).
extern std::vector<Sequence> SequencesAffichage;

// The flat point array a drawing file is read into; empty between two reads.
extern std::vector<PointFichier> PointsTravail;
// Tolerance (mm) of the last simplification of the source profiles.
extern float ToleranceSimplification;

// Pointer state of the preview: index (from 1, 0 = none) of the highlighted source profile and
// number of profile boxes under the pointer at the last move. Every load resets both to 0.
extern int32_t SequenceSourceSurvolee;
extern int32_t NbSequencesSousPointeur;
// Margin in pixels kept around the profiles fitted into a preview box.
extern int16_t MargeAffichage;

// Full path of the library-tree node last clicked ("" before the first click).
extern QString CheminFichierArbre;
// The chain has a project file, so "Enregistrer" may rewrite it.
extern bool ProjetEnregistre;

// Two points of a profile that are this close in X and in Y (mm, strictly) close it.
inline constexpr float ToleranceFermetureProfil = 0.001f;

// Mirror about the vertical line through the middle of the profile's stored box:
// X := Xmin + Xmax - X. The box does not change.
void MiroirProfilSource(Sequence &profil);

// Orientation of a profile read by the open button, for a profile of 2 points or more (fewer:
// nothing happens). A closed profile (last point within ToleranceFermetureProfil of the first in X
// and Y) restarts at the first of its points of smallest X, its last point becoming an exact copy
// of the new first one; then every profile is reversed and its box computed.
void OrienterProfilSource(Sequence &profil);

// Simplifies each profile with the tolerance max(Largeur, Hauteur) / CoeffNett (points keep X and
// Y only, boxes computed before and after), turns every 2-point profile whose two points are
// equal into a one-point profile, and drops profiles without points. Returns the tolerance of
// the last profile simplified (the current ToleranceSimplification when there is none).
float SimplifierProfilsSource(std::vector<Sequence> &profils);

// Installs new source profiles: SequencesSource := profils (Etat 0), SequencesAffichage := a copy
// sized alike, ToleranceSimplification := tolerance, PointsTravail emptied, the pointer state
// reset.
void RemplacerProfilsSource(std::vector<Sequence> profils, float tolerance);

// The common steps after every load: simplification of the candidate profiles, then
// RemplacerProfilsSource. The caller then fits and draws the preview, and sets the project scale
// back to 1.
void PreparerProfilsSource(std::vector<Sequence> profils);
