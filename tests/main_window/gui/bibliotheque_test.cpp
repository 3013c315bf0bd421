// The library tree: what it lists and in which order, the click that loads each format into the
// preview, broken files, refresh, import and the move to the trash.
#include "main_window/gui/fichiers_fenetre.h"
#include "main_window/model/projet.h"
#include "platform/core/files.h"
#include "texts/model/legendes_fichiers.h"
#include "ui_kit/pictures.h"
#include "vectoriser/windows/vectorisation_fenetre.h"

#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QTreeWidget>

namespace {

using BibliothequeTest = FichiersFenetreTest;

// The texts of a node's children, joined by "|".
std::string Enfants(const QTreeWidgetItem *n)
{
    // Only direct children are read, in the order the tree shows them, so one string comparison
    // checks both what is listed and how it is sorted. A node without children gives an empty
    // string.
    QStringList textes;
    for (int i = 0; i < n->childCount(); ++i)
        textes << n->child(i)->text(0);
    return textes.join(QLatin1Char('|')).toStdString();
}

// QIcon has no equality operator, so both icons are rendered at 16 x 16 pixels and the images are
// compared. Two pictures that look alike at that size would count as the same.
bool MemeImage(const QIcon &icone, const char *nom)
{
    return icone.pixmap(16, 16).toImage() ==
           uikit::icon(QString::fromUtf8(nom)).pixmap(16, 16).toImage();
}

// The French captions, from which the expected dialog title and the text shown when nothing is
// selected are taken.
const LegendesFichiers &Textes()
{
    return LegendesFichiersFrancais();
}

// A project of three profiles, as the program writes it.
QString EcrireProjet(const QString &chemin)
{
    // Three open triangles, 20 wide and 10 high, each moved 30 to the right of the one before: x
    // runs 0..20, 30..50 and 60..80, so they never touch.
    std::vector<Sequence> chaine(3);
    for (int i = 0; i < 3; ++i) {
        for (const auto &[x, y] : {std::pair{0.f, 0.f}, {20.f, 0.f}, {20.f, 10.f}}) {
            PointSequence p;
            p.X = x + 30.f * float(i);
            p.Y = y;
            chaine[std::size_t(i)].Points.push_back(p);
        }
        // The box is worked out once all three points are in, as it depends on them.
        CalculerEncombrementSequence(chaine[std::size_t(i)]);
    }
    QDir().mkpath(QFileInfo(chemin).absolutePath());
    // A failed write is recorded as a test failure here, but the path is still returned and the
    // caller goes on.
    EXPECT_TRUE(EcritureProjet(chemin, chaine, 200, 100, 1, 2));
    return chemin;
}

} // namespace

