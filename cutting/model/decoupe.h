#pragma once
// The cut tab's state: the program-wide paths of the cut, the values in force and the view, and
// the procedures that bring them up to date: the redraw of the cut view (join, clip, entry and
// exit paths, drawing), the preparation of a cut (offset, approach and return, final path,
// salvos, texts) and its cancel. The window reads its controls into a ContexteVueDecoupe or the
// preparation's options, calls these, shows the message they name and replays the instructions.
#include "cutting/model/preparation_decoupe.h"
#include "cutting/model/vue_decoupe.h"

#include <cstdint>
#include <vector>

// Paths of the cut (mm, machine frame), rebuilt by the redraw and the preparation. The step form
// of the final path and its salvo list, TrajetPasDecoupe and SalvesDecoupe, are written by the
// salvo computation (core/model/salves.h) and emptied here when a cut is dropped.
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
    MesuresMachine Machine;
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
void ConstruireSilhouetteMachineCourante(const MesuresMachine &machine);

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

// Drops a prepared cut: the offset path, the approach and return paths, the final path, its step
// form and the salvo list are emptied, counts included, so nothing of it can be launched.
void AnnulerDecoupe();

// Everything a preparation reads besides the cut path: the computation's parameters and what
// the information text shows.
struct ParametresPreparationDecoupe
{
    ParametresDecoupe Decoupe;
    int32_t NbTransf = 0;
    QString NomMatiere;       // of the material in use
    float SaigneeMatiere = 0; // SaigneeExpert of the material in use
    QString LibelleDuree;     // status text 32
    QString Separateur;       // the user's decimal separator
};

// The cut tab's options, for ParametresPreparationCourants.
struct OptionsPreparationDecoupe
{
    DimensionsBloc Bloc;
    int32_t NbTransf = 0;
    OptionDecalage Decalage = OptionDecalage::Sans;
    int StyleEntree = 0;
    int StyleSortie = 0;
    bool ApprocheRapide = true;
    bool RetourRapide = true;
};

// The parameters from the values in force: the machine table, the mode, ChauffeCourante,
// VitesseCourante, SaigneeCourante, the material in use, status text 32 and the locale.
ParametresPreparationDecoupe
ParametresPreparationCourants(const OptionsPreparationDecoupe &options);

enum class StatutPreparationDecoupe
{
    Preparee,
    AucunProfil,      // no placed profile: message 37
    TrajetVide,       // the cut path holds no point (wholly outside the area): message 37
    DecalageRefuse,   // two points of the cut path too close to offset: message 1
    DecalageHorsZone, // the offset path lies wholly outside the working area: message 37
    EchecSalves,      // the salvo computation failed: message 36
};

struct PreparationDecoupe
{
    StatutPreparationDecoupe Statut = StatutPreparationDecoupe::Preparee;
    int Message = 0;          // the one message of a failure (0 when prepared)
    bool Depassement = false; // prepared with a clipped offset path: message 52 (information)
    int16_t TempoChauffe = 0; // heat-up delay, s
    float DureeMouvement = 0; // motion time of the salvos, s
    QString TexteInformation; // the three lines of the validation panel

    // Only a complete preparation may be offered for launching.
    bool Lancable() const { return Statut == StatutPreparationDecoupe::Preparee; }
};

// Salvos, duration and information text of TrajetDecoupe: the heat-up delay for the heat in
// force, TrajetPasDecoupe and SalvesDecoupe through PreparerDecoupe, then the text. Fails with
// EchecSalves (message 36) when the salvos cannot be computed; TrajetPasDecoupe and SalvesDecoupe
// are then empty.
PreparationDecoupe CalculDureeEtInformationDecoupe(const ParametresPreparationDecoupe &p);

// Prepares a cut of SequenceAssemblee, or refreshes a prepared one after a change of option:
// offset, clipping, approach and return, final path with speeds, salvos, duration and text.
// Writes SequenceDecalee, TrajetApproche, TrajetRetour, TrajetDecoupe, DecalageApplique,
// TrajetPasDecoupe and SalvesDecoupe. On any failure the prepared cut is dropped (AnnulerDecoupe)
// and the status names the one message to show: nothing of a failed or earlier preparation
// remains launchable. The material question is asked by the caller before.
PreparationDecoupe PreparerCoupe(const ParametresPreparationDecoupe &p);
