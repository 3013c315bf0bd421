/*
 * Turns an assembled cut path into the full wire path of a cut. CalculerTrajetsDecoupe picks the
 * kerf for the mode, offsets and clips the path, builds an approach ending on its first point and
 * a return starting on its last, joins the three and sets the speeds. The order matters: approach
 * and return take their end points from the clipped path, and the speeds follow the Rapide flags
 * of the joined points. The other functions write the duration and information texts and compare
 * the values stored for a material with those in force. Nothing is remembered between calls.
 */
#include "cutting/model/preparation_decoupe.h"

#include "core/model/decalage.h"
#include "core/model/fonctions.h"
#include "core/model/format.h"
#include "core/model/gestion_ini.h"

#include <cmath>
#include <initializer_list>

// The absolute value keeps a negative kerf from swapping the sides: a kerf of 1.2 or -1.2 gives
// -0.6 for Gauche and 0.6 for Droite. A value outside the enumeration falls through to 0, as Sans
// does.
float DecalagePourOption(OptionDecalage option, float saignee)
{
    switch (option) {
    case OptionDecalage::Gauche:
        return -std::fabs(saignee) / 2;
    case OptionDecalage::Droite:
        return std::fabs(saignee) / 2;
    case OptionDecalage::Sans:
        break;
    }
    return 0.0f;
}

namespace {

// Lets the path tables below be written as brace lists of X, Y and flag. The flag belongs to the
// move that leaves the point, so in those lists it describes the stretch up to the next entry.
struct PointRapide
{
    float X, Y;
    bool Rapide;
};

// Fields of PointSequence other than X, Y and Rapide keep their defaults here; the speed is set
// once the final path is joined.
Sequence Trajet(std::initializer_list<PointRapide> points)
{
    Sequence s;
    s.Points.reserve(points.size());
    for (const PointRapide &p : points) {
        PointSequence q;
        q.X = p.X;
        q.Y = p.Y;
        q.Rapide = p.Rapide;
        s.Points.push_back(q);
    }
    return s;
}

// The symbols of the approach and return tables.
struct Cotes
{
    float cx, cy; // travel
    float m, o;   // clearance wire-block, block's distance from X = 0
    float yh, xr; // run over the block, run down its right side
};

Cotes CotesMachine(const MesuresMachine &machine, DimensionsBloc bloc)
{
    Cotes c;
    c.cx = static_cast<float>(machine.CourseX);
    c.cy = static_cast<float>(machine.CourseY);
    c.m = machine.MargeFilBloc;
    c.o = machine.MargeOrigineBloc;
    // Both sums place the block with its base at Y = 0 and its left side at X = o. A block 300
    // wide and 100 high, with o = 20 and m = 5, gives yh = 105 and xr = 325, the nearest lines
    // above and to the right that keep the clearance.
    c.yh = bloc.Y + c.m;
    c.xr = c.o + bloc.X + c.m;
    return c;
}

} // namespace