TEST_F(BibliothequeTest, FoldersFirstThenTheProfileFilesTheProgramReads)
{
    // Nearly every file gets the same stub content, so the names alone decide what is listed.
    // Several extensions come in both lower and upper case, next to names that must be left out,
    // such as n.svg, r.prn and the one without an extension.
    for (const char *nom : {"p.dxf", "P2.DXF", "Profil.Dxf", "e.eps", "E.EPS", "a.dat", "pl.plt",
                            "t.txt", "T.TXT", "w.cpx", "k.kqv", "z.zpj", "Z.ZPJ", "n.svg", "h.hpgl",
                            "d.drd", "r.prn", "sans_extension"})
        Ecrire(Bibli(QString::fromUtf8(nom)), "0\r\nEOF\r\n");
    Ecrire(Bibli(QStringLiteral("b_dossier/x.DXF")), "0\r\nEOF\r\n");
    // A mixed-case extension: like Profil.Dxf above, this file is missing from the expected lists,
    // whereas P2.DXF and p.dxf are both there. An extension counts when it is all lower or all
    // upper case.
    Ecrire(Bibli(QStringLiteral("b_dossier/y.Txt")), "0:0\r\n");
    QDir().mkpath(Bibli(QStringLiteral("a_vide")));
    // A link back to the library would make the walk endless.
    ASSERT_TRUE(QFile::link(DossierBibliotheque, Bibli(QStringLiteral("boucle"))));

    // Refresh is not clicked before these checks, so the list compared below is the one the tree
    // has from the opening of the window.
    frmTarvelo &f = Ouverte();
    ASSERT_EQ(f.Tree->topLevelItemCount(), 1);
    QTreeWidgetItem *racine = f.Tree->topLevelItem(0);
    EXPECT_EQ(racine->text(0), QStringLiteral("Bibliotheque"));
    // The node keeps its full path as user data, separate from the short name it displays.
    EXPECT_EQ(racine->data(0, Qt::UserRole).toString(), DossierBibliotheque);
    EXPECT_TRUE(racine->isExpanded());
    EXPECT_TRUE(MemeImage(racine->icon(0), "tree_library"));
    // Folders come first, then files, each group sorted without regard to case: "Mes Decoupes"
    // follows "boucle", and P2.DXF stands between p.dxf and pl.plt. Names that differ only in case
    // put the upper-case one first, as in E.EPS before e.eps.
    EXPECT_EQ(Enfants(racine), "a_vide|b_dossier|boucle|Mes Decoupes|a.dat|cercle.dxf|E.EPS|e.eps|"
                               "k.kqv|p.dxf|P2.DXF|pl.plt|rectangles.txt|T.TXT|t.txt|w.cpx|"
                               "Z.ZPJ|z.zpj");
    QTreeWidgetItem *dossier = Noeud(Bibli(QStringLiteral("b_dossier")));
    ASSERT_NE(dossier, nullptr);
    EXPECT_EQ(Enfants(dossier), "x.DXF");
    EXPECT_FALSE(dossier->isExpanded());
    EXPECT_TRUE(MemeImage(dossier->icon(0), "folder_closed"));
    EXPECT_TRUE(MemeImage(Noeud(Bibli(QStringLiteral("p.dxf")))->icon(0), "file_profile"));
    // An empty folder is still listed; it just has no children.
    EXPECT_EQ(Noeud(Bibli(QStringLiteral("a_vide")))->childCount(), 0);
    EXPECT_EQ(Noeud(Bibli(QStringLiteral("boucle")))->childCount(), 0) << "link not walked";

    // A double-click opens a folder, a second one closes it: the picture follows; the root
    // keeps its own.
    const QRect r = f.Tree->visualItemRect(dossier);
    const auto doubleClic = [&] {
        // The rectangle is taken once and used for both double-clicks. Opening the folder adds
        // rows below it only, so its own row stays where it was.
        const QPoint sur(r.left() + 20, r.center().y());
        QTest::mouseClick(f.Tree->viewport(), Qt::LeftButton, Qt::NoModifier, sur);
        QTest::mouseDClick(f.Tree->viewport(), Qt::LeftButton, Qt::NoModifier, sur);
    };
    doubleClic();
    EXPECT_TRUE(dossier->isExpanded());
    EXPECT_TRUE(MemeImage(dossier->icon(0), "folder_open"));
    doubleClic();
    EXPECT_FALSE(dossier->isExpanded());
    EXPECT_TRUE(MemeImage(dossier->icon(0), "folder_closed"));
    // Closing and reopening the root from code goes through the same expand and collapse signals,
    // which must not swap its picture for a folder's.
    racine->setExpanded(false);
    racine->setExpanded(true);
    EXPECT_TRUE(MemeImage(racine->icon(0), "tree_library"));

    // Refresh finds what changed on disk and closes every folder again.
    dossier->setExpanded(true);
    // Written while the folder is open and before the refresh, so the next checks see both effects
    // at once: the new file appears and the folder is closed.
    Ecrire(Bibli(QStringLiteral("b_dossier/nouveau.dat")), "x\r\n");
    QTest::mouseClick(Fenetre().cmdRafraichir, Qt::LeftButton);
    // The node is looked up again because the refresh refills the tree, and a pointer taken before
    // it may name a node that no longer exists.
    dossier = Noeud(Bibli(QStringLiteral("b_dossier")));
    EXPECT_EQ(Enfants(dossier), "nouveau.dat|x.DXF");
    EXPECT_FALSE(dossier->isExpanded());
}

