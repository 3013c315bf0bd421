// The parameters window's frame, validation and saving, and the creation and deletion of tables.
#include "core/model/image_table.h"
#include "machine_parameters/gui/fenetre_parametres.h"
#include "machine_parameters/model/section_machine.h"
#include "platform/core/stop_signals.h"
#include "platform/core/text_codec.h"

#include <QCheckBox>
#include <QLocale>
#include <QSlider>

#include <clocale>
#include <csignal>

namespace {

class CadreTest : public FenetreParametresTest
{
protected:
    void SetUp() override
    {
        FenetreParametresTest::SetUp();
        premierDemarrage = Ini();
    }

    // A settings file edited by hand: the first-run file and machine sections holding the
    // "(Defaut)" values (CourseX = 980 unless given), headers written as given, the whole file
    // in UTF-8 or as the older Windows program wrote it. The tables are listed afresh and
    // "(Defaut)" is in force.
    void FichierEditeALaMain(const std::vector<std::pair<QString, int32_t>> &sections,
                             bool windows1252 = false)
    {
        QString texte;
        for (const auto &[entete, courseX] : sections) {
            TableMachine table = TableMachineCourante;
            table.CourseX = courseX;
            texte += entete + QStringLiteral("\r\n");
            for (const auto &[cle, valeur] : ValeursSectionMachine(table))
                texte += cle + QLatin1Char('=') + valeur + QStringLiteral("\r\n");
        }
        QFile fichier(CheminFichierIni);
        ASSERT_TRUE(fichier.open(QIODevice::WriteOnly | QIODevice::Truncate));
        fichier.write(premierDemarrage);
        fichier.write(windows1252 ? platform::encodeWindows1252(texte) : texte.toUtf8());
        fichier.close();
        platform::profileCacheClear();
        ChargerMachinesDuIniDansTableau();
        TableMachineCourante.Nom = QStringLiteral("(Defaut)");
        ASSERT_EQ(ChargerTypeMachine(TableMachineCourante.Nom, QStringLiteral("test")),
                  ChargementReussi);
        DetruireFenetreParametresTables();
    }
    // Chooses a listed table as the user does.
    static void Choisir(frmParametresTables &f, const QString &nomTable)
    {
        const int i = f.comboMachines->findText(nomTable, Qt::MatchExactly);
        ASSERT_GE(i, 0) << nomTable.toStdString() << " is not listed";
        f.comboMachines->setCurrentIndex(i);
        f.comboMachines_Click();
    }
    static TableMachine Enregistree(const QString &nomTable)
    {
        TableMachine table;
        const LecteurCleIni lire = [](const QString &s, const QString &c) {
            return LireCleIni(s, c, QString());
        };
        EXPECT_EQ(LireTableMachine(nomTable, lire, table), ChargementReussi);
        return table;
    }

