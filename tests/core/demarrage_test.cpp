/*
 * Runs the whole start-up in a temporary home folder and checks the files, globals and boxes it
 * leaves. DemarrerServices first takes the single-instance lock, then creates folders, samples and
 * the settings file, and loads the parameters, texts and machine table from it. Most tests do a
 * first start to get a valid settings file, damage one thing in it, then start again and expect
 * either a repair with one box or a refusal. Paths, language, material and machine are globals, so
 * the tests depend on an earlier start having set them.
 */
#include "core/model/demarrage.h"
#include "core/model/gestion_ini.h"
#include "core/model/type_machine.h"
#include "platform/core/dialogs.h"
#include "platform/core/profile_file.h"
#include "platform/core/single_instance.h"
#include "texts/model/textes.h"

#include <gtest/gtest.h>

#include "support/temp_home.h"

#include <QDir>
#include <QFile>

#include <csignal>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace {

// Gives an empty array both for an empty file and for one that cannot be opened, so an expectation
// on the content needs to be non-empty to prove that the file exists.
QByteArray Lire(const QString &chemin)
{
    QFile f(chemin);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

class Demarrage : public ::testing::Test
{
protected:
    // Only the machine table is put back to its defaults; the other globals keep the values of the
    // test before until a start sets them.
    void SetUp() override { TableMachineCourante = TableMachine{}; }

    QString racine() const { return home.file(QStringLiteral("Documents/Tarvelo")); }
    QString ini() const { return racine() + QStringLiteral("/Datas/Tarvelo.ini"); }
    QString bibliotheque() const { return racine() + QStringLiteral("/Bibliotheque"); }

    // The lock object lives only for this call, so a test can start several times without being
    // refused as a second copy of itself.
    ResultatDemarrage demarrer()
    {
        platform::SingleInstance instance(QStringLiteral("tarvelo-test.lock"), home.path());
        return DemarrerServices(instance);
    }

    TempHome home;
    platform::ScriptedDialogService dialogues;
    // Declared after dialogues, which it refers to: members are destroyed in reverse order, so the
    // service is uninstalled before it disappears.
    platform::ScopedDialogs installe{dialogues};
};

TEST_F(Demarrage, FirstRunCreatesFoldersSamplesAndSettingsFile)
{
    const ResultatDemarrage r = demarrer();
    ASSERT_TRUE(r.Continuer);
    // A normal first run is silent; the boxes in the tests below all stand for something that went
    // wrong.
    EXPECT_TRUE(dialogues.shown().isEmpty());

    EXPECT_EQ(DossierRacine, racine());
    EXPECT_EQ(DossierBibliotheque, bibliotheque());
    EXPECT_EQ(DossierDatas, racine() + QStringLiteral("/Datas"));
    EXPECT_EQ(CheminFichierIni, ini());
    EXPECT_TRUE(QDir(bibliotheque() + QStringLiteral("/Mes Decoupes")).exists());

    EXPECT_EQ(
        Lire(bibliotheque() + QStringLiteral("/cercle.dxf")),
        QByteArray("0\r\nSection\r\n2\r\nENTITIES\r\n0\r\nCIRCLE\r\n10\r\n0.0\r\n20\r\n0.0\r\n"
                   "30\r\n0.0\r\n40\r\n50.0\r\n0\r\nENDSEC\r\n0\r\nEOF\r\n"));
    // The files are compared byte for byte, including the CR LF line ends, so a change of number
    // format or line end in the samples shows here.
    EXPECT_EQ(Lire(bibliotheque() + QStringLiteral("/rectangles.txt")),
              QByteArray("Rectangle\r\n0.0:25.0\r\n0.0:50.0\r\n100.0:50.0\r\n100.0:0.0\r\n"
                         "0.0:0.0\r\n0.0:25.0\r\nCarre\r\n0.0:25.0\r\n0.0:50.0\r\n50.0:50.0\r\n"
                         "50.0:0.0\r\n0.0:0.0\r\n0.0:25.0\r\n"));
    // The order of sections and keys counts too. The library folder appears in the value, with a
    // closing slash, which is why the expected bytes are put together at run time.
    EXPECT_EQ(Lire(ini()), QByteArray("[Matiere_Par defaut]\r\nChauffeDecoupe=65\r\n"
                                      "VitesseDecoupeExpert=4.0\r\nSaigneeExpert=1.0\r\n"
                                      "[Fichiers]\r\nDernierRepertoire=") +
                               bibliotheque().toUtf8() +
                               QByteArray("/Mes Decoupes/\r\n[Parametres]\r\n"
                                          "MatiereUtilisee=Par defaut\r\n"
                                          "MachineUtilisee=(Defaut)\r\nLangue=francais\r\n"
                                          "ModeNormalExpert=Normal\r\nCoeffNett=3000\r\n"));

    // What the first run leaves in memory.
    EXPECT_EQ(TableMachineCourante.Nom, QStringLiteral("(Defaut)"));
    EXPECT_EQ(MatiereCourante.Nom, QStringLiteral("Par defaut"));
    EXPECT_EQ(ModeNormalExpert, QStringLiteral("Normal"));
    EXPECT_EQ(Langue, QStringLiteral("francais"));
    EXPECT_FLOAT_EQ(CoeffNett, 3000.0f);
    EXPECT_EQ(NomsMachines.size(), 4);
    ASSERT_EQ(Matieres.size(), 1u);
    EXPECT_FLOAT_EQ(Matieres[0].ChauffeDecoupe, 65.0f);
    EXPECT_FALSE(MessagesLangue.Texte(1).isEmpty()) << "the French texts are loaded";
    // The block comes from the default table loaded just before: travel 980 x 510 and margin 15
    // give 770 x 390.
    EXPECT_FLOAT_EQ(r.Bloc.X, 770.0f);
    EXPECT_FLOAT_EQ(r.Bloc.Y, 390.0f);
}

TEST_F(Demarrage, AnExistingLibraryIsNeverTouchedAndTheSettingsFileIsRewritten)
{
    ASSERT_TRUE(demarrer().Continuer);
    // A sample removed by the user must stay removed: once the library folder exists, it is not
    // filled again. The settings file is the opposite case, because the program cannot do without
    // it.
    ASSERT_TRUE(QFile::remove(bibliotheque() + QStringLiteral("/cercle.dxf")));
    ASSERT_TRUE(QFile::remove(ini()));
    ASSERT_TRUE(demarrer().Continuer);
    EXPECT_FALSE(QFile::exists(bibliotheque() + QStringLiteral("/cercle.dxf")));
    EXPECT_TRUE(Lire(ini()).startsWith("[Matiere_Par defaut]\r\nChauffeDecoupe=65\r\n"));
}

TEST_F(Demarrage, LastFolderIsRepairedOnlyWhenItNoLongerExists)
{
    ASSERT_TRUE(demarrer().Continuer);
    const QString attendu = bibliotheque() + QStringLiteral("/");
    struct Cas
    {
        QString valeur, apres;
    };
    const QString existant = home.path() + QStringLiteral("/");
    // An unknown folder and an empty value both fall back to the library, while a folder that
    // exists stays as it is, even outside the library.
    const Cas cas[] = {
        {QStringLiteral("/nulle/part/"), attendu}, {QString(), attendu}, {existant, existant}};
    for (const Cas &c : cas) {
        EcrireCleIni(QStringLiteral("Fichiers"), QStringLiteral("DernierRepertoire"), c.valeur);
        // Calls only the folder and settings step. It works on the global paths set by the start
        // above, which therefore has to come first.
        CreerDossiersEtFichierIni();
        EXPECT_EQ(LireCleIni(QStringLiteral("Fichiers"), QStringLiteral("DernierRepertoire"), {}),
                  c.apres)
            << c.valeur.toStdString();
    }
}

TEST_F(Demarrage, CleaningCoefficientFallsBackTo3000WhenUnusable)
{
    ASSERT_TRUE(demarrer().Continuer);
    // A value must be a number above zero to be used: text, nothing, 0 and -5 all give 3000.
    const std::pair<const char *, float> cas[] = {
        {"2500", 2500}, {"", 3000}, {"abc", 3000}, {"0", 3000}, {"-5", 3000}};
    for (const auto &[valeur, attendu] : cas) {
        EcrireCleIni(QStringLiteral("Parametres"), QStringLiteral("CoeffNett"),
                     QString::fromLatin1(valeur));
        LireParametresIni();
        EXPECT_FLOAT_EQ(CoeffNett, attendu) << valeur;
    }
    // Too large for a float.
    EcrireCleIni(QStringLiteral("Parametres"), QStringLiteral("CoeffNett"),
                 QString(60, QLatin1Char('9')));
    // Sixty nines are about 1e60, far above the largest float of about 3.4e38, so this must count
    // as unusable and not become infinity.
    LireParametresIni();
    EXPECT_FLOAT_EQ(CoeffNett, 3000.0f);
}

TEST_F(Demarrage, EachLanguageValueRunsItsRoutineWithoutABox)
{
    // Two settings lead to the same English texts, so the hook also gets the raw setting; without
    // it "USA" and "english" could not be told apart.
    const std::pair<const char *, LangueInterface> cas[] = {
        {"francais", LangueInterface::Francais}, {"USA", LangueInterface::English},
        {"english", LangueInterface::English},   {"espanol", LangueInterface::Espanol},
        {"deutsch", LangueInterface::Deutsch},
    };
    ASSERT_TRUE(demarrer().Continuer);
    for (const auto &[valeur, langue] : cas) {
        EcrireCleIni(QStringLiteral("Parametres"), QStringLiteral("Langue"), QLatin1String(valeur));
        dialogues.clear();
        std::vector<std::pair<LangueInterface, QString>> appels;
        DefinirCrochetTextesFenetres([&appels](LangueInterface l, const QString &reglage) {
            appels.emplace_back(l, reglage);
        });
        ASSERT_TRUE(demarrer().Continuer) << valeur;
        // The hook refers to appels, which ends with this pass of the loop, so it is removed
        // before that.
        DefinirCrochetTextesFenetres(nullptr);
        EXPECT_TRUE(dialogues.shown().isEmpty()) << valeur;
        ASSERT_EQ(appels.size(), 1u) << valeur;
        EXPECT_EQ(appels[0].first, langue) << valeur;
        EXPECT_EQ(appels[0].second, QLatin1String(valeur))
            << "the English routine tells UK from US";
        const TextesLangue &textes = TextesDeLangue(langue);
        // Message and label numbers start at 1 while the arrays start at 0: message 9 is element 8
        // and label 2 is element 1.
        EXPECT_EQ(MessagesLangue.Texte(9), QString::fromUtf8(textes.Messages[8].Texte)) << valeur;
        EXPECT_EQ(Libelles(2), QString::fromUtf8(textes.Libelles[1])) << valeur;
        EXPECT_EQ(Langue, QLatin1String(valeur));
        EXPECT_EQ(LireCleIni(QStringLiteral("Parametres"), QStringLiteral("Langue"), {}),
                  QLatin1String(valeur));
    }
    // The texts are global; French is put back so that the German of the last case does not reach
    // later tests.
    ChargerLangueFrancais();
}

TEST_F(Demarrage, UnknownLanguageIsReportedAndReplacedByFrench)
{
    ASSERT_TRUE(demarrer().Continuer);
    // Letter case counts; an empty value is as unknown as a misspelt one.
    for (const char *valeur : {"English", ""}) {
        ChargerLangueDeutsch(); // whatever ran before, French is what the start leaves
        EcrireCleIni(QStringLiteral("Parametres"), QStringLiteral("Langue"), QLatin1String(valeur));
        dialogues.clear();
        ASSERT_TRUE(demarrer().Continuer) << valeur;
        ASSERT_EQ(dialogues.messages().size(), 1) << valeur;
        EXPECT_EQ(dialogues.messages()[0].text,
                  QStringLiteral("Erreur sur la définition de la langue du logiciel, le français "
                                 "sera utilisé"));
        EXPECT_EQ(dialogues.messages()[0].title, QStringLiteral("Tarvelo"));
        EXPECT_EQ(Langue, QStringLiteral("francais"));
        // The replacement is written to the file as well, so the next start finds a known language
        // and shows no box.
        EXPECT_EQ(LireCleIni(QStringLiteral("Parametres"), QStringLiteral("Langue"), {}),
                  QStringLiteral("francais"));
        EXPECT_EQ(MessagesLangue.Texte(9), QString::fromUtf8(TextesFrancais().Messages[8].Texte))
            << valeur;
        EXPECT_EQ(Libelles(2), QString::fromUtf8(TextesFrancais().Libelles[1])) << valeur;
    }
}

TEST_F(Demarrage, TableThatCannotBeLoadedIsNamedAndReplacedByTheDefaultOne)
{
    ASSERT_TRUE(demarrer().Continuer);
    EcrireMachineUtiliseeIni(QStringLiteral("Bad[1"));
    dialogues.clear();
    ASSERT_TRUE(demarrer().Continuer);
    ASSERT_EQ(dialogues.messages().size(), 1);
    // The box has to name the table that failed, since the setting is overwritten with the default
    // name just afterwards and the old name would be lost.
    EXPECT_TRUE(dialogues.messages()[0].text.contains(QStringLiteral("Bad[1")));
    EXPECT_EQ(TableMachineCourante.Nom, QStringLiteral("(Defaut)"));
    EXPECT_EQ(TableMachineCourante.CourseX, 980);
    EXPECT_EQ(LireCleIni(QStringLiteral("Parametres"), QStringLiteral("MachineUtilisee"), {}),
              QStringLiteral("(Defaut)"));
}

// The name is trimmed and its section found as every read finds it, letter case ignored.
TEST_F(Demarrage, NamedTableIsLoadedFromItsSection)
{
    ASSERT_TRUE(demarrer().Continuer);
    // The name is stored with blanks around it and its section in capitals, so the lookup works
    // only if it trims the one and ignores letter case in the other.
    EcrireMachineUtiliseeIni(QStringLiteral("  Atelier "));
    EcrireCleIni(QStringLiteral("machine_ATELIER"), QStringLiteral("CourseX"),
                 QStringLiteral("700"));
    dialogues.clear();
    ASSERT_TRUE(demarrer().Continuer);
    EXPECT_TRUE(dialogues.shown().isEmpty());
    EXPECT_EQ(TableMachineCourante.Nom, QStringLiteral("Atelier")) << "blanks are trimmed";
    EXPECT_EQ(TableMachineCourante.CourseX, 700);
}

TEST_F(Demarrage, DefaultBlockFollowsTravelAndMargin)
{
    struct Cas
    {
        int32_t courseX, courseY;
        float marge, x, y;
    };
    // The expected sizes fit 80 % of the travel less one margin, cut down to a whole ten: (980 -
    // 15) x 0.8 = 772 gives 770, and (510 - 15) x 0.8 = 396 gives 390, not 400.
    const Cas cas[] = {{980, 510, 15, 770, 390}, {304, 256, 2, 240, 200}, {100, 100, 0, 80, 80}};
    for (const Cas &c : cas) {
        TableMachineCourante.CourseX = c.courseX;
        TableMachineCourante.CourseY = c.courseY;
        TableMachineCourante.MargeFilBloc = c.marge;
        const TailleBloc bloc = CalculerBlocParDefaut();
        EXPECT_FLOAT_EQ(bloc.X, c.x) << c.courseX;
        EXPECT_FLOAT_EQ(bloc.Y, c.y) << c.courseY;
    }
}

TEST_F(Demarrage, SecondCopyIsRefusedWithItsMessage)
{
    // Stays in scope to the end of the test, so the lock is still held when the second object asks
    // for it.
    platform::SingleInstance premiere(QStringLiteral("tarvelo-test.lock"), home.path());
    ASSERT_TRUE(premiere.acquire());
    platform::SingleInstance seconde(QStringLiteral("tarvelo-test.lock"), home.path());
    EXPECT_FALSE(DemarrerServices(seconde).Continuer);
    ASSERT_EQ(dialogues.messages().size(), 1);
    EXPECT_EQ(dialogues.messages()[0].text,
              QStringLiteral("Tarvelo ne peut avoir qu'une seule instance, désolé."));
    EXPECT_EQ(dialogues.messages()[0].icon, platform::MessageIcon::Exclamation);
    // The lock is checked before any folder is created; a refused copy must not touch files that
    // the first one may be using.
    EXPECT_FALSE(QDir(racine()).exists()) << "nothing else runs";
}

TEST_F(Demarrage, ALockNoCopyCanHoldIsTakenOverOneOfAnotherComputerIsNamed)
{
    const QString verrou = home.file(QStringLiteral("tarvelo-test.lock"));
    // demarre tells whether the start takes the lock over. An unreadable lock names no holder and
    // is replaced; one with another host name cannot be checked from here, so it is respected and
    // its path shown.
    struct Cas
    {
        const char *quoi;
        QByteArray octets;
        bool demarre;
    };
    const Cas cas[] = {
        {"empty", QByteArray(), true},
        {"garbage", QByteArray("\xff\xfe\x00\x01 ???", 9), true},
        {"another computer's", "4242\ntarvelo\nposte-de-l-atelier\n", false},
    };
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.quoi);
        dialogues.clear();
        QFile::remove(verrou);
        {
            // The inner block closes the file, and so writes its bytes to disk, before the
            // start-up reads it.
            QFile f(verrou);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(c.octets);
        }
        EXPECT_EQ(demarrer().Continuer, c.demarre);
        if (c.demarre) {
            EXPECT_TRUE(dialogues.shown().isEmpty());
            continue;
        }
        ASSERT_EQ(dialogues.messages().size(), 1);
        EXPECT_EQ(dialogues.messages()[0].text,
                  QStringLiteral("Tarvelo ne peut avoir qu'une seule instance, désolé.\r\n") +
                      verrou);
        EXPECT_EQ(dialogues.messages()[0].icon, platform::MessageIcon::Exclamation);
        // A refusal must leave the lock of the other computer exactly as it was.
        EXPECT_EQ(Lire(verrou), c.octets);
    }
}