TEST_F(BibliothequeTest, AMissingLibraryShowsTheRootAlone)
{
    frmTarvelo &f = Ouverte();
    // The tree must hold something first; otherwise an empty root after the refresh would prove
    // nothing.
    ASSERT_GT(f.Tree->topLevelItem(0)->childCount(), 0);
    ASSERT_TRUE(QDir(DossierBibliotheque).removeRecursively());
    QTest::mouseClick(Fenetre().cmdRafraichir, Qt::LeftButton);
    ASSERT_EQ(f.Tree->topLevelItemCount(), 1);
    EXPECT_EQ(f.Tree->topLevelItem(0)->childCount(), 0);
    // A library folder that has disappeared is shown as an empty root, without a message.
    EXPECT_TRUE(dialogues.messages().isEmpty());
}

// Each reader's format clicked in the tree fills the preview; nothing is asked, no setting
// written, the chain untouched.
TEST_F(BibliothequeTest, EachFormatClickedIsShownInThePreview)
{
    Ecrire(Bibli(QStringLiteral("formats/forme.eps")), Fixture("pstoedit_forme.eps"));
    // The HPGL fixture is stored as .plt, because the tree does not list .hpgl files and there
    // would be no node to click.
    Ecrire(Bibli(QStringLiteral("formats/forme.plt")), Fixture("pstoedit_forme.hpgl"));
    Ecrire(Bibli(QStringLiteral("formats/NACA0012.DAT")), Fixture("xfoil_naca0012.dat"));
    Ecrire(Bibli(QStringLiteral("formats/formes.dxf")), Fixture("inkscape_formes.dxf"));
    Ecrire(Bibli(QStringLiteral("formats/aile.cpx")),
           "[Emplanture]\r\nNombrePoints=4\r\n1=0:0\r\n2=200:0\r\n3=100:20\r\n4=0:0\r\n"
           "[Saumon]\r\nNombrePoints=3\r\n1=50:5\r\n2=150:5\r\n3=100:15\r\n");
    Ecrire(Bibli(QStringLiteral("formats/aile.kqv")), "E1=0;0\r\nE2=100;10\r\nE3=200;0\r\n"
                                                      "S1=50;5\r\nS2=150;5\r\n");
    EcrireProjet(Bibli(QStringLiteral("formats/trois.zpj")));
    // Drill files are read by the library but are not among the files the tree lists.
    Ecrire(Bibli(QStringLiteral("formats/percage.drd")), Fixture("gerbv_hellboard.drd"));

    frmTarvelo &f = Ouverte();
    EXPECT_EQ(Noeud(Bibli(QStringLiteral("formats/percage.drd"))), nullptr);
    // The exact counts follow from the files written above: aile.cpx has two sections, aile.kqv
    // has an E and an S series, and trois.zpj gives its three profiles plus one for the whole
    // path, hence 4.
    const struct
    {
        const char *fichier;
        std::size_t profils; // 0: at least one
    } cas[] = {
        {"cercle.dxf", 1},        {"rectangles.txt", 0},       {"formats/forme.eps", 0},
        {"formats/forme.plt", 0}, {"formats/NACA0012.DAT", 1}, {"formats/formes.dxf", 0},
        {"formats/aile.cpx", 2},  {"formats/aile.kqv", 2},     {"formats/trois.zpj", 4},
    };
    // Read after the window has opened, so anything written while opening is already in it and
    // only the clicks can make a difference.
    const QByteArray ini = LireFichierBrut(CheminFichierIni);
    for (const auto &c : cas) {
        SCOPED_TRACE(c.fichier);
        const QString chemin = Bibli(QString::fromUtf8(c.fichier));
        // Taken again on each turn, so each picture is compared with the one left by the file
        // before it. Two neighbours in the table must therefore not draw the same image.
        const QImage avant = Apercu().image();
        CliquerNoeud(chemin);
        EXPECT_EQ(CheminFichierArbre, chemin);
        if (c.profils != 0)
            EXPECT_EQ(SequencesSource.size(), c.profils);
        else
            EXPECT_FALSE(SequencesSource.empty());
        // The display list holds one profile for each source profile; other code uses the same
        // index in both.
        EXPECT_EQ(SequencesAffichage.size(), SequencesSource.size());
        EXPECT_NE(Apercu().image(), avant) << "the preview was drawn again";
        EXPECT_TRUE(dialogues.messages().isEmpty());
    }
    EXPECT_EQ(LireFichierBrut(CheminFichierIni), ini) << "a tree click writes no setting";
    EXPECT_TRUE(ZoneTravailProgramme().SequencesTransf.empty());
    // The last one, a project, is shown with its whole path as a fourth profile.
    EXPECT_GT(SequencesSource[3].Points.size(), SequencesSource[0].Points.size());
    (void)f;
}

