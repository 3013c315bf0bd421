/*
 * Converts a machine table into the texts, list indexes and slider values of the parameters
 * window, and reads them back. Both directions go through AxeColonne, since the window's column
 * order differs from the table's axis order. Reading fills the whole table first, with one Lecteur
 * gathering every conversion failure, and only then applies the plausibility corrections, which
 * change fields and table together. Two further checks look for columns that cannot move and for
 * outputs named twice; LireChamps does not call them, so they are up to the caller.
 */
#include "machine_parameters/model/champs_table.h"

#include "core/model/fonctions.h"
#include "core/model/format.h"

#include <algorithm>
#include <optional>

namespace {

// Patterned numbers on screen: the pattern, then a "." in place of the first ",".
QString Motif(double valeur, const char16_t *masque)
{
    QString texte = FormaterNombre(valeur, masque);
    return VirguleEnPoint(texte);
}

// The system's shortest text of a 32-bit value (7 significant digits are enough to give a float
// back), with the system's decimal separator.
QString FormeGenerale(float valeur, const QString &separateur)
{
    // QString::number writes a "." whatever the locale, hence the replacement. Seven digits also
    // hide the float's widening to double: 0.1f shows as "0.1", not 0.1000000015.
    QString texte = QString::number(double(valeur), 'g', 7);
    texte.replace(QLatin1Char('.'), separateur);
    return texte;
}

int IndexListeSortie(uint8_t broche)
{
    // Pins count from 1 and list items from 0: pin 5 is item 4. A pin outside the range, 0
    // included, selects the "no output" item.
    return broche >= 1 && broche <= NbSortiesInterpolateur ? broche - 1 : IndexAucuneSortie;
}

uint8_t BrocheListeSortie(int index)
{
    // Inverse of IndexListeSortie: item 4 gives pin 5, while the "no output" item and an index
    // outside the list, such as -1, give pin 0.
    return index >= 0 && index < IndexAucuneSortie ? static_cast<uint8_t>(index + 1) : 0;
}

// Reads the number fields one by one and remembers whether any did not fit.
class Lecteur
{
public:
    bool Reussi() const { return reussi_; }
    float Reel(const QString &texte) { return Garder(CSng(TexteEnNombre(texte))); }
    int16_t Entier16(const QString &texte) { return Garder(CInt(TexteEnNombre(texte))); }
    int32_t Entier32(const QString &texte) { return Garder(CLng(TexteEnNombre(texte))); }
    // The origin distances must hold a number: an empty or non-numeric text fails the reading.
    float ReelObligatoire(const QString &texte)
    {
        // Spaces around the number are dropped before the check. A valid number can still fail in
        // Reel when it does not fit a float.
        QString copie = texte.trimmed();
        if (!EstNombreDecimalValide(copie)) {
            reussi_ = false;
            return 0;
        }
        return Reel(copie);
    }

private:
    template <typename V> V Garder(std::optional<V> valeur)
    {
        // A failure is remembered for good and the field gets 0, so reading can go on and the
        // caller tests Reussi once at the end.
        if (!valeur) {
            reussi_ = false;
            return V{};
        }
        return *valeur;
    }
    bool reussi_ = true;
};

} // namespace

int BandeFrequence(int valeur)
{
    // Values outside the bands leave first, so each test below needs only its upper limit. A band
    // value maps to itself, so applying the function twice changes nothing.
    if (valeur < 10 || valeur > 50) {
        return valeur;
    }
    if (valeur < 15) {
        return 10;
    }
    if (valeur < 25) {
        return 20;
    }
    if (valeur < 35) {
        return 30;
    }
    if (valeur < 45) {
        return 40;
    }
    return 50;
}