TEST_F(Demarrage, TemporariesOfKilledSettingsSavesGoAtStartAProjectsAndTheUsersCopiesStay)
{
    ASSERT_TRUE(demarrer().Continuer);
    // Dates the files a minute back, so that they are clearly older than the start that follows.
    const QDateTime avant = QDateTime::currentDateTimeUtc().addSecs(-60);
    const QString datas = racine() + QStringLiteral("/Datas/");
    // This leftover and the project's one below end in the same way. Only the folder and file name
    // tell them apart, so a clean-up that matched the ending alone would delete the project's
    // file.
    const QString reste = datas + QStringLiteral(".Tarvelo.ini.tarvelo-save.kQzRtW");
    QStringList gardes = {bibliotheque() +
                              QStringLiteral("/Mes Decoupes/.projet.zpj.tarvelo-save.kQzRtW"),
                          ini() + QStringLiteral(".bak")};
    // The user's own copies, named as the program's old temporaries were.
    for (const char *copie : {".backup", ".before", ".sauver", ".ancien", ".kQzRtW"})
        gardes << ini() + QLatin1String(copie);
    for (const QString &chemin : gardes + QStringList{reste})
        ASSERT_TRUE(writeFileModifiedAt(chemin, "[Parametres]\r\n", avant));
    ASSERT_TRUE(demarrer().Continuer);
    EXPECT_FALSE(QFile::exists(reste));
    for (const QString &chemin : gardes)
        EXPECT_EQ(Lire(chemin), "[Parametres]\r\n") << chemin.toStdString();
    EXPECT_TRUE(QFile::exists(ini()));
}

