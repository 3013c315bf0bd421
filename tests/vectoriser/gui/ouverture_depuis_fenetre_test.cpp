// The vectoriser reached from the main window: its image button opens it modal, placed from the
// main window; closing it hands the profiles to the source preview; the main window's close
// procedure unloads it.
#include "vectoriser/windows/vectorisation_fenetre.h"

#include "main_window/gui/fenetre_test.h"
#include "main_window/model/profils_source.h"
#include "ui_kit/picture_box.h"

#include <gtest/gtest.h>

#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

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

TEST_F(VectorisationDepuisFenetre, LaFermetureDuProgrammeDechargeLaFenetre)
{
    frmTarvelo &fenetre = Montree(1280, 800);
    BrancherVectorisation(fenetre);
    QTimer::singleShot(0, [&] {
        frmVectorisation *v = VectorisationOuverte();
        ASSERT_NE(v, nullptr);
        Vectoriser(*v);
        Appeler(CrochetsFenetre().DechargerVectorisation);
    });
    QTest::mouseClick(fenetre.cmdImporterImage, Qt::LeftButton);
    EXPECT_EQ(VectorisationOuverte(), nullptr);
    EXPECT_EQ(NbSequencesSource(), 2) << "a visible vectoriser hands its profiles over";
}
