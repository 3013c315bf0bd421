// The open, save and new-project commands of the main window, through their buttons and
// scripted dialogs: formats by filter, the caption, "Enregistrer" and its flag, message 11.
#include "core/model/gestion_ini.h"
#include "main_window/gui/fichiers_fenetre.h"
#include "main_window/model/projet.h"
#include "main_window/windows/commandes_projet.h"
#include "platform/core/stop_signals.h"
#include "texts/model/legendes_fichiers.h"

#include <QButtonGroup>
#include <QLineEdit>

#include <sys/resource.h>

namespace {

using platform::MessageAnswer;

class ProjetFenetreTest : public FichiersFenetreTest
{
public:
    void SetUp() override
    {
        // The base set-up comes first, as the folder below is built from maison. mkpath also
        // creates missing parents, so the saves in these tests find their folder ready.
        FichiersFenetreTest::SetUp();
        dossier = maison.file(QStringLiteral("Documents/projets"));
        QDir().mkpath(dossier);
    }

    // Two placed profiles, one point on a border; block 300 x 200; entry 1, exit 2.
    static void PlacerChaine()
    {
        ZoneTravail &zone = ZoneTravailProgramme();
        // assign() replaces the whole chain, so the helper can be called again after a test has
        // emptied or shortened it, as NewProjectAnswers does for each case.
        zone.SequencesTransf.assign(2, Sequence{});
        // 35.5 and 40.25 have fractions that a float holds exactly, so the reopened values can be
        // compared with no rounding in the starting data.
        const float coords[2][3][2] = {{{10, 10}, {60, 10}, {35.5f, 40.25f}},
                                       {{100, 5}, {150, 5}, {150, 55}}};
        for (int k = 0; k < 2; ++k) {
            for (const auto &c : coords[k]) {
                PointSequence p;
                p.X = c[0];
                p.Y = c[1];
                zone.SequencesTransf[std::size_t(k)].Points.push_back(p);
            }
            // The extent is computed only once all three points of the profile are in place.
            CalculerEncombrementSequence(zone.SequencesTransf[std::size_t(k)]);
        }
        // A border code set on a single point lets the reopening test see that the code is kept,
        // and kept on the right point.
        zone.SequencesTransf[1].Points[2].CodeBord = 3;
        zone.BlocX = 300;
        zone.BlocY = 200;
        uikit::selectOption(Fenetre().optEntrerBloc(1));
        uikit::selectOption(Fenetre().optSortirBloc(2));
    }
    static QString Cle(const char *cle)
    {
        return LireCleIni(QStringLiteral("Fichiers"), QString::fromUtf8(cle), QStringLiteral("?"));
    }
    // cmdSauver(1) is "Enregistrer", expected to be enabled only while a project file is in force.
    // cmdSauver(0) is the command that asks for a name through the dialog.
    static bool SauverActif() { return Fenetre().cmdSauver(1)->isEnabled(); }
    static QString Titre() { return Fenetre().windowTitle(); }
    static std::size_t NbTransf() { return ZoneTravailProgramme().SequencesTransf.size(); }

    QString dossier;
};

const LegendesFichiers &Textes()
{
    return LegendesFichiersFrancais();
}

} // namespace