    QByteArray premierDemarrage;
};

bool Verrouillee(const frmParametresTables &f)
{
    return !f.cmdGoIncrements->isEnabled() && !f.cmdGoValeurs->isEnabled() &&
           !f.cmdMoteursOff->isEnabled() && !f.optChauffeParam->isEnabled() &&
           !f.imgMiniCadenas(0)->isHidden();
}

TEST_F(CadreTest, OpeningWithAndWithoutTheBoard)
{
    frmParametresTables &f = Ouverte();
    EXPECT_EQ(f.windowTitle(), QStringLiteral("Paramètres de la machine"));
    EXPECT_EQ(f.optChoixMemoire(0)->text(), QStringLiteral("n°1 : (Defaut)"));
    EXPECT_EQ(f.optChoixMemoire(1)->text(), QStringLiteral("n°2 : "));
    EXPECT_TRUE(InterfaceDetectee);
    EXPECT_EQ(CouleurFondEtiquette(&info), QColor(CouleurVertClair));
    EXPECT_EQ(f.comboMachines->currentText(), QStringLiteral("(Defaut)"));
    // A built-in table: shown, locked, marked reserved; the tests wait for a validation.
    EXPECT_TRUE(f.lblNomReserve->isVisibleTo(&f));
    EXPECT_FALSE(f.pagesVexlor[0]->isEnabled());
    EXPECT_FALSE(f.imgPetitCadenas(2)->isHidden());
    EXPECT_EQ(f.txtMmParTour(0)->text(), QStringLiteral("40.0"));
    EXPECT_EQ(f.lblFrequenceVexlor->text(), QStringLiteral("50 kHz"));
    EXPECT_TRUE(Verrouillee(f));
    EXPECT_TRUE(f.cmdStopValeurs->isEnabled()) << "STOP stays usable";
    EXPECT_TRUE(f.optReglagesVersManu(1)->isChecked());

    f.hide();
    carte.setConnected(false);
    f.Afficher();
    for (int m = 0; m < 3; ++m)
        EXPECT_EQ(f.optChoixMemoire(m)->text(), QStringLiteral("n°%1 : --------").arg(m + 1));
    EXPECT_FALSE(InterfaceDetectee);
    EXPECT_EQ(CouleurFondEtiquette(&info), QColor(CouleurRougeClair));
    EXPECT_EQ(CouleurFondEtiquette(&correspondance), QColor(CouleurRougeClair));
    EXPECT_TRUE(Verrouillee(f));
    EXPECT_EQ(dialogues.messages().size(), 0);
}

// The whole road of a new table: created from the fields, validated into memory 2 and tested;
// its settings section, its board memory and the program's image of it all agree.
TEST_F(CadreTest, NewTableValidatedIntoMemoryThreeUnderCommaLocale)
{
    const QLocale avant;
    const std::string cAvant = std::setlocale(LC_NUMERIC, nullptr);
    QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
    std::setlocale(LC_NUMERIC, "fr_FR.UTF-8");
    frmParametresTables &f = Ouverte();
    CreerTable(QStringLiteral("Atelier"));
    ASSERT_EQ(TableMachineCourante.Nom, QStringLiteral("Atelier"));
    EXPECT_EQ(f.comboMachines->itemText(0), QStringLiteral("Atelier"));
    EXPECT_FALSE(f.lblNomReserve->isVisibleTo(&f));
    EXPECT_TRUE(f.pagesVexlor[0]->isEnabled());
    EXPECT_EQ(LireCleIni("Parametres", "MachineUtilisee", QString()), QStringLiteral("Atelier"));

    f.txtMmParTour(2)->setText(QStringLiteral("2,5")); // Y1, typed the French way
    f.txtMmFDCOrigine(1)->setText(QStringLiteral("1,5"));
    f.slidChauffeMaxi->setValue(70);
    Clic(f.optChoixMemoire(2));
    Clic(f.optReglagesVersManu(0));
    QLocale::setDefault(avant);
    std::setlocale(LC_NUMERIC, cAvant.c_str());

    EXPECT_EQ(dialogues.messages().size(), 0) << dialogues.messages().value(0).text.toStdString();
    EXPECT_TRUE(f.optReglagesVersManu(0)->isChecked());
    EXPECT_FALSE(Verrouillee(f));
    EXPECT_FALSE(f.pagesVexlor[0]->isEnabled()) << "fields locked while testing";
    EXPECT_FALSE(f.comboMachines->isEnabled());
    EXPECT_EQ(f.optChoixMemoire(2)->text(), QStringLiteral("n°3 : Atelier"));
    EXPECT_TRUE(CorrespondanceTable);
    EXPECT_EQ(CouleurFondEtiquette(&correspondance), QColor(CouleurVertClair));
    EXPECT_EQ(TableMachineCourante.MmParTour[AxeY1], 2.5f);
    EXPECT_EQ(TableMachineCourante.MmToOrigine[AxeX2], 1.5f);
    EXPECT_EQ(TableMachineCourante.NumeroMemoire, 2);

    // The section: 56 keys in order, points only, and it reads back as the table in force.
    const QByteArray ini = Ini();
    const qsizetype debut = ini.indexOf("[Machine_Atelier]\r\n");
    ASSERT_GE(debut, 0);
    QList<QByteArray> lignes = ini.mid(debut).split('\n').mid(1, 56);
    const ClesSectionMachine attendues = ValeursSectionMachine(TableMachineCourante);
    ASSERT_EQ(lignes.size(), 56);
    for (int i = 0; i < 56; ++i) {
        const QByteArray attendue = (attendues[std::size_t(i)].first + QLatin1Char('=') +
                                     attendues[std::size_t(i)].second + QStringLiteral("\r"))
                                        .toUtf8();
        EXPECT_EQ(lignes[i], attendue) << "key " << i + 1;
    }
    EXPECT_TRUE(ini.contains("MmParTourY1=2.5\r\n"));
    EXPECT_TRUE(ini.contains("ChauffeMaxiSur100=70\r\n"));
    TableMachine relue;
    const LecteurCleIni lire = [](const QString &s, const QString &c) {
        return LireCleIni(s, c, QString());
    };
    ASSERT_EQ(LireTableMachine(QStringLiteral("Atelier"), lire, relue), ChargementReussi);
    relue.Nom = TableMachineCourante.Nom;
    relue.NumeroMemoire = TableMachineCourante.NumeroMemoire;
    EXPECT_EQ(relue, TableMachineCourante);

    // The board memory holds exactly the program's image of the table.
    const ImageTableInterpolateur image = CalculerImageTable(TableMachineCourante).value();
    EXPECT_EQ(image, TableInterpolateur);
    const vexlor_sim::BoardMemory &memoire = carte.memory(2);
    const EnteteTable entete = ConstruireEnteteTable(image).value();
    EXPECT_TRUE(std::equal(entete.begin(), entete.end(), memoire.header.begin()));
    const BlocVitessesTable vitesses = ConstruireBlocVitessesTable(image).value();
    EXPECT_TRUE(std::equal(vitesses.begin(), vitesses.end(), memoire.speeds.begin()));
    const BlocOriginesTable origines = ConstruireBlocOriginesTable(image);
    EXPECT_TRUE(std::equal(origines.begin(), origines.end(), memoire.origins.begin()));
    EXPECT_EQ(carte.state().activeMemory, 2);
    // The board link the program runs before every action finds it in memory 2.
    RafraichirLienCarte();
    EXPECT_TRUE(CorrespondanceTable);
    Capture(f, QStringLiteral("parametres_valider_et_tester"));
}

TEST_F(CadreTest, WithoutBoardQuitSavesAndClosesTestSavesAndStaysInEditing)
{
    frmParametresTables &f = Ouverte();
    CreerTable(QStringLiteral("Atelier"));
    carte.setConnected(false);
    f.txtDimensions(0)->setText(QStringLiteral("1200.0"));
    Clic(f.cmdValiderParam);
    EXPECT_FALSE(f.isVisible());
    EXPECT_TRUE(Ini().contains("CourseX=1200.0\r\n"));
    EXPECT_EQ(TableMachineCourante.CourseX, 1200);
    EXPECT_FALSE(CorrespondanceTable);
    EXPECT_EQ(CouleurFondEtiquette(&info), QColor(CouleurRougeClair));

    f.Afficher();
    f.txtDimensions(1)->setText(QStringLiteral("600.0"));
    Clic(f.optReglagesVersManu(0));
    EXPECT_EQ(Messages(QStringLiteral("Operation impossible, l'interface n'est pas détectée.")), 1);
    EXPECT_TRUE(Ini().contains("CourseY=600.0\r\n"));
    EXPECT_TRUE(f.optReglagesVersManu(1)->isChecked());
    EXPECT_TRUE(Verrouillee(f));
    EXPECT_TRUE(f.isVisible());
    for (const vexlor_sim::LogEntry &e : carte.log())
        EXPECT_FALSE(e.letter == 'T' && e.arg1 == 4) << "no memory written";
}

// A board plugged in after the window was opened: the first validation only reads and shows the
// memory names; the second one writes the chosen memory.
TEST_F(CadreTest, BoardPluggedInSinceTheLastProbe)
{
    carte.setConnected(false);
    frmParametresTables &f = Ouverte();
    carte.setConnected(true);
    Clic(f.optReglagesVersManu(0));
    EXPECT_EQ(Messages(QStringLiteral("L'interface vient d'être branchée")), 1);
    EXPECT_EQ(f.optChoixMemoire(0)->text(), QStringLiteral("n°1 : (Defaut)"));
    EXPECT_TRUE(InterfaceDetectee);
    EXPECT_FALSE(CorrespondanceTable);
    EXPECT_TRUE(f.optReglagesVersManu(1)->isChecked());
    for (const vexlor_sim::LogEntry &e : carte.log())
        EXPECT_FALSE(e.letter == 'T' && e.arg1 == 4) << "no memory written";

    Clic(f.optChoixMemoire(1));
    Clic(f.optReglagesVersManu(0));
    EXPECT_TRUE(CorrespondanceTable);
    EXPECT_EQ(f.optChoixMemoire(1)->text(), QStringLiteral("n°2 : (Defaut)"));
    EXPECT_FALSE(Verrouillee(f));
}

TEST_F(CadreTest, DuplicateOutputsAreRefusedAndNothingIsWritten)
{
    frmParametresTables &f = Ouverte();
    CreerTable(QStringLiteral("Atelier"));
    const QByteArray avant = Ini();
    carte.clearLog();
    f.comboDirOut(0)->setCurrentIndex(0);  // X1 DIR on Out 1
    f.comboStepOut(3)->setCurrentIndex(0); // Y2 STEP on Out 1
    Clic(f.optReglagesVersManu(0));
    EXPECT_EQ(Messages(QStringLiteral("deux sorties 'out' identiques")), 1);
    EXPECT_EQ(f.comboDirOut(0)->palette().color(QPalette::Button), QColor(255, 128, 128));
    EXPECT_EQ(f.comboStepOut(3)->palette().color(QPalette::Button), QColor(255, 128, 128));
    EXPECT_EQ(Ini(), avant);
    EXPECT_EQ(Lettres().find('T'), std::string::npos);
    EXPECT_TRUE(f.optReglagesVersManu(1)->isChecked());
    EXPECT_TRUE(Verrouillee(f));
}

// Regression guard: a zero in steps per turn, micro-steps or mm per turn used to be saved (and
// sent to the board), leaving a table that divides by zero on its first move.
TEST_F(CadreTest, ZeroStepsAreRefusedAtValidation)
{
    frmParametresTables &f = Ouverte();
    CreerTable(QStringLiteral("Atelier"));
    const QByteArray avant = Ini();
    carte.clearLog();
    f.txtMicroPas(1)->setText(QString());
    Clic(f.optReglagesVersManu(0));
    EXPECT_EQ(Messages(QStringLiteral("Valeur nulle impossible")), 1);
    EXPECT_EQ(Ini(), avant);
    EXPECT_EQ(Lettres().find('T'), std::string::npos);
    EXPECT_TRUE(Verrouillee(f));
}

// Regression guard: "Valider et tester" saved the table and put it in force before the board
// write found a value it cannot hold in 16 bits.
TEST_F(CadreTest, AValueTheBoardCannotHoldIsRefusedBeforeTheTableIsSaved)
{
    frmParametresTables &f = Ouverte();
    CreerTable(QStringLiteral("Atelier"));
    const struct
    {
        QLineEdit *champ;
        const char *valeur;
        const char *message;
    } cas[] = {
        {f.txtMmParTour(0), "0.1", "dépasse 65535"}, // 128,000 steps per mm
        {f.txtMmFDCOrigine(0), "9999.0", "plus de 65535 pas"},
    };
    for (const auto &c : cas) {
        SCOPED_TRACE(c.valeur);
        Clic(f.optReglagesVersManu(1));
        const QString avant = c.champ->text();
        const QByteArray ini = Ini();
        const TableMachine enService = TableMachineCourante;
        carte.clearLog();
        dialogues.clear();
        c.champ->setText(QString::fromUtf8(c.valeur));
        Clic(f.optReglagesVersManu(0));
        EXPECT_EQ(Messages(QString::fromUtf8(c.message)), 1);
        EXPECT_EQ(Ini(), ini) << "nothing saved";
        EXPECT_TRUE(TableMachineCourante == enService) << "the table in force stays";
        EXPECT_EQ(Lettres().find('T'), std::string::npos);
        EXPECT_TRUE(Verrouillee(f));
        c.champ->setText(avant);
    }
}

// A listed table that cannot be loaded keeps the table in force; the box says why: a value out
// of its limits, or a name that cannot be a section name (the box used to blame its values).
TEST_F(CadreTest, AListedTableThatCannotBeLoadedSaysWhy)
{
    frmParametresTables &f = Ouverte();
    {
        QFile fichier(CheminFichierIni);
        ASSERT_TRUE(fichier.open(QIODevice::Append));
        fichier.write("[Machine_Pente]\r\nPenteAcceleration=300\r\n"
                      "[Machine_a=b]\r\nCourseX=700\r\n");
    }
    platform::profileCacheClear();
    ChargerMachinesDuIniDansTableau();
    ASSERT_TRUE(NomsMachines.contains(QStringLiteral("a=b")));
    TableMachineCourante.Nom = QStringLiteral("(Defaut)");
    ASSERT_EQ(ChargerTypeMachine(TableMachineCourante.Nom, QStringLiteral("test")),
              ChargementReussi);
    f.RemplirComboMachines();
    const struct
    {
        const char *nom;
        const char *raison;
    } cas[] = {
        {"Pente", "une de ses valeurs dans le fichier de paramètres est hors limites"},
        {"a=b", "son nom contient un caractère qu'un nom de section du fichier de paramètres "
                "ne peut pas contenir"},
    };
    for (const auto &c : cas) {
        SCOPED_TRACE(c.nom);
        dialogues.clear();
        f.comboMachines->setCurrentIndex(f.comboMachines->findText(QString::fromUtf8(c.nom)));
        f.comboMachines_Click();
        ASSERT_EQ(dialogues.messages().size(), 1);
        EXPECT_TRUE(dialogues.messages()[0].text.startsWith(
            QStringLiteral("La table machine \"%1\" ne peut pas être chargée : %2")
                .arg(QString::fromUtf8(c.nom), QString::fromUtf8(c.raison))))
            << dialogues.messages()[0].text.toStdString();
        EXPECT_EQ(TableMachineCourante.Nom, QStringLiteral("(Defaut)"));
        EXPECT_EQ(TableMachineCourante.CourseX, 980);
    }
}

// Regression guards: a failed settings write or board write was followed by "success": the
// tests unlocked, the memory renamed and the match flag raised on a memory holding another table.
TEST_F(CadreTest, FailedSettingsOrBoardWriteKeepsTheTestsLocked)
{
    frmParametresTables &f = Ouverte();
    CreerTable(QStringLiteral("Atelier"));

    carte.failNext('T', 1, -202);
    Clic(f.optChoixMemoire(1));
    Clic(f.optReglagesVersManu(0));
    EXPECT_GE(Messages(QStringLiteral("SauverParamMachineIniEtVexlor")), 1);
    EXPECT_FALSE(CorrespondanceTable);
    EXPECT_EQ(CouleurFondEtiquette(&correspondance), QColor(CouleurRougeClair));
    EXPECT_EQ(f.optChoixMemoire(1)->text(), QStringLiteral("n°2 : "));
    EXPECT_TRUE(Verrouillee(f));
    EXPECT_TRUE(f.optReglagesVersManu(1)->isChecked());
    EXPECT_EQ(TableMachineCourante.Nom, QStringLiteral("Atelier")) << "saved in the program";

    dialogues.clear();
    const QString ini = CheminFichierIni;
    CheminFichierIni = maison.file(QStringLiteral("absent/Tarvelo.ini"));
    Clic(f.optReglagesVersManu(0));
    CheminFichierIni = ini;
    EXPECT_EQ(Messages(QStringLiteral("plantage lors de la sauvegarde dans le fichier .ini")), 1);
    EXPECT_TRUE(Verrouillee(f));
    EXPECT_FALSE(CorrespondanceTable);
}

// A table named by hand with accented letters or the signs of Windows-1252 (the board's one byte
// per character) is saved by "Valider" and by "Valider et tester" with the board plugged in, is
// written to the board and is found again there as the table in force. Such names used to be
// refused, and the typed change was never saved. An ASCII name keeps its bytes.
TEST_F(CadreTest, AccentedNamesAreSavedWrittenAndFoundAgainOnTheBoard)
{
    const struct
    {
        const char *nom;
        bool windows1252; // the settings file as the older Windows program wrote it
        QByteArray octets;
    } cas[] = {
        {"Découpe", false,
         QByteArray("D\xE9"
                    "coupe ")},
        {"Façade", true,
         QByteArray("Fa\xE7"
                    "ade  ")},
        {"Œuvre €", false,
         QByteArray("\x8C"
                    "uvre \x80 ")},
        {"Atelier", false, QByteArray("Atelier ")},
    };
    for (const auto &c : cas) {
        for (const bool tester : {false, true}) {
            const QString nomTable = QString::fromUtf8(c.nom);
            SCOPED_TRACE(c.nom + std::string(tester ? ", Valider et tester" : ", Valider"));
            FichierEditeALaMain({{QStringLiteral("[Machine_") + nomTable + u']', 980}},
                                c.windows1252);
            dialogues.clear();
            frmParametresTables &f = Ouverte();
            Choisir(f, nomTable);
            ASSERT_EQ(TableMachineCourante.Nom, nomTable);
            f.txtDimensions(0)->setText(QStringLiteral("1234.0"));
            Clic(f.optChoixMemoire(1));
            Clic(tester ? static_cast<QAbstractButton *>(f.optReglagesVersManu(0))
                        : f.cmdValiderParam);
            EXPECT_EQ(dialogues.messages().size(), 0)
                << dialogues.messages().value(0).text.toStdString();
            EXPECT_EQ(f.isVisible(), tester);

            EXPECT_TRUE(Ini().contains((QStringLiteral("[Machine_") + nomTable).toUtf8()));
            EXPECT_EQ(Enregistree(nomTable).CourseX, 1234);
            EXPECT_EQ(LireCleIni("Parametres", "MachineUtilisee", QString()), nomTable);
            EXPECT_EQ(QByteArray(reinterpret_cast<const char *>(carte.memory(1).header.data()), 8),
                      c.octets);

            f.hide();
            f.Afficher();
            EXPECT_EQ(f.optChoixMemoire(1)->text(), QStringLiteral("n°2 : ") + nomTable);
            TableMachineCourante.NumeroMemoire = 0;
            RafraichirLienCarte();
            EXPECT_TRUE(CorrespondanceTable);
            EXPECT_EQ(TableMachineCourante.NumeroMemoire, 1);
            EXPECT_EQ(TableMachineCourante.CourseX, 1234);
            EXPECT_EQ(carte.state().activeMemory, 1);
            f.hide();
        }
    }
}

// "Valider et tester" on a board that takes 2 s per exchange, a logout's SIGTERM during the
// board write: the memory gets its header, speeds, origins and activation whole before the end
// goes on, and nothing else reaches the board after them. The next start compares a memory's
// header only: one cut after its speeds used to be taken there for the new table, with the old
// origins.
TEST_F(CadreTest, AStopSignalDuringValiderEtTesterWritesTheMemoryWhole)
{
    FichierEditeALaMain({{QStringLiteral("[Machine_Atelier]"), 980}});
    frmParametresTables &f = Ouverte();
    Choisir(f, QStringLiteral("Atelier"));
    f.txtMmFDCOrigine(0)->setText(QStringLiteral("12.0"));
    Clic(f.optChoixMemoire(1));
    platform::StopSignals signaux([](int) {});
    ASSERT_TRUE(signaux.installed());
    carte.clearLog();
    int ecritures = 0;
    bibliotheque.avantEnvoi = [&](uint8_t lettre) {
        if (lettre == 'T' && ++ecritures == 2) {
            ASSERT_EQ(::raise(SIGTERM), 0);
        }
        platform::clock().pause(2000000);
    };
    Clic(f.optReglagesVersManu(0));
    bibliotheque.avantEnvoi = {};
    std::vector<std::pair<char, uint8_t>> echanges;
    for (const vexlor_sim::LogEntry &e : carte.log())
        echanges.emplace_back(e.letter, e.arg1);
    const std::vector<std::pair<char, uint8_t>> entiere = {{'T', EcrireEnteteTable},
                                                           {'T', EcrireVitessesTable},
                                                           {'T', EcrireOriginesTable},
                                                           {'T', ActiverTable}};
    EXPECT_EQ(echanges, entiere);
    EXPECT_EQ(carte.state().activeMemory, 1);
    QCoreApplication::processEvents();
    BaisserDrapeauxArret();
    // What the same write leaves without any signal.
    ASSERT_TRUE(EcrireTableDansVexlorEtChargerEnRam(2));
    EXPECT_EQ(carte.memory(1), carte.memory(2));
    f.hide();
}

// A name with a character Windows-1252 lacks cannot go to the board: both validations refuse
// before anything is saved and say which character; what was typed stays in the window, and
// "Nouvelle machine..." keeps it under another name.
TEST_F(CadreTest, ANameTheBoardCannotStoreIsRefusedKeepingWhatWasTyped)
{
    FichierEditeALaMain({{QString::fromUtf8("[Machine_Łódź]"), 980}});
    frmParametresTables &f = Ouverte();
    Choisir(f, QString::fromUtf8("Łódź"));
    ASSERT_EQ(dialogues.messages().size(), 0);
    for (QAbstractButton *bouton : {static_cast<QAbstractButton *>(f.optReglagesVersManu(0)),
                                    static_cast<QAbstractButton *>(f.cmdValiderParam)}) {
        SCOPED_TRACE(bouton->objectName().toStdString());
        f.txtDimensions(0)->setText(QStringLiteral("1234.0"));
        const QByteArray ini = Ini();
        carte.clearLog();
        dialogues.clear();
        Clic(bouton);
        EXPECT_EQ(Messages(QString::fromUtf8("le caractère \"Ł\" n'existe pas")), 1);
        EXPECT_EQ(Messages(QStringLiteral("sous un autre nom")), 1);
        EXPECT_EQ(Ini(), ini) << "nothing saved";
        EXPECT_EQ(Lettres().find('T'), std::string::npos) << "nothing written";
        EXPECT_EQ(TableMachineCourante.CourseX, 980) << "the table in force stays";
        EXPECT_TRUE(f.isVisible());
        EXPECT_EQ(f.txtDimensions(0)->text(), QStringLiteral("1234.0"));
        EXPECT_TRUE(f.optReglagesVersManu(1)->isChecked());
        EXPECT_TRUE(f.pagesVexlor[2]->isEnabled());
        EXPECT_TRUE(f.cmdNouvelleTable->isEnabled());
    }

    dialogues.clear();
    CreerTable(QStringLiteral("Lodz"));
    EXPECT_EQ(TableMachineCourante.Nom, QStringLiteral("Lodz"));
    EXPECT_EQ(Enregistree(QStringLiteral("Lodz")).CourseX, 1234);
    Clic(f.optReglagesVersManu(0));
    EXPECT_EQ(dialogues.messages().size(), 0);
    EXPECT_TRUE(CorrespondanceTable);
}

// Headers with a blank, a tab or a comment after "]" were listed as "Espace]" or "Note] ;
// atelier du hau", names whose choice gave the box of a name holding "[", "]" or "=". They are
// listed as the settings reader reads them, and each loads its own section.
TEST_F(CadreTest, HeadersWithABlankATabOrACommentAreListedByTheirName)
{
    FichierEditeALaMain({{QStringLiteral("[Machine_Espace] "), 700},
                         {QStringLiteral("[Machine_Note] ; atelier du haut"), 701},
                         {QStringLiteral("[Machine_Tab]\t"), 702}});
    EXPECT_EQ(NomsMachines.mid(4), QStringList({QStringLiteral("Espace"), QStringLiteral("Note"),
                                                QStringLiteral("Tab")}));
    frmParametresTables &f = Ouverte();
    for (const auto &[nomTable, courseX] :
         {std::pair{"Espace", 700}, std::pair{"Note", 701}, std::pair{"Tab", 702}}) {
        SCOPED_TRACE(nomTable);
        Choisir(f, QString::fromUtf8(nomTable));
        EXPECT_EQ(dialogues.messages().size(), 0)
            << dialogues.messages().value(0).text.toStdString();
        EXPECT_EQ(TableMachineCourante.Nom, QString::fromUtf8(nomTable));
        EXPECT_EQ(TableMachineCourante.CourseX, courseX);
        EXPECT_EQ(f.txtDimensions(0)->text(), QStringLiteral("%1.0").arg(courseX));
        EXPECT_EQ(LireCleIni("Parametres", "MachineUtilisee", QString()),
                  QString::fromUtf8(nomTable));
    }
}

// Deleting a table listed below the first puts the first table of the list in force.
TEST_F(CadreTest, DeletingATableBelowTheFirstPutsTheFirstInForce)
{
    frmParametresTables &f = Ouverte();
    f.txtDimensions(0)->setText(QStringLiteral("700.0"));
    CreerTable(QStringLiteral("Effacee"));
    f.txtDimensions(0)->setText(QStringLiteral("600.0"));
    CreerTable(QStringLiteral("Premiere"));
    ASSERT_EQ(f.comboMachines->itemText(0), QStringLiteral("Premiere"));
    Choisir(f, QStringLiteral("Effacee"));
    ASSERT_EQ(f.comboMachines->currentIndex(), 1);
    ASSERT_EQ(TableMachineCourante.CourseX, 700);

    Clic(f.cmdEffacerTable);
    EXPECT_EQ(f.comboMachines->findText(QStringLiteral("Effacee")), -1);
    EXPECT_FALSE(Ini().contains("[Machine_Effacee]"));
    EXPECT_EQ(f.comboMachines->currentIndex(), 0);
    EXPECT_EQ(TableMachineCourante.Nom, QStringLiteral("Premiere"));
    EXPECT_EQ(TableMachineCourante.CourseX, 600);
    EXPECT_EQ(f.txtDimensions(0)->text(), QStringLiteral("600.0"));
    EXPECT_EQ(nom.text(), QStringLiteral("Premiere"));
    EXPECT_EQ(LireCleIni("Parametres", "MachineUtilisee", QString()), QStringLiteral("Premiere"));
    EXPECT_EQ(dialogues.messages().size(), 0);
}

TEST_F(CadreTest, ReservedTableIsValidatedIntoTheBoardButNeverIntoTheSettings)
{
    frmParametresTables &f = Ouverte();
    const QByteArray avant = Ini();
    Clic(f.optChoixMemoire(1));
    Clic(f.optReglagesVersManu(0));
    EXPECT_FALSE(Ini().contains("[Machine_(Defaut)]"));
    EXPECT_EQ(Ini().size(), avant.size());
    EXPECT_EQ(f.optChoixMemoire(1)->text(), QStringLiteral("n°2 : (Defaut)"));
    EXPECT_TRUE(CorrespondanceTable);
}

// The window keeps one size whatever the table in force and the names the memories hold: it
// was narrower for a user table (its "(Nom réservé)" hidden) and wider for long memory names.
// Each showing gives the window its size hint.
TEST_F(CadreTest, OneSizeWhateverTheTableAndTheMemoryNames)
{
    frmParametresTables &f = Ouverte();
    const QSize defaut = f.sizeHint();
    CreerTable(QStringLiteral("WWWWWWWW"));
    Clic(f.optChoixMemoire(1));
    Clic(f.optReglagesVersManu(0));
    ASSERT_EQ(f.optChoixMemoire(1)->text(), QStringLiteral("n°2 : WWWWWWWW"));
    f.hide();
    f.Afficher();
    ASSERT_FALSE(f.lblNomReserve->isVisible());
    EXPECT_EQ(f.sizeHint(), defaut);
}

TEST_F(CadreTest, ChoosingTablesAndClosing)
{
    frmParametresTables &f = Ouverte();
    CreerTable(QStringLiteral("Atelier"));
    // Choosing a built-in table makes it the table in force and locks its fields.
    f.comboMachines->setCurrentIndex(f.comboMachines->findText(QStringLiteral("Quol v10")));
    f.comboMachines_Click();
    EXPECT_EQ(TableMachineCourante.Nom, QStringLiteral("Quol v10"));
    EXPECT_EQ(nom.text(), QStringLiteral("Quol v10"));
    EXPECT_TRUE(f.lblNomReserve->isVisibleTo(&f));
    EXPECT_FALSE(f.pagesVexlor[1]->isEnabled());
    EXPECT_EQ(LireCleIni("Parametres", "MachineUtilisee", QString()), QStringLiteral("Quol v10"));

    // Closing in editing mode asks; No keeps the window and its edits.
    f.comboMachines->setCurrentIndex(0);
    f.comboMachines_Click();
    f.txtDimensions(0)->setText(QStringLiteral("77.0"));
    dialogues.queueAnswer(platform::MessageAnswer::No);
    f.close();
    EXPECT_TRUE(f.isVisible());
    EXPECT_EQ(f.txtDimensions(0)->text(), QStringLiteral("77.0"));
    dialogues.queueAnswer(platform::MessageAnswer::Yes);
    f.close();
    EXPECT_FALSE(f.isVisible());
    EXPECT_EQ(dialogues.messages().last().title, QStringLiteral("Attention"));
    f.Afficher();
    EXPECT_EQ(f.txtDimensions(0)->text(), QStringLiteral("980.0")) << "the stored table again";
}

TEST_F(CadreTest, NewTableNamesAndDeletion)
{
    frmParametresTables &f = Ouverte();
    // Reserved, listed (letter case ignored), empty: refused, the dialog stays open.
    SurNouvelleTable([this](frmNouvelleTable &d) {
        TaperNom(d, QStringLiteral("Zerb-M1"));
        EXPECT_TRUE(d.isVisible());
        for (int i = 0; i < 8; ++i)
            d.txtNomTable(i)->setText(QStringLiteral(" "));
        TaperNom(d, QStringLiteral("zerb-m1"));
        EXPECT_TRUE(d.isVisible());
        for (int i = 0; i < 8; ++i)
            d.txtNomTable(i)->setText(QStringLiteral(" "));
        Clic(d.cmdValider);
        EXPECT_TRUE(d.isVisible());
        // A blank, A, a blank, B: one trimmed name.
        QTest::keyClick(d.txtNomTable(1), 'A');
        QTest::keyClick(d.txtNomTable(3), 'B');
        Clic(d.cmdValider);
    });
    Clic(f.cmdNouvelleTable);
    EXPECT_EQ(Messages(QStringLiteral("Ce nom est réservé")), 1);
    EXPECT_EQ(Messages(QStringLiteral("Le nom de cette table existe déjà")), 1);
    EXPECT_EQ(Messages(QStringLiteral("Pour valider, il faut d'abord saisir un nom de table")), 1);
    EXPECT_EQ(TableMachineCourante.Nom, QStringLiteral("A B"));
    EXPECT_TRUE(Ini().contains("[Machine_A B]\r\n"));
    EXPECT_EQ(LireCleIni("Parametres", "MachineUtilisee", QString()), QStringLiteral("A B"));

    // Deleting a built-in table is refused; deleting a user table keeps every other byte.
    const QByteArray avecTable = Ini();
    f.comboMachines->setCurrentIndex(f.comboMachines->findText(QStringLiteral("QUOL V10")) < 0
                                         ? f.comboMachines->findText(QStringLiteral("Quol v10"))
                                         : 0);
    f.comboMachines_Click();
    dialogues.clear();
    Clic(f.cmdEffacerTable);
    EXPECT_EQ(Messages(QStringLiteral("ne peut pas être effacée")), 1);

    f.comboMachines->setCurrentIndex(0);
    f.comboMachines_Click();
    ASSERT_EQ(f.comboMachines->currentText(), QStringLiteral("A B"));
    Clic(f.cmdEffacerTable);
    const QByteArray apres = Ini();
    EXPECT_FALSE(apres.contains("Machine_A B"));
    QByteArray attendu = avecTable;
    const qsizetype debut = attendu.indexOf("[Machine_A B]\r\n");
    const qsizetype fin = attendu.indexOf("OrientationX=0\r\n", debut) + 16;
    attendu.remove(debut, fin - debut);
    attendu.replace("MachineUtilisee=Quol v10", "MachineUtilisee=(Defaut)");
    attendu.replace("MachineUtilisee=A B", "MachineUtilisee=(Defaut)");
    EXPECT_EQ(apres, attendu);
    EXPECT_EQ(TableMachineCourante.Nom, QStringLiteral("(Defaut)"));
    EXPECT_EQ(f.comboMachines->currentText(), QStringLiteral("(Defaut)"));
}

TEST_F(CadreTest, ScreenshotsOfTheTabs)
{
    frmParametresTables &f = Ouverte();
    CreerTable(QStringLiteral("Atelier"));
    f.resize(f.sizeHint());
    for (int t = 0; t < 4; ++t) {
        f.ssTabVexlor->setCurrentIndex(t);
        Capture(f, QStringLiteral("parametres_onglet_%1").arg(t));
    }
    Clic(f.optReglagesVersManu(0));
    for (int t = 0; t < 2; ++t) {
        f.ssTabMouvementsTest->setCurrentIndex(t);
        Capture(f, QStringLiteral("parametres_essais_%1").arg(t));
    }
    Clic(f.optChauffeParam->button(0));
    EXPECT_TRUE(f.lblWarningManu->isVisible());
    Capture(f, QStringLiteral("parametres_chauffe"));
    Clic(f.optChauffeParam->button(1));
}

} // namespace
