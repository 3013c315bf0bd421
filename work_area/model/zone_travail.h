#pragma once
// The work-area editor as a model: the chain of placed profiles, the block, the six tools, the
// commands on the selection, fit and centre, undo and the view arithmetic. No widget here: the
// window feeds pointer positions (mm, Y upwards), button and modifier masks and key codes, and
// reads back the two drawing layers, the label and entry-field texts, the message numbers to
// show and the focus requests.
//
// Conventions: the chain is 0-based in storage, profile k (1-based, as the user counts and as
// every index below is given) is SequencesTransf[k - 1]. Bit 0 of Etat marks a selected
// profile. Angles are radians, anticlockwise positive.
//
// Undo rule: every redraw goes through TraceTransf. It stores an undo snapshot first while
// SauverEtatAuTrace is set, and always leaves the flag set. The model's own redraws name their
// reason (RaisonTrace) and StockeEtatAnnulation decides, in one place, which of them store one.
#include "core/model/mesures_machine.h"
#include "core/model/sequences.h"
#include "work_area/model/instructions_trace.h"

#include <QString>

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

// One undo snapshot.
struct EtatAnnulation
{
    std::vector<Sequence> Sequences;
    int32_t NbTransf = 0;
    int32_t NbSelection = 0;
    float BlocY = 0;
    float BlocX = 0;
    float EchelleProjet = 1;
    std::array<int16_t, 3> Centrer{0, 0, 0}; // -1 ticked, 0 not
};

// User scale of the work area: left, top, width, height in mm (height negative: Y upwards) over
// a client area of LargeurPixels x HauteurPixels screen pixels.
struct VueZone
{
    float ScaleLeft = 0;
    float ScaleTop = 0;
    float ScaleWidth = 1;
    float ScaleHeight = -1;
    int32_t LargeurPixels = 0;
    int32_t HauteurPixels = 0;
};

// Why the work area is redrawn. Only an edit of the chain, the block or the fit options
// stores an undo snapshot; the view, the tools, the feedback, a selection made with the
// pointer, a finished measure and undo itself do not.
enum class RaisonTrace
{
    Edition,
    Vue,           // zoom, framing, view options, window layout, tab switch
    Outil,         // tool change
    RetourGlisser, // drag feedback
    SelectionClic, // selection by a press or a rubber band
    Mesure,        // a finished measure
    Annulation     // undo and redo
};
bool StockeEtatAnnulation(RaisonTrace raison);

// Who started a drag that ends over the work area.
enum class SourceGlisser
{
    ApercuSource, // pctSequ: a profile of the source preview
    AjoutPoint,   // pctAjoutPoint: the one-point profile
    ZoneTravail,  // pctTransf: the move, rotate and stretch tools
    Autre
};

// Drag of the work area onto itself, started by a press.
enum class GlisserOutil
{
    Aucun,
    Deplacer,
    Tourner,
    Etirer
};

// Pointer of the work area: the tool's custom image, or a sizing pointer over a handle.
enum class PointeurZone
{
    Personnalise,
    TailleNESO,
    TailleOE,
    TailleNOSE,
    TailleNS
};

enum class IconeMessage
{
    Information,
    Critique
};

struct MessageZone
{
    int Numero = 0;
    IconeMessage Icone = IconeMessage::Information;
};

// A label of the work area or of the entry band.
struct Etiquette
{
    QString Texte;
    bool Visible = false;
    bool Actif = true;
    float X = 0; // placement point in mm, for labels placed on the work area
    float Y = 0;
    int GaucheTwips = -1; // left edge in the band (twips), -1 while never moved
};

// One text box of the entry band.
struct ChampSaisie
{
    QString Texte;
    bool Visible = false;
    bool Actif = false;
};

// Modifier masks and key codes as the window reports them.
namespace Touches {
constexpr int Shift = 1;
constexpr int Ctrl = 2;
constexpr int Alt = 4;
constexpr int BoutonGauche = 1;
constexpr int BoutonDroit = 2;
constexpr int BoutonMilieu = 4;
constexpr int CodeEntree = 13;
constexpr int CodeCtrl = 17;
constexpr int CodeEchap = 27;
constexpr int CodeSuppr = 46;
} // namespace Touches

