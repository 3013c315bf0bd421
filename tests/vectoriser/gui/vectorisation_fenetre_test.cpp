// The vectoriser window offscreen, driven with real mouse and key events: import from a file and
// from the clipboard, crop, threshold, preview, run, save into the library, hand-over to the
// source preview, and closing during a run.
#include "vectoriser/windows/vectorisation_fenetre.h"

#include "core/model/demarrage.h"
#include "core/model/gestion_ini.h"
#include "core/model/type_machine.h"
#include "main_window/model/lien_mordrix.h"
#include "main_window/model/profils_source.h"
#include "main_window/windows/fenetre_principale.h"
#include "platform/core/clock.h"
#include "platform/core/dialogs.h"
#include "support/temp_home.h"
#include "texts/model/textes.h"
#include "ui_kit/picture_box.h"
#include "vectoriser/model/lecture_image.h"
#include "vectoriser/model/seuil.h"
#include "vectoriser/model/vectorisation.h"
#include "work_area/model/zone_travail.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QBuffer>
#include <QCheckBox>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTest>
#include <QtEndian>

#include <sys/stat.h>

namespace {

const QString Fixture(const char *nom)
{
    return QStringLiteral(TARVELO_FIXTURES_DIR "/images/") + QLatin1String(nom);
}

void Clic(QAbstractButton *bouton)
{
    ASSERT_TRUE(bouton->isEnabled()) << bouton->objectName().toStdString();
    QTest::mouseClick(bouton, Qt::LeftButton, {}, QPoint(6, bouton->height() / 2));
}

// A drag with the left button on the display, from a to b (display pixels).
void Glisser(QWidget *vue, QPoint a, QPoint b)
{
    QTest::mousePress(vue, Qt::LeftButton, {}, a);
    QTest::mouseMove(vue, (a + b) / 2);
    QTest::mouseMove(vue, b);
    QTest::mouseRelease(vue, Qt::LeftButton, {}, b);
}

QByteArray Lire(const QString &chemin)
{
    QFile f(chemin);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

int Polylignes(const QString &chemin)
{
    QFile f(chemin);
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    return int(f.readAll().count("POLYLINE"));
}

class Vectorisation : public ::testing::Test
{
protected:
    void SetUp() override
    {
        CheminFichierIni = maison.file(QStringLiteral("Tarvelo.ini"));
        QFile ini(CheminFichierIni);
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
        ini.write("[Parametres]\r\nLangue=francais\r\n");
        ini.close();
        DossierBibliotheque = maison.file(QStringLiteral("Bibliotheque"));
        ASSERT_TRUE(QDir().mkpath(DossierBibliotheque));
        ChargerLangueFrancais();
        TableMachineCourante = TableMachine{};
        TableMachineCourante.CourseX = 980;
        TableMachineCourante.CourseY = 510;
        DefinirDossierMordrix(QStringLiteral(TARVELO_BIN_DIR));
        SequencesSource.clear();
        CrochetsFenetre() = CrochetsFenetrePrincipale{};
        CrochetsFenetre().CalculAffichageInitial = [this] { ++calculs; };
        CrochetsFenetre().TraceSequ = [this] { ++traces; };
        CrochetsFenetre().RemplirArbreBibliotheque = [this] { ++arbres; };
        DefinirEchelleProjet(2.5f);
        f = std::make_unique<frmVectorisation>();
        f->resize(900, 620);
        f->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(f.get()));
    }
    void TearDown() override
    {
        f.reset();
        CrochetsFenetre() = CrochetsFenetrePrincipale{};
        SequencesSource.clear();
        DefinirDossierMordrix(QString());
    }

    void Importer(const char *nom)
    {
        dialogues.queueFiles({Fixture(nom)});
        Clic(f->cmdImporterImage(0));
    }
    void Apercu() { Clic(f->optApercu(0)); }
    void Vectoriser() { Clic(f->cmdContoursLissageTransfert); }

    TempHome maison;
    platform::ScriptedDialogService dialogues;
    platform::ScopedDialogs installes{dialogues};
    std::unique_ptr<frmVectorisation> f;
    int calculs = 0, traces = 0, arbres = 0;
};

} // namespace

