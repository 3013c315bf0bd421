// The vectoriser reached from the main window: its image button opens it modal, placed from the
// main window; closing it hands the profiles to the source preview; the main window's close
// procedure unloads it.
#include "vectoriser/windows/vectorisation_fenetre.h"

#include "main_window/gui/fenetre_test.h"
#include "main_window/model/profils_source.h"
#include "ui_kit/picture_box.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

namespace {

class VectorisationDepuisFenetre : public FenetreTest
{
protected:
    // Imports the logo, previews it and vectorises it in the open vectoriser.
    void Vectoriser(frmVectorisation &v)
    {
        dialogues.queueFiles({QStringLiteral(TARVELO_FIXTURES_DIR "/images/logo.png")});
        QTest::mouseClick(v.cmdImporterImage(0), Qt::LeftButton);
        QTest::mouseClick(v.optApercu(0), Qt::LeftButton, {}, QPoint(6, 8));
        QTest::mouseClick(v.cmdContoursLissageTransfert, Qt::LeftButton);
    }
};

} // namespace

TEST_F(VectorisationDepuisFenetre, LeBoutonImageOuvreLaFenetreEtOKRendLesProfils)
{
    frmTarvelo &fenetre = Montree(1280, 800);
    BrancherVectorisation(fenetre);
    int traces = 0;
    CrochetsFenetre().TraceSequ = [&] { ++traces; };
    bool vue = false;
    QTimer::singleShot(0, [&] {
        frmVectorisation *v = VectorisationOuverte();
        ASSERT_NE(v, nullptr);
        vue = true;
        EXPECT_TRUE(v->isModal());
        EXPECT_EQ(v->x(), fenetre.x() + 40);
        EXPECT_EQ(v->width(), fenetre.width() - 47);
        Vectoriser(*v);
        EXPECT_EQ(v->NbSequencesVecto(), 2);
        QTest::mouseClick(v->cmdQuitterImpConv, Qt::LeftButton);
    });
    QTest::mouseClick(fenetre.cmdImporterImage, Qt::LeftButton);
    EXPECT_TRUE(vue);
    EXPECT_EQ(VectorisationOuverte(), nullptr);
    EXPECT_EQ(NbSequencesSource(), 2);
    EXPECT_EQ(traces, 1);
}

// With the program's own library tree and source preview: the saved file is listed, selected
// and opened in the tree; the unload of the close procedure hands the profiles to the preview,
// which draws them.
TEST_F(VectorisationDepuisFenetre, SauvegardeDansLArbreEtDechargementALaFermeture)
{
    frmTarvelo &fenetre = Montree(1280, 800);
    // The hooks the program connects at start-up (tree and preview), then the vectoriser's.
    BrancherCrochetsFenetre();
    BrancherVectorisation(fenetre);
    const QString dossier = DossierBibliotheque + QStringLiteral("/Logos été");
    ASSERT_TRUE(QDir().mkpath(dossier));
    const QString chemin = dossier + QStringLiteral("/logo.dxf");
    // The file the tree lists, and the path the dialog gave for it.
    const std::pair<QString, QString> sauvegardes[] = {
        {chemin, chemin},
        {dossier + QStringLiteral("/logo2.dxf"),
         DossierBibliotheque + QStringLiteral("/./Logos été/../Logos été//logo2.dxf")},
    };
    const auto selectionne = [&](const QString &cle) {
        for (QTreeWidgetItem *n : fenetre.Tree->selectedItems())
            if (n->data(0, Qt::UserRole).toString() == cle)
                return true;
        return false;
    };
    QTimer::singleShot(0, [&] {
        frmVectorisation *v = VectorisationOuverte();
        ASSERT_NE(v, nullptr);
        Vectoriser(*v);
        for (const auto &[cle, saisi] : sauvegardes) {
            dialogues.queueFiles({saisi});
            QTest::mouseClick(v->cmdSauverVecto, Qt::LeftButton);
            EXPECT_TRUE(QFile::exists(cle));
            EXPECT_TRUE(selectionne(cle))
                << "the saved file is selected in the tree: " << saisi.toStdString();
        }
        Appeler(CrochetsFenetre().DechargerVectorisation);
    });
    QTest::mouseClick(fenetre.cmdImporterImage, Qt::LeftButton);
    EXPECT_EQ(VectorisationOuverte(), nullptr);
    EXPECT_EQ(NbSequencesSource(), 2) << "a visible vectoriser hands its profiles over";
    // The preview drew them: black pixels on its picture.
    const QImage apercu = fenetre.pctSequ->image();
    int noirs = 0;
    for (int y = 0; y < apercu.height(); y += 2)
        for (int x = 0; x < apercu.width(); x += 2)
            noirs += (apercu.pixel(x, y) & 0xFFFFFF) == 0;
    EXPECT_GT(noirs, 20);
    Capture(fenetre, QStringLiteral("vectoriser_passation"));
}
