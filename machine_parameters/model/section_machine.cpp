/*
 * Turns a machine table into an ordered list of key and text pairs, then writes that list as one
 * section of the settings file. EcrireTableMachineIni settles the name first, then hands each pair
 * from ValeursSectionMachine to a batch and commits it. The list is built without touching the
 * file, and Colonnes drives both per-axis loops, so the column order is set in one place.
 */
#include "machine_parameters/model/section_machine.h"

#include "core/model/fonctions.h"
#include "core/model/format.h"
#include "core/model/gestion_ini.h"
#include "platform/core/profile_file.h"

#include <array>

namespace {

struct ColonneSection
{
    const char *Nom;
    int Axe;
};
// Axe, not the row's position, indexes the table's arrays: the second row, X2, reads element 3.
// Reordering the rows changes the order of the keys but not the values they carry.
constexpr std::array<ColonneSection, 4> Colonnes = {{
    {"X1", AxeX1},
    {"X2", AxeX2},
    {"Y1", AxeY1},
    {"Y2", AxeY2},
}};

// The number is formatted first and its decimal comma replaced afterwards, so a text such as
// "12,5" is stored as "12.5".
QString Nombre(double valeur, const char16_t *masque)
{
    QString texte = FormaterNombre(valeur, masque);
    return VirguleEnPoint(texte);
}

QString Flag(bool valeur)
{
    return valeur ? QStringLiteral("1") : QStringLiteral("0");
}

} // namespace

ClesSectionMachine ValeursSectionMachine(const TableMachine &t)
{
    ClesSectionMachine cles;
    // 4 columns x 7 keys, 20 single keys, 4 origin distances and 4 closing keys make 56. A key
    // added below calls for a new count here and in the header.
    cles.reserve(56);
    const auto ajouter = [&cles](const QString &cle, const QString &valeur) {
        cles.emplace_back(cle, valeur);
    };
    // The column name ends each key: the second pass writes SortieDirX2 from SortieDir[3].
    for (const ColonneSection &c : Colonnes) {
        const QString suffixe = QLatin1String(c.Nom);
        ajouter(QStringLiteral("SortieDir") + suffixe, QString::number(t.SortieDir[c.Axe]));
        ajouter(QStringLiteral("InvSignalSortieDir") + suffixe, Flag(t.InvSignalSortieDir[c.Axe]));
        ajouter(QStringLiteral("SortieStep") + suffixe, QString::number(t.SortieStep[c.Axe]));
        ajouter(QStringLiteral("InvSignalSortieStep") + suffixe,
                Flag(t.InvSignalSortieStep[c.Axe]));
        ajouter(QStringLiteral("PasParTourMoteur") + suffixe,
                Nombre(t.PasParTourMoteur[c.Axe], u"####0"));
        ajouter(QStringLiteral("MicroPas") + suffixe, Nombre(t.MicroPas[c.Axe], u"####0"));
        // Up to three decimals are kept here, against one for the speeds: 1.25 mm per turn would
        // lose its last digit under their mask.
        ajouter(QStringLiteral("MmParTour") + suffixe, Nombre(t.MmParTour[c.Axe], u"####0.0##"));
    }
    ajouter(QStringLiteral("InversionSignalOnOffMoteurs"), Flag(t.InversionSignalMoteurOnOff));
    ajouter(QStringLiteral("VmaxSansAccXY"), Nombre(t.VmaxSansAccXY, u"####0.0"));
    ajouter(QStringLiteral("VmaxAvecAccXY"), Nombre(t.VmaxAvecAccXY, u"####0.0"));
    ajouter(QStringLiteral("PenteAcceleration"), Nombre(t.PenteAcceleration, u"#0"));
    ajouter(QStringLiteral("FrequenceInterpolateur"), Nombre(t.Frequence, u"00000"));
    ajouter(QStringLiteral("ChauffeMaxiSur100"), Nombre(t.ChauffeMaxiSur100, u"##0"));
    ajouter(QStringLiteral("AutoMoteursOff"), Flag(t.AutoMoteursOff));
    ajouter(QStringLiteral("DelaiAutoMoteursOff"), Nombre(t.DelaiMoteursOff, u"##0"));
    ajouter(QStringLiteral("VitesseDecoupeParDefaut"),
            Nombre(t.VitesseDecoupeParDefaut, u"####0.0"));
    ajouter(QStringLiteral("SaigneeParDefaut"), Nombre(t.SaigneeParDefaut, u"###0.0"));
    ajouter(QStringLiteral("VitesseRapideParDefaut"), Nombre(t.VitesseRapideParDefaut, u"####0.0"));
    ajouter(QStringLiteral("CourseX"), Nombre(t.CourseX, u"####0.0"));
    ajouter(QStringLiteral("CourseY"), Nombre(t.CourseY, u"####0.0"));
    ajouter(QStringLiteral("OrigineEnHaut"), Flag(t.OrigineEnHaut));
    ajouter(QStringLiteral("MargeFilBloc"), Nombre(t.MargeFilBloc, u"####0.0#"));
    ajouter(QStringLiteral("MargeFilPlateau"), Nombre(t.MargeFilPlateau, u"####0.0#"));
    ajouter(QStringLiteral("MargeOrigineBloc"), Nombre(t.MargeOrigineBloc, u"####0.0#"));
    ajouter(QStringLiteral("TempoChauffe"), Nombre(t.TempoChauffe, u"###0"));
    ajouter(QStringLiteral("SwitchsActifs"), Flag(t.SwitchsActifs));
    ajouter(QStringLiteral("OrigineAutomatique"), Flag(t.OrigineAutomatique));
    for (const ColonneSection &c : Colonnes) {
        ajouter(QStringLiteral("MmToOrigine") + QLatin1String(c.Nom),
                Nombre(t.MmToOrigine[c.Axe], u"####0.0#"));
    }
    ajouter(QStringLiteral("ActiverRangementAuto"), Flag(t.ActiverRangementAuto));
    ajouter(QStringLiteral("RangementSuivantX"), Nombre(t.RangementSuivantX, u"####0.0#"));
    ajouter(QStringLiteral("RangementSuivantY"), Nombre(t.RangementSuivantY, u"####0.0#"));
    // A constant that is not read from the table.
    ajouter(QStringLiteral("OrientationX"), QStringLiteral("0"));
    return cles;
}

int16_t EcrireTableMachineIni(const TableMachine &table)
{
    // Tested before the usability of the name, so a built-in table reports success without the
    // file being opened.
    if (NomTableReserve(table.Nom)) {
        return EcritureSectionReussie;
    }
    if (!NomTableUtilisable(table.Nom)) {
        return EcritureSectionEchouee;
    }
    // One rewrite for the whole table: a failure half-way can never leave a section that mixes
    // old and new values.
    const QString section = SectionMachine(table.Nom);
    platform::ProfileBatch lot(CheminFichierIni);
    if (!lot.isValid()) {
        return EcritureSectionEchouee;
    }
    for (const auto &[cle, valeur] : ValeursSectionMachine(table)) {
        // Returning here drops the batch without a commit, along with the pairs it had already
        // accepted.
        if (!lot.write(section, cle, valeur)) {
            return EcritureSectionEchouee;
        }
    }
    // A failed commit gives the same code as a refused name, so the caller cannot tell the two
    // apart.
    return lot.commit() ? EcritureSectionReussie : EcritureSectionEchouee;
}