TEST_F(Vectorisation, ChargementTextesEtEtatsDesControles)
{
    EXPECT_EQ(f->windowTitle(), QStringLiteral("Vectoriser une image"));
    EXPECT_EQ(f->frmApercu->title(), QStringLiteral("Noir et Blanc"));
    EXPECT_EQ(f->optInterieur(1)->toolTip(), QStringLiteral("Conserver les tracés intérieurs"));
    EXPECT_EQ(f->cmdSauverVecto->toolTip(), QStringLiteral("Sauver en .DXF"));
    EXPECT_EQ(f->lblSensibilite->text(), QStringLiteral("100"));
    EXPECT_EQ(f->cmdDefautLissageVecto->text(), QStringLiteral("10"));
    EXPECT_TRUE(f->lblCouleur->text().isEmpty());
    for (QWidget *w : std::initializer_list<QWidget *>{
             f->cmdRecadrerLaSelection, f->cmdContoursLissageTransfert, f->chkVoirPointsVecto,
             f->hscLissageVecto, f->optInterieur(0), f->optInterieur(1), f->optApercu(0),
             f->optApercu(1), f->cmdSauverVecto, f->hscSensibilite, f->cmdDefautLissageVecto})
        EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();
    EXPECT_TRUE(f->cmdImporterImage(0)->isEnabled());
    EXPECT_TRUE(f->cmdQuitterImpConv->isEnabled());
}

TEST_F(Vectorisation, ImportDUnFichier)
{
    Importer("page_texte.jpg");
    EXPECT_TRUE(dialogues.messages().isEmpty());
    ASSERT_EQ(dialogues.shown().size(), 1);
    EXPECT_EQ(dialogues.shown()[0].file.filter, FiltreImportImage());
    EXPECT_EQ(f->ImageOriginale.size(), QSize(900, 320));
    EXPECT_TRUE(f->pctCouleurRedim->isVisible());
    // 900 x 320 does not fit 695 x 590: the width touches the limit.
    EXPECT_EQ(f->pctCouleurRedim->width(), f->LargeurMaxAffichage);
    EXPECT_EQ(f->lblCouleur->text(), Libelles(36));
    EXPECT_TRUE(f->optApercu(0)->isEnabled());
    EXPECT_TRUE(f->hscSensibilite->isEnabled());
    EXPECT_TRUE(f->cmdRecadrerLaSelection->isEnabled());
}