Sequence CreationTrajetApproche(int style, bool A, PointXY F, const MesuresMachine &machine,
                                DimensionsBloc bloc)
{
    const Cotes c = CotesMachine(machine, bloc);
    const PointRapide fin{F.X, F.Y, false};
    if (machine.OrigineEnHaut) {
        switch (style) {
        case StyleBordGauche:
            // A separate rapid stretch towards the block is made only when it is at least 4 mm
            // long. With o = 10 and m = 5 the wire runs rapid to X = 5, then enters slowly; with o
            // = 7 only the descent along X = 0 is rapid, because 7 still covers the clearance of
            // 5.
            if (A && c.o >= c.m + 4) {
                return Trajet({{0, c.cy, true}, {0, F.Y, true}, {c.o - c.m, F.Y, false}, fin});
            }
            return Trajet({{0, c.cy, A && c.o >= c.m}, {0, F.Y, false}, fin});
        case StyleParDessus:
            // The same 4 mm minimum applies to the descent above the block. Otherwise the whole
            // descent is at cutting speed, and the run along the top is rapid only if the top of
            // the travel clears the block.
            if (A && c.yh <= c.cy - 4) {
                return Trajet({{0, c.cy, true}, {F.X, c.cy, true}, {F.X, c.yh, false}, fin});
            }
            return Trajet({{0, c.cy, A && c.yh <= c.cy}, {F.X, c.cy, false}, fin});
        case StyleCoteDroit:
            // When xr lies within the travel, the wire can go down the right side at full
            // clearance, so that descent may be rapid whatever the block's height. The height
            // matters only for the run across the top.
            if (c.xr <= c.cx) {
                return Trajet(
                    {{0, c.cy, A && c.yh <= c.cy}, {c.xr, c.cy, A}, {c.xr, F.Y, false}, fin});
            }
            // The right side cannot be passed with clearance here, so the wire goes down at X =
            // cx. Rapid is allowed as far as yh, and the stretch beside the block is at cutting
            // speed.
            if (A && c.yh + 4 < c.cy) {
                return Trajet({{0, c.cy, true},
                               {c.cx, c.cy, true},
                               {c.cx, c.yh, false},
                               {c.cx, F.Y, false},
                               fin});
            }
            return Trajet(
                {{0, c.cy, A && c.yh <= c.cy}, {c.cx, c.cy, false}, {c.cx, F.Y, false}, fin});
        default:
            return {};
        }
    }
    // Home at the bottom: the first move climbs X = 0, beside the block's left side.
    const bool premierRapide = A && c.o >= c.m;
    // The flag of p2 governs the run over the block. If yh exceeds the travel, the wire crosses at
    // the very top without its full clearance, hence at cutting speed.
    const PointRapide p2 = c.yh <= c.cy ? PointRapide{0, c.yh, A} : PointRapide{0, c.cy, false};
    // The flag of p3 governs the descent on the right, which is rapid only when the clearance line
    // xr can be reached.
    const PointRapide p3 =
        c.xr <= c.cx ? PointRapide{c.xr, p2.Y, A} : PointRapide{c.cx, p2.Y, false};
    switch (style) {
    case StyleBordGauche:
        if (A && c.o >= c.m + 4) {
            return Trajet({{0, 0, true}, {0, F.Y, true}, {c.o - c.m, F.Y, false}, fin});
        }
        return Trajet({{0, 0, premierRapide}, {0, F.Y, false}, fin});
    case StyleParDessus:
        return Trajet({{0, 0, premierRapide}, p2, {F.X, p2.Y, false}, fin});
    case StyleCoteDroit:
        return Trajet({{0, 0, premierRapide}, p2, p3, {p3.X, F.Y, false}, fin});
    default:
        return {};
    }
}

// Flags are shifted against the approach: the slow stretch comes first, so rapid begins at the
// point where the clearance is reached. The flag on the final home point governs no move.
Sequence CreationTrajetRetour(int style, bool R, PointXY L, const MesuresMachine &machine,
                              DimensionsBloc bloc)
{
    const Cotes c = CotesMachine(machine, bloc);
    const PointRapide debut{L.X, L.Y, false};
    if (machine.OrigineEnHaut) {
        switch (style) {
        case StyleBordGauche:
            if (R && c.o >= c.m + 4) {
                return Trajet({debut, {c.o - c.m, L.Y, true}, {0, L.Y, true}, {0, c.cy, true}});
            }
            return Trajet({debut, {0, L.Y, R}, {0, c.cy, R}});
        case StyleParDessus:
            if (R && c.yh < c.cy) {
                return Trajet({debut, {L.X, c.yh, true}, {L.X, c.cy, true}, {0, c.cy, true}});
            }
            return Trajet({debut, {L.X, c.cy, false}, {0, c.cy, false}});
        case StyleCoteDroit:
            if (c.xr <= c.cx) {
                return Trajet(
                    {debut, {c.xr, L.Y, R}, {c.xr, c.cy, R && c.yh <= c.cy}, {0, c.cy, R}});
            }
            // The climb beside the block at X = cx is slow up to yh and rapid above it, the mirror
            // of the approach on this side.
            if (R && c.yh + 4 < c.cy) {
                return Trajet({debut,
                               {c.cx, L.Y, false},
                               {c.cx, c.yh, true},
                               {c.cx, c.cy, true},
                               {0, c.cy, true}});
            }
            return Trajet(
                {debut, {c.cx, L.Y, false}, {c.cx, c.cy, R && c.yh <= c.cy}, {0, c.cy, R}});
        default:
            return {};
        }
    }
    switch (style) {
    case StyleBordGauche:
        // The intermediate point at o - m is added whether or not a rapid return was asked for; R
        // changes the flags only, not the shape.
        if (c.o >= c.m + 4) {
            return Trajet({debut, {c.o - c.m, L.Y, R}, {0, L.Y, R}, {0, 0, R}});
        }
        return Trajet({debut, {0, L.Y, R}, {0, 0, R}});
    case StyleParDessus: {
        const PointRapide q2 =
            c.yh <= c.cy ? PointRapide{L.X, c.yh, R} : PointRapide{L.X, c.cy, false};
        return Trajet({debut, q2, {0, q2.Y, R}, {0, 0, R}});
    }
    case StyleCoteDroit: {
        const PointRapide q2 =
            c.xr <= c.cx ? PointRapide{c.xr, L.Y, R} : PointRapide{c.cx, L.Y, false};
        // The height of q3 decides the run back over the block, while the flag of q2 decides the
        // climb. Each is judged on its own clearance, so one may be rapid and the other not.
        const PointRapide q3 =
            c.yh <= c.cy ? PointRapide{q2.X, c.yh, R} : PointRapide{q2.X, c.cy, false};
        return Trajet({debut, q2, q3, {0, q3.Y, R}, {0, 0, R}});
    }
    default:
        return {};
    }
}