// Join of a dragged profile to the chain: first letter the chain end (A its last point, B its
// first), second the dragged profile's end (C its last point, D its first). Empty: no join.
// Distances are in mm.
QString ChoisirCodeJonction(float ac, float ad, float bc, float bd, float cd, float ab);

// Two ends at most 0.0001 mm apart count as one: the profile or the chain is closed.
bool ExtremitesConfondues(float distance);

// Euclidean distance worked in double from single-precision coordinates, stored as float.
float DistancePoints(float x1, float y1, float x2, float y2);

// Angle of (x, y) about (cx, cy) in [0, 2 pi]: the positive X axis gives 2 pi, the centre 0.
float AnglePointeur(float x, float y, float cx, float cy);

// Handle of a selection box under (x, y) with tolerance t (inclusive bounds): "BG", "MG", "HG",
// "BM", "HM", "BD", "MD", "HD", or "00" for none.
QString TrouverPoignee(float x, float y, float xmin, float xmax, float ymin, float ymax, float t);
PointeurZone PointeurPoignee(const QString &code);

// Text of a rotation total: the whole number nearest to the angle in degrees + 360 (halves to
// even), modulo 360 with the sign of the dividend, formatted "##0.0".
QString TexteAngleCumule(float angleRadians);

// Frames xmin..xmax x ymin..ymax with 10 mm margins in a view of the given pixel size. Returns
// false and leaves the view when the pixel size is 0 in either direction.
bool CadrerVue(VueZone &vue, float xmin, float xmax, float ymin, float ymax);

// The six tools of optOutils; the value is the option's index (there is no option 3).
enum class Outil : int16_t
{
    Deplacer = 0,
    Tourner = 1,
    Etirer = 2,
    Mesurer = 4,
    Couper = 5,
    PremierPoint = 6
};
// The tool of an option index; none for 3 or an index out of the family.
std::optional<Outil> OutilDeIndex(int index);
// Move, rotate and stretch: the tools that select and drag.
inline bool OutilTransformation(Outil o)
{
    return o == Outil::Deplacer || o == Outil::Tourner || o == Outil::Etirer;
}

// Custom pointer image of a tool in the window's pointer list.
int ImageOutil(Outil outil);

// Numbers of the messages the work area shows (the message table of the interface texts).
namespace MessagesZone {
constexpr int CoupureAuPremierPoint = 13; // a path cannot be split at its first point
constexpr int CoupureAuDernierPoint = 14; // nor at its last
constexpr int NombreInvalide = 15;        // a positive or negative decimal number is expected
constexpr int DimensionNulle = 16;        // the project has no width or no height: no fit
constexpr int AideZoom = 55;              // how to zoom
} // namespace MessagesZone

// Drag of a profile from the preview or the add-point button, and of the work area onto
// itself: where it started and the offset its feedback applies (mm).
struct EtatGlisser
{
    GlisserOutil EnCours = GlisserOutil::Aucun; // drag of the work area onto itself
    float DepartGlisserX = 0, DepartGlisserY = 0;
    float DeltaGlisserX = 0, DeltaGlisserY = 0;
    bool FondTrace = false; // the picture under this drag's feedback is drawn
};

// Selection box left by the last change of the selection or of the selected profiles: the
// union of the selected boxes, each axis widened about its centre to at least 10 mm.
struct EtatSelection
{
    float SelectionXmin = 0, SelectionXmax = 0, SelectionYmin = 0, SelectionYmax = 0;
    float LargeurSelection = 0, HauteurSelection = 0; // before the widening
    bool Contient(float x, float y) const
    {
        return SelectionXmin <= x && x <= SelectionXmax && SelectionYmin <= y && y <= SelectionYmax;
    }
};

// Move tool: running total of the selection's move (mm).
struct EtatDeplacement
{
    float DeplacementCumuleX = 0, DeplacementCumuleY = 0;
};