TEST_F(Demarrage, ALockFileThatCannotBeMadeIsNotCalledASecondCopy)
{
    platform::SingleInstance instance(QStringLiteral("tarvelo-test.lock"),
                                      home.file(QStringLiteral("absent/deeper")));
    EXPECT_FALSE(DemarrerServices(instance).Continuer);
    ASSERT_EQ(dialogues.messages().size(), 1);
    EXPECT_EQ(dialogues.messages()[0].text,
              QString::fromUtf8(TexteVerrouImpossible).arg(instance.lockPath()));
    EXPECT_EQ(dialogues.messages()[0].icon, platform::MessageIcon::Critical);
}

// The settings file after the first run, with one line replaced.
QByteArray Remplacer(QByteArray octets, const QByteArray &avant, const QByteArray &apres)
{
    // The array is received by value, so the caller's first-run bytes stay intact and serve for
    // the next case.
    return octets.replace(avant, apres);
}

void Ecrire(const QString &chemin, const QByteArray &octets)
{
    // The ASSERT macros return from the enclosing function and need it to be void. A failure here
    // leaves only this helper; the calling test goes on.
    QFile f(chemin);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(f.write(octets), octets.size());
}

TEST_F(Demarrage, ASettingsFileThatNamesNoMachineLoadsTheDefaultOneAndSaysSo)
{
    ASSERT_TRUE(demarrer().Continuer);
    const QByteArray premier = Lire(ini());
    // Each case replaces the line naming the machine in the same first-run file, so the cases do
    // not build on one another. An empty ligne removes the key altogether.
    const struct
    {
        const char *cas;
        QByteArray ligne;
    } cas[] = {{"key missing", ""},
               {"key empty", "MachineUtilisee=\r\n"},
               {"key of blanks", "MachineUtilisee=   \r\n"},
               // A name without its section used to load a table of zeros, silently.
               {"section missing", "MachineUtilisee=Atelier\r\n"}};
    for (const auto &c : cas) {
        SCOPED_TRACE(c.cas);
        Ecrire(ini(), Remplacer(premier, "MachineUtilisee=(Defaut)\r\n", c.ligne));
        // The file was changed without going through the settings functions, so their cached copy
        // has to be dropped or the start could read the old content.
        platform::profileCacheClear();
        dialogues.clear();
        const ResultatDemarrage r = demarrer();
        ASSERT_TRUE(r.Continuer);
        ASSERT_EQ(dialogues.messages().size(), 1);
        EXPECT_TRUE(
            dialogues.messages()[0].text.contains(QStringLiteral("n'a pas pu être chargée")));
        EXPECT_EQ(TableMachineCourante.Nom, QStringLiteral("(Defaut)"));
        EXPECT_EQ(TableMachineCourante.CourseX, 980);
        EXPECT_FLOAT_EQ(r.Bloc.X, 770.0f) << "a block the machine can hold";
        EXPECT_EQ(LireCleIni(QStringLiteral("Parametres"), QStringLiteral("MachineUtilisee"), {}),
                  QStringLiteral("(Defaut)"));
    }
}