Sequence AssemblageTrajetsPourDecoupe(const Sequence &approche, const Sequence &decalee,
                                      const Sequence &retour)
{
    Sequence t;
    if (approche.Points.empty() || decalee.Points.empty() || retour.Points.empty()) {
        return t;
    }
    // The two joints are counted once: parts of 4, 10 and 4 points give 16.
    t.Points.reserve(approche.Points.size() + decalee.Points.size() + retour.Points.size() - 2);
    t.Points.insert(t.Points.end(), approche.Points.begin(), approche.Points.end());
    // The entry point kept is the approach's copy, whose flag is false, so cutting starts at
    // cutting speed. At the exit it is the offset path's copy that stays, with the flag it carries
    // there.
    t.Points.insert(t.Points.end(), decalee.Points.begin() + 1, decalee.Points.end());
    t.Points.insert(t.Points.end(), retour.Points.begin() + 1, retour.Points.end());
    return t;
}

void AppliquerVitessesDecoupe(Sequence &trajet, const MesuresMachine &machine, bool modeExpert,
                              float vitesseCourante)
{
    const float decoupe = modeExpert ? vitesseCourante : machine.VitesseDecoupeParDefaut;
    for (PointSequence &p : trajet.Points) {
        p.Vitesse = p.Rapide ? machine.VitesseRapideParDefaut : decoupe;
    }
}

// For 90061 s: 1 day leaves 3661, 1 hour leaves 61, 1 minute leaves 1, giving "1 j. 1 h. 1 min. 1
// s.". Leading zero units are dropped but later ones stay, so 86405 s gives "1 j. 0 h. 0 min. 5
// s.".
QString TexteDureeDecoupe(float secondes)
{
    const float S = secondes;
    const float j = static_cast<float>(Int(S / 86400.0f));
    const float S1 = S - j * 86400.0f;
    const float h = static_cast<float>(Int(S1 / 3600.0f));
    const float S2 = S1 - h * 3600.0f;
    const float n = static_cast<float>(Int(S2 / 60.0f));
    const float s = static_cast<float>(Int(S2 - n * 60.0f));
    const auto entier = [](float v) { return FormaterNombre(v, u"0"); };
    if (j > 0) {
        return entier(j) + " j. " + entier(h) + " h. " + entier(n) + " min. " + entier(s) + " s.";
    }
    if (h > 0) {
        return entier(h) + " h. " + entier(n) + " min. " + entier(s) + "s.";
    }
    if (n > 0) {
        return entier(n) + " min. " + entier(s) + " s.";
    }
    return entier(s) + " s.";
}

// ModeExpert is not looked at here: the caller must already have filled in the speed and kerf that
// belong to the mode.
QString TexteInformationDecoupe(const DonneesInformationDecoupe &d, const QString &separateur)
{
    QString texte = QStringLiteral("Vitesse : ") + FormaterNombre(d.Vitesse, u"##0.0") +
                    QStringLiteral("mm/s - ") + d.LibelleDuree + TexteDureeDecoupe(d.Secondes);
    texte += QStringLiteral("\r\nChauffe : ") + FormaterNombre(d.Chauffe, u"##0.0", separateur) +
             QStringLiteral("% - Décalage : ") +
             FormaterNombre(d.DecalageApplique, u"#0.0", separateur) + QStringLiteral("mm");
    texte += QStringLiteral("\r\nMatière : ") + d.NomMatiere + QStringLiteral(" - Saignée : ") +
             FormaterNombre(d.Saignee, u"#0.0", separateur) + QStringLiteral("mm");
    return texte;
}

