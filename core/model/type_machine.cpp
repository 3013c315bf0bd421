/*
 * Fills machine tables and puts one in force, from four built-in rows or from a section of the
 * settings file. Loading works on copies: LireTableMachine fills a copy of the caller's table and
 * hands it back only when complete, and ChargerTypeMachine replaces the table in force only once
 * its board image has also been computed. While a section is read, LecteurSectionMachine remembers
 * whether a value failed to fit, so the reading code runs straight through and the verdict is
 * taken once at the end. A name that is not built in needs DefinirLecteurCleIni to have been
 * called first.
 */
#include "core/model/type_machine.h"

#include "core/model/fonctions.h"
#include "core/model/format.h"
#include "core/model/image_table.h"
#include "platform/core/profile_file.h"

#include <optional>
#include <utility>

TableMachine TableMachineCourante;
std::array<TableMachine, 3> MemoiresInterpolateur;

// Same four spellings as the Nom column of TypesIntegres. EstTypeMachineIntegre searches this list
// while LireTableMachine searches the rows, so both must change together or a name could load
// without being reserved.
const std::array<const char *, NbTypesMachineIntegres> NomsTypesMachineIntegres = {
    "(Defaut)", "Quol v10", "Quol v12", "Zerb-m1"};

namespace {

// Values of a built-in type that differ between the four; per-axis values for X1, Y1, X2, Y2.
struct TypeIntegre
{
    const char *Nom;
    std::array<uint8_t, 4> SortieDir;
    std::array<bool, 4> InvSignalSortieDir;
    std::array<uint8_t, 4> SortieStep;
    // Entry s - 1 is for output s. The codes are written out ready-made, not derived from the
    // wiring above, so the two must be edited together. In the "(Defaut)" row, Y1 has its inverted
    // DIR signal on output 8, code 2 + 64 = 66, and its STEP signal on output 7, code 128 + 2 =
    // 130.
    std::array<uint8_t, NbSortiesInterpolateur> CodeDefinitionSortie;
    float PasParTourMoteur; // the same on axes 1..4
    int16_t MicroPas;
    float MmParTour;
    float VmaxSansAccXY;
    float VmaxAvecAccXY;
    uint8_t PenteAcceleration;
    float VitesseRapideParDefaut;
    int16_t TempoChauffe;
    int16_t ChauffeMaxiSur100;
    int16_t PWMmaxi0to255;
    int32_t CourseX;
    int32_t CourseY;
    bool OrigineEnHaut;
    float MargeFilBloc;
    float MargeFilPlateau;
    float MargeOrigineBloc;
    bool SwitchsActifs;
    bool OrigineAutomatique;
    float MmToOrigine; // the same on axes 1..4
    int32_t RangementSuivantX;
    int32_t RangementSuivantY;
};

// Short names that keep the flag columns narrow. The rows are positional: a field inserted or
// moved in TypeIntegre shifts the meaning of the values after it.
constexpr bool F = false;
constexpr bool T = true;

// clang-format off
const std::array<TypeIntegre, NbTypesMachineIntegres> TypesIntegres = {{
    {"(Defaut)", {4, 8, 6, 10}, {F, T, F, T}, {3, 7, 5, 9},
     {0, 0, 129, 1, 131, 3, 130, 66, 132, 68},
     400, 32, 40, 6, 10, 6, 8, 2, 80, 204, 980, 510, F, 15, 1, 5, F, F, 0, 900, 500},
    {"Quol v10", {2, 8, 0, 10}, {F, T, F, T}, {1, 7, 0, 9},
     {129, 1, 0, 0, 0, 0, 130, 66, 132, 68},
     200, 8, 1, 5, 8, 7, 8, 25, 80, 204, 304, 256, T, 2, 2, 2, T, T, 1, 150, 0},
    {"Quol v12", {2, 8, 0, 10}, {F, T, F, T}, {1, 7, 0, 9},
     {129, 1, 0, 0, 0, 0, 130, 66, 132, 68},
     200, 8, 1, 5, 8, 7, 8, 2, 70, 178, 304, 256, T, 2, 2, 2, T, T, 1, 150, 0},
    {"Zerb-m1", {4, 8, 6, 10}, {T, T, F, F}, {3, 7, 5, 9},
     {0, 0, 129, 65, 131, 3, 130, 66, 132, 4},
     400, 32, 40, 40, 80, 6, 20, 2, 80, 204, 980, 505, F, 20, 1, 10, F, F, 0, 900, 500},
}};
// clang-format on

// Fields every table gets whatever its name.
void PoserChampsFixes(TableMachine &t)
{
    for (int k = 1; k <= NbAxesInterpolateur; ++k) {
        t.TypeAxeInterpolateur[k] = TypesAxesInterpolateur[static_cast<std::size_t>(k - 1)];
    }
    // Neither a built-in row nor a section supplies this field, so a 1 already in the copied table
    // would otherwise survive the load.
    t.OrientationX = 0;
}

// The fifth board axis is never driven: no wiring, no geometry.
void PoserAxe5(TableMachine &t)
{
    // Both loading paths call this, because their loops cover axes 1 to 4 only and the copy being
    // filled may still hold old values for axis 5.
    t.SortieDir[5] = 0;
    t.SortieStep[5] = 0;
    t.InvSignalSortieDir[5] = false;
    t.InvSignalSortieStep[5] = false;
    t.PasParTourMoteur[5] = 0;
    // A divisor, so its neutral value is 1 rather than 0.
    t.MicroPas[5] = 1;
    t.MmParTour[5] = 0;
    t.MmToOrigine[5] = 0;
}

// Spreads one row over the table. Together with PoserChampsFixes it sets every field but Nom and
// NumeroMemoire; the literals are the values the four types have in common, which is why they have
// no column.
void RemplirTypeIntegre(const TypeIntegre &type, TableMachine &t)
{
    for (int k = 1; k <= 4; ++k) {
        const auto i = static_cast<std::size_t>(k - 1);
        t.SortieDir[k] = type.SortieDir[i];
        t.InvSignalSortieDir[k] = type.InvSignalSortieDir[i];
        t.SortieStep[k] = type.SortieStep[i];
        t.InvSignalSortieStep[k] = false;
        t.PasParTourMoteur[k] = type.PasParTourMoteur;
        t.MicroPas[k] = type.MicroPas;
        t.MmParTour[k] = type.MmParTour;
        t.MmToOrigine[k] = type.MmToOrigine;
    }
    PoserAxe5(t);
    for (int s = 1; s <= NbSortiesInterpolateur; ++s) {
        t.CodeDefinitionSortie[s] = type.CodeDefinitionSortie[static_cast<std::size_t>(s - 1)];
    }
    t.VmaxSansAccXY = type.VmaxSansAccXY;
    t.VmaxAvecAccXY = type.VmaxAvecAccXY;
    t.PenteAcceleration = type.PenteAcceleration;
    t.VitesseDecoupeParDefaut = 4;
    t.SaigneeParDefaut = 1;
    t.VitesseRapideParDefaut = type.VitesseRapideParDefaut;
    t.Frequence = 50000;
    t.ChauffeMaxiSur100 = type.ChauffeMaxiSur100;
    t.PWMmaxi0to255 = type.PWMmaxi0to255;
    t.TempoChauffe = type.TempoChauffe;
    t.AutoMoteursOff = true;
    t.DelaiMoteursOff = 1;
    t.SwitchsActifs = type.SwitchsActifs;
    t.InversionSignalMoteurOnOff = true;
    t.CourseX = type.CourseX;
    t.CourseY = type.CourseY;
    t.OrigineEnHaut = type.OrigineEnHaut;
    t.MargeFilBloc = type.MargeFilBloc;
    t.MargeFilPlateau = type.MargeFilPlateau;
    t.MargeOrigineBloc = type.MargeOrigineBloc;
    t.OrigineAutomatique = type.OrigineAutomatique;
    t.ActiverRangementAuto = true;
    t.RangementSuivantX = type.RangementSuivantX;
    t.RangementSuivantY = type.RangementSuivantY;
}

// Reads the keys of one machine section. Every value passes the locale-proof number reader (a
// missing key is the empty text, hence 0) and is then narrowed to its field; a value that does
// not fit marks the whole read as failed.
class LecteurSectionMachine
{
public:
    LecteurSectionMachine(const LecteurCleIni &lire, QString section)
        : lire_(lire), section_(std::move(section))
    {
    }