// Rotate tool (radians, anticlockwise).
struct EtatRotation
{
    float CentreRotationX = 0, CentreRotationY = 0;
    float DemiLargeurSelection = 0, DemiHauteurSelection = 0;
    float AngleCumule = 0;
    float AngleCourant = 0, AngleDepart = 0, AngleGlisser = 0, IncrementAngle = 0;
};

// Stretch tool: the handle grabbed, the fixed point and the factors (1 = 100 %).
struct EtatEtirement
{
    QString PoigneeSaisie = QStringLiteral("00");
    float DepartPoigneeX = 0, DepartPoigneeY = 0;
    float AncrageEtirementX = 0, AncrageEtirementY = 0;
    float FacteurEtirementX = 1, FacteurEtirementY = 1;
    float FacteurCumuleX = 1, FacteurCumuleY = 1;
    float FacteurCumuleDepartX = 1, FacteurCumuleDepartY = 1; // totals at the press
};

// Measure, split and first-point tools: the point under the pointer and the measure.
struct EtatPointage
{
    bool AccrocheTrouvee = false;
    float PointAccrocheX = 0, PointAccrocheY = 0;
    int32_t IndexSequenceAccrochee = 0, IndexPointAccroche = 0;
    bool MesureEnCours = false;
    float DepartMesureX = 0, DepartMesureY = 0;
};

// Rubber band of the selection, and the X of the last left press (hides the warning label).
struct EtatCadre
{
    bool CadreEnCours = false;
    float DepartCadreX = 0, DepartCadreY = 0;
    float PressionX = 0;
};

// Which file holds which part of the class:
//   zone_travail.cpp  state, program-wide instance, small shared computations
//   trace.cpp         redraw, selection box, framing, zoom and view options
//   placement.cpp     drops from the source preview and the add-point button
//   selection.cpp     press, pointer move, rubber band, zoom centre, keys
//   pointage.cpp      measure, split and first-point tools
//   outils.cpp        tool choice, entry band, typed move, rotation and stretch
//   commandes.cpp     insert a point, duplicate, reverse, delete, mirror
//   bloc.cpp          block size, project box, fit and centre, clearing the selection
//   annulation.cpp    undo snapshots
//   glisser.cpp       move, rotate and stretch drags
class ZoneTravail
{
public:
    ZoneTravail();

    // ---- Chain, block and project (read by the cut path and the vectoriser) ----
    std::vector<Sequence> SequencesTransf;
    int32_t NbTransf() const { return static_cast<int32_t>(SequencesTransf.size()); }
    int32_t NbSelection = 0;
    Sequence SequenceTransfert; // profile being dragged from the preview or the add-point button
    float EchelleProjet = 1;
    float BlocX = 770;
    float BlocY = 390;
    float XminProjet = 0, XmaxProjet = 0, YminProjet = 0, YmaxProjet = 0;
    MesuresMachine Machine;

    // ---- Options beside the work area (window check boxes mirror them) ----
    bool VoirPoints = false;                          // chkVoirPoints
    bool CouleurProfils = false;                      // chkCouleurProfils
    bool ZoomProjet = false;                          // chkZoomProjet
    std::array<bool, 3> Centrer{false, false, false}; // chkCentrer: fit, centre X, centre Y
    bool ZoneTravailAgrandie = false;

    // ---- Tool state (shared by the pointer tools, the drags and the typed values) ----
    Outil OutilCourant = Outil::Deplacer;
    EtatSelection Selection;
    EtatGlisser Glisser;
    EtatDeplacement Deplacement;
    EtatRotation Rotation;
    EtatEtirement Etirement;
    EtatPointage Pointage;
    EtatCadre Cadre;
    int32_t CentreZoomX = 0, CentreZoomY = 0;
    float TaillePixelTransf = 1;
    QString CodeJonction;

    // ---- Undo ----
    std::vector<EtatAnnulation> EtatsAnnulation; // entry k is snapshot k + 1
    int32_t PositionAnnulation = 0;              // snapshot shown, 0 before the first push
    bool SauverEtatAuTrace = true;
    std::array<bool, 2> BoutonAnnulerActif{false, false}; // cmdUndo(0) undo, (1) redo

