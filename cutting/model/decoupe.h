#pragma once
// The cut tab's state: the program-wide paths of the cut, the values in force and the view, and
// the two procedures that bring them up to date: the redraw of the cut view (join, clip, entry
// and exit paths, drawing) and the cancel of a prepared cut. The window reads its controls into
// a ContexteVueDecoupe, calls these, shows the message they name and replays the instructions.
#include "cutting/model/preparation_decoupe.h"
#include "cutting/model/vue_decoupe.h"

#include <cstdint>
#include <vector>

// Paths of the cut (mm, machine frame), rebuilt by the redraw and the preparation.
extern Sequence SequenceAssemblee; // the chain joined, simplified and clipped
extern Sequence TrajetEntree;      // displayed entry path, home to the first point of the cut
extern Sequence TrajetSortie;      // displayed exit path, last point of the cut to the home
extern Sequence SequenceDecalee;   // the cut path offset by half the kerf, clipped
extern Sequence TrajetApproche;    // what the machine follows from the home to the offset path
extern Sequence TrajetRetour;      // and from its end back home
extern Sequence TrajetDecoupe;     // approach, offset path and return with a speed per point

extern bool DepassementZoneUtile; // the last clipping deleted points (reset by its caller)
extern float DecalageApplique;    // signed offset of the prepared cut, mm

// Values in force on the cut tab.
extern float ChauffeCourante; // heat, %
extern float VitesseCourante; // cutting and jog speed, mm/s
extern float SaigneeCourante; // kerf chosen in Expert mode, mm

// The cut view: the silhouette of the machine in force, the box the view is fitted to, the
// block's box of the last drawing and the view's current user scale.
extern std::vector<SegmentSilhouette> SegmentsSilhouette;
extern EncombrementVue EncombrementSilhouette;
extern SegmentSilhouette SegmentBloc;
extern EchelleVue EchelleVueDecoupe;

// What the cut tab's controls and the neighbouring subsystems hold when the view is drawn.
struct ContexteVueDecoupe
{
    MesuresMachineDecoupe Machine;
    DimensionsBloc Bloc;
    int32_t NbTransf = 0;  // placed profiles
    float CoeffNett = 0;   // cleaning coefficient of the settings, > 0
    int StyleEntree = 0;   // optEntrerBloc
    int StyleSortie = 0;   // optSortirBloc
    bool ZoomBloc = false; // chkZoomDecoupe
    int32_t LargeurPixels = 0;
    int32_t HauteurPixels = 0;
    bool CoupePreparee = false;    // the validation panel is shown
    bool SansDecalage = false;     // optDecalage(2)
    bool DessinPersistant = false; // the simulation draws into the persistent image
};

// Rebuilds the silhouette and its box for the machine (run when the machine changes).
void ConstruireSilhouetteMachineCourante(const MesuresMachineDecoupe &machine);

struct ResultatVueDecoupe
{
    ListeInstructionsVue Instructions; // whole view: clear, silhouette, block, home, preview
    bool Depassement = false;          // the cut path was clipped: message 17 (information)
};

// The redraw of the cut view: fit the scale, draw silhouette, block and home; with at least one
// placed profile join `chaine`, clip it, build the entry and exit paths and draw the preview.
// Updates EchelleVueDecoupe, SegmentBloc, SequenceAssemblee, TrajetEntree and TrajetSortie.
// A chain that leaves nothing inside the working area gives an empty cut path, no entry or exit
// path and no preview.
ResultatVueDecoupe RedessinerVueDecoupe(const std::vector<Sequence> &chaine,
                                        const ContexteVueDecoupe &contexte);

// The view without rebuilding the cut path (after a resize): scale, silhouette, block, preview.
ListeInstructionsVue RedessinerVueDecoupeSansAssemblage(const ContexteVueDecoupe &contexte);

// The entry and exit paths again for new styles (the option groups of the cut tab).
void CreationTrajetsEntreeSortieCourants(const ContexteVueDecoupe &contexte);

// The cut preview from the program-wide paths.
ListeInstructionsVue TraceDecoupeCourante(const ContexteVueDecoupe &contexte);

// Drops a prepared cut: the offset path, the approach and return paths and the final path are
// emptied (their counts follow).
void AnnulerDecoupe();