TEST_F(BibliothequeTest, ABrokenFileGivesMessage10AndChangesNothing)
{
    // A valid drawing cut in half: it begins like a proper DXF file but its end is missing.
    const QByteArray cercle = Fixture("librecad_kin116.dxf");
    Ecrire(Bibli(QStringLiteral("tronque.dxf")), cercle.left(cercle.size() / 2));
    Ecrire(Bibli(QStringLiteral("vide.dat")), "");
    QByteArray bruit(4096, '\0');
    // Noise that is the same on every run. The factor is odd, so each block of 256 bytes holds
    // every value once; the first three bytes are 13, 252 and 235.
    for (int i = 0; i < bruit.size(); ++i)
        bruit[i] = char((i * 7919 + 13) % 256);
    Ecrire(Bibli(QStringLiteral("bruit.dxf")), bruit);
    Ecrire(Bibli(QStringLiteral("bruit.plt")), bruit);
    // A well-formed project with no profiles counts as a failed load too, not as an empty drawing.
    Ecrire(Bibli(QStringLiteral("zero.zpj")), "[ParametresSequences]\r\nNombreSequences=0\r\n");

    Ouverte();
    // A good file is loaded first, so that "changes nothing" is tested against a preview that
    // really holds a profile.
    CliquerNoeud(Bibli(QStringLiteral("cercle.dxf")));
    ASSERT_EQ(SequencesSource.size(), 1u);
    // The chain is filled directly with one profile, to show that a failed load leaves it alone as
    // well.
    ZoneTravailProgramme().SequencesTransf.assign(1, SequencesSource[0]);
    const std::vector<Sequence> source = SequencesSource;
    const QImage image = Apercu().image();
    for (const char *nom : {"tronque.dxf", "vide.dat", "bruit.dxf", "bruit.plt", "zero.zpj"}) {
        SCOPED_TRACE(nom);
        // Cleared on each turn, so the single message 10 expected below belongs to this file
        // alone.
        dialogues.clear();
        CliquerNoeud(Bibli(QString::fromUtf8(nom)));
        EXPECT_EQ(dialogues.messageNumbers(), QList<int>{10});
        ASSERT_EQ(dialogues.messages().size(), 1);
        EXPECT_EQ(dialogues.messages()[0].icon, platform::MessageIcon::Critical);
        // The size is asserted before element 0 is read; a list emptied by the load would
        // otherwise be indexed out of range.
        ASSERT_EQ(SequencesSource.size(), source.size());
        EXPECT_EQ(SequencesSource[0].Points.size(), source[0].Points.size());
        EXPECT_EQ(Apercu().image(), image);
        EXPECT_EQ(ZoneTravailProgramme().SequencesTransf.size(), 1u);
    }
}