ChampsTable ChampsDepuisTable(const TableMachine &t, const QString &separateur)
{
    ChampsTable c;
    for (int i = 0; i < NbColonnesAxes; ++i) {
        // i is the window column and axe the table index: column 1 shows axis 3.
        const int axe = AxeColonne[std::size_t(i)];
        const auto k = std::size_t(i);
        c.SortieDir[k] = IndexListeSortie(t.SortieDir[axe]);
        c.InversionDir[k] = t.InvSignalSortieDir[axe];
        c.SortieStep[k] = IndexListeSortie(t.SortieStep[axe]);
        c.InversionPas[k] = t.InvSignalSortieStep[axe];
        c.PasParTour[k] = FormeGenerale(t.PasParTourMoteur[axe], separateur);
        c.MicroPas[k] = QString::number(t.MicroPas[axe]);
        c.MmParTour[k] = Motif(t.MmParTour[axe], u"####0.0##");
        c.MmFDCOrigine[k] = FormeGenerale(t.MmToOrigine[axe], separateur);
    }
    c.InverserSignalOnMoteurs = t.InversionSignalMoteurOnOff;
    c.VmaxSansAcc = Motif(t.VmaxSansAccXY, u"####0.0");
    c.VmaxAvecAcc = Motif(t.VmaxAvecAccXY, u"####0.0");
    c.PenteAcceleration = std::clamp<int>(t.PenteAcceleration, PenteMini, PenteMaxi);
    c.LibellePente = QString::number(t.PenteAcceleration);
    // The clamp must come before the bands, because BandeFrequence returns outside values
    // unchanged. A frequency of 32000 gives 32, then 30; 5000 gives 5, is raised to 10 and stays
    // 10. A value that does not convert counts as 0 and also ends at 10.
    const std::optional<int32_t> kHz = CLng(t.Frequence / 1000.0);
    c.FrequenceKHz =
        BandeFrequence(std::clamp<int32_t>(kHz.value_or(0), FrequenceKHzMini, FrequenceKHzMaxi));
    c.ChauffeMaxi = std::clamp<int>(t.ChauffeMaxiSur100, ChauffeMaxiMini, ChauffeMaxiMaxi);
    // The box follows the delay, not the table's own AutoMoteursOff. A delay of 0 shows an
    // unticked box with the slider at its minimum of 1, and LireChamps turns that back into 0.
    c.AutoMoteursOff = t.DelaiMoteursOff > 0;
    c.DelaiMoteursOff =
        std::clamp<int>(t.DelaiMoteursOff, DelaiMoteursOffMini, DelaiMoteursOffMaxi);
    c.VDecoupe = Motif(t.VitesseDecoupeParDefaut, u"####0.0");
    c.Saignee = Motif(t.SaigneeParDefaut, u"###0.0");
    c.VRapide = Motif(t.VitesseRapideParDefaut, u"####0.0");
    c.Dimensions[0] = Motif(t.CourseX, u"#####0.0");
    c.Dimensions[1] = Motif(t.CourseY, u"#####0.0");
    c.OrigineEnHaut = t.OrigineEnHaut;
    c.Dimensions[2] = Motif(t.MargeFilBloc, u"####0.0");
    c.Dimensions[4] = Motif(t.MargeFilPlateau, u"####0.0");
    c.Dimensions[5] = Motif(t.MargeOrigineBloc, u"####0.0");
    c.TempoChauffe = FormaterNombre(t.TempoChauffe, u"###0");
    c.FinsDeCoursesActives = t.SwitchsActifs;
    // The origin detection needs the switch loops.
    c.DetectionOrigineParInters = t.SwitchsActifs && t.OrigineAutomatique;
    c.RangementAutomatique = t.ActiverRangementAuto;
    c.Dimensions[8] = Motif(t.RangementSuivantX, u"#####0.0");
    c.Dimensions[9] = Motif(t.RangementSuivantY, u"#####0.0");
    return c;
}