TEST_F(Demarrage, AnEmptySettingsFileIsAFirstRun)
{
    ASSERT_TRUE(demarrer().Continuer);
    const QByteArray premier = Lire(ini());
    Ecrire(ini(), QByteArray());
    platform::profileCacheClear();
    dialogues.clear();
    ASSERT_TRUE(demarrer().Continuer);
    EXPECT_TRUE(dialogues.shown().isEmpty());
    // An empty file holds no user settings to protect, so it is filled again without a box and
    // without a copy being kept aside.
    EXPECT_EQ(Lire(ini()), premier) << "default material and keys recreated";
    EXPECT_EQ(TableMachineCourante.Nom, QStringLiteral("(Defaut)"));
    ASSERT_EQ(Matieres.size(), 1u);
    EXPECT_FLOAT_EQ(Matieres[0].ChauffeDecoupe, 65.0f);
}

TEST_F(Demarrage, ASettingsFileThatIsNotTextIsKeptAsideAndReplaced)
{
    ASSERT_TRUE(demarrer().Continuer);
    const QByteArray premier = Lire(ini());
    // Binary bytes with a settings-like line inside: nothing of it may be rewritten.
    const char brut[] = "\x7f"
                        "ELF\x02\x01\x01\x00\x00\x00[Parametres]\r\nLangue=\xe9\x00\xff";
    // The length is given explicitly because the bytes contain zeros, at which a plain string
    // conversion would stop; the 1 taken off is the closing zero. The literal is split after \x7f
    // because the E that follows is a hexadecimal digit and would be read as part of the escape.
    QByteArray dechets(brut, sizeof brut - 1);
    dechets.append(QByteArray(200, '\0'));
    // The second pass finds ".bad" already taken and must go on to ".bad.2"; the earlier copy may
    // not be overwritten.
    for (const char *suffixe : {".bad", ".bad.2"}) {
        SCOPED_TRACE(suffixe);
        Ecrire(ini(), dechets);
        platform::profileCacheClear();
        dialogues.clear();
        ASSERT_TRUE(demarrer().Continuer);
        const QString mis = ini() + QLatin1String(suffixe);
        EXPECT_EQ(Lire(mis), dechets) << "kept byte for byte";
        ASSERT_EQ(dialogues.messages().size(), 1);
        EXPECT_TRUE(dialogues.messages()[0].text.contains(mis)) << "the box says where it went";
        EXPECT_EQ(Lire(ini()), premier) << "a new first-run file";
        EXPECT_EQ(TableMachineCourante.Nom, QStringLiteral("(Defaut)"));
        EXPECT_EQ(Langue, QStringLiteral("francais"));
    }

    // Text, even the older program's Windows-1252, stays where it is.
    const QByteArray ancien = Remplacer(premier, "Langue=francais",
                                        "Langue=fran\xe7"
                                        "ais");
    Ecrire(ini(), ancien);
    platform::profileCacheClear();
    dialogues.clear();
    ASSERT_TRUE(demarrer().Continuer);
    EXPECT_FALSE(QFile::exists(ini() + QStringLiteral(".bad.3")));
}