    // Conclusive only after the last key has been read: one value that does not fit turns it false
    // for good.
    bool Reussi() const { return reussi_; }

    // Leaves the verdict alone; a failure is recorded only where the number is narrowed to a
    // smaller type.
    double Nombre(const QString &cle) const { return TexteEnNombre(lire_(section_, cle)); }

    float Reel(const QString &cle) { return Garder(CSng(Nombre(cle))); }
    int16_t Entier16(const QString &cle) { return Garder(CInt(Nombre(cle))); }
    int32_t Entier32(const QString &cle) { return Garder(CLng(Nombre(cle))); }
    uint8_t Octet(const QString &cle) { return Garder(CByte(Nombre(cle))); }

    // Flags are true exactly when the number is 1.
    bool Flag(const QString &cle) { return Nombre(cle) == 1.0; }

    // The output inversion flags are first rounded to a 16-bit integer: 1.2 reads true.
    bool FlagSortie(const QString &cle) { return Entier16(cle) == 1; }

    // Output pins are read as a 16-bit integer, then kept as a byte.
    uint8_t Broche(const QString &cle) { return Garder(CByte(Entier16(cle))); }

    // The heat ceiling is rounded down (80.7 gives 80).
    int16_t EntierInferieur16(const QString &cle) { return Garder(CInt(Int(Nombre(cle)))); }