TEST_F(BibliothequeTest, ImportCopiesUnderTheirOwnNamesAndReportsFailures)
{
    const QString documents = platform::documentsFolder();
    const QString a = Ecrire(documents + QStringLiteral("/a.dxf"), "nouveau a");
    // It has the name of a file already in the library. The import replaces that file without
    // asking, which is why message 51 is the only one expected.
    const QString b = Ecrire(documents + QStringLiteral("/cercle.dxf"), "nouveau cercle");
    const QString deja = Bibli(QStringLiteral("rectangles.txt"));
    // Kept before the import, to be compared afterwards with the file that is copied onto itself.
    const QByteArray rectangles = LireFichierBrut(deja);
    Ouverte();

    // Two files, one of them named like a library file, and a library file onto itself.
    dialogues.queueFiles({a, b, deja});
    // The answers are queued before the click, because the import asks for the files and then the
    // folder within that one click.
    dialogues.queueFolder(DossierBibliotheque);
    QTest::mouseClick(Fenetre().cmdImporterProfil, Qt::LeftButton);
    const auto montres = dialogues.shown();
    // Guards the two reads below: entry 0 is the file dialog, entry 1 the folder dialog.
    ASSERT_GE(montres.size(), 2);
    const platform::FileDialogRequest &demande = montres[0].file;
    EXPECT_EQ(demande.title, QString::fromUtf8(Textes().TitreImporter));
    EXPECT_TRUE(demande.multiSelect);
    // Counted from one, so 9 is entry 8 of the parsed filters checked below.
    EXPECT_EQ(demande.filterIndex, 9);
    EXPECT_EQ(demande.folder, documents);
    const auto filtres = platform::parseFileFilter(demande.filter);
    ASSERT_EQ(filtres.size(), 10);
    EXPECT_TRUE(filtres[8].patterns.contains(QStringLiteral("*.eps"))) << "known files";
    EXPECT_EQ(montres[1].folder.startFolder, DossierBibliotheque);
    // One message for the whole import, not one for each of the three files.
    EXPECT_EQ(dialogues.messageNumbers(), QList<int>{51});
    EXPECT_EQ(LireFichierBrut(Bibli(QStringLiteral("a.dxf"))), "nouveau a");
    EXPECT_EQ(LireFichierBrut(Bibli(QStringLiteral("cercle.dxf"))), "nouveau cercle");
    EXPECT_EQ(LireFichierBrut(deja), rectangles) << "a file copied onto itself stays whole";
    EXPECT_NE(Noeud(Bibli(QStringLiteral("a.dxf"))), nullptr) << "the tree was refilled";
    EXPECT_TRUE(QDir(DossierBibliotheque)
                    .entryList(QDir::Files | QDir::Hidden)
                    .filter(QStringLiteral("tmp"))
                    .isEmpty())
        << "no temporary left behind";

    // A file that cannot be read is listed in a critical box instead of "copied".
    dialogues.clear();
    const QString absent = documents + QStringLiteral("/absent.dxf");
    // The missing file comes first and the good one second, so the last check shows that a failure
    // does not stop the files after it.
    dialogues.queueFiles({absent, a});
    dialogues.queueFolder(Bibli(QStringLiteral("Mes Decoupes")));
    QTest::mouseClick(Fenetre().cmdImporterProfil, Qt::LeftButton);
    ASSERT_EQ(dialogues.messages().size(), 1);
    EXPECT_EQ(dialogues.messages()[0].icon, platform::MessageIcon::Critical);
    EXPECT_TRUE(dialogues.messages()[0].text.contains(absent));
    EXPECT_FALSE(dialogues.messages()[0].text.contains(a));
    EXPECT_FALSE(dialogues.wasShown(51));
    EXPECT_EQ(LireFichierBrut(Bibli(QStringLiteral("Mes Decoupes/a.dxf"))), "nouveau a");

    // No folder chosen: message 50, nothing copied; a cancelled file dialog says nothing.
    dialogues.clear();
    dialogues.queueFiles({documents + QStringLiteral("/a.dxf")});
    dialogues.queueFolder(QString());
    // The first import left this copy in the library. It is removed so that its absence after the
    // click proves nothing was copied.
    ASSERT_TRUE(QFile::remove(Bibli(QStringLiteral("a.dxf"))));
    QTest::mouseClick(Fenetre().cmdImporterProfil, Qt::LeftButton);
    EXPECT_EQ(dialogues.messageNumbers(), QList<int>{50});
    EXPECT_FALSE(QFileInfo::exists(Bibli(QStringLiteral("a.dxf"))));
    dialogues.clear();
    dialogues.queueFileCancel();
    QTest::mouseClick(Fenetre().cmdImporterProfil, Qt::LeftButton);
    EXPECT_TRUE(dialogues.messages().isEmpty());
    EXPECT_EQ(dialogues.shown().size(), 1) << "no folder asked after a cancel";
}