    // ---- View ----
    VueZone Vue;

    // ---- What the window shows ----
    ListeTrace TracePersistant;
    ListeTrace TraceTemporaire;
    // The persistent list changed since the window last painted it: a drag feedback event
    // leaves it alone and only the temporary list is painted again.
    bool PersistantModifie = true;
    Etiquette lblDimensionSelection;
    Etiquette lblMesure;              // measure length, placed about (X, Y): middle of the points
    Etiquette lblAvertissementTransf; // left edge X, top Y (mm)
    Etiquette lblMetre;
    std::array<Etiquette, 2> lblMesures;
    std::array<ChampSaisie, 2> txtMesures;
    std::array<QString, 2> txtBloc; // 0 height, 1 width
    PointeurZone Pointeur = PointeurZone::Personnalise;
    int ImagePointeur = 2; // image of the pointer list for the custom pointer
    std::vector<MessageZone> Messages;
    // Requests to the window: it acts on them, then sets them back to -1 or false.
    int SelectionnerTexteSaisie = -1; // entry box whose whole text must be selected, or -1
    int FocusSaisie = -1;             // entry box that must take the focus, or -1
    int SelectionnerTexteBloc = -1;   // block box whose whole text must be selected, or -1
    int FocusBloc = -1;               // block box that must take the focus, or -1
    bool FocusZoom = false;           // give the zoom slider the focus, pointer to the middle
    bool EffacerApercus = false;      // clear the source preview and the add-point button

    // Keys belong to the work area only while the project tab is shown, no text field has the
    // focus and no machine action runs; the window keeps these three up to date.
    bool OngletProjet = true;
    bool ChampTexteAFocus = false;
    bool ActionMachineEnCours = false;
    bool ClavierPourZoneTravail() const
    {
        return OngletProjet && !ChampTexteAFocus && !ActionMachineEnCours;
    }

    // ---- Redraw (work-area drawing) ----
    // Draws the persistent list (mode 0 everything, -1 without the selected profiles). Stores
    // an undo snapshot first while SauverEtatAuTrace is set and leaves the flag set. It reads
    // the selection box; CalculerBoiteSelection computes it.
    void TraceTransf(int16_t mode);
    // The selection box, lblDimensionSelection and, in the rotate tool, the rotation centre,
    // from the selected profiles' boxes. Run wherever the selection or a selected profile
    // changes (Redessiner does it before its redraw).
    void CalculerBoiteSelection();
    void Redessiner(RaisonTrace raison = RaisonTrace::Edition);
    void CadrerZoneTransf(float xmin, float xmax, float ymin, float ymax);
    void ZoomAutoToutVoir();
    void DefinirTailleVue(int32_t largeurPixels, int32_t hauteurPixels);
    void DefilerZoom(int valeur); // sliderZoom Scroll: -1 zoom in, +1 zoom out
    void ChangerZoomProjet(bool coche);
    void ChangerVoirPoints(bool coche);
    void ChangerCouleurProfils(bool coche);
    // Enlarges or shrinks the work area: the flag, then the window's layout, then the framing
    // and a redraw.
    void AgrandirRetrecir(const std::function<void()> &disposer = {});
    void ActiverOngletProjet();
    void MontrerAideZoom() { Message(MessagesZone::AideZoom, IconeMessage::Information); }
    // Takes the travel and margins of the table in force (window activation).
    void ChargerMesuresMachine() { Machine = MesuresMachineCourantes(); }
    // Size of a pixel in mm, as the redraw and the framing compute it.
    float TaillePixel() const;

    // ---- Placing and joining ----
    void DragOver(SourceGlisser source, float x, float y, int shift = 0);
    void DragDrop(SourceGlisser source, float x, float y, int shift = 0);

    // ---- Selection and pointer tools ----
    int32_t TrouverSequenceSousPointZone(float x, float y) const;
    void MouseDown(int bouton, int shift, float x, float y);
    void MouseMove(int bouton, int shift, float x, float y);
    void MouseUp(int bouton, int shift, float x, float y);
    void KeyDown(int code, int shift);
    void KeyUp(int code, int shift);
    void FenetreMouseMove();