    // Unwraps a narrowing conversion, whose empty result means the value does not fit. The zero
    // returned then merely lets the reading continue: LireTableMachine throws the whole copy away
    // once Reussi() is false.
    template <typename V> V Garder(std::optional<V> valeur)
    {
        if (!valeur) {
            reussi_ = false;
            return V{};
        }
        return *valeur;
    }

private:
    // A reference, not a copy: the reader given to the constructor must outlive this object.
    const LecteurCleIni &lire_;
    QString section_;
    bool reussi_ = true;
};

// Key of a per-axis value: "SortieDir" and "X1" give "SortieDirX1".
QString Cle(const char *prefixe, const char *axe)
{
    return QLatin1String(prefixe) + QLatin1String(axe);
}

// Axes in the order the section names them: X1, X2, Y1, Y2.
struct AxeSection
{
    const char *Suffixe;
    // Index into the per-axis arrays. The section order X1, X2, Y1, Y2 therefore visits elements
    // 1, 3, 2, 4.
    int Axe;
    uint8_t CodeDir; // DIR code of the axis on its output
};
constexpr std::array<AxeSection, 4> AxesSection = {{
    {"X1", AxeX1, 1},
    {"X2", AxeX2, 3},
    {"Y1", AxeY1, 2},
    {"Y2", AxeY2, 4},
}};

// Writes a signal's code at the output it is wired to. 0 means no signal and numbers above 10 name
// no output; both are skipped, since TableauBase1 throws on them. The inverted STEP signal of Y2
// on output 9 stores 128 + 4 + 64 = 196 in element 9.
void AffecterSortie(TableMachine &t, uint8_t broche, uint8_t code, bool inverse)
{
    if (broche >= 1 && broche <= NbSortiesInterpolateur) {
        t.CodeDefinitionSortie[broche] =
            static_cast<uint8_t>(code + (inverse ? CodeSortieInversee : 0));
    }
}

void LireSection(LecteurSectionMachine &l, TableMachine &t)
{
    // AffecterSortie writes only the outputs a signal names, so without this reset an output used
    // by the previous table and free in this one would keep its old code.
    t.CodeDefinitionSortie = {};
    t.SortieDir = {};
    t.SortieStep = {};
    t.InvSignalSortieDir = {};
    t.InvSignalSortieStep = {};

    // All DIR pairs before all STEP pairs: when two signals name the same output, the one read
    // later owns it.
    for (const AxeSection &a : AxesSection) {
        t.InvSignalSortieDir[a.Axe] = l.FlagSortie(Cle("InvSignalSortieDir", a.Suffixe));
        t.SortieDir[a.Axe] = l.Broche(Cle("SortieDir", a.Suffixe));
        AffecterSortie(t, t.SortieDir[a.Axe], a.CodeDir, t.InvSignalSortieDir[a.Axe]);
    }
    // With the DIR signal of X1 and the STEP signal of Y1 both on output 3, neither inverted, the
    // 1 written by the loop above becomes 130 here.
    for (const AxeSection &a : AxesSection) {
        t.InvSignalSortieStep[a.Axe] = l.FlagSortie(Cle("InvSignalSortieStep", a.Suffixe));
        t.SortieStep[a.Axe] = l.Broche(Cle("SortieStep", a.Suffixe));
        AffecterSortie(t, t.SortieStep[a.Axe], static_cast<uint8_t>(CodeSortieStep + a.CodeDir),
                       t.InvSignalSortieStep[a.Axe]);
    }

    for (const AxeSection &a : AxesSection) {
        t.PasParTourMoteur[a.Axe] = l.Reel(Cle("PasParTourMoteur", a.Suffixe));
        t.MicroPas[a.Axe] = l.Entier16(Cle("MicroPas", a.Suffixe));
        t.MmParTour[a.Axe] = l.Reel(Cle("MmParTour", a.Suffixe));
    }
    PoserAxe5(t);

    t.InversionSignalMoteurOnOff = l.Flag(QStringLiteral("InversionSignalOnOffMoteurs"));
    t.VmaxSansAccXY = l.Reel(QStringLiteral("VmaxSansAccXY"));
    t.VmaxAvecAccXY = l.Reel(QStringLiteral("VmaxAvecAccXY"));
    t.PenteAcceleration = l.Octet(QStringLiteral("PenteAcceleration"));
    t.Frequence = l.Entier32(QStringLiteral("FrequenceInterpolateur"));
    t.TempoChauffe = l.Entier16(QStringLiteral("TempoChauffe"));
    // A missing key reads as 0, so an absent delay also ends up at the minimum.
    if (t.TempoChauffe < 1) {
        t.TempoChauffe = 1;
    }
    t.ChauffeMaxiSur100 = l.EntierInferieur16(QStringLiteral("ChauffeMaxiSur100"));
    // The ceiling times 255 is a 16-bit product: 129 % and more do not fit.
    const auto produit = l.Garder(CInt(t.ChauffeMaxiSur100 * 255.0));
    // Brings the ceiling from percent to the 0..255 scale: 80 gives 20,400, then 204, as in the
    // built-in rows with an 80 % ceiling.
    t.PWMmaxi0to255 = l.Garder(CInt(produit / 100.0));
    t.AutoMoteursOff = l.Flag(QStringLiteral("AutoMoteursOff"));
    t.DelaiMoteursOff = l.Octet(QStringLiteral("DelaiAutoMoteursOff"));
    t.VitesseDecoupeParDefaut = l.Reel(QStringLiteral("VitesseDecoupeParDefaut"));
    t.SaigneeParDefaut = l.Reel(QStringLiteral("SaigneeParDefaut"));
    t.VitesseRapideParDefaut = l.Reel(QStringLiteral("VitesseRapideParDefaut"));
    t.CourseX = l.Entier32(QStringLiteral("CourseX"));
    t.CourseY = l.Entier32(QStringLiteral("CourseY"));
    t.OrigineEnHaut = l.Flag(QStringLiteral("OrigineEnHaut"));
    t.MargeFilBloc = l.Reel(QStringLiteral("MargeFilBloc"));
    t.MargeFilPlateau = l.Reel(QStringLiteral("MargeFilPlateau"));
    t.MargeOrigineBloc = l.Reel(QStringLiteral("MargeOrigineBloc"));
    t.SwitchsActifs = l.Flag(QStringLiteral("SwitchsActifs"));
    t.OrigineAutomatique = l.Flag(QStringLiteral("OrigineAutomatique"));
    for (const AxeSection &a : AxesSection) {
        t.MmToOrigine[a.Axe] = l.Reel(Cle("MmToOrigine", a.Suffixe));
    }
    t.ActiverRangementAuto = l.Flag(QStringLiteral("ActiverRangementAuto"));
    t.RangementSuivantX = l.Entier32(QStringLiteral("RangementSuivantX"));
    t.RangementSuivantY = l.Entier32(QStringLiteral("RangementSuivantY"));
}

// Holds the installed reader. Being local to the function, it is constructed on first use, even if
// that happens during static initialisation elsewhere. It starts empty, which LireTableMachine
// detects with !lire.
LecteurCleIni &LecteurInstalle()
{
    static LecteurCleIni lecteur;
    return lecteur;
}

} // namespace