TEST_F(ProjetFenetreTest, SavedWithoutExtensionThenReopenedEqual)
{
    Ouverte();
    PlacerChaine();
    // A copy, because the new project further down empties the chain that the reopened file is
    // compared with.
    const std::vector<Sequence> chaine = ZoneTravailProgramme().SequencesTransf;
    // Read before the save, which replaces this key with the folder of the saved file.
    const QString repertoire =
        LireCleIni(QStringLiteral("Fichiers"), QStringLiteral("DernierRepertoire"), QString());
    // The second argument is the filter chosen in the dialog, counted from 1: here 1 is the
    // project format and 2 is DXF. The name has no extension, so ".zpj" must be added from the
    // filter.
    dialogues.queueFiles({dossier + QStringLiteral("/projet")}, 1);
    QTest::mouseClick(Fenetre().cmdSauver(0), Qt::LeftButton);
    ASSERT_EQ(dialogues.shown().size(), 1);
    const platform::FileDialogRequest demande = dialogues.shown()[0].file;
    EXPECT_EQ(dialogues.shown()[0].kind, platform::ScriptedDialogService::Kind::SaveFile);
    EXPECT_EQ(demande.title, QStringLiteral("Enregistrer/Exporter"));
    EXPECT_EQ(demande.filter, QStringLiteral("Projet Tarvelo (*.zpj)|*.zpj|DAO (*.dxf)|*.dxf"));
    EXPECT_EQ(demande.filterIndex, 1);
    EXPECT_TRUE(demande.confirmOverwrite);
    // The dialog starts in the last folder used, or in the library folder when none is stored.
    EXPECT_EQ(demande.folder, repertoire.isEmpty() ? DossierBibliotheque : repertoire);

    // Regression guard: the name was used as typed, so "projet" could never be opened again.
    const QString chemin = dossier + QStringLiteral("/projet.zpj");
    EXPECT_TRUE(QFileInfo::exists(chemin));
    EXPECT_FALSE(QFileInfo::exists(dossier + QStringLiteral("/projet")));
    EXPECT_EQ(Titre(), QStringLiteral("Tarvelo - projet.zpj"));
    EXPECT_TRUE(SauverActif());
    EXPECT_TRUE(ProjetEnregistre);
    EXPECT_EQ(Cle("DernierProjet"), chemin);
    EXPECT_EQ(Cle("DernierRepertoire"), dossier + QLatin1Char('/'));

    // A new project (No to message 11), then the file opened with the open button.
    dialogues.queueAnswer(MessageAnswer::No);
    QTest::mouseClick(Fenetre().cmdNouveauProjet, Qt::LeftButton);
    // Message 11 comes up even though the chain has just been saved: a chain in place is enough
    // for the question. The open further down starts from an empty chain and asks nothing.
    EXPECT_EQ(dialogues.messageNumbers(), QList<int>{11});
    EXPECT_EQ(dialogues.messages()[0].buttons, platform::MessageButtons::YesNoCancel);
    EXPECT_EQ(dialogues.messages()[0].icon, platform::MessageIcon::Exclamation);
    EXPECT_EQ(NbTransf(), 0u);
    EXPECT_EQ(Titre(), QStringLiteral("Tarvelo"));
    EXPECT_FALSE(SauverActif());
    EXPECT_FALSE(ProjetEnregistre);
    // The entry, the exit and the block width are moved away from their saved values, so the
    // checks after the reopening pass only if the file restores them.
    uikit::selectOption(Fenetre().optEntrerBloc(0));
    uikit::selectOption(Fenetre().optSortirBloc(0));
    ZoneTravailProgramme().BlocX = 1;

    dialogues.clear();
    dialogues.queueFiles({chemin}, 1);
    QTest::mouseClick(Fenetre().cmdOuvrirFichierSequ, Qt::LeftButton);
    ASSERT_EQ(dialogues.shown().size(), 1) << "an empty chain asks nothing";
    const platform::FileDialogRequest ouvrir = dialogues.shown()[0].file;
    EXPECT_EQ(ouvrir.title, QString::fromUtf8(Textes().TitreOuvrir));
    // The filter index counts from 1 and the parsed list from 0, so index 9 is the last filter,
    // filtres[8].
    EXPECT_EQ(ouvrir.filterIndex, 9);
    EXPECT_EQ(ouvrir.folder, dossier + QLatin1Char('/'));
    const auto filtres = platform::parseFileFilter(ouvrir.filter);
    ASSERT_EQ(filtres.size(), 9);
    EXPECT_TRUE(filtres[8].patterns.contains(QStringLiteral("*.eps"))) << "EPS is a known file";

    const ZoneTravail &zone = ZoneTravailProgramme();
    // The sizes are asserted, not just expected, because the loops below index both chains with
    // the same counters.
    ASSERT_EQ(zone.SequencesTransf.size(), chaine.size());
    for (std::size_t k = 0; k < chaine.size(); ++k) {
        ASSERT_EQ(zone.SequencesTransf[k].Points.size(), chaine[k].Points.size());
        for (std::size_t i = 0; i < chaine[k].Points.size(); ++i) {
            EXPECT_FLOAT_EQ(zone.SequencesTransf[k].Points[i].X, chaine[k].Points[i].X);
            EXPECT_FLOAT_EQ(zone.SequencesTransf[k].Points[i].Y, chaine[k].Points[i].Y);
            EXPECT_EQ(zone.SequencesTransf[k].Points[i].CodeBord, chaine[k].Points[i].CodeBord);
        }
    }
    EXPECT_FLOAT_EQ(zone.BlocX, 300.0f);
    // The fields are in the reverse order of the block's X and Y: txtBloc(1) shows BlocX, 300, and
    // txtBloc(0) shows BlocY, 200.
    EXPECT_EQ(Fenetre().txtBloc(1)->text(), QStringLiteral("300"));
    EXPECT_EQ(Fenetre().txtBloc(0)->text(), QStringLiteral("200"));
    EXPECT_TRUE(Fenetre().optEntrerBloc(1)->isChecked());
    EXPECT_TRUE(Fenetre().optSortirBloc(2)->isChecked());
    EXPECT_EQ(Titre(), QStringLiteral("Tarvelo - projet.zpj"));
    EXPECT_TRUE(SauverActif());
}