    // ---- Measure, split and first point ----
    void Click();

    // ---- Tools and typed values ----
    void InitialiserOutils();
    // optOutils Click with the option's index; 3 or an index out of the family does nothing.
    void ChoisirOutil(int16_t index);
    void ChoisirOutil(Outil outil) { ChoisirOutil(static_cast<int16_t>(outil)); }
    void AfficherSaisieOutilInactive() { AfficherSaisieOutil(false); }
    void AfficherSaisieOutilActive() { AfficherSaisieOutil(true); }
    void MasquerChampsSaisie();
    void ValiderSaisie(int index); // Enter in txtMesures(index)
    void QuitterSaisie(int index, bool toucheTab);
    void AppliquerDeplacementSaisi(int index);
    void AppliquerRotationSaisie(int index);
    void AppliquerEchelleSaisie(int index);

    // ---- Commands on the selection ----
    void InsererPoint();
    void Dupliquer();
    void Inverser();
    void Supprimer();
    void Miroir();

    // ---- Block, fit and centre ----
    void ControleDimensionsBloc();
    void CalculerEncombrementProjet();
    void AjusterEtCentrerDansBloc();
    void DeselectionnerSequencesTransf();
    bool ValiderBloc(int index); // Enter in txtBloc(index); false when refused
    void QuitterBloc(int index, bool toucheTab);
    void ChangerCentrer(int index, bool coche);

    // ---- Undo ----
    void SauverEtatAnnulation();
    void Annuler(int index); // cmdUndo(0) undo, cmdUndo(1) redo

    // ---- Drags of the move, rotate and stretch tools ----
    // Modifiers are read from the keyboard at each event (Shift, Ctrl, Alt masks).
    void GlisserSurZone(float x, float y, int modificateurs);
    void DeposerSurZone(float x, float y, int modificateurs);
    // The drag ended outside the work area: no drop.
    void FinGlisserHorsZone();

    // Takes the messages the window has to show, in order.
    std::vector<MessageZone> PrendreMessages();

private:
    void AfficherSaisieOutil(bool actif);
    // The fields of the current tool show its totals.
    void AfficherTotauxSaisie();
    void Message(int numero, IconeMessage icone);
    void EffacerTemporaire() { TraceTemporaire.clear(); }
    void SelectionnerSequence(int32_t k);
    void InverserSelection(int32_t k);
    void RecalculerBoites();
    void RecalculerBoitesSelection();
    void PresserOutilTransformation(int shift, float x, float y);
    void CentrerZoom(float x, float y);
    void DemarrerDeplacement(float x, float y);
    void MouvementMesure(float x, float y);
    void MouvementPointsProfil(float x, float y);
    void MarquerPoint(float x, float y, float rayon);
    // Length, distances and placement of the measure from the first point to the snap.
    void AfficherMesure();
    void CliquerMesure();
    // The profile under the last snap of the split and first-point tools, or null.
    Sequence *SequenceAccrochee();
    void CliquerCouper();
    void CliquerPremierPoint();
    void DragOverPlacement(float x, float y);
    void DragDropPlacement(float x, float y);
    void AncrageEtirement(bool ctrl, float &ax, float &ay) const;
    void DemarrerGlisser(GlisserOutil outil);
    void TracerFondGlisser();
    void GlisserDeplacer(float x, float y);
    void GlisserTourner(float x, float y);
    void GlisserEtirer(float x, float y, int modificateurs);
    void FinirGlisser(bool depose);
    void RestaurerAnnulation();
};

// The work area of the main window: the program's one chain, block and project scale.
ZoneTravail &ZoneTravailProgramme();

// Read-only access for the cut path and the vectoriser.
const std::vector<Sequence> &SequencesTransf();
int32_t NbTransf();
float BlocX();
float BlocY();
float EchelleProjet();
// The vectoriser's hand-over starts the project scale again at 1.
void DefinirEchelleProjet(float echelle);
