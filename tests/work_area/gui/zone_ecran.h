#pragma once
// The main window shown on the simulated board with the work area framed on the machine's
// travel, driven by real mouse and key events. Mouse events go to the control that holds the
// mouse (the one pressed), as the window system delivers them; positions are given in mm of the
// work area or in pixels of a control.
#include "main_window/gui/fenetre_test.h"
#include "platform/core/dialogs.h"
#include "texts/model/textes.h"
#include "ui_kit/drag_manager.h"
#include "work_area/aide_zone.h"

#include <QApplication>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTest>

#include <cmath>

class ZoneEcranTest : public FenetreTest
{
public:
    void SetUp() override
    {
        FenetreTest::SetUp();
        ChargerLangueFrancais();
        BrancherCrochetsFenetre();
        frmTarvelo &f = Montree(1280, 800);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
        // One pixel per millimetre, (0, 0) at the bottom-left corner: whole millimetres fall on
        // whole pixels.
        ZoneTravail &z = Zone();
        z.Vue.ScaleLeft = 0;
        z.Vue.ScaleWidth = float(Pct()->width());
        z.Vue.ScaleTop = float(Pct()->height());
        z.Vue.ScaleHeight = -float(Pct()->height());
        z.DefinirTailleVue(Pct()->width(), Pct()->height());
        Redessiner();
    }
    void TearDown() override
    {
        uikit::DragManager::instance().cancel();
        FenetreTest::TearDown();
    }

    static ZoneTravail &Zone() { return ZoneTravailProgramme(); }
    static uikit::PictureBox *Pct() { return Fenetre().pctTransf; }
    // A redraw without a snapshot, painted.
    static void Redessiner()
    {
        Zone().Redessiner(RaisonTrace::Vue);
        Appeler(CrochetsFenetre().DessinerZoneTravail);
    }
    // Places a chain, as an opened project would, and paints it.
    static void Placer(std::vector<Sequence> chaine)
    {
        PlacerChaine(Zone(), std::move(chaine));
        Redessiner();
    }
    // Pixel of the work area under (x, y) mm.
    static QPoint P(float x, float y)
    {
        const QPointF p = Pct()->toPixels(QPointF(x, y));
        return QPoint(int(std::lround(p.x())), int(std::lround(p.y())));
    }

    static void Souris(QEvent::Type type, QWidget *recepteur, QPoint local, Qt::MouseButton bouton,
                       Qt::MouseButtons boutons, Qt::KeyboardModifiers modificateurs = {})
    {
        QMouseEvent e(type, local, recepteur->mapToGlobal(local), bouton, boutons, modificateurs);
        QApplication::sendEvent(recepteur, &e);
    }
    // A left press at (x, y) mm, moves with the button held through the points, release at the
    // last one (a click when there is no point).
    static void Glisser(float x, float y, std::initializer_list<std::pair<float, float>> points,
                        Qt::KeyboardModifiers modificateurs = {})
    {
        QWidget *pct = Pct();
        Souris(QEvent::MouseButtonPress, pct, P(x, y), Qt::LeftButton, Qt::LeftButton,
               modificateurs);
        QPoint fin = P(x, y);
        for (const auto &[px, py] : points) {
            fin = P(px, py);
            Souris(QEvent::MouseMove, pct, fin, Qt::NoButton, Qt::LeftButton, modificateurs);
        }
        Souris(QEvent::MouseButtonRelease, pct, fin, Qt::LeftButton, Qt::NoButton, modificateurs);
    }
    static void Cliquer(float x, float y, Qt::KeyboardModifiers modificateurs = {})
    {
        QTest::mouseClick(Pct(), Qt::LeftButton, modificateurs, P(x, y));
    }
    static void Survoler(float x, float y)
    {
        Souris(QEvent::MouseMove, Pct(), P(x, y), Qt::NoButton, Qt::NoButton);
    }
    // Types a text into a field that has the focus, then presses Enter.
    static void Taper(QLineEdit *champ, const QString &texte, bool entree = true)
    {
        champ->setFocus(Qt::MouseFocusReason);
        champ->selectAll();
        QTest::keyClicks(champ, texte);
        if (entree) {
            QTest::keyClick(champ, Qt::Key_Return);
        }
    }
    // What the work area shows at (x, y) mm.
    static uikit::Colour Ecran(float x, float y)
    {
        const QImage image = Pct()->screenImage();
        const QPoint p = P(x, y);
        return uikit::fromQRgb(image.pixel(p));
    }
    static bool ProfilSelectionne(int k)
    {
        return Zone().SequencesTransf[size_t(k - 1)].EstSelectionnee();
    }

    platform::ScriptedDialogService boites;
    platform::ScopedDialogs installees{boites};
};
