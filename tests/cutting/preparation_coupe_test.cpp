/*
 * Runs the whole preparation of a cut against the built-in machine table. PreparerCoupe takes the
 * assembled path from the global SequenceAssemblee and the options from a parameter structure. It
 * returns a status, a message number and an information text, and leaves the offset path, the
 * final path, the step path and the salvos in globals. Because of these globals, the fixture
 * rebuilds the machine and the path before each test and cancels the cut afterwards. The last test
 * covers the step before, where the parameters are gathered from the values in force.
 */
#include "cutting/model/decoupe.h"

#include "core/model/demarrage.h"
#include "core/model/gestion_ini.h"
#include "core/model/image_table.h"
#include "core/model/salves.h"
#include "core/model/type_machine.h"
#include "outils_decoupe.h"
#include "platform/core/dialogs.h"
#include "texts/model/textes.h"

#include <gtest/gtest.h>

namespace {

// The built-in "(Defaut)" machine in force: travel 980 x 510, o = 5, m = 15, plate 1 mm, cutting
// speed 4, rapid 8 mm/s, kerf 1 mm, heat-up 2 s, 50 kHz.
class PreparerCoupeTest : public ::testing::Test
{
protected:
    // Also called directly by the failure test, so it has to restore the machine and the path
    // whatever state they were left in.
    void SetUp() override
    {
        TableMachineCourante = TableMachine{};
        TableMachineCourante.Nom = QStringLiteral("(Defaut)");
        ASSERT_EQ(LireTableMachine(TableMachineCourante.Nom, nullptr, TableMachineCourante),
                  ChargementReussi);
        ASSERT_TRUE(PreparerTableInterpolateur());
        CalculTableDiviseursVitesse();
        // An open path of four points: right, up, then back to the left.
        SequenceAssemblee = Chemin({{50, 30}, {150, 30}, {150, 80}, {60, 80}});
    }
    void TearDown() override
    {
        AnnulerDecoupe();
        SequenceAssemblee = Sequence();
        TableMachineCourante = TableMachine{};
    }

    // Reads the machine from the table in force, so SetUp must have loaded it first. Speed 6 and
    // kerf 2 differ from the table's 4 and 1, which shows which source a result came from.
    ParametresPreparationDecoupe Parametres(bool expert = false)
    {
        ParametresPreparationDecoupe p;
        p.Decoupe.Machine = MesuresMachineCourantes();
        p.Decoupe.Bloc = {200, 100};
        p.Decoupe.ModeExpert = expert;
        p.Decoupe.ChauffeCourante = 50;
        p.Decoupe.VitesseCourante = 6;
        p.Decoupe.SaigneeCourante = 2;
        p.Decoupe.Decalage = OptionDecalage::Gauche;
        p.NbTransf = 1;
        p.NomMatiere = QStringLiteral("Par defaut");
        p.SaigneeMatiere = 2;
        p.LibelleDuree = QStringLiteral("Durée :");
        p.Separateur = QStringLiteral(",");
        return p;
    }