bool EstTypeMachineIntegre(const QString &Nom)
{
    for (const char *nom : NomsTypesMachineIntegres) {
        if (Nom == QLatin1String(nom)) {
            return true;
        }
    }
    return false;
}

bool NomTableReserve(const QString &Nom)
{
    // Spellings refused in addition to the exact ones. This is a fixed list, not a comparison that
    // ignores case: "quol v10" is not reserved.
    static const char *const variantes[] = {"(defaut)", "QUOL V10", "QUOL V12", "Zerb-M1"};
    if (EstTypeMachineIntegre(Nom)) {
        return true;
    }
    for (const char *nom : variantes) {
        if (Nom == QLatin1String(nom)) {
            return true;
        }
    }
    return false;
}

QString SectionMachine(const QString &Nom)
{
    return QStringLiteral("Machine_") + Nom;
}

// Tests the bare name, before SectionMachine puts the prefix in front of it.
bool NomTableUtilisable(const QString &Nom)
{
    return platform::isValidProfileSection(Nom);
}

int32_t LireTableMachine(const QString &Nom, const LecteurCleIni &lire, TableMachine &table)
{
    // Filling a copy leaves the caller's table intact on refusal, and carries its Nom and
    // NumeroMemoire through unchanged.
    TableMachine t = table;
    PoserChampsFixes(t);
    for (const TypeIntegre &type : TypesIntegres) {
        // Built-in names are tried first, so a settings section bearing one of them is not
        // consulted, and these types load without any reader.
        if (Nom == QLatin1String(type.Nom)) {
            RemplirTypeIntegre(type, t);
            table = std::move(t);
            return ChargementReussi;
        }
    }
    // An empty std::function throws when called, so a missing reader has to be caught before the
    // section is read.
    if (!NomTableUtilisable(Nom) || !lire) {
        return ChargementRefuse;
    }
    LecteurSectionMachine lecteur(lire, SectionMachine(Nom));
    LireSection(lecteur, t);
    if (!lecteur.Reussi()) {
        return ChargementRefuse;
    }
    table = std::move(t);
    return ChargementReussi;
}

// Takes effect at the next load; the table in force is not read again.
void DefinirLecteurCleIni(LecteurCleIni lecteur)
{
    LecteurInstalle() = std::move(lecteur);
}

int32_t ChargerTypeMachine(QString &Nom, const QString &NomAppelant)
{
    Q_UNUSED(NomAppelant);
    // Starts from the table in force because the loader leaves Nom and NumeroMemoire alone: both
    // keep their current values, whatever name is being loaded.
    TableMachine table = TableMachineCourante;
    if (LireTableMachine(Nom, LecteurInstalle(), table) != ChargementReussi) {
        return ChargementRefuse;
    }
    const std::optional<ImageTableInterpolateur> image = CalculerImageTable(table);
    if (!image) {
        return ChargementRefuse;
    }
    // Both refusals lie above this point, so the table and its board image are replaced together
    // or not at all.
    TableMachineCourante = std::move(table);
    AppliquerImageTable(*image);
    return ChargementReussi;
}
