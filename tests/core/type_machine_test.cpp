/*
 * Checks how a machine table is filled from a type name: first through LireTableMachine, which is
 * handed a key reader and the table to fill, then through ChargerTypeMachine, which works on the
 * program-wide table and its image. Built-in names must give fixed values without a single read;
 * another usable name is read from its Machine_ section, and the output codes and PWM byte are
 * derived from what was read. FauxIni plays the settings file, except in one test that parses a
 * real one. A refused load must leave its target untouched.
 */
#include "core/model/image_table.h"
#include "core/model/type_machine.h"

#include <gtest/gtest.h>

#include "platform/core/profile_file.h"

#include <QFile>
#include <QMap>
#include <QTemporaryDir>

#include <array>
#include <vector>

namespace {

// A settings file holding one machine section; counts the reads so a test can tell that a
// built-in or refused name never touched the file.
struct FauxIni
{
    QString section;
    QMap<QString, QString> cles;
    // Incremented before the section is compared, so even a read aimed at the wrong section
    // counts.
    int lectures = 0;

    // The returned reader captures this, so the FauxIni must outlive it, and a copy of the FauxIni
    // is not what the reader sees. In return, a key inserted into cles after the reader was handed
    // out is seen by the next load.
    LecteurCleIni Lecteur()
    {
        return [this](const QString &s, const QString &cle) {
            ++lectures;
            // Section and key names match whatever their letter case, as in the settings file.
            if (s.compare(section, Qt::CaseInsensitive) != 0) {
                return QString();
            }
            // QMap orders QString keys case-sensitively, so a direct lookup would miss a key in
            // another letter case; hence the scan. If two keys differed only by case, the one that
            // sorts first would answer.
            for (auto it = cles.cbegin(); it != cles.cend(); ++it) {
                if (it.key().compare(cle, Qt::CaseInsensitive) == 0) {
                    return it.value();
                }
            }
            // A missing key gives the same null string as a missing section; the loader reads both
            // as 0.
            return QString();
        };
    }
};

// The section the parameters window writes for a small machine (values as its formats give).
FauxIni SectionComplete(const QString &nom)
{
    FauxIni ini;
    ini.section = QStringLiteral("Machine_") + nom;
    // Whole-number fields such as CourseX deliberately carry decimals ("600.0"). The wiring leaves
    // outputs 5 and 6 free, so a test can move a signal to output 5 without hitting another one by
    // accident.
    const char *cles[][2] = {
        {"SortieDirX1", "2"},
        {"InvSignalSortieDirX1", "0"},
        {"SortieStepX1", "1"},
        {"InvSignalSortieStepX1", "0"},
        {"PasParTourMoteurX1", "200"},
        {"MicroPasX1", "8"},
        {"MmParTourX1", "1.25"},
        {"SortieDirX2", "4"},
        {"InvSignalSortieDirX2", "0"},
        {"SortieStepX2", "3"},
        {"InvSignalSortieStepX2", "1"},
        {"PasParTourMoteurX2", "200"},
        {"MicroPasX2", "8"},
        {"MmParTourX2", "1.25"},
        {"SortieDirY1", "8"},
        {"InvSignalSortieDirY1", "1"},
        {"SortieStepY1", "7"},
        {"InvSignalSortieStepY1", "0"},
        {"PasParTourMoteurY1", "400"},
        {"MicroPasY1", "16"},
        {"MmParTourY1", "2"},
        {"SortieDirY2", "10"},
        {"InvSignalSortieDirY2", "1"},
        {"SortieStepY2", "9"},
        {"InvSignalSortieStepY2", "0"},
        {"PasParTourMoteurY2", "400"},
        {"MicroPasY2", "16"},
        {"MmParTourY2", "2"},
        {"InversionSignalOnOffMoteurs", "1"},
        {"VmaxSansAccXY", "5.5"},
        {"VmaxAvecAccXY", "9.0"},
        {"PenteAcceleration", "7"},
        {"FrequenceInterpolateur", "40000"},
        {"ChauffeMaxiSur100", "75"},
        {"AutoMoteursOff", "1"},
        {"DelaiAutoMoteursOff", "3"},
        {"VitesseDecoupeParDefaut", "3.5"},
        {"SaigneeParDefaut", "0.8"},
        {"VitesseRapideParDefaut", "12.0"},
        {"CourseX", "600.0"},
        {"CourseY", "300.0"},
        {"OrigineEnHaut", "1"},
        {"MargeFilBloc", "10.5"},
        {"MargeFilPlateau", "1.25"},
        {"MargeOrigineBloc", "4.0"},
        {"TempoChauffe", "3"},
        {"SwitchsActifs", "1"},
        {"OrigineAutomatique", "0"},
        {"MmToOrigineX1", "1.5"},
        {"MmToOrigineX2", "1.5"},
        {"MmToOrigineY1", "2.0"},
        {"MmToOrigineY2", "2.0"},
        {"ActiverRangementAuto", "0"},
        {"RangementSuivantX", "100.0"},
        {"RangementSuivantY", "50.0"},
        {"OrientationX", "0"},
    };
    for (const auto &cle : cles) {
        // insert replaces an existing value, which is how tests later override one key. The
        // override must use the exact spelling of the list above, or the map would hold both
        // entries.
        ini.cles.insert(QLatin1String(cle[0]), QLatin1String(cle[1]));
    }
    return ini;
}

// Output codes derived from the wiring, written out independently of the loader: DIR of axis n
// is n, STEP 128 + n, +64 when inverted; in the loader's order (DIR X1, X2, Y1, Y2, then STEP).
SortiesOctets CodesDuCablage(const TableMachine &t)
{
    SortiesOctets codes;
    const int ordre[] = {1, 3, 2, 4};
    // All DIR signals are placed before the STEP signals, so when two signals share an output the
    // later one overwrites the earlier: a STEP beats a DIR, and within one pass Y2 beats X1.
    for (int step = 0; step < 2; ++step) {
        for (int axe : ordre) {
            const int broche = step ? t.SortieStep[axe] : t.SortieDir[axe];
            const bool inverse = step ? t.InvSignalSortieStep[axe] : t.InvSignalSortieDir[axe];
            // A number outside 1 to 10 produces no code, like the 0 that the Quol types give axis
            // X2.
            if (broche >= 1 && broche <= 10) {
                // Example: the STEP of X2 (axis 3) on output 3, inverted, gives 3 + 128 + 64 =
                // 195. The largest possible code is 4 + 128 + 64 = 196, so the cast to a byte
                // loses nothing.
                codes[broche] = static_cast<uint8_t>(axe + (step ? 128 : 0) + (inverse ? 64 : 0));
            }
        }
    }
    return codes;
}

// Loads into a fresh table that already carries its name, because the loader leaves Nom alone. A
// caller that passes no resultat has to notice a refused load from the field values.
TableMachine Charger(const QString &nom, FauxIni &ini, int32_t *resultat = nullptr)
{
    TableMachine t;
    t.Nom = nom;
    const int32_t r = LireTableMachine(nom, ini.Lecteur(), t);
    if (resultat) {
        *resultat = r;
    }
    return t;
}

// Expected values of one built-in type. The four-element arrays follow the axis numbers 1 to 4,
// which is X1, Y1, X2, Y2 and not the loader's order; the single motor values apply to all four
// driven axes.
struct CasIntegre
{
    const char *nom;
    std::array<int, 4> sortieDir; // X1, Y1, X2, Y2
    std::array<bool, 4> invDir;
    std::array<int, 4> sortieStep;
    // The first entry belongs to output 1. In "(Defaut)", X1 has its STEP on output 3 and its DIR
    // on output 4, hence 129 and 1 in the third and fourth places.
    std::array<int, 10> codes;
    float pasParTourMoteur;
    int microPas;
    float mmParTour;
    float vmaxSans, vmaxAvec;
    int pente;
    float rapide;
    // pwm is the byte that chauffeMaxi leads to: 80 x 255 / 100 = 204, while 70 gives 178.5, which
    // goes to the even 178.
    int tempo, chauffeMaxi, pwm;
    int courseX, courseY;
    bool origineEnHaut;
    float margeFilBloc, margeFilPlateau, margeOrigineBloc;
    bool switchs, origineAuto;
    float mmToOrigine;
    int rangementX, rangementY;
};

// clang-format off
const CasIntegre TypesIntegresAttendus[] = {
    {"(Defaut)", {4, 8, 6, 10}, {false, true, false, true}, {3, 7, 5, 9},
     {0, 0, 129, 1, 131, 3, 130, 66, 132, 68},
     400, 32, 40, 6, 10, 6, 8, 2, 80, 204, 980, 510, false, 15, 1, 5, false, false, 0, 900, 500},
    {"Quol v10", {2, 8, 0, 10}, {false, true, false, true}, {1, 7, 0, 9},
     {129, 1, 0, 0, 0, 0, 130, 66, 132, 68},
     200, 8, 1, 5, 8, 7, 8, 25, 80, 204, 304, 256, true, 2, 2, 2, true, true, 1, 150, 0},
    {"Quol v12", {2, 8, 0, 10}, {false, true, false, true}, {1, 7, 0, 9},
     {129, 1, 0, 0, 0, 0, 130, 66, 132, 68},
     200, 8, 1, 5, 8, 7, 8, 2, 70, 178, 304, 256, true, 2, 2, 2, true, true, 1, 150, 0},
    {"Zerb-m1", {4, 8, 6, 10}, {true, true, false, false}, {3, 7, 5, 9},
     {0, 0, 129, 65, 131, 3, 130, 66, 132, 4},
     400, 32, 40, 40, 80, 6, 20, 2, 80, 204, 980, 505, false, 20, 1, 10, false, false, 0, 900, 500},
};
// clang-format on

TEST(TypesMachineIntegres, EveryFieldOfTheFourBuiltInTypes)
{
    for (const CasIntegre &c : TypesIntegresAttendus) {
        SCOPED_TRACE(c.nom);
        FauxIni ini;
        TableMachine t;
        // Marker values: the load fills the machine's settings but must leave the name and the
        // memory number as the caller set them.
        t.Nom = QStringLiteral("avant");
        t.NumeroMemoire = 2;
        ASSERT_EQ(LireTableMachine(QString::fromLatin1(c.nom), ini.Lecteur(), t), ChargementReussi);
        EXPECT_EQ(ini.lectures, 0) << "a built-in type reads nothing from the settings file";
        EXPECT_EQ(t.Nom, QStringLiteral("avant"));
        EXPECT_EQ(t.NumeroMemoire, 2);

        // Same axis order as the arrays of CasIntegre, so that index i of the expected values
        // matches axis k of the table.
        const int axes[] = {AxeX1, AxeY1, AxeX2, AxeY2};
        for (int i = 0; i < 4; ++i) {
            const int k = axes[i];
            EXPECT_EQ(t.SortieDir[k], c.sortieDir[i]) << "axis " << k;
            EXPECT_EQ(t.InvSignalSortieDir[k], c.invDir[i]) << "axis " << k;
            EXPECT_EQ(t.SortieStep[k], c.sortieStep[i]) << "axis " << k;
            EXPECT_FALSE(t.InvSignalSortieStep[k]);
            EXPECT_EQ(t.PasParTourMoteur[k], c.pasParTourMoteur);
            EXPECT_EQ(t.MicroPas[k], c.microPas);
            EXPECT_EQ(t.MmParTour[k], c.mmParTour);
            EXPECT_EQ(t.MmToOrigine[k], c.mmToOrigine);
        }
        for (int s = 1; s <= 10; ++s) {
            // The table is indexed by output number from 1, the expected array from 0.
            EXPECT_EQ(t.CodeDefinitionSortie[s], c.codes[static_cast<std::size_t>(s - 1)])
                << "output " << s;
        }
        // Ties the two expected lists together: a slip made in either the wiring or the codes of a
        // row above shows up as a disagreement here.
        EXPECT_EQ(t.CodeDefinitionSortie, CodesDuCablage(t)) << "codes agree with the wiring";

        // Axis 5 is never driven.
        EXPECT_EQ(t.SortieDir[5], 0);
        EXPECT_EQ(t.SortieStep[5], 0);
        EXPECT_FALSE(t.InvSignalSortieDir[5]);
        EXPECT_EQ(t.PasParTourMoteur[5], 0);
        EXPECT_EQ(t.MicroPas[5], 1);
        EXPECT_EQ(t.MmParTour[5], 0);
        EXPECT_EQ(t.MmToOrigine[5], 0);

        // These bytes are the same for the four types and, in a later test, for a section without
        // any key, so they do not depend on the machine's settings.
        const AxesOctets types{{5, 9, 6, 10, 0}};
        EXPECT_EQ(t.TypeAxeInterpolateur, types);
        EXPECT_EQ(t.VmaxSansAccXY, c.vmaxSans);
        EXPECT_EQ(t.VmaxAvecAccXY, c.vmaxAvec);
        EXPECT_EQ(t.PenteAcceleration, c.pente);
        // Fields compared with a literal rather than with c have one value shared by the four
        // types.
        EXPECT_EQ(t.VitesseDecoupeParDefaut, 4);
        EXPECT_EQ(t.SaigneeParDefaut, 1);
        EXPECT_EQ(t.VitesseRapideParDefaut, c.rapide);
        EXPECT_EQ(t.Frequence, 50000);
        EXPECT_EQ(t.ChauffeMaxiSur100, c.chauffeMaxi);
        EXPECT_EQ(t.PWMmaxi0to255, c.pwm);
        EXPECT_EQ(t.TempoChauffe, c.tempo);
        EXPECT_TRUE(t.AutoMoteursOff);
        EXPECT_EQ(t.DelaiMoteursOff, 1);
        EXPECT_EQ(t.SwitchsActifs, c.switchs);
        EXPECT_EQ(t.OrientationX, 0);
        EXPECT_TRUE(t.InversionSignalMoteurOnOff);
        EXPECT_EQ(t.CourseX, c.courseX);
        EXPECT_EQ(t.CourseY, c.courseY);
        EXPECT_EQ(t.OrigineEnHaut, c.origineEnHaut);
        EXPECT_EQ(t.MargeFilBloc, c.margeFilBloc);
        EXPECT_EQ(t.MargeFilPlateau, c.margeFilPlateau);
        EXPECT_EQ(t.MargeOrigineBloc, c.margeOrigineBloc);
        EXPECT_EQ(t.OrigineAutomatique, c.origineAuto);
        EXPECT_TRUE(t.ActiverRangementAuto);
        EXPECT_EQ(t.RangementSuivantX, c.rangementX);
        EXPECT_EQ(t.RangementSuivantY, c.rangementY);
    }
}

TEST(TypesMachineIntegres, NamesAreExactAndTheWriterRefusesEightSpellings)
{
    for (const char *nom : {"(Defaut)", "Quol v10", "Quol v12", "Zerb-m1"}) {
        EXPECT_TRUE(EstTypeMachineIntegre(QLatin1String(nom))) << nom;
        EXPECT_TRUE(NomTableReserve(QLatin1String(nom))) << nom;
    }
    // One further spelling per type is closed to the writer although it is not built in.
    for (const char *nom : {"(defaut)", "QUOL V10", "QUOL V12", "Zerb-M1"}) {
        EXPECT_FALSE(EstTypeMachineIntegre(QLatin1String(nom))) << nom;
        EXPECT_TRUE(NomTableReserve(QLatin1String(nom))) << nom;
    }
    // The reserved names are a list of spellings, not a comparison that ignores case: "QUOL V10"
    // is reserved while "quol v10" is not, and a trailing blank is enough to make a different
    // name.
    for (const char *nom : {"(DEFAUT)", "quol v10", "Zerb-m1 ", "", "Ma table"}) {
        EXPECT_FALSE(NomTableReserve(QLatin1String(nom))) << nom;
    }

    // Another letter case is not built in: its own section is read.
    FauxIni ini = SectionComplete(QStringLiteral("QUOL V10"));
    const TableMachine t = Charger(QStringLiteral("QUOL V10"), ini);
    EXPECT_GT(ini.lectures, 0);
    // 600 is the section's value; the built-in "Quol v10" would have given 304.
    EXPECT_EQ(t.CourseX, 600);
}

// Field and key names do not always agree: Frequence is read from FrequenceInterpolateur,
// DelaiMoteursOff from DelaiAutoMoteursOff and InversionSignalMoteurOnOff from
// InversionSignalOnOffMoteurs. A renamed key would therefore show here as a field that reads 0.
TEST(SectionMachine, ReadsEveryFieldAndDerivesTheOutputs)
{
    FauxIni ini = SectionComplete(QStringLiteral("Atelier"));
    int32_t resultat = 0;
    TableMachine t = Charger(QStringLiteral("Atelier"), ini, &resultat);
    ASSERT_EQ(resultat, ChargementReussi);
    EXPECT_EQ(t.Nom, QStringLiteral("Atelier"));

    // Key suffixes X1, X2, Y1, Y2 are axes 1, 3, 2, 4.
    EXPECT_EQ(t.SortieDir[AxeX1], 2);
    EXPECT_EQ(t.SortieDir[AxeX2], 4);
    EXPECT_EQ(t.SortieDir[AxeY1], 8);
    EXPECT_EQ(t.SortieDir[AxeY2], 10);
    EXPECT_TRUE(t.InvSignalSortieStep[AxeX2]);
    EXPECT_TRUE(t.InvSignalSortieDir[AxeY1]);
    // Listed from output 1. The inverted signals are the STEP of X2 (3 + 128 + 64 = 195 on output
    // 3) and the DIRs of Y1 and Y2 (2 + 64 = 66 and 4 + 64 = 68 on outputs 8 and 10). Outputs 5
    // and 6 carry nothing.
    const SortiesOctets codes{{129, 1, 195, 3, 0, 0, 130, 66, 132, 68}};
    EXPECT_EQ(t.CodeDefinitionSortie, codes);
    EXPECT_EQ(t.PasParTourMoteur[AxeY1], 400);
    EXPECT_EQ(t.MicroPas[AxeY2], 16);
    EXPECT_EQ(t.MmParTour[AxeX1], 1.25f);
    EXPECT_EQ(t.MicroPas[5], 1);

    EXPECT_TRUE(t.InversionSignalMoteurOnOff);
    EXPECT_EQ(t.VmaxSansAccXY, 5.5f);
    EXPECT_EQ(t.VmaxAvecAccXY, 9.0f);
    EXPECT_EQ(t.PenteAcceleration, 7);
    EXPECT_EQ(t.Frequence, 40000);
    EXPECT_EQ(t.ChauffeMaxiSur100, 75);
    EXPECT_EQ(t.PWMmaxi0to255, 191); // 75 x 255 / 100 = 191.25
    EXPECT_TRUE(t.AutoMoteursOff);
    EXPECT_EQ(t.DelaiMoteursOff, 3);
    EXPECT_EQ(t.VitesseDecoupeParDefaut, 3.5f);
    // 0.8 has no exact binary form, so this equality holds only if the text is converted to the
    // same nearest float as the literal.
    EXPECT_EQ(t.SaigneeParDefaut, 0.8f);
    EXPECT_EQ(t.VitesseRapideParDefaut, 12.0f);
    EXPECT_EQ(t.CourseX, 600);
    EXPECT_EQ(t.CourseY, 300);
    EXPECT_TRUE(t.OrigineEnHaut);
    EXPECT_EQ(t.MargeFilBloc, 10.5f);
    EXPECT_EQ(t.MargeFilPlateau, 1.25f);
    EXPECT_EQ(t.MargeOrigineBloc, 4.0f);
    EXPECT_EQ(t.TempoChauffe, 3);
    EXPECT_TRUE(t.SwitchsActifs);
    EXPECT_FALSE(t.OrigineAutomatique);
    EXPECT_EQ(t.MmToOrigine[AxeX1], 1.5f);
    EXPECT_EQ(t.MmToOrigine[AxeY2], 2.0f);
    EXPECT_EQ(t.MmToOrigine[5], 0);
    EXPECT_FALSE(t.ActiverRangementAuto);
    EXPECT_EQ(t.RangementSuivantX, 100);
    EXPECT_EQ(t.RangementSuivantY, 50);
    EXPECT_EQ(t.OrientationX, 0);
}

// For LireTableMachine an absent section is a success, not a refusal: each key reads as empty,
// hence 0. The exceptions are TempoChauffe, which has a floor of 1, and the values of the undriven
// axis 5.
TEST(SectionMachine, MissingSectionGivesZerosAndKeepsTheName)
{
    FauxIni ini; // no section at all
    TableMachine t;
    t.Nom = QStringLiteral("Absente");
    // A leftover value that must become 0, which proves that the load replaces a field even when
    // its key is missing.
    t.CourseX = 123;
    // The name passed in is a field of the very table being filled, so the load has to work with
    // that aliasing.
    ASSERT_EQ(LireTableMachine(t.Nom, ini.Lecteur(), t), ChargementReussi);
    EXPECT_EQ(t.Nom, QStringLiteral("Absente"));
    EXPECT_EQ(t.CourseX, 0);
    EXPECT_EQ(t.CodeDefinitionSortie, SortiesOctets{});
    EXPECT_EQ(t.TempoChauffe, 1);
    EXPECT_EQ(t.PWMmaxi0to255, 0);
    EXPECT_FALSE(t.AutoMoteursOff);
    EXPECT_EQ(t.MicroPas[AxeX1], 0);
    EXPECT_EQ(t.MicroPas[5], 1);
    const AxesOctets types{{5, 9, 6, 10, 0}};
    EXPECT_EQ(t.TypeAxeInterpolateur, types);
}

// One key of the complete section replaced by valeur, and the check to run on the table that
// results.
struct CasCle
{
    const char *cle;
    const char *valeur;
    std::function<void(const TableMachine &)> verifier;
};

TEST(SectionMachine, WiringAndNumberRules)
{
    const CasCle cas[] = {
        // Two signals on one output: the STEP of Y2, read after every DIR, owns output 5, while
        // SortieDir of X1 still says 5.
        {"SortieDirX1", "5",
         [](const TableMachine &t) {
             EXPECT_EQ(t.SortieDir[AxeX1], 5);
             // Output 2 held the DIR of X1 in the complete section; moving that signal to output 5
             // leaves it without a code.
             EXPECT_EQ(t.CodeDefinitionSortie[2], 0);
         }},
        {"SortieDirX2", "11",
         [](const TableMachine &t) {
             // The field keeps the number as read, but 11 lies beyond the ten outputs and so
             // produces no code.
             EXPECT_EQ(t.SortieDir[AxeX2], 11);
             EXPECT_EQ(t.CodeDefinitionSortie[4], 0) << "output 4 lost X2's DIR";
         }},
        {"SortieDirX2", "0", [](const TableMachine &t) { EXPECT_EQ(t.SortieDir[AxeX2], 0); }},
        // Inversion flags of the outputs are rounded first; other flags must be exactly 1.
        {"InvSignalSortieDirX1", "1.2",
         [](const TableMachine &t) { EXPECT_EQ(t.CodeDefinitionSortie[2], 65); }},
        {"InvSignalSortieDirY1", "0.4",
         [](const TableMachine &t) { EXPECT_EQ(t.CodeDefinitionSortie[8], 2); }},
        {"SwitchsActifs", "1.2", [](const TableMachine &t) { EXPECT_FALSE(t.SwitchsActifs); }},
        {"SwitchsActifs", "1.0", [](const TableMachine &t) { EXPECT_TRUE(t.SwitchsActifs); }},
        {"OrigineEnHaut", "-1", [](const TableMachine &t) { EXPECT_FALSE(t.OrigineEnHaut); }},
        // Integers round half to even.
        {"CourseX", "980.0", [](const TableMachine &t) { EXPECT_EQ(t.CourseX, 980); }},
        {"CourseX", "980.5", [](const TableMachine &t) { EXPECT_EQ(t.CourseX, 980); }},
        {"CourseX", "981.5", [](const TableMachine &t) { EXPECT_EQ(t.CourseX, 982); }},
        {"MicroPasX1", "7.5", [](const TableMachine &t) { EXPECT_EQ(t.MicroPas[AxeX1], 8); }},
        // A decimal comma written by hand still reads.
        {"MargeFilBloc", "12,5", [](const TableMachine &t) { EXPECT_EQ(t.MargeFilBloc, 12.5f); }},
        // The heat ceiling rounds down; its byte rounds half to even.
        {"ChauffeMaxiSur100", "80.7",
         [](const TableMachine &t) {
             // The byte is computed from the ceiling already rounded down: 80 x 255 / 100 = 204,
             // whereas 80.7 would have given 205.785 and so 206.
             EXPECT_EQ(t.ChauffeMaxiSur100, 80);
             EXPECT_EQ(t.PWMmaxi0to255, 204);
         }},
        {"ChauffeMaxiSur100", "70", [](const TableMachine &t) { EXPECT_EQ(t.PWMmaxi0to255, 178); }},
        {"ChauffeMaxiSur100", "100",
         [](const TableMachine &t) { EXPECT_EQ(t.PWMmaxi0to255, 255); }},
        {"TempoChauffe", "0", [](const TableMachine &t) { EXPECT_EQ(t.TempoChauffe, 1); }},
        {"TempoChauffe", "", [](const TableMachine &t) { EXPECT_EQ(t.TempoChauffe, 1); }},
        {"TempoChauffe", "-5", [](const TableMachine &t) { EXPECT_EQ(t.TempoChauffe, 1); }},
        {"OrientationX", "1", [](const TableMachine &t) { EXPECT_EQ(t.OrientationX, 0); }},
    };
    for (const CasCle &c : cas) {
        SCOPED_TRACE(std::string(c.cle) + " = " + c.valeur);
        // Rebuilt for each case, so that one override never leaks into the next.
        FauxIni ini = SectionComplete(QStringLiteral("T"));
        ini.cles.insert(QLatin1String(c.cle), QLatin1String(c.valeur));
        // A collision needs two keys while a case holds only one, so the second is added here.
        if (QLatin1String(c.cle) == QLatin1String("SortieDirX1")) {
            ini.cles.insert(QStringLiteral("SortieStepY2"), QStringLiteral("5"));
        }
        int32_t resultat = 0;
        const TableMachine t = Charger(QStringLiteral("T"), ini, &resultat);
        ASSERT_EQ(resultat, ChargementReussi);
        c.verifier(t);
    }

    // The output collision above, with the STEP signal inverted.
    FauxIni ini = SectionComplete(QStringLiteral("T"));
    ini.cles.insert(QStringLiteral("SortieDirX1"), QStringLiteral("5"));
    ini.cles.insert(QStringLiteral("SortieStepY2"), QStringLiteral("5"));
    const TableMachine t = Charger(QStringLiteral("T"), ini);
    // 132 is the STEP of Y2, 4 + 128. Had the DIR of X1 won the output, the code would be 1.
    EXPECT_EQ(t.CodeDefinitionSortie[5], 132);
    ini.cles.insert(QStringLiteral("InvSignalSortieStepY2"), QStringLiteral("1"));
    EXPECT_EQ(Charger(QStringLiteral("T"), ini).CodeDefinitionSortie[5], 196);
}

// A number too large or too small for its field is neither clipped nor wrapped: the whole load is
// refused, even if the other keys are good.
TEST(SectionMachine, ValueThatDoesNotFitItsFieldIsAFailedLoad)
{
    // 400 digits exceed even a double, whose limit is about 1.8e308, so the conversion itself
    // overflows.
    const std::string tropDeChiffres(400, '9');
    // Several values sit just past an integer limit: 256 is one more than a byte holds, 32768 one
    // more than a signed 16-bit integer, and 3000000000 is above the signed 32-bit maximum of
    // 2147483647. For the heat ceiling, 129 x 255 = 32895 already passes 32767, while 128 x 255 =
    // 32640 does not.
    const std::pair<const char *, std::string> cas[] = {
        {"SortieDirX1", "256"},          {"SortieStepY2", "-1"},
        {"SortieDirY1", "40000"},        {"InvSignalSortieDirX1", "40000"},
        {"PenteAcceleration", "256"},    {"PenteAcceleration", "-1"},
        {"MicroPasX2", "32768"},         {"TempoChauffe", "32768"},
        {"DelaiAutoMoteursOff", "300"},  {"FrequenceInterpolateur", "3000000000"},
        {"CourseY", "-3000000000"},      {"RangementSuivantX", tropDeChiffres},
        {"ChauffeMaxiSur100", "129"},    {"ChauffeMaxiSur100", "-129"},
        {"MmParTourY2", tropDeChiffres}, {"VmaxAvecAccXY", "-" + tropDeChiffres},
    };
    for (const auto &[cle, valeur] : cas) {
        // Only the first 12 characters are traced, to keep the 400-digit values out of the
        // message.
        SCOPED_TRACE(std::string(cle) + " = " + valeur.substr(0, 12));
        FauxIni ini = SectionComplete(QStringLiteral("T"));
        ini.cles.insert(QLatin1String(cle), QString::fromStdString(valeur));
        TableMachine t = TableMachine{};
        // A value other than the default and other than the section's 600, so that both a reset
        // and a partial load would be caught by the comparison.
        t.CourseX = 42;
        const TableMachine avant = t;
        EXPECT_EQ(LireTableMachine(QStringLiteral("T"), ini.Lecteur(), t), ChargementRefuse);
        EXPECT_EQ(t, avant) << "a refused load changes nothing";
    }
}

// The name becomes part of the "[Machine_...]" header line, where a bracket, a line break or an
// equals sign could end the header early or make the line read as something else.
TEST(SectionMachine, NamesThatWouldBreakTheSectionHeaderAreRefused)
{
    const QString noms[] = {
        QStringLiteral("a]b"),  QStringLiteral("[a"),   QStringLiteral("a=b"),
        QStringLiteral("a\rb"), QStringLiteral("a\nb"), QString(QChar(u'\0')) + QStringLiteral("a"),
    };
    for (const QString &nom : noms) {
        FauxIni ini;
        TableMachine t;
        EXPECT_FALSE(NomTableUtilisable(nom));
        EXPECT_EQ(LireTableMachine(nom, ini.Lecteur(), t), ChargementRefuse);
        // The refusal comes before the first read, so a bad name never reaches the settings file.
        EXPECT_EQ(ini.lectures, 0);
    }
    // Blanks, parentheses, dots, dashes and even an empty name are usable; being usable is a
    // separate question from being reserved.
    for (const char *nom : {"Atelier 2", "", "(x)", "a-b_c.d"}) {
        EXPECT_TRUE(NomTableUtilisable(QLatin1String(nom))) << nom;
    }
}

TEST(SectionMachine, ReadFromASettingsFile)
{
    // A settings file as the program leaves it: CR LF, other sections around, the section
    // header in another letter case, blanks around values.
    QTemporaryDir dossier;
    const QString chemin = dossier.filePath(QStringLiteral("Tarvelo.ini"));
    QFile fichier(chemin);
    ASSERT_TRUE(fichier.open(QIODevice::WriteOnly));
    // Opened without QIODevice::Text, so the CR LF pairs reach the disk exactly as written. The
    // neighbouring sections also hold a CourseX: Machine_Atelier2 comes first and merely begins
    // with the wanted name, and Matiere_Par defaut follows.
    fichier.write("[Parametres]\r\nMachineUtilisee=Atelier\r\n"
                  "[Machine_Atelier2]\r\nCourseX=111.0\r\n"
                  "[machine_atelier]\r\nSortieDirX1=2\r\nSortieStepX1=1\r\n"
                  "InvSignalSortieStepX1=1\r\nCourseX = 600.0 \r\nCourseY=300,0\r\n"
                  "ChauffeMaxiSur100=70\r\nOrientationX=1\r\n"
                  "[Matiere_Par defaut]\r\nCourseX=5\r\n");
    // Closing flushes the buffered text; the reader below opens the file again by its path.
    fichier.close();

    // The null default makes a missing key look the same as it does with FauxIni.
    const LecteurCleIni lire = [&](const QString &section, const QString &cle) {
        return platform::profileReadString(chemin, section, cle, QString());
    };
    TableMachine t;
    ASSERT_EQ(LireTableMachine(QStringLiteral("Atelier"), lire, t), ChargementReussi);
    // 111 would mean that the section was matched by prefix, 5 that the reading ran on into the
    // following section.
    EXPECT_EQ(t.CourseX, 600);
    EXPECT_EQ(t.CourseY, 300);
    EXPECT_EQ(t.CodeDefinitionSortie[1], 129 + 64);
    // No inversion key for this DIR in the file, so it reads as 0 and the code is the bare axis
    // number.
    EXPECT_EQ(t.CodeDefinitionSortie[2], 1);
    EXPECT_EQ(t.PWMmaxi0to255, 178);
    EXPECT_EQ(t.OrientationX, 0);
    EXPECT_EQ(t.Frequence, 0) << "a key missing from the section reads 0";
    platform::profileCacheClear();
}

// ChargerTypeMachine reads and writes program-wide state, so these tests would affect one another
// without a reset.
class ChargerTypeMachineTest : public ::testing::Test
{
protected:
    void TearDown() override
    {
        // The installed reader points to a FauxIni local to the test body, which is already
        // destroyed at this point. TearDown also runs after a failed ASSERT, so the dangling
        // reader never survives the test.
        DefinirLecteurCleIni(nullptr);
        TableMachineCourante = TableMachine{};
    }
};

TEST_F(ChargerTypeMachineTest, LoadsTheTableInForceAndItsImage)
{
    FauxIni ini = SectionComplete(QStringLiteral("Atelier"));
    // Installed once: since the reader looks at ini itself, the keys changed further down are seen
    // by the second load.
    DefinirLecteurCleIni(ini.Lecteur());
    TableMachineCourante.Nom = QStringLiteral("Atelier");
    TableMachineCourante.NumeroMemoire = 1;
    ASSERT_EQ(ChargerTypeMachine(TableMachineCourante.Nom, QStringLiteral("Main")),
              ChargementReussi);
    EXPECT_EQ(TableMachineCourante.Nom, QStringLiteral("Atelier"));
    EXPECT_EQ(TableMachineCourante.NumeroMemoire, 1);
    EXPECT_EQ(TableMachineCourante.CourseX, 600);
    // The image and the current Y travel are updated by the same call that fills the table.
    EXPECT_EQ(TableInterpolateur.Frequence, 40000);
    EXPECT_EQ(CourseYCourante, 300);

    // A heat ceiling of 101 % fits the table's fields but gives no PWM byte: refused, and the
    // table in force and its image stay those of the last good load.
    ini.cles.insert(QStringLiteral("ChauffeMaxiSur100"), QStringLiteral("101"));
    // Changed together with the ceiling so that a load which wrote fields before finding the fault
    // would show 700 here. The fault is 101 x 255 / 100 = 257.55, more than a byte holds.
    ini.cles.insert(QStringLiteral("CourseX"), QStringLiteral("700"));
    const TableMachine avant = TableMachineCourante;
    const ImageTableInterpolateur imageAvant = TableInterpolateur;
    EXPECT_EQ(ChargerTypeMachine(TableMachineCourante.Nom, QStringLiteral("Main")),
              ChargementRefuse);
    EXPECT_EQ(TableMachineCourante, avant);
    EXPECT_EQ(TableInterpolateur, imageAvant);

    // A built-in name needs no settings reader.
    DefinirLecteurCleIni(nullptr);
    QString nom = QStringLiteral("Quol v12");
    ASSERT_EQ(ChargerTypeMachine(nom, QStringLiteral("comboMachines_click")), ChargementReussi);
    // The settings are now those of "Quol v12" while Nom still says "Atelier": setting the name is
    // left to the caller.
    EXPECT_EQ(TableMachineCourante.Nom, QStringLiteral("Atelier")) << "the loader never renames";
    EXPECT_EQ(TableMachineCourante.PWMmaxi0to255, 178);
    EXPECT_EQ(TableInterpolateur.PWMmaxi0to255, 178);

    // Without a settings reader another name is not taken for a table of zeros.
    QString autre = QStringLiteral("Atelier");
    // An absent section read through a reader loads as zeros, but no reader at all is a refusal,
    // and the "Quol v12" values stay in force.
    EXPECT_EQ(ChargerTypeMachine(autre, QStringLiteral("Main")), ChargementRefuse);
    EXPECT_EQ(TableMachineCourante.PWMmaxi0to255, 178);
}

} // namespace