// Regression guard: "Enregistrer" with no project file named in the settings rewrote "" (or
// whatever the key held); it now asks for a name like "Enregistrer sous...".
TEST_F(ProjetFenetreTest, EnregistrerRewritesTheProjectOrAsksForOne)
{
    Ouverte();
    PlacerChaine();
    const QString chemin = dossier + QStringLiteral("/p.zpj");
    dialogues.queueFiles({chemin}, 1);
    QTest::mouseClick(Fenetre().cmdSauver(0), Qt::LeftButton);
    // LireProjet gives a result that tests false when the file cannot be read as a project, so it
    // is asserted before being dereferenced below.
    ASSERT_TRUE(LireProjet(chemin));

    // Dropping one profile makes the file's content tell the two saves apart: two sequences before
    // "Enregistrer", one after. No dialog may appear in between.
    ZoneTravailProgramme().SequencesTransf.pop_back();
    dialogues.clear();
    QTest::mouseClick(Fenetre().cmdSauver(1), Qt::LeftButton);
    EXPECT_TRUE(dialogues.shown().isEmpty());
    EXPECT_EQ(LireProjet(chemin)->Sequences.size(), 1u);

    // With the key emptied there is no file to rewrite, so the same button must open the save
    // dialog; the queued cancel then ends the command.
    EcrireCleIni(QStringLiteral("Fichiers"), QStringLiteral("DernierProjet"), QString());
    dialogues.queueFileCancel();
    QTest::mouseClick(Fenetre().cmdSauver(1), Qt::LeftButton);
    ASSERT_EQ(dialogues.shown().size(), 1);
    EXPECT_EQ(dialogues.shown()[0].kind, platform::ScriptedDialogService::Kind::SaveFile);
    EXPECT_EQ(dialogues.shown()[0].file.title, QStringLiteral("Enregistrer/Exporter"));
}

// Regression guard: a DXF export armed "Enregistrer" and named the DXF in the caption, so the
// next "Enregistrer" overwrote whatever older project the settings named.
TEST_F(ProjetFenetreTest, ADxfExportLeavesTheProjectAsItWas)
{
    Ouverte();
    PlacerChaine();
    // Noted before the export, which must leave this key alone. Only the last folder is expected
    // to follow the exported file.
    const QString dernierProjet = Cle("DernierProjet");
    dialogues.queueFiles({dossier + QStringLiteral("/export")}, 2);
    QTest::mouseClick(Fenetre().cmdSauver(0), Qt::LeftButton);
    const QString dxf = dossier + QStringLiteral("/export.dxf");
    EXPECT_TRUE(LireFichierBrut(dxf).contains("LWPOLYLINE") ||
                LireFichierBrut(dxf).contains("POLYLINE"));
    EXPECT_FALSE(ProjetEnregistre);
    EXPECT_FALSE(SauverActif());
    EXPECT_EQ(Titre(), QStringLiteral("Tarvelo"));
    EXPECT_EQ(Cle("DernierProjet"), dernierProjet);
    EXPECT_EQ(Cle("DernierRepertoire"), dossier + QLatin1Char('/'));

    // With a project in force, an export keeps "Enregistrer" on that project.
    const QString projet = dossier + QStringLiteral("/a.zpj");
    dialogues.queueFiles({projet}, 1);
    QTest::mouseClick(Fenetre().cmdSauver(0), Qt::LeftButton);
    dialogues.queueFiles({dxf}, 2);
    QTest::mouseClick(Fenetre().cmdSauver(0), Qt::LeftButton);
    EXPECT_EQ(Titre(), QStringLiteral("Tarvelo - a.zpj"));
    // The chain goes from two profiles to one after the export, so finding one sequence in a.zpj
    // proves that "Enregistrer" wrote there and not to the DXF.
    ZoneTravailProgramme().SequencesTransf.pop_back();
    QTest::mouseClick(Fenetre().cmdSauver(1), Qt::LeftButton);
    ASSERT_TRUE(LireProjet(projet));
    EXPECT_EQ(LireProjet(projet)->Sequences.size(), 1u);
    EXPECT_FALSE(LireProjet(dxf)) << "the export was not overwritten by a project";

    // An empty chain is not exported: message 53.
    ZoneTravailProgramme().SequencesTransf.clear();
    dialogues.clear();
    dialogues.queueFiles({dossier + QStringLiteral("/vide.dxf")}, 2);
    QTest::mouseClick(Fenetre().cmdSauver(0), Qt::LeftButton);
    // The save dialog is still shown and answered; the refusal comes after it, and no file is
    // created.
    EXPECT_EQ(dialogues.messageNumbers(), QList<int>{53});
    EXPECT_FALSE(QFileInfo::exists(dossier + QStringLiteral("/vide.dxf")));
}