// Regression guard: a cancelled dialog, a paste with nothing to paste, and a file the reader
// refused cleared the picture and the traced profiles first, leaving the status and the buttons of
// a traced picture over an empty window. They change nothing now.
TEST_F(Vectorisation, AnnulerRienACollerOuUnRefusNeChangeRien)
{
    // One file for each refusal of the reader.
    QByteArray enorme; // a 1 x 1 BMP whose header says 20000 x 5001
    {
        QBuffer tampon(&enorme);
        ASSERT_TRUE(tampon.open(QIODevice::WriteOnly));
        ASSERT_TRUE(QImage(1, 1, QImage::Format_Mono).save(&tampon, "BMP"));
    }
    qToLittleEndian<qint32>(20000, enorme.data() + 18);
    qToLittleEndian<qint32>(5001, enorme.data() + 22);
    const QByteArray page = Lire(Fixture("page_texte.jpg"));
    const struct
    {
        const char *Nom;
        QByteArray Octets;
        IssueLectureImage Issue;
    } refus[] = {
        {"enorme.bmp", enorme, IssueLectureImage::TropGrande},
        {"coupe.jpg", page.left(page.size() * 3 / 4), IssueLectureImage::Incomplete},
        {"faux.jpg", "pas une image", IssueLectureImage::Illisible},
        {"absent.png", {}, IssueLectureImage::PasUnFichier},
        {"dossier.jpg", {}, IssueLectureImage::PasUnFichier},
        {"attente.png", {}, IssueLectureImage::PasUnFichier},
    };
    for (const auto &r : refus) {
        if (r.Octets.isEmpty())
            continue;
        QFile fichier(maison.file(QLatin1String(r.Nom)));
        ASSERT_TRUE(fichier.open(QIODevice::WriteOnly));
        fichier.write(r.Octets);
    }
    ASSERT_TRUE(QDir().mkpath(maison.file(QStringLiteral("dossier.jpg"))));
    ASSERT_EQ(
        ::mkfifo(QFile::encodeName(maison.file(QStringLiteral("attente.png"))).constData(), 0600),
        0);

    Importer("logo.png");
    Apercu();
    Vectoriser();
    ASSERT_EQ(f->NbSequencesVecto(), 2);
    const std::vector<Sequence> profils = f->SequencesVecto;
    const QImage image = f->ImageOriginale, trace = f->pctVisuVecto->image();
    // Every control's enabled and shown state, and the status line.
    const auto etat = [this] {
        QStringList e{f->lblCouleur->text()};
        for (QWidget *w : f->findChildren<QWidget *>())
            e << QStringLiteral("%1(%2) %3 %4")
                     .arg(w->objectName(), w->property("index").toString())
                     .arg(w->isEnabled())
                     .arg(w->isVisible());
        return e;
    };
    const QStringList avant = etat();
    ASSERT_EQ(avant.first(), QStringLiteral("Contours vectorisés"));
    const auto inchangee = [&](const char *apres) {
        EXPECT_EQ(f->ImageOriginale, image) << apres;
        EXPECT_TRUE(f->ImageAffichee) << apres;
        EXPECT_EQ(f->SequencesVecto, profils) << apres;
        EXPECT_EQ(f->pctVisuVecto->image(), trace) << apres;
        EXPECT_EQ(etat(), avant) << apres;
    };

    dialogues.queueFileCancel();
    Clic(f->cmdImporterImage(0));
    EXPECT_TRUE(dialogues.messages().isEmpty());
    inchangee("Cancel");
    QGuiApplication::clipboard()->clear();
    Clic(f->cmdImporterImage(1));
    ASSERT_EQ(dialogues.messages().size(), 1);
    EXPECT_EQ(dialogues.messages()[0].text,
              QStringLiteral("Le presse-papier ne contient pas d'image compatible."));
    inchangee("an empty clipboard");
    for (const auto &r : refus) {
        const QString chemin = maison.file(QLatin1String(r.Nom));
        ASSERT_EQ(LireFichierImage(chemin).Issue, r.Issue) << r.Nom;
        dialogues.clear();
        dialogues.queueFiles({chemin});
        Clic(f->cmdImporterImage(0));
        ASSERT_EQ(dialogues.messages().size(), 1) << r.Nom;
        EXPECT_EQ(dialogues.messages()[0].text, QStringLiteral("Impossible d'afficher l'image"));
        EXPECT_EQ(dialogues.messages()[0].icon, platform::MessageIcon::None);
        inchangee(r.Nom);
    }

    // The picture is still there to vectorise, and its profiles to hand over.
    dialogues.clear();
    Vectoriser();
    EXPECT_TRUE(dialogues.messages().isEmpty());
    EXPECT_EQ(f->SequencesVecto, profils);
    f->close();
    EXPECT_EQ(SequencesSource.size(), 2u);
}