ValeursMatiere LireValeursMatiereIni(const QString &nomMatiere)
{
    const QString section = QString::fromUtf8(PrefixeSectionMatiere) + nomMatiere;
    const auto lire = [&](const char *cle) {
        const double v = TexteEnNombre(LireCleIni(section, QString::fromUtf8(cle), QString()));
        // Narrowing to float puts the stored value in the same type as the one in force; an exact
        // comparison of a double 3.2 with a float 3.2 would fail. Where CSng gives no value, 0 is
        // used.
        return CSng(v).value_or(0.0f);
    };
    // The order must follow the fields of ValeursMatiere: heat, speed, kerf.
    return {lire("ChauffeDecoupe"), lire("VitesseDecoupeExpert"), lire("SaigneeExpert")};
}

QuestionMatiere ComparerValeursMatiere(bool modeExpert, const ValeursMatiere &stockees,
                                       const ValeursMatiere &enVigueur)
{
    if (modeExpert) {
        if (stockees.Chauffe != enVigueur.Chauffe || stockees.Vitesse != enVigueur.Vitesse ||
            stockees.Saignee != enVigueur.Saignee) {
            return QuestionMatiere::ParametresExpert;
        }
        return QuestionMatiere::Aucune;
    }
    // Normal mode cuts with the table's speed and kerf, so a difference in the material's own
    // would change nothing.
    return stockees.Chauffe != enVigueur.Chauffe ? QuestionMatiere::Message38
                                                 : QuestionMatiere::Aucune;
}

TrajetsDecoupe CalculerTrajetsDecoupe(const Sequence &assemblee, const ParametresDecoupe &p)
{
    TrajetsDecoupe t;
    // Starts again from an empty result, so that no path, clipping flag or offset from an earlier
    // step survives a failure.
    const auto echec = [&t](StatutTrajetsDecoupe statut, int message) {
        t = TrajetsDecoupe();
        t.Statut = statut;
        t.Message = message;
        return t;
    };
    if (assemblee.Points.empty()) {
        return echec(StatutTrajetsDecoupe::TrajetVide, MessageAucunTrace);
    }
    const float saignee = p.ModeExpert ? p.SaigneeCourante : p.Machine.SaigneeParDefaut;
    const float d = DecalagePourOption(p.Decalage, saignee);
    const VitessesDecoupe vitesses{!p.ModeExpert, p.Machine.VitesseDecoupeParDefaut,
                                   p.VitesseCourante};
    ResultatDecalage decalage = CalculerDecalageSequence(assemblee, d, vitesses);
    if (decalage.Statut != StatutDecalage::Reussi) {
        return echec(StatutTrajetsDecoupe::DecalageRefuse, MessagePointsConfondus);
    }
    // A single point has no direction to offset from: it is used as it stands, and the
    // information text must say so.
    t.DecalageApplique = assemblee.Points.size() < 2 ? 0.0f : d;
    t.SequenceDecalee = std::move(decalage.Decalee);
    t.Depassement = TronquerTrajetZoneUtile(t.SequenceDecalee, ZoneUtileMachine(p.Machine));
    // Clipping can remove every point, and PremierPoint and DernierPoint below need at least one.
    if (t.SequenceDecalee.Points.empty()) {
        return echec(StatutTrajetsDecoupe::DecalageHorsZone, MessageAucunTrace);
    }
    t.TrajetApproche = CreationTrajetApproche(p.StyleEntree, p.ApprocheRapide,
                                              PremierPoint(t.SequenceDecalee), p.Machine, p.Bloc);
    t.TrajetRetour = CreationTrajetRetour(p.StyleSortie, p.RetourRapide,
                                          DernierPoint(t.SequenceDecalee), p.Machine, p.Bloc);
    t.TrajetDecoupe =
        AssemblageTrajetsPourDecoupe(t.TrajetApproche, t.SequenceDecalee, t.TrajetRetour);
    if (t.TrajetDecoupe.Points.empty()) {
        // Only an entry or exit style outside 0..2 leads here.
        return echec(StatutTrajetsDecoupe::TrajetVide, MessageAucunTrace);
    }
    // Only the joined path receives speeds here; the separate approach, offset and return paths
    // kept in the result do not.
    AppliquerVitessesDecoupe(t.TrajetDecoupe, p.Machine, p.ModeExpert, p.VitesseCourante);
    return t;
}