TEST_F(BibliothequeTest, DeleteAsksMovesToTheTrashAndRefusesTheRoot)
{
    const QString cercle = Bibli(QStringLiteral("cercle.dxf"));
    const QByteArray octets = LireFichierBrut(cercle);
    frmTarvelo &f = Ouverte();
    // Gives a copy of the latest message. It needs at least one message to have been shown, as
    // last() must not be called on an empty list.
    const auto dernier = [this] { return dialogues.messages().last(); };

    // No node has been clicked yet, so there is nothing selected to delete.
    QTest::mouseClick(Fenetre().cmdEffacerFichier, Qt::LeftButton);
    EXPECT_EQ(dernier().text, QString::fromUtf8(Textes().PasDeSelection));
    EXPECT_EQ(dernier().title, QStringLiteral("Pas de sélection"));

    dialogues.clear();
    CliquerNoeud(DossierBibliotheque);
    QTest::mouseClick(Fenetre().cmdEffacerFichier, Qt::LeftButton);
    ASSERT_EQ(dialogues.messages().size(), 1) << "refused without asking";
    EXPECT_EQ(dernier().icon, platform::MessageIcon::Critical);
    EXPECT_TRUE(QFileInfo(DossierBibliotheque).isDir());

    // No to our own question: the file stays, the failure is said.
    dialogues.clear();
    CliquerNoeud(cercle);
    // The answer must be queued before the click, which asks the question and handles the reply
    // before it returns.
    dialogues.queueAnswer(platform::MessageAnswer::No);
    QTest::mouseClick(Fenetre().cmdEffacerFichier, Qt::LeftButton);
    ASSERT_EQ(dialogues.messages().size(), 2);
    EXPECT_TRUE(dialogues.messages()[0].text.contains(cercle)) << "the question names the path";
    EXPECT_EQ(dialogues.messages()[0].buttons, platform::MessageButtons::YesNo);
    EXPECT_EQ(dernier().title, QStringLiteral("Echec de la suppression"));
    EXPECT_TRUE(QFileInfo::exists(cercle));

    dialogues.clear();
    // The node is not clicked again: refusing the first time leaves the selection in place, so the
    // same file is asked about.
    dialogues.queueAnswer(platform::MessageAnswer::Yes);
    QTest::mouseClick(Fenetre().cmdEffacerFichier, Qt::LeftButton);
    EXPECT_EQ(dernier().text, QStringLiteral("Déplacement dans la corbeille effectué"));
    EXPECT_EQ(dernier().icon, platform::MessageIcon::Information);
    EXPECT_FALSE(QFileInfo::exists(cercle));
    // The trash folder of the freedesktop standard, inside the test's own home folder, so the
    // user's real trash is not touched.
    const QString corbeille = maison.file(QStringLiteral(".local/share/Trash/files/cercle.dxf"));
    EXPECT_EQ(LireFichierBrut(corbeille), octets) << "the file is in the trash";
    EXPECT_EQ(Noeud(cercle), nullptr) << "the tree was refreshed";
    EXPECT_EQ(CheminFichierArbre, cercle) << "the path stays until another click";

    // The same path a second time: nothing there any more.
    dialogues.clear();
    // The remembered path still names the deleted file, so this attempt fails as a deletion and
    // not for want of a selection.
    QTest::mouseClick(Fenetre().cmdEffacerFichier, Qt::LeftButton);
    EXPECT_EQ(dernier().title, QStringLiteral("Echec de la suppression"));
    (void)f;
}

TEST_F(BibliothequeTest, ScreenshotOfTheSamplesTreeAndADrawing)
{
    Ecrire(Bibli(QStringLiteral("Mes Decoupes/formes.dxf")), Fixture("inkscape_formes.dxf"));
    frmTarvelo &f = Ouverte();
    CliquerNoeud(Bibli(QStringLiteral("Mes Decoupes/formes.dxf")));
    ASSERT_FALSE(SequencesSource.empty());
    // The picture is only captured, not compared; what this test checks is that the drawing was
    // loaded.
    Capture(f, QStringLiteral("bibliotheque_formes"));
    CliquerNoeud(Bibli(QStringLiteral("rectangles.txt")));
    Capture(f, QStringLiteral("bibliotheque_rectangles"));
}