int16_t LireChamps(ChampsTable &c, TableMachine &t, std::vector<CorrectionChamps> &corrections)
{
    corrections.clear();
    // The output fields are cleared first because affecter writes only the pins that a list names;
    // a pin no longer chosen would otherwise keep its old code.
    Lecteur l;
    t.CodeDefinitionSortie = {};
    t.SortieDir = {};
    t.SortieStep = {};
    t.InvSignalSortieDir = {};
    t.InvSignalSortieStep = {};
    // Records what a pin carries: the axis number for DIR, CodeSortieStep plus the axis for STEP,
    // with CodeSortieInversee added when inverted. DIR of axis 3 on pin 5 puts 3 in entry 5. Pin 0
    // writes nothing.
    const auto affecter = [&t](uint8_t broche, int code, bool inverse) {
        if (broche >= 1 && broche <= NbSortiesInterpolateur) {
            t.CodeDefinitionSortie[broche] =
                static_cast<uint8_t>(code + (inverse ? CodeSortieInversee : 0));
        }
    };
    for (int i = 0; i < NbColonnesAxes; ++i) {
        const int axe = AxeColonne[std::size_t(i)];
        t.SortieDir[axe] = BrocheListeSortie(c.SortieDir[std::size_t(i)]);
        t.InvSignalSortieDir[axe] = c.InversionDir[std::size_t(i)];
        affecter(t.SortieDir[axe], axe, t.InvSignalSortieDir[axe]);
    }
    // STEP needs its own loop after DIR, since the last writer of a pin wins. In a merged loop,
    // DIR Y1 would override STEP X1 on the same pin.
    for (int i = 0; i < NbColonnesAxes; ++i) {
        const int axe = AxeColonne[std::size_t(i)];
        t.SortieStep[axe] = BrocheListeSortie(c.SortieStep[std::size_t(i)]);
        t.InvSignalSortieStep[axe] = c.InversionPas[std::size_t(i)];
        affecter(t.SortieStep[axe], CodeSortieStep + axe, t.InvSignalSortieStep[axe]);
    }
    for (int i = 0; i < NbColonnesAxes; ++i) {
        const int axe = AxeColonne[std::size_t(i)];
        t.PasParTourMoteur[axe] = l.Reel(c.PasParTour[std::size_t(i)]);
        t.MicroPas[axe] = l.Entier16(c.MicroPas[std::size_t(i)]);
        t.MmParTour[axe] = l.Reel(c.MmParTour[std::size_t(i)]);
    }
    // Axis 5 has no column in the window, so it gets fixed values here and for its origin distance
    // below.
    t.PasParTourMoteur[5] = 0;
    t.MicroPas[5] = 1;
    t.MmParTour[5] = 0;
    for (int k = 1; k <= NbAxesInterpolateur; ++k) {
        t.TypeAxeInterpolateur[k] = TypesAxesInterpolateur[std::size_t(k - 1)];
    }

    t.InversionSignalMoteurOnOff = c.InverserSignalOnMoteurs;
    t.VmaxSansAccXY = l.Reel(c.VmaxSansAcc);
    t.VmaxAvecAccXY = l.Reel(c.VmaxAvecAcc);
    t.PenteAcceleration = static_cast<uint8_t>(c.PenteAcceleration);
    t.Frequence = c.FrequenceKHz * 1000;
    t.ChauffeMaxiSur100 = static_cast<int16_t>(c.ChauffeMaxi);
    // Scales the percentage to a byte: 100 gives 255 and 40 gives 102. A result that does not fit
    // a byte becomes 0.
    t.PWMmaxi0to255 = static_cast<int16_t>(
        CByte(static_cast<float>(t.ChauffeMaxiSur100) * 255.0f / 100.0f).value_or(0));
    t.AutoMoteursOff = c.AutoMoteursOff;
    // Without automatic motors-off the board memory holds a delay of 0 and reads back that way:
    // storing the slider's value would make the table differ from its own memory for ever.
    t.DelaiMoteursOff = c.AutoMoteursOff ? static_cast<uint8_t>(c.DelaiMoteursOff) : 0;

    // Travels are stored as whole numbers, although their boxes show one decimal.
    t.CourseX = l.Entier32(c.Dimensions[0]);
    t.CourseY = l.Entier32(c.Dimensions[1]);
    t.OrigineEnHaut = c.OrigineEnHaut;
    t.MargeFilBloc = l.Reel(c.Dimensions[2]);
    t.MargeFilPlateau = l.Reel(c.Dimensions[4]);
    t.MargeOrigineBloc = l.Reel(c.Dimensions[5]);
    t.TempoChauffe = l.Entier16(c.TempoChauffe);
    t.VitesseDecoupeParDefaut = l.Reel(c.VDecoupe);
    t.SaigneeParDefaut = l.Reel(c.Saignee);
    t.VitesseRapideParDefaut = l.Reel(c.VRapide);
    t.SwitchsActifs = c.FinsDeCoursesActives;
    t.OrigineAutomatique = c.DetectionOrigineParInters;
    for (int i = 0; i < NbColonnesAxes; ++i) {
        t.MmToOrigine[AxeColonne[std::size_t(i)]] =
            l.ReelObligatoire(c.MmFDCOrigine[std::size_t(i)]);
    }
    t.MmToOrigine[5] = 0;
    t.ActiverRangementAuto = c.RangementAutomatique;
    t.RangementSuivantX = l.Entier32(c.Dimensions[8]);
    t.RangementSuivantY = l.Entier32(c.Dimensions[9]);
    t.OrientationX = 0;
    // This test must stay ahead of the corrections: a speed limit that failed to convert is 0
    // here, and a positive cutting speed would be cut down to it.
    if (!l.Reussi()) {
        return LectureChampsEchouee;
    }

    // Field and table change together so that they still agree. With a limit of 8, a cutting speed
    // of 12 becomes 8, while exactly 8 passes without a correction.
    if (t.VitesseDecoupeParDefaut > t.VmaxSansAccXY) {
        corrections.push_back(CorrectionChamps::VitesseDecoupe);
        c.VDecoupe = c.VmaxSansAcc;
        t.VitesseDecoupeParDefaut = t.VmaxSansAccXY;
    }
    if (t.VitesseRapideParDefaut > t.VmaxAvecAccXY) {
        corrections.push_back(CorrectionChamps::VitesseRapide);
        c.VRapide = c.VmaxAvecAcc;
        t.VitesseRapideParDefaut = t.VmaxAvecAccXY;
    }
    if (t.SaigneeParDefaut > 20.0f) {
        corrections.push_back(CorrectionChamps::Saignee);
        c.Saignee = FormaterNombre(20.0, u"###0.0");
        t.SaigneeParDefaut = 20.0f;
    }
    return LectureChampsReussie;
}

std::vector<int> ColonnesValeurNulle(const TableMachine &t)
{
    std::vector<int> colonnes;
    for (int i = 0; i < NbColonnesAxes; ++i) {
        const int axe = AxeColonne[std::size_t(i)];
        // The negated comparisons also catch NaN, which "<= 0" would let through. The result holds
        // window columns, not table axes.
        if (!(t.PasParTourMoteur[axe] > 0) || !(t.MicroPas[axe] > 0) || !(t.MmParTour[axe] > 0)) {
            colonnes.push_back(i);
        }
    }
    return colonnes;
}

bool ChercherSortiesEnDouble(const std::array<int, 8> &listes, int &i, int &j)
{
    for (int a = 0; a < 8; ++a) {
        for (int b = 0; b < 8; ++b) {
            // The first match always has a < b, since a smaller b would have matched when it was
            // a. Lists 0, 3, 10, 10, 3, 1, 2, 4 give i = 1 and j = 4: the two 10s name no output.
            // Without a match, i and j keep their values.
            if (a != b && listes[std::size_t(a)] != IndexAucuneSortie &&
                listes[std::size_t(a)] == listes[std::size_t(b)]) {
                i = a;
                j = b;
                return true;
            }
        }
    }
    return false;
}