// The user: answering the language box on a full disk emptied the settings file without
// a word. The answer's write now fails, leaves the file whole and says so. The child process
// gets a tiny file-size limit (SIGXFSZ ignored: the write fails with EFBIG instead).
TEST_F(Demarrage, ASettingsWriteOnAFullDiskKeepsTheFileAndSaysSo)
{
    ASSERT_TRUE(demarrer().Continuer);
    EcrireMatiereIni({QStringLiteral("Depron"), 48.5f, 3.5f, 0.8f});
    // With a capital letter the language is unknown, so loading it shows the box and then tries to
    // write "francais", which is the write that has to fail.
    EcrireCleIni(QStringLiteral("Parametres"), QStringLiteral("Langue"), QStringLiteral("English"));
    const QByteArray avant = Lire(ini());
    // The size limit holds for a whole process and could not be raised again without privileges,
    // so it is set in a child. The boxes shown there exist only in the child's memory, so the
    // verdict comes back as its exit code.
    const pid_t enfant = ::fork();
    ASSERT_GE(enfant, 0);
    if (enfant == 0) {
        ::signal(SIGXFSZ, SIG_IGN);
        // The settings file is longer than 64 bytes, so rewriting it in full cannot succeed.
        const rlimit limite{64, 64};
        ::setrlimit(RLIMIT_FSIZE, &limite);
        dialogues.clear();
        // Forces the child to read the file again, so that it works from what is on disk.
        platform::profileCacheClear();
        LireParametresIni();
        ChargerLangue();
        // Exit code: 1 when the language box and then the failed-write box were shown.
        const QList<platform::MessageRequest> boites = dialogues.messages();
        const bool attendu = boites.size() == 2 &&
                             boites[1].icon == platform::MessageIcon::Critical &&
                             boites[1].text.contains(CheminFichierIni);
        ::_exit(attendu ? 1 : 0);
    }
    int statut = 0;
    ASSERT_EQ(::waitpid(enfant, &statut, 0), enfant);
    // False if a signal ended the child, for example SIGXFSZ not being ignored; the exit code
    // would then mean nothing.
    ASSERT_TRUE(WIFEXITED(statut));
    EXPECT_EQ(WEXITSTATUS(statut), 1) << "language box, then one box for the failed write";
    EXPECT_EQ(Lire(ini()), avant) << "the settings file is whole";
}

TEST_F(Demarrage, BoardLibraryCheckCanEndTheStartUp)
{
    platform::SingleInstance instance(QStringLiteral("tarvelo-test.lock"), home.path());
    // The optional second argument is the check of the board library. When it answers false the
    // start ends there, even though the lock was free.
    EXPECT_FALSE(DemarrerServices(instance, [] { return false; }).Continuer);
}

} // namespace