// A save beyond the file-size limit: the signal it raises (SIGXFSZ) would kill the program, which
// ignores it, so the write fails and is reported as on a full disk: the save's box, the old file
// as it was, nothing left beside it.
TEST_F(ProjetFenetreTest, ASaveBeyondTheFileSizeLimitReportsAsOnAFullDisk)
{
    struct Cas
    {
        const char *nom;
        const char *fichier;
        int filtre;
        // Null when the case is recognised by its message number, 54, instead of by the start of
        // the text.
        const char *boite; // start of the box's text
    };
    const Cas cas[] = {
        {"project", "/limite.zpj", 1, Textes().EcritureProjetEchouee},
        {"DXF export", "/limite.dxf", 2, nullptr}, // message 54
    };
    Ouverte();
    PlacerChaine();
    // Declared outside the loop so that it covers both saves. The default action of SIGXFSZ would
    // end the whole test process.
    platform::StopSignals signaux([](int) {});
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.nom);
        const QString chemin = dossier + QString::fromUtf8(c.fichier);
        const QByteArray ancien = "ancien contenu";
        {
            // The inner block closes the file, and so flushes it, before the save starts. The 14
            // bytes are written before the limit is lowered and would fit under it anyway.
            QFile f(chemin);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            ASSERT_EQ(f.write(ancien), ancien.size());
        }
        dialogues.clear();
        dialogues.queueFiles({chemin}, c.filtre);
        rlimit avant{};
        ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &avant), 0);
        rlimit limite = avant;
        // Only the soft limit is lowered. The hard limit stays as it was, so the process may raise
        // the soft one again without special rights.
        limite.rlim_cur = 64;
        ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limite), 0);
        QTest::mouseClick(Fenetre().cmdSauver(0), Qt::LeftButton);
        // The limit holds for the whole process, so it is put back right after the click and
        // before the checks on the save: a failed ASSERT leaves the test at once and would keep
        // the limit for later writes.
        ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &avant), 0);

        ASSERT_EQ(dialogues.messages().size(), 1);
        if (c.boite)
            EXPECT_TRUE(dialogues.messages()[0].text.startsWith(QString::fromUtf8(c.boite)));
        else
            EXPECT_EQ(dialogues.messageNumbers(), QList<int>{54});
        EXPECT_EQ(LireFichierBrut(chemin), ancien);
        // Hidden files are listed too, so a temporary file whose name starts with a dot would also
        // be found.
        EXPECT_EQ(QDir(dossier).entryList(QDir::Files | QDir::Hidden),
                  QStringList{QFileInfo(chemin).fileName()})
            << "no temporary file left";
        // The next case expects its own file to be alone in the folder, so this one has to go.
        QFile::remove(chemin);
    }
}

