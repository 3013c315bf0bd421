#pragma once
// The arithmetic of the source preview: the fit of the source profiles into the preview box,
// the profiles under the pointer, the mirror and reverse commands, the move of a profile dropped
// on the preview, and the copy of a profile into the chain by a double-click.
//
// Pixels of the preview have their origin at the bottom-left corner of the box, Y upwards;
// SequencesAffichage holds the source profiles in those pixels once CalculerAffichageSource ran.
// Profiles are counted from 1 (SequencesSource[k - 1] is profile k).
#include "core/model/sequences.h"

#include <cstdint>

class ZoneTravail;

// Centre (mm) of the box of every source profile, and pixels per mm of the preview.
extern float CentreAffichageSourceX;
extern float CentreAffichageSourceY;
extern float EchelleAffichageSource;
// Draw the start dot and direction tick of each profile (on after start-up).
extern bool AfficherSensSequences;
// X (pixels of the preview) of the pointer at the last press in the preview.
extern float XClicSequ;

// Slack, in pixels, given to a profile box that is flat on an axis, so that a horizontal or
// vertical segment can still be pointed at.
inline constexpr float ToleranceBoiteApercu = 3.0f;

// Fits every source profile into a box of largeur x hauteur pixels with MargeAffichage pixels
// kept around them: fills SequencesAffichage, the centre and the scale. The room left inside the
// margins counts as at least one pixel on each axis, so a box narrower or lower than its margins
// still gets a positive scale (the drop on the preview divides by it). Nothing without a source
// profile.
void CalculerAffichageSource(double largeur, double hauteur);

// Profile k exists among the source profiles (1 <= k <= NbSequencesSource).
bool SequenceSourceExiste(int32_t k);

// The pixel box of a profile of the preview lies under (x, y), with ToleranceBoiteApercu on an
// axis where the box is flat. False for a profile without points.
bool BoiteSousPointeur(const Sequence &pixels, float x, float y);

// Profile k in mm at the project scale, unselected, box computed: what a drag or a double-click
// hands to the work area. An empty profile for a k that does not exist.
Sequence CopieSequenceTransfert(int32_t k, float echelleProjet);

// Every source profile mirrored about the vertical line through the middle of its own box, then
// reversed; the pointer state is reset. False (nothing done) without a source profile.
bool MiroirSequencesSource();
// Every source profile reversed; the pointer state is reset. False without a source profile.
bool InverserSequencesSource();

// Moves source profile k by the drag delta (dx, dy) in pixels of a box of largeur x hauteur:
// each point goes back from its pixel position plus the delta into mm. False for a k that does
// not exist or before any fit.
bool DeplacerSequenceSource(int32_t k, float dx, float dy, double largeur, double hauteur);

// The double-click copy of the profile t (mm, at the project scale) into the chain: after every
// selected profile when there is a selection, else at the end; each copy placed beside the
// profile before it, the profiles after it pushed to the right; the first profile of a chain
// starts at the machine's margins. Then the fit and centre options apply. The caller redraws.
void InsererSequenceDansChaine(ZoneTravail &zone, const Sequence &t);