// A drawing the vectoriser saves into a folder of the library is selected in the tree and in
// view: its folders open, the tree scrolled to it, however deep the folder and however many
// files come before it.
TEST_F(BibliothequeTest, DrawingSavedByTheVectoriserIsShownInItsFolder)
{
    // Numbered with two digits, a00 to a59, these all sort before zz_logo.dxf and push it far down
    // the list, so it can be in view only if the tree has scrolled.
    for (int i = 0; i < 60; ++i)
        Ecrire(Bibli(QStringLiteral("Mes Decoupes/a%1.txt").arg(i, 2, 10, QLatin1Char('0'))),
               "0:0\r\n");
    ASSERT_TRUE(QDir().mkpath(Bibli(QStringLiteral("Mes Decoupes/Logos/Été"))));
    frmTarvelo &f = Ouverte();
    BrancherVectorisation(f);
    const QString sauvegardes[] = {
        Bibli(QStringLiteral("Mes Decoupes/zz_logo.dxf")),
        Bibli(QStringLiteral("Mes Decoupes/Logos/Été/logo.dxf")),
    };
    // Tells whether the steps in the timer ran at all; without it the test would pass if the
    // vectoriser never opened.
    bool vue = false;
    // Set before the click at the end of the test, which does not return while the vectoriser is
    // open. The timer fires in the event loop running during that click, and so its steps can
    // drive the open window.
    QTimer::singleShot(0, [&] {
        frmVectorisation *v = VectorisationOuverte();
        ASSERT_NE(v, nullptr);
        // Set only after the null check. A failed ASSERT leaves just this lambda, not the test,
        // and the flag then stays false.
        vue = true;
        dialogues.queueFiles({QStringLiteral(TARVELO_FIXTURES_DIR "/images/logo.png")});
        QTest::mouseClick(v->cmdImporterImage(0), Qt::LeftButton);
        // A radio button reacts only on its indicator and text, so the click is placed near its
        // left edge instead of the middle of the widget.
        QTest::mouseClick(v->optApercu(0), Qt::LeftButton, {}, QPoint(6, 8));
        QTest::mouseClick(v->cmdContoursLissageTransfert, Qt::LeftButton);
        for (const QString &chemin : sauvegardes) {
            // One file name for each save, as every click on the save button asks for one.
            dialogues.queueFiles({chemin});
            QTest::mouseClick(v->cmdSauverVecto, Qt::LeftButton);
            QTreeWidgetItem *n = Noeud(chemin);
            ASSERT_NE(n, nullptr) << chemin.toStdString();
            EXPECT_TRUE(n->isSelected()) << chemin.toStdString();
            // The vectoriser opens the file's node too: a file keeps its picture.
            EXPECT_TRUE(MemeImage(n->icon(0), "file_profile")) << chemin.toStdString();
            // Walks up to the root. For the second path this covers Été, Logos, Mes Decoupes and
            // the library itself; one closed folder among them would hide the file.
            for (QTreeWidgetItem *p = n->parent(); p; p = p->parent())
                EXPECT_TRUE(p->isExpanded()) << p->text(0).toStdString();
            // The rectangle is empty for an item inside a closed folder, and lies outside the
            // viewport for one that is scrolled away, so the two checks below cover both cases.
            const QRect r = f.Tree->visualItemRect(n);
            EXPECT_FALSE(r.isEmpty()) << chemin.toStdString();
            EXPECT_TRUE(f.Tree->viewport()->rect().contains(r))
                << chemin.toStdString() << " at " << r.top() << ", view "
                << f.Tree->viewport()->height() << " high";
        }
        Capture(f, QStringLiteral("bibliotheque_dessin_vectorise"));
        // Closes the vectoriser, which lets the click that opened it return.
        QTest::mouseClick(v->cmdQuitterImpConv, Qt::LeftButton);
    });
    // Opens the vectoriser and returns once the timer's steps have closed it, so the flag can be
    // read on the next line.
    QTest::mouseClick(f.cmdImporterImage, Qt::LeftButton);
    EXPECT_TRUE(vue);
}