TEST_F(ProjetFenetreTest, ATypedExtensionIsKeptAndAnAddedOneIsAskedAbout)
{
    Ouverte();
    PlacerChaine();
    // The project filter with a name ending in .dxf writes a project under that name.
    const QString nomme = dossier + QStringLiteral("/dessin.dxf");
    // The typed extension wins over the filter for the name, but the filter still decides the
    // format: dessin.dxf must read back as a project.
    dialogues.queueFiles({nomme}, 1);
    QTest::mouseClick(Fenetre().cmdSauver(0), Qt::LeftButton);
    ASSERT_TRUE(LireProjet(nomme));

    // "b" with the project filter names b.zpj, which exists: the dialog could not ask, so
    // the program does; No writes nothing.
    const QString b = Ecrire(dossier + QStringLiteral("/b.zpj"), "ancien");
    dialogues.clear();
    dialogues.queueFiles({dossier + QStringLiteral("/b")}, 1);
    // This answers the program's own overwrite question, which names the full path with the
    // extension added.
    dialogues.queueAnswer(MessageAnswer::No);
    QTest::mouseClick(Fenetre().cmdSauver(0), Qt::LeftButton);
    ASSERT_EQ(dialogues.messages().size(), 1);
    EXPECT_TRUE(dialogues.messages()[0].text.contains(b));
    EXPECT_EQ(LireFichierBrut(b), "ancien");
    // The refused save leaves the caption on the project saved just before, dessin.dxf.
    EXPECT_EQ(Titre(), QStringLiteral("Tarvelo - dessin.dxf"));
    dialogues.queueFiles({dossier + QStringLiteral("/b")}, 1);
    dialogues.queueAnswer(MessageAnswer::Yes);
    QTest::mouseClick(Fenetre().cmdSauver(0), Qt::LeftButton);
    EXPECT_TRUE(LireProjet(b));
}

// Message 11: Cancel keeps everything; No empties the chain; Yes saves first, and a save that
// does not happen (cancelled dialog, failed write) keeps the chain.
TEST_F(ProjetFenetreTest, NewProjectAnswers)
{
    // Each row gives the answer to message 11, what happens in the save dialog that Yes opens, and
    // whether the chain must be empty at the end.
    const struct
    {
        const char *cas;
        MessageAnswer reponse;
        int dialogue; // 0 none, 1 save accepted, 2 save cancelled, 3 save into a missing folder
        bool vide;
    } cas[] = {
        {"cancel", MessageAnswer::Cancel, 0, false},
        {"no", MessageAnswer::No, 0, true},
        {"yes, saved", MessageAnswer::Yes, 1, true},
        {"yes, save cancelled", MessageAnswer::Yes, 2, false},
        {"yes, save failed", MessageAnswer::Yes, 3, false},
    };
    frmTarvelo &f = Ouverte();
    for (const auto &c : cas) {
        SCOPED_TRACE(c.cas);
        // Rebuilt on each turn, since the "no" and "yes, saved" cases empty the chain.
        PlacerChaine();
        // The zoom and the cut tab are set away from the state a new project gives, so their reset
        // shows when the chain is emptied and their absence of change shows when it is kept.
        Fenetre().chkZoomProjet->setChecked(true);
        f.SSTab1->setCurrentIndex(1);
        dialogues.clear();
        dialogues.queueAnswer(c.reponse);
        // Named after the case, so a file saved by one case cannot satisfy or upset the existence
        // check of another.
        const QString fichier =
            dossier + QStringLiteral("/") + QString::fromUtf8(c.cas) + QStringLiteral(".zpj");
        if (c.dialogue == 1)
            dialogues.queueFiles({fichier}, 1);
        else if (c.dialogue == 2)
            dialogues.queueFileCancel();
        else if (c.dialogue == 3) {
            dialogues.queueFiles({dossier + QStringLiteral("/absent/x.zpj")}, 1);
            // Answers are used in the order they are queued: Yes goes to message 11, then Ok to
            // the box that reports the failed write.
            dialogues.queueAnswer(MessageAnswer::Ok); // the failure is said
        }
        QTest::mouseClick(Fenetre().cmdNouveauProjet, Qt::LeftButton);
        EXPECT_EQ(NbTransf() == 0, c.vide);
        EXPECT_EQ(QFileInfo::exists(fichier), c.dialogue == 1);
        if (c.vide) {
            EXPECT_FALSE(Fenetre().chkZoomProjet->isChecked());
            EXPECT_EQ(f.SSTab1->currentIndex(), 0);
            EXPECT_EQ(Titre(), QStringLiteral("Tarvelo"));
            EXPECT_FALSE(SauverActif());
        } else {
            EXPECT_EQ(f.SSTab1->currentIndex(), 1);
        }
        // Checks that no dialog came up beyond those scripted for the case.
        EXPECT_EQ(dialogues.unscripted(), 0);
    }
}

