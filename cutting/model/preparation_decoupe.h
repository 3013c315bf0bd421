#pragma once
// Preparing a cut: the kerf offset of the cut path, the approach and return moves with their
// rapid flags, the final path with a speed per point, the duration and information texts, and
// the material check made before it all. Plain computations on their arguments; the
// program-wide cut state that the cut tab drives lives in cutting/model/decoupe.h.
//
// Conventions as in trajet_decoupe.h: mm, machine frame, Y upwards, points 0-based in storage.
// A point's Rapide flag governs the move that starts at it; the flag of a path's last point
// governs no move of that path.
#include "cutting/model/trajet_decoupe.h"

#include <QString>

#include <cstdint>

// The kerf options of the validation panel, numbered as its option buttons.
enum class OptionDecalage
{
    Gauche = 1, // half the kerf to the left of the direction of travel
    Sans = 2,   // no offset
    Droite = 3, // half the kerf to the right
};

// Signed offset in mm for the option and the kerf in force: -|kerf| / 2, 0 or +|kerf| / 2.
float DecalagePourOption(OptionDecalage option, float saignee);

// The approach path: from the home to F, the first point of the offset path, in the entry style
// (0, 1, 2), with the rapid flags of the table of approaches. A move is rapid only when the user
// asked for a rapid approach (approcheRapide) and the wire keeps the clearance MargeFilBloc from
// the block all along it; the last move into F is always at cutting speed. A style outside 0..2
// gives a path without points.
Sequence CreationTrajetApproche(int style, bool approcheRapide, PointXY F,
                                const MesuresMachine &machine, DimensionsBloc bloc);
// The return path: from L, the last point of the offset path, back to the home in the exit style,
// with the rapid flags of the table of returns; the first move away from L is always at cutting
// speed.
Sequence CreationTrajetRetour(int style, bool retourRapide, PointXY L,
                              const MesuresMachine &machine, DimensionsBloc bloc);

// The final path: every point of the approach, then the offset path from its second point on,
// then the return from its second point on (each part starts where the previous one ends).
// Points are copied whole; speeds are set afterwards by AppliquerVitessesDecoupe. Any of the three
// empty gives an empty path.
Sequence AssemblageTrajetsPourDecoupe(const Sequence &approche, const Sequence &decalee,
                                      const Sequence &retour);

// Speed rule: a rapid point gets VitesseRapideParDefaut; any other point the cutting speed of the
// mode, VitesseCourante in Expert mode, VitesseDecoupeParDefaut in Normal mode (mm/s).
void AppliquerVitessesDecoupe(Sequence &trajet, const MesuresMachine &machine, bool modeExpert,
                              float vitesseCourante);

// The duration of a cut in whole units, from seconds (motion plus heat-up): "59 s.",
// "1 min. 1 s.", "1 h. 2 min. 5s.", "1 j. 1 h. 1 min. 1 s." (days, hours, minutes, seconds;
// computed in 32-bit floats, each unit rounded down).
QString TexteDureeDecoupe(float secondes);

// What the information text of a prepared cut shows.
struct DonneesInformationDecoupe
{
    bool ModeExpert = false;
    float Vitesse = 0;          // cutting speed of the mode, mm/s
    float Chauffe = 0;          // heat in %
    float DecalageApplique = 0; // signed offset, mm
    QString NomMatiere;
    float Saignee = 0;    // kerf shown: the material's in Expert mode, the table's in Normal
    QString LibelleDuree; // the status text "Durée :" of the interface language
    float Secondes = 0;   // motion time plus heat-up delay
};

// Three lines joined by CR LF:
//   "Vitesse : " speed "##0.0" with a "." "mm/s - " label duration
//   "Chauffe : " heat "##0.0" "% - Décalage : " offset "#0.0" "mm"
//   "Matière : " name " - Saignée : " kerf "#0.0" "mm"
// Lines 2 and 3 write their numbers with `separateur` (the user's decimal separator).
QString TexteInformationDecoupe(const DonneesInformationDecoupe &d, const QString &separateur);

// Material check before a cut: the values stored for the material in use against those in force.
struct ValeursMatiere
{
    float Chauffe = 0; // ChauffeDecoupe, %
    float Vitesse = 0; // VitesseDecoupeExpert, mm/s
    float Saignee = 0; // SaigneeExpert, mm
};

// Reads the material's section of the settings file; a missing section or key reads as 0.
ValeursMatiere LireValeursMatiereIni(const QString &nomMatiere);

// Which question to ask before preparing: none when the values agree (exact comparison), the
// fixed two-line question in Expert mode when the heat, speed or kerf differs, message 38 in
// Normal mode when the heat differs (speed and kerf are not looked at there).
enum class QuestionMatiere
{
    Aucune,
    ParametresExpert,
    Message38,
};
QuestionMatiere ComparerValeursMatiere(bool modeExpert, const ValeursMatiere &stockees,
                                       const ValeursMatiere &enVigueur);

// The Expert-mode question (exclamation icon, Yes / No / Cancel), the same in every language.
inline constexpr char TitreQuestionMatiereExpert[] = "Paramètres matières";
inline constexpr char TexteQuestionMatiereExpert[] =
    "Les paramètres courants ne correspondent pas à ceux de la matière sélectionnée.\r\n"
    "Faut-il mettre à jour les paramètres de la matière?";

// Message numbers of the preparation.
inline constexpr int MessagePointsConfondus = 1;
inline constexpr int MessageEchecDureeDecoupe = 36;
inline constexpr int MessageAucunTrace = 37;
inline constexpr int MessageQuestionMatiere = 38;
inline constexpr int MessageDepassementDecalage = 52;

// Everything the computation of a cut reads.
struct ParametresDecoupe
{
    MesuresMachine Machine;
    DimensionsBloc Bloc;
    bool ModeExpert = false;
    float ChauffeCourante = 0; // %
    float VitesseCourante = 0; // mm/s, Expert mode
    float SaigneeCourante = 0; // mm, Expert mode
    OptionDecalage Decalage = OptionDecalage::Gauche;
    int StyleEntree = 0;
    int StyleSortie = 0;
    bool ApprocheRapide = true;
    bool RetourRapide = true;
};

enum class StatutTrajetsDecoupe
{
    Reussi,
    TrajetVide,       // the cut path holds no point: message 37
    DecalageRefuse,   // two points of the cut path too close to offset: message 1
    DecalageHorsZone, // the offset path lies wholly outside the working area: message 37
};

// The paths of a cut, before its salvos.
struct TrajetsDecoupe
{
    StatutTrajetsDecoupe Statut = StatutTrajetsDecoupe::Reussi;
    int Message = 0;            // message to show for a failure, 0 on success
    bool Depassement = false;   // the offset path was clipped: message 52 (information)
    float DecalageApplique = 0; // the offset really applied (0 for a one-point path)
    Sequence SequenceDecalee;   // offset path, clipped
    Sequence TrajetApproche;
    Sequence TrajetRetour;
    Sequence TrajetDecoupe; // final path with speeds
};

// The offset, its clipping, the approach and return paths and the final path with speeds for
// the cut path `assemblee`. On failure every path of the result is empty.
TrajetsDecoupe CalculerTrajetsDecoupe(const Sequence &assemblee, const ParametresDecoupe &p);
