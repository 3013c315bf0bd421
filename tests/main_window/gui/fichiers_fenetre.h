#pragma once
// The main window with its library tree, source preview and file commands, shown at 1280 x 800
// on the simulated board, the geometry library taken from the build and nothing in the preview.
// Helpers drive the window with real mouse events: a click on a tree node, pointer moves and
// presses in the preview (its coordinates: pixels from the bottom-left corner, Y upwards).
#include "main_window/gui/fenetre_test.h"
#include "main_window/model/apercu_source.h"
#include "main_window/model/lien_mordrix.h"
#include "ui_kit/drag_manager.h"
#include "ui_kit/picture_box.h"

#include <QFile>
#include <QTest>
#include <QTreeWidget>

class FichiersFenetreTest : public FenetreTest
{
public:
    void SetUp() override
    {
        FenetreTest::SetUp();
        BrancherCrochetsFenetre();
        DefinirDossierMordrix(QStringLiteral(TARVELO_BIN_DIR));
        SequencesSource.clear();
        SequencesAffichage.clear();
        CheminFichierArbre.clear();
        ProjetEnregistre = false;
        AfficherSensSequences = true;
        SequenceSourceSurvolee = 0;
        NbSequencesSousPointeur = 0;
    }
    void TearDown() override
    {
        uikit::DragManager::instance().cancel();
        FenetreTest::TearDown();
    }

    static frmTarvelo &Ouverte()
    {
        frmTarvelo &f = Montree(1280, 800);
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&f));
        return f;
    }
    static uikit::PictureBox &Apercu()
    {
        return *static_cast<uikit::PictureBox *>(Fenetre().pctSequ);
    }

    // A file of the library (path relative to it), its folders made.
    static QString Bibli(const QString &relatif)
    {
        return DossierBibliotheque + QLatin1Char('/') + relatif;
    }
    static QString Ecrire(const QString &chemin, const QByteArray &octets)
    {
        QDir().mkpath(QFileInfo(chemin).absolutePath());
        QFile f(chemin);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate)) << chemin.toStdString();
        f.write(octets);
        return chemin;
    }
    static QByteArray LireFichierBrut(const QString &chemin)
    {
        QFile f(chemin);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    static QByteArray Fixture(const char *nom)
    {
        QFile f(QStringLiteral(TARVELO_FIXTURES_DIR "/dessins/") + QString::fromUtf8(nom));
        EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << nom;
        return f.readAll();
    }

    static QTreeWidgetItem *Noeud(const QString &cle)
    {
        QTreeWidget *arbre = Fenetre().Tree;
        QList<QTreeWidgetItem *> pile;
        for (int i = 0; i < arbre->topLevelItemCount(); ++i)
            pile << arbre->topLevelItem(i);
        while (!pile.isEmpty()) {
            QTreeWidgetItem *n = pile.takeFirst();
            if (n->data(0, Qt::UserRole).toString() == cle)
                return n;
            for (int i = 0; i < n->childCount(); ++i)
                pile << n->child(i);
        }
        return nullptr;
    }
    // A click on the node's text, its parents opened first so that it is on screen.
    static void CliquerNoeud(const QString &cle)
    {
        QTreeWidgetItem *n = Noeud(cle);
        ASSERT_NE(n, nullptr) << cle.toStdString();
        for (QTreeWidgetItem *p = n->parent(); p; p = p->parent())
            p->setExpanded(true);
        QTreeWidget *arbre = Fenetre().Tree;
        arbre->scrollToItem(n);
        const QRect r = arbre->visualItemRect(n);
        ASSERT_TRUE(r.isValid());
        QTest::mouseClick(arbre->viewport(), Qt::LeftButton, Qt::NoModifier,
                          QPoint(r.left() + 20, r.center().y()));
    }

    // Pixel of the widget under a point of the preview (Y upwards).
    static QPoint Pixel(float x, float y)
    {
        uikit::PictureBox &p = Apercu();
        return QPoint(int(std::lround(p.toPixelX(x))), int(std::lround(p.toPixelY(y))));
    }
    static void Bouger(QWidget *w, QPoint pos, Qt::MouseButtons boutons = Qt::NoButton,
                       QWidget *receveur = nullptr)
    {
        QMouseEvent e(QEvent::MouseMove, pos, w->mapToGlobal(pos), Qt::NoButton, boutons,
                      Qt::NoModifier);
        QApplication::sendEvent(receveur ? receveur : w, &e);
    }
    static void Survoler(float x, float y) { Bouger(&Apercu(), Pixel(x, y)); }
    static void Presser(float x, float y)
    {
        QTest::mousePress(&Apercu(), Qt::LeftButton, Qt::NoModifier, Pixel(x, y));
    }
    static void Relacher(float x, float y)
    {
        QTest::mouseRelease(&Apercu(), Qt::LeftButton, Qt::NoModifier, Pixel(x, y));
    }
    // The colour the preview shows at a point of its own coordinates.
    static uikit::Colour Couleur(float x, float y)
    {
        const QPoint p = Pixel(x, y);
        return uikit::fromQRgb(Apercu().screenImage().pixel(p));
    }
};