TEST_F(Vectorisation, ImportDuPressePapierParCtrlV)
{
    QGuiApplication::clipboard()->clear();
    QTest::keyClick(f.get(), Qt::Key_V, Qt::ControlModifier);
    ASSERT_EQ(dialogues.messages().size(), 1);
    EXPECT_EQ(dialogues.messages()[0].text,
              QStringLiteral("Le presse-papier ne contient pas d'image compatible."));

    QImage logo(Fixture("logo.png"));
    ASSERT_FALSE(logo.isNull());
    QGuiApplication::clipboard()->setImage(logo);
    // Ctrl+Shift+V pastes too, from any control of the window.
    QTest::keyClick(f->hscSensibilite, Qt::Key_V, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(dialogues.messages().size(), 1);
    EXPECT_EQ(f->ImageOriginale.size(), QSize(320, 240));
    // Smaller than the limits: shown at its own size.
    EXPECT_EQ(f->pctCouleurRedim->size(), QSize(320, 240));
    QGuiApplication::clipboard()->clear();
}

// Regression guard: a picture above 100 megapixels, or one that cannot be converted, reached the
// 32-bit pixel walk; it is now refused on import with the unreadable-picture message.
TEST_F(Vectorisation, ImageTropGrandeRefusee)
{
    QImage enorme(20000, 5001, QImage::Format_Mono);
    ASSERT_FALSE(enorme.isNull());
    enorme.fill(0);
    QGuiApplication::clipboard()->setImage(enorme);
    Clic(f->cmdImporterImage(1));
    ASSERT_EQ(dialogues.messages().size(), 1);
    EXPECT_EQ(dialogues.messages()[0].text, QStringLiteral("Impossible d'afficher l'image"));
    EXPECT_TRUE(f->ImageOriginale.isNull());
    QGuiApplication::clipboard()->clear();
}

TEST_F(Vectorisation, SelectionEtRecadrage)
{
    Importer("logo.png");
    uikit::PictureBox *vue = f->pctCouleurRedim;
    // 2 pixels high: ignored.
    Glisser(vue, QPoint(200, 50), QPoint(260, 52));
    EXPECT_FALSE(f->SelectionValide);
    // Dragged up and left of the press point: the press point stays an edge.
    Glisser(vue, QPoint(305, 190), QPoint(225, 35));
    EXPECT_TRUE(f->SelectionValide);
    EXPECT_EQ(f->SelectionX1, 225);
    EXPECT_EQ(f->SelectionY1, 35);
    EXPECT_EQ(f->SelectionX2, 305);
    EXPECT_EQ(f->SelectionY2, 190);
    Clic(f->cmdRecadrerLaSelection);
    EXPECT_TRUE(f->ImageRecadree);
    EXPECT_EQ(f->ImageOriginaleRecadree.size(), QSize(80, 155));
    EXPECT_FALSE(f->cmdRecadrerLaSelection->isEnabled());
    // The crop now fills the display on its relatively larger axis.
    EXPECT_EQ(f->pctCouleurRedim->height(), f->HauteurMaxAffichage);

    // Crop again inside the crop, its upper half (a press at (0, 0) would be taken by QTest for
    // the middle of the widget).
    Glisser(vue, QPoint(1, 1), QPoint(vue->width() - 1, vue->height() / 2));
    Clic(f->cmdRecadrerLaSelection);
    EXPECT_EQ(f->ImageOriginaleRecadree.width(), 80);
    EXPECT_NEAR(f->ImageOriginaleRecadree.height(), 78, 1);
    Apercu();
    Vectoriser();
    EXPECT_EQ(f->NbSequencesVecto(), 1) << "the top of the green frame, read at full resolution";

    // A new import starts from the new picture at full resolution, not the old crop.
    Clic(f->optApercu(1));
    Importer("logo.png");
    EXPECT_FALSE(f->ImageRecadree);
    Apercu();
    Vectoriser();
    EXPECT_EQ(f->NbSequencesVecto(), 2);
}

TEST_F(Vectorisation, SeuilApercuVectorisationEtSauvegarde)
{
    Importer("page_texte.jpg");
    // A click on the right of the threshold bar: one large step.
    QScrollBar *seuil = f->hscSensibilite;
    QTest::mouseClick(seuil, Qt::LeftButton, {}, QPoint(seuil->width() - 30, seuil->height() / 2));
    EXPECT_EQ(seuil->value(), 110);
    EXPECT_EQ(f->lblSensibilite->text(), QStringLiteral("110"));
    EXPECT_EQ(f->SeuilNoirBlanc, 110);

    Apercu();
    EXPECT_TRUE(f->pctNoirBlancRedim->isVisible());
    EXPECT_FALSE(f->pctCouleurRedim->isVisible());
    EXPECT_EQ(f->lblCouleur->text(), Libelles(37));
    EXPECT_FALSE(f->hscSensibilite->isEnabled());
    EXPECT_FALSE(f->optApercu(0)->isEnabled());
    EXPECT_TRUE(f->optApercu(1)->isEnabled());
    EXPECT_TRUE(f->cmdContoursLissageTransfert->isEnabled());
    EXPECT_FALSE(f->cmdSauverVecto->isEnabled());
    // The preview is black exactly where the display's picture is ink.
    const QImage apercu = f->pctNoirBlancRedim->image();
    const QImage affiche = f->pctCouleurRedim->image();
    ASSERT_EQ(apercu.size(), affiche.size());
    for (int y = 0; y < affiche.height(); y += 7)
        for (int x = 0; x < affiche.width(); x += 5)
            ASSERT_EQ((apercu.pixel(x, y) & 0xFFFFFF) == 0, EstEncre(affiche.pixel(x, y), 110))
                << x << "," << y;

    // The default-smoothing button works once the slider does.
    f->hscLissageVecto->setValue(40);
    EXPECT_EQ(f->cmdDefautLissageVecto->text(), QStringLiteral("40"));
    Clic(f->cmdDefautLissageVecto);
    EXPECT_EQ(f->hscLissageVecto->value(), 10);

    Clic(f->optInterieur(1));
    Vectoriser();
    EXPECT_EQ(f->NbSequencesVecto(), 26);
    EXPECT_TRUE(f->pctVisuVecto->isVisible());
    EXPECT_EQ(f->lblCouleur->text(), QStringLiteral("Contours vectorisés"));
    EXPECT_TRUE(f->cmdSauverVecto->isEnabled());
    EXPECT_TRUE(dialogues.messages().isEmpty());
    QDir().mkpath(QStringLiteral(TARVELO_BIN_DIR "/../screenshots"));
    f->grab().save(QStringLiteral(TARVELO_BIN_DIR "/../screenshots/vectoriser_page.png"));

    // Saved into an accented folder of the library, twice: the same millimetres both times.
    const QString dossier = DossierBibliotheque + QStringLiteral("/Découpes été");
    ASSERT_TRUE(QDir().mkpath(dossier));
    const QString chemin = dossier + QStringLiteral("/page.dxf");
    dialogues.queueFiles({chemin});
    Clic(f->cmdSauverVecto);
    ASSERT_TRUE(dialogues.messages().isEmpty());
    const platform::ScriptedDialogService::Shown &dialogue = dialogues.shown().last();
    EXPECT_EQ(dialogue.kind, platform::ScriptedDialogService::Kind::SaveFile);
    EXPECT_EQ(dialogue.file.title, QStringLiteral("Enregistrer"));
    EXPECT_EQ(dialogue.file.folder, DossierBibliotheque);
    EXPECT_EQ(Polylignes(chemin), 26);
    EXPECT_EQ(LireCleIni(QStringLiteral("Fichiers"), QStringLiteral("DernierRepertoire"), {}),
              dossier + QLatin1Char('/'));
    EXPECT_EQ(arbres, 1);
    QFile premier(chemin);
    ASSERT_TRUE(premier.open(QIODevice::ReadOnly));
    const QByteArray octets = premier.readAll();
    premier.close();
    const QString copie = dossier + QStringLiteral("/page2.DXF");
    dialogues.queueFiles({copie});
    Clic(f->cmdSauverVecto);
    QFile second(copie);
    ASSERT_TRUE(second.open(QIODevice::ReadOnly));
    EXPECT_EQ(second.readAll(), octets) << "the second save scales the same pixels once";
    EXPECT_EQ(dialogues.shown().last().file.folder, dossier + QLatin1Char('/'));

    // No extension: the library refuses it, message 54, the folder key is left alone.
    dialogues.queueFiles({maison.file(QStringLiteral("sans_extension"))});
    Clic(f->cmdSauverVecto);
    ASSERT_EQ(dialogues.messages().size(), 1);
    EXPECT_EQ(dialogues.messages()[0].number, 54);
    EXPECT_EQ(dialogues.messages()[0].icon, platform::MessageIcon::Critical);
    EXPECT_EQ(LireCleIni(QStringLiteral("Fichiers"), QStringLiteral("DernierRepertoire"), {}),
              dossier + QLatin1Char('/'));
}

// The drawing of a save: one POLYLINE on layer 0 per profile, one VERTEX per point with the
// millimetre coordinates, a SEQEND after each, no TEXT entity (the name is empty).
TEST_F(Vectorisation, CodesDXFDUneSauvegarde)
{
    Importer("logo.png");
    Apercu();
    Vectoriser();
    ASSERT_EQ(f->NbSequencesVecto(), 2);
    const std::vector<Sequence> mm = MettreAEchelleMachine(f->SequencesVecto, 980, 510);
    const QString chemin = DossierBibliotheque + QStringLiteral("/logo.dxf");
    dialogues.queueFiles({chemin});
    Clic(f->cmdSauverVecto);
    QFile fichier(chemin);
    ASSERT_TRUE(fichier.open(QIODevice::ReadOnly));
    const QList<QByteArray> lignes = fichier.readAll().split('\n');
    ASSERT_GE(lignes.size(), 4);
    EXPECT_EQ(lignes[1].trimmed(), "SECTION");
    EXPECT_EQ(lignes[3].trimmed(), "ENTITIES");
    std::vector<PointSequence> sommets;
    int polylignes = 0, fins = 0, textes = 0;
    for (qsizetype i = 0; i + 1 < lignes.size(); ++i) {
        const QByteArray l = lignes[i].trimmed();
        if (l == "POLYLINE") {
            ++polylignes;
            EXPECT_EQ(lignes[i + 1].trimmed(), "8");
            EXPECT_EQ(lignes[i + 2].trimmed(), "0") << "layer 0";
        } else if (l == "SEQEND") {
            ++fins;
        } else if (l == "TEXT") {
            ++textes;
        } else if (l == "VERTEX") {
            PointSequence p;
            for (qsizetype j = i + 1; j + 1 < lignes.size() && lignes[j].trimmed() != "0"; j += 2) {
                if (lignes[j].trimmed() == "10")
                    p.X = lignes[j + 1].trimmed().toFloat();
                if (lignes[j].trimmed() == "20")
                    p.Y = lignes[j + 1].trimmed().toFloat();
            }
            sommets.push_back(p);
        }
    }
    EXPECT_EQ(polylignes, 2);
    EXPECT_EQ(fins, 2);
    EXPECT_EQ(textes, 0);
    ASSERT_EQ(sommets.size(), mm[0].Points.size() + mm[1].Points.size());
    for (size_t i = 0; i < mm[0].Points.size(); ++i) {
        EXPECT_NEAR(sommets[i].X, mm[0].Points[i].X, 1e-3) << i;
        EXPECT_NEAR(sommets[i].Y, mm[0].Points[i].Y, 1e-3) << i;
    }
    // The logo's ring fills the travel's height less 14 mm.
    float ymin = 1e9f, ymax = -1e9f;
    for (const PointSequence &p : sommets) {
        ymin = std::min(ymin, p.Y);
        ymax = std::max(ymax, p.Y);
    }
    EXPECT_NEAR(ymax - ymin, 496, 0.01);
}

TEST_F(Vectorisation, PassationALApercuSourceALaFermeture)
{
    Importer("logo.png");
    Apercu();
    Vectoriser();
    ASSERT_EQ(f->NbSequencesVecto(), 2);
    const std::vector<Sequence> attendus = MettreAEchelleMachine(f->SequencesVecto, 980, 510);
    Clic(f->cmdQuitterImpConv);
    EXPECT_FALSE(f->isVisible());
    EXPECT_EQ(SequencesSource.size(), 2u);
    EXPECT_EQ(SequencesSource[0].Points, attendus[0].Points);
    EXPECT_EQ(EchelleProjet(), 1.0f);
    EXPECT_EQ(calculs, 1);
    EXPECT_EQ(traces, 1);
    EXPECT_TRUE(f->SequencesVecto.empty());
}

// Regression guard: Escape hid the dialog without its closing, so the contours were never handed
// over (and, pressed during a run, hid the window under the running pass).
TEST_F(Vectorisation, EchapFermeCommeOK)
{
    Importer("logo.png");
    Apercu();
    Vectoriser();
    QTest::keyClick(f.get(), Qt::Key_Escape);
    EXPECT_FALSE(f->isVisible());
    EXPECT_EQ(SequencesSource.size(), 2u);
    EXPECT_EQ(traces, 1);
}

TEST_F(Vectorisation, FermetureSansVectorisationLaisseLesProfilsSource)
{
    SequencesSource.assign(3, Sequence{});
    Importer("logo.png");
    f->close();
    EXPECT_EQ(SequencesSource.size(), 3u);
    EXPECT_EQ(EchelleProjet(), 2.5f);
    EXPECT_EQ(calculs + traces, 0);
}

// Regression guard: a run blanks the main window's source preview until the closing hands its
// profiles over; a new import then dropped them, and the closing, having nothing to hand over,
// left the preview blank while its (invisible) profiles could still be dragged. It is redrawn.
TEST_F(Vectorisation, FermetureSansPassationRedessineLApercuSource)
{
    SequencesSource.assign(3, Sequence{});
    Importer("logo.png");
    Apercu();
    Vectoriser();
    Importer("logo.png");
    EXPECT_EQ(f->NbSequencesVecto(), 0);
    f->close();
    EXPECT_EQ(SequencesSource.size(), 3u);
    EXPECT_EQ(calculs, 1);
    EXPECT_EQ(traces, 1);
}

// Regression guard: a run that found nothing, or failed, used to leave the window half-changed.
// A run builds its profiles aside: a fruitless run keeps the previous ones, and the closing
// hands those over.
TEST_F(Vectorisation, UnLancementInfructueuxGardeLesProfilsPrecedents)
{
    Importer("logo.png");
    Apercu();
    Vectoriser();
    ASSERT_EQ(f->NbSequencesVecto(), 2);
    const std::vector<Sequence> avant = f->SequencesVecto;
    Clic(f->optApercu(1));
    f->hscSensibilite->setValue(1);
    Apercu();
    Vectoriser();
    ASSERT_EQ(dialogues.messages().size(), 1);
    EXPECT_EQ(dialogues.messages()[0].text, QStringLiteral("Aucun contour trouvé"));
    EXPECT_EQ(f->SequencesVecto, avant);
    for (QWidget *w : std::initializer_list<QWidget *>{f->cmdContoursLissageTransfert,
                                                       f->chkVoirPointsVecto, f->hscLissageVecto,
                                                       f->optInterieur(0), f->optInterieur(1)})
        EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();
    EXPECT_TRUE(f->pctNoirBlancRedim->isVisible());
    f->close();
    EXPECT_EQ(SequencesSource.size(), 2u);
}

// A clock that moves at every reading, so the run lets events through as it goes.
struct HorlogeParLecture : platform::Clock
{
    qint64 microseconds() const override { return t += 5'000; }
    void pause(qint64) override {}
    mutable qint64 t = 0;
};

// Regression guard: nothing kept the window's handlers out while a pass let events through; a
// close in the middle of a run erased the arrays the run was filling. Now the window is busy:
// its controls are disabled, the close waits for the run, and the run's profiles are handed over.
TEST_F(Vectorisation, FermetureDemandeePendantUnLancement)
{
    Importer("page_texte.jpg");
    Apercu();
    HorlogeParLecture horloge;
    platform::ScriptedPump pompe;
    platform::ScopedTime temps(horloge, pompe);
    bool vu = false;
    pompe.at(2, [&] {
        vu = true;
        EXPECT_TRUE(f->Occupe());
        EXPECT_FALSE(f->cmdQuitterImpConv->isEnabled());
        EXPECT_FALSE(f->cmdImporterImage(0)->isEnabled());
        EXPECT_TRUE(f->pbConvertir->isVisible());
        f->close();
        EXPECT_TRUE(f->isVisible()) << "the close waits for the run";
        QTest::keyClick(f.get(), Qt::Key_Escape);
        EXPECT_TRUE(f->isVisible()) << "so does Escape";
        uikit::runClick(f->cmdImporterImage(1));
        EXPECT_FALSE(f->ImageOriginale.isNull()) << "no import in the middle of a run";
    });
    Vectoriser();
    EXPECT_TRUE(vu);
    EXPECT_GT(pompe.polls(), 2);
    EXPECT_FALSE(f->isVisible());
    EXPECT_EQ(SequencesSource.size(), 18u);
    EXPECT_EQ(calculs, 1);
}

// Regression guard: a close asked while the black-and-white preview ran was kept waiting, and
// closed the window at the end of the next vectorising run, handing its profiles over unasked.
TEST_F(Vectorisation, FermetureDemandeePendantLApercu)
{
    SequencesSource.assign(3, Sequence{});
    Importer("page_texte.jpg");
    {
        HorlogeParLecture horloge;
        platform::ScriptedPump pompe;
        platform::ScopedTime temps(horloge, pompe);
        pompe.at(2, [&] {
            EXPECT_TRUE(f->Occupe());
            f->close();
            EXPECT_TRUE(f->isVisible()) << "the close waits for the preview";
        });
        Apercu();
        EXPECT_GT(pompe.polls(), 2);
    }
    EXPECT_FALSE(f->isVisible()) << "closed as soon as the preview ended";
    EXPECT_EQ(SequencesSource.size(), 3u) << "nothing was vectorised, nothing handed over";

    // The request is spent: shown again, the window stays open through a run.
    f->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(f.get()));
    Importer("logo.png");
    Apercu();
    Vectoriser();
    EXPECT_TRUE(f->isVisible());
    EXPECT_EQ(f->NbSequencesVecto(), 2);
}

TEST_F(Vectorisation, MarquesDesPointsEtRedimensionnement)
{
    Importer("logo.png");
    Apercu();
    Vectoriser();
    const QImage avecPoints = f->pctVisuVecto->image();
    int rouges = 0;
    for (int y = 0; y < avecPoints.height(); ++y)
        for (int x = 0; x < avecPoints.width(); ++x)
            rouges += QColor(avecPoints.pixel(x, y)) == QColor(255, 0, 0);
    EXPECT_GT(rouges, 0);
    Clic(f->chkVoirPointsVecto);
    const QImage sansPoints = f->pctVisuVecto->image();
    rouges = 0;
    for (int y = 0; y < sansPoints.height(); ++y)
        for (int x = 0; x < sansPoints.width(); ++x)
            rouges += QColor(sansPoints.pixel(x, y)) == QColor(255, 0, 0);
    EXPECT_EQ(rouges, 0);
    Clic(f->chkVoirPointsVecto);
    QDir().mkpath(QStringLiteral(TARVELO_BIN_DIR "/../screenshots"));
    f->grab().save(QStringLiteral(TARVELO_BIN_DIR "/../screenshots/vectoriser_logo.png"));
    f->resize(700, 500);
    EXPECT_EQ(f->LargeurMaxAffichage, 700 - 200 - 5);
    EXPECT_LE(f->pctVisuVecto->width(), f->LargeurMaxAffichage);
}

TEST_F(Vectorisation, MenuContextuelEtReticule)
{
    Importer("page_texte.jpg");
    uikit::PictureBox *vue = f->pctCouleurRedim;
    // The crosshair follows the pointer over the display, in the temporary layer only.
    QTest::mouseMove(vue, QPoint(100, 60));
    const QImage ecran = vue->screenImage();
    EXPECT_EQ(QColor(ecran.pixel(10, 60)), QColor(255, 0, 0));
    EXPECT_EQ(QColor(ecran.pixel(100, 5)), QColor(255, 0, 0));
    EXPECT_NE(QColor(vue->image().pixel(10, 60)), QColor(255, 0, 0));
    // Leaving the display for the window clears it.
    QTest::mouseMove(f.get(), QPoint(195, 300));
    EXPECT_NE(QColor(vue->screenImage().pixel(10, 60)), QColor(255, 0, 0));

    // The right button opens the popup menu; its paste item pastes.
    QTest::mouseClick(vue, Qt::RightButton, {}, QPoint(50, 50));
    EXPECT_TRUE(f->menuImage->isVisible());
    f->menuImage->hide();
    QImage logo(Fixture("logo.png"));
    QGuiApplication::clipboard()->setImage(logo);
    f->menuColler->trigger();
    EXPECT_EQ(f->ImageOriginale.size(), QSize(320, 240));
    QGuiApplication::clipboard()->clear();
    dialogues.queueFiles({Fixture("logo_petit.bmp")});
    f->menuImporter->trigger();
    EXPECT_EQ(f->ImageOriginale.size(), QSize(160, 120));
}

// Regression guard: a run that failed part-way (here: more contours than the count holds) left
// what it had built in place of the previous profiles. The previous ones stay, with the
// interruption message.
TEST_F(Vectorisation, UnLancementEnEchecGardeLesProfilsPrecedents)
{
    // A black square in a corner and some 33,000 isolated grey cells (luminance 150): at
    // threshold 100 only the square is ink, at 200 every cell is a contour of its own.
    QImage image(371, 371, QImage::Format_RGB32);
    image.fill(Qt::white);
    for (int y = 0; y < 371; ++y)
        for (int x = 0; x < 371; ++x) {
            if (x < 8 && y < 8)
                image.setPixel(x, y, qRgb(0, 0, 0));
            else if ((x >= 10 || y >= 10) && x % 2 == 0 && y % 2 == 0)
                image.setPixel(x, y, qRgb(150, 150, 150));
        }
    QGuiApplication::clipboard()->setImage(image);
    Clic(f->cmdImporterImage(1));
    QGuiApplication::clipboard()->clear();
    Apercu();
    Vectoriser();
    ASSERT_EQ(f->NbSequencesVecto(), 1);
    const std::vector<Sequence> avant = f->SequencesVecto;

    Clic(f->optApercu(1));
    f->hscSensibilite->setValue(200);
    Apercu();
    Vectoriser();
    ASSERT_EQ(dialogues.messages().size(), 1);
    EXPECT_EQ(dialogues.messages()[0].text,
              QStringLiteral("Interruption de la vectorisation par erreur ou demande utilisateur"));
    EXPECT_EQ(dialogues.messages()[0].icon, platform::MessageIcon::Information);
    EXPECT_EQ(f->SequencesVecto, avant);
    EXPECT_TRUE(f->cmdContoursLissageTransfert->isEnabled());
    f->close();
    EXPECT_EQ(SequencesSource.size(), 1u);
}

TEST_F(Vectorisation, ImportDepuisUnDossierAccentue)
{
    const QString dossier = maison.file(QStringLiteral("Images été"));
    ASSERT_TRUE(QDir().mkpath(dossier));
    const QString chemin = dossier + QStringLiteral("/logo à découper.bmp");
    ASSERT_TRUE(QFile::copy(Fixture("logo_petit.bmp"), chemin));
    dialogues.queueFiles({chemin});
    Clic(f->cmdImporterImage(0));
    EXPECT_TRUE(dialogues.messages().isEmpty());
    EXPECT_EQ(f->ImageOriginale.size(), QSize(160, 120));
}