TEST_F(ProjetFenetreTest, AnOpenThatTheNewProjectCancelsChangesNothing)
{
    Ouverte();
    PlacerChaine();
    const QString projet = dossier + QStringLiteral("/autre.zpj");
    // The file holds a single sequence while the chain has two, so a count of 2 afterwards shows
    // that it was not loaded.
    ASSERT_TRUE(EcritureProjet(projet,
                               std::vector<Sequence>(1, ZoneTravailProgramme().SequencesTransf[0]),
                               100, 100, 0, 0));
    // The file is chosen first and message 11 comes after. The first turn cancels at that message;
    // the second answers Yes, then cancels the save dialog, which takes the second queued file
    // answer.
    for (bool annulerSauvegarde : {false, true}) {
        dialogues.clear();
        dialogues.queueFiles({projet}, 1);
        dialogues.queueAnswer(annulerSauvegarde ? MessageAnswer::Yes : MessageAnswer::Cancel);
        if (annulerSauvegarde)
            dialogues.queueFileCancel();
        QTest::mouseClick(Fenetre().cmdOuvrirFichierSequ, Qt::LeftButton);
        EXPECT_EQ(NbTransf(), 2u);
        EXPECT_EQ(Titre(), QStringLiteral("Tarvelo"));
        EXPECT_FALSE(ProjetEnregistre);
    }
}

TEST_F(ProjetFenetreTest, OpeningAProfileFileFillsThePreviewOnly)
{
    Ouverte();
    PlacerChaine();
    const QString dernierProjet = Cle("DernierProjet");
    const QString cercle = Bibli(QStringLiteral("cercle.dxf"));
    dialogues.queueFiles({cercle}, 9);
    QTest::mouseClick(Fenetre().cmdOuvrirFichierSequ, Qt::LeftButton);
    // The profile goes to SequencesSource, while the two placed profiles stay in the chain.
    EXPECT_EQ(SequencesSource.size(), 1u);
    EXPECT_EQ(NbTransf(), 2u);
    EXPECT_EQ(Cle("DernierRepertoire"), DossierBibliotheque + QLatin1Char('/'));
    EXPECT_EQ(Cle("DernierProjet"), dernierProjet);
    EXPECT_TRUE(dialogues.messages().isEmpty());

    // Letter case mixed: not a known extension.
    const QString mixte = Ecrire(dossier + QStringLiteral("/Profil.Dxf"), "0\r\nEOF\r\n");
    dialogues.queueFiles({mixte}, 9);
    QTest::mouseClick(Fenetre().cmdOuvrirFichierSequ, Qt::LeftButton);
    // The messages were empty until here, so 12 comes from this file alone. The refused file does
    // not change the last folder either, which stays on the library.
    EXPECT_EQ(dialogues.messageNumbers(), QList<int>{12});
    EXPECT_EQ(Cle("DernierRepertoire"), DossierBibliotheque + QLatin1Char('/'));

    // Cancel: nothing.
    dialogues.clear();
    dialogues.queueFileCancel();
    QTest::mouseClick(Fenetre().cmdOuvrirFichierSequ, Qt::LeftButton);
    EXPECT_TRUE(dialogues.messages().isEmpty());
}

TEST(ExtensionDuFiltre, AddedOnlyToANameWithout)
{
    // The filters are numbered from 1. The third accepts any name and so has no extension to give,
    // and index 7 is past the end; in both cases the name comes back as typed.
    const QString filtre =
        QStringLiteral("Projet Tarvelo (*.zpj)|*.zpj|DAO (*.dxf)|*.dxf|Tous|*.*");
    // A final dot counts as no extension and is not doubled: "projet." becomes "projet.zpj". The
    // dot in the folder "/d.v2" is not taken for one in the file name. An extension already typed
    // is kept whatever the filter and its letter case, as with "dessin.DXF" under the project
    // filter.
    const struct
    {
        const char *tape;
        int index;
        const char *attendu;
    } cas[] = {
        {"/d/projet", 1, "/d/projet.zpj"},     {"/d/projet", 2, "/d/projet.dxf"},
        {"/d/projet.", 1, "/d/projet.zpj"},    {"/d/projet.zpj", 2, "/d/projet.zpj"},
        {"/d/dessin.DXF", 1, "/d/dessin.DXF"}, {"/d.v2/projet", 1, "/d.v2/projet.zpj"},
        {"/d/projet", 3, "/d/projet"},         {"/d/projet", 7, "/d/projet"},
    };
    for (const auto &c : cas)
        EXPECT_EQ(AjouterExtensionDuFiltre(QString::fromUtf8(c.tape), filtre, c.index),
                  QString::fromUtf8(c.attendu))
            << c.tape << " " << c.index;
}