    // Must be declared before the member below, which is built from a reference to it; members are
    // destroyed in reverse order, so the service outlives its installation.
    platform::ScriptedDialogService dialogues;
    platform::ScopedDialogs installes{dialogues};
};

TEST_F(PreparerCoupeTest, PreparesPathsSalvosAndText)
{
    const PreparationDecoupe r = PreparerCoupe(Parametres());
    ASSERT_TRUE(r.Lancable());
    EXPECT_EQ(r.Message, 0);
    EXPECT_FALSE(r.Depassement);
    // Half of the table's 1 mm kerf, negative for the left. The kerf of 2 in the parameters does
    // not count in Normal mode.
    EXPECT_EQ(DecalageApplique, -0.5f);
    // Approach, cut path and return share one point at each of the two joints, which leaves 8
    // points.
    EXPECT_EQ(TrajetDecoupe.NbPoints(), 3 + 4 + 3 - 2);
    EXPECT_EQ(TrajetPasDecoupe.NbPoints, TrajetDecoupe.NbPoints());
    // 8 points make 7 moves; with the heat-up and the end that is 9 salvos.
    EXPECT_EQ(SalvesDecoupe.size(), std::size_t(TrajetDecoupe.NbPoints()) + 1)
        << "heat-up, one salvo per move, end";
    EXPECT_EQ(r.TempoChauffe, 2);
    EXPECT_GT(r.DureeMouvement, 0);
    // The speed keeps its decimal point although the separator passed in is a comma. The duration
    // itself is not compared.
    EXPECT_TRUE(r.TexteInformation.startsWith(QStringLiteral("Vitesse : 4.0mm/s - Durée :")));
    EXPECT_TRUE(r.TexteInformation.endsWith(
        QStringLiteral("\r\nChauffe : 50,0% - Décalage : -0,5mm\r\nMatière : Par defaut - "
                       "Saignée : 1,0mm")));
    EXPECT_TRUE(dialogues.messages().isEmpty());
}

TEST_F(PreparerCoupeTest, ExpertModeSpeedsAndKerf)
{
    const PreparationDecoupe r = PreparerCoupe(Parametres(true));
    ASSERT_TRUE(r.Lancable());
    // Expert mode takes the kerf in force: half of 2 mm, to the left.
    EXPECT_EQ(DecalageApplique, -1.0f);
    for (const PointSequence &p : TrajetDecoupe.Points) {
        EXPECT_EQ(p.Vitesse, p.Rapide ? 8.0f : 6.0f);
    }
    EXPECT_TRUE(r.TexteInformation.contains(QStringLiteral("Vitesse : 6.0mm/s")));
    EXPECT_TRUE(r.TexteInformation.endsWith(QStringLiteral("Saignée : 2,0mm")));
}

// Regression guards: a failed preparation kept the salvos of an earlier option and still offered
// the launch. Each failure names one message and leaves nothing to stream.
TEST_F(PreparerCoupeTest, FailuresLeaveNothingLaunchable)
{
    const struct
    {
        const char *cas;
        // Edits the parameters, the global path or both, just before the preparation that must
        // fail.
        std::function<void(ParametresPreparationDecoupe &)> changer;
        StatutPreparationDecoupe statut;
        int message;
    } cas[] = {
        {"no placed profile", [](auto &p) { p.NbTransf = 0; },
         StatutPreparationDecoupe::AucunProfil, 37},
        {"cut path wholly outside the area", [](auto &) { SequenceAssemblee = Sequence(); },
         StatutPreparationDecoupe::TrajetVide, 37},
        {"offset refused",
         [](auto &) {
             // The first two points are only 0.001 mm apart, too close to be offset.
             SequenceAssemblee = Chemin({{50, 30}, {50.001f, 30}, {90, 60}});
         },
         StatutPreparationDecoupe::DecalageRefuse, 1},
        {"offset below the plate",
         [](auto &p) {
             // The run lies on the plate line at Y = 1, so 0.5 mm to the right puts all of it at Y
             // = 0.5, below the plate.
             SequenceAssemblee = Chemin({{50, 1}, {150, 1}});
             p.Decoupe.Decalage = OptionDecalage::Droite;
         },
         StatutPreparationDecoupe::DecalageHorsZone, 37},
        {"salvos fail on a zero speed",
         [](auto &p) {
             // Expert mode is needed here, as Normal mode would take the table's speed and never
             // see the zero.
             p.Decoupe.ModeExpert = true;
             p.Decoupe.VitesseCourante = 0;
         },
         StatutPreparationDecoupe::EchecSalves, 36},
    };
    for (const auto &c : cas) {
        // Undoes the path change made by the previous case.
        SetUp();
        // A successful preparation comes first, so that there are old salvos and paths for the
        // failure to clear.
        ASSERT_TRUE(PreparerCoupe(Parametres()).Lancable()) << c.cas;
        ASSERT_FALSE(SalvesDecoupe.empty());
        ParametresPreparationDecoupe p = Parametres();
        c.changer(p);
        const PreparationDecoupe r = PreparerCoupe(p);
        EXPECT_FALSE(r.Lancable()) << c.cas;
        EXPECT_EQ(r.Statut, c.statut) << c.cas;
        EXPECT_EQ(r.Message, c.message) << c.cas;
        EXPECT_TRUE(SalvesDecoupe.empty()) << c.cas;
        EXPECT_EQ(TrajetPasDecoupe.NbPoints, 0) << c.cas;
        EXPECT_TRUE(TrajetPasDecoupe.Cote1.empty()) << c.cas;
        EXPECT_EQ(TrajetDecoupe.NbPoints(), 0) << c.cas;
        EXPECT_EQ(SequenceDecalee.NbPoints(), 0) << c.cas;
    }
}

TEST_F(PreparerCoupeTest, ClippedOffsetIsPreparedWithItsNotice)
{
    SequenceAssemblee = Chemin({{50, 1}, {150, 1}, {150, 50}});
    ParametresPreparationDecoupe p = Parametres();
    p.Decoupe.Decalage = OptionDecalage::Droite;
    const PreparationDecoupe r = PreparerCoupe(p);
    EXPECT_TRUE(r.Lancable());
    EXPECT_TRUE(r.Depassement) << "message 52";
    // The offset corner falls at (150.5, 0.5); clipping moves the start up to the plate line and
    // marks it with the bottom border code.
    EXPECT_EQ(SequenceDecalee.Points.front().CodeBord, BordBas);
}

// Regression guard: the cancel emptied the points and kept the counts.
TEST_F(PreparerCoupeTest, CancelEmptiesPointsAndCounts)
{
    ASSERT_TRUE(PreparerCoupe(Parametres()).Lancable());
    AnnulerDecoupe();
    EXPECT_EQ(TrajetDecoupe.NbPoints(), 0);
    EXPECT_EQ(SequenceDecalee.NbPoints(), 0);
    // The step path keeps its count in a field beside the point arrays, so emptying the arrays
    // alone would leave it stale.
    EXPECT_EQ(TrajetPasDecoupe.NbPoints, 0);
    EXPECT_TRUE(TrajetPasDecoupe.Cote2.empty());
    EXPECT_TRUE(SalvesDecoupe.empty());
}

// The values in force reach the preparation: the exact mode text, the material in use and the
// interface's duration label.
TEST_F(PreparerCoupeTest, ParametersFromTheValuesInForce)
{
    ChargerLangueFrancais();
    // Mode and material are globals that this test overwrites; they are put back at its end. The
    // checks in between are EXPECT ones, so a failure does not skip that.
    const QString mode = ModeNormalExpert;
    const LigneMatiere matiere = MatiereCourante;
    ModeNormalExpert = QStringLiteral("Expert");
    MatiereCourante = {QStringLiteral("Balsa"), 70, 3, 0.8f};
    ChauffeCourante = 70;
    VitesseCourante = 3;
    SaigneeCourante = 0.8f;
    OptionsPreparationDecoupe o;
    o.Bloc = {300, 50};
    o.NbTransf = 2;
    o.Decalage = OptionDecalage::Droite;
    o.StyleEntree = 2;
    o.RetourRapide = false;
    const ParametresPreparationDecoupe p = ParametresPreparationCourants(o);
    EXPECT_TRUE(p.Decoupe.ModeExpert);
    // Comes from the built-in machine loaded by SetUp, not from the options.
    EXPECT_EQ(p.Decoupe.Machine.CourseX, 980);
    EXPECT_EQ(p.Decoupe.Bloc.X, 300);
    EXPECT_EQ(p.Decoupe.SaigneeCourante, 0.8f);
    EXPECT_EQ(p.Decoupe.Decalage, OptionDecalage::Droite);
    EXPECT_EQ(p.Decoupe.StyleEntree, 2);
    EXPECT_FALSE(p.Decoupe.RetourRapide);
    EXPECT_EQ(p.NbTransf, 2);
    EXPECT_EQ(p.NomMatiere, QStringLiteral("Balsa"));
    EXPECT_EQ(p.SaigneeMatiere, 0.8f);
    EXPECT_EQ(p.LibelleDuree, QStringLiteral("Durée :"));
    ModeNormalExpert = QStringLiteral("expert");
    EXPECT_FALSE(ParametresPreparationCourants(o).Decoupe.ModeExpert) << "compared exactly";
    ModeNormalExpert = mode;
    MatiereCourante = matiere;
}

} // namespace
