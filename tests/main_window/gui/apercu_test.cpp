// The source preview on the main window: fit and drawing of a known drawing, the highlight
// under the pointer, the warnings of a press beside the profiles, the drag towards the work area
// and within the preview, the double-click into the chain, the add-point button, and the mirror,
// reverse and direction buttons.
#include "main_window/gui/fichiers_fenetre.h"
#include "texts/model/textes.h"

#include <QLabel>
#include <QSignalSpy>

#include <algorithm>
#include <vector>

namespace {

constexpr uikit::Colour Noir = uikit::rgb(0, 0, 0);
constexpr uikit::Colour Bleu = uikit::rgb(0, 0, 255);
constexpr uikit::Colour Blanc = uikit::rgb(255, 255, 255);

class ApercuTest : public FichiersFenetreTest
{
public:
    // A rectangle 100 x 50 mm from (0, 0), drawn anticlockwise from its lower left corner, and
    // a triangle right of it, as a coordinate file clicked in the tree (kept as stored).
    void ChargerDessin()
    {
        Ecrire(Bibli(QStringLiteral("dessin.txt")), "rectangle\r\n0:0\r\n100:0\r\n100:50\r\n"
                                                    "0:50\r\n0:0\r\ntriangle\r\n0:0\r\n"
                                                    "40:0\r\n20:30\r\n");
        Ouverte();
        QTest::mouseClick(Fenetre().cmdRafraichir, Qt::LeftButton);
        CliquerNoeud(Bibli(QStringLiteral("dessin.txt")));
        ASSERT_EQ(SequencesSource.size(), 2u);
    }
    // Middle of the top edge of profile k's pixel box, and a point inside it off every line.
    static QPointF MilieuHaut(int k)
    {
        const Sequence &s = SequencesAffichage[std::size_t(k - 1)];
        return {(s.Xmin + s.Xmax) / 2.0, s.Ymax};
    }
    // Near the lower left corner: the offscreen screen is 800 x 600 pixels, and the drag
    // finds its targets only on a screen.
    static QPointF Dedans(int k)
    {
        const Sequence &s = SequencesAffichage[std::size_t(k - 1)];
        return {s.Xmin + (s.Xmax - s.Xmin) * 0.2, s.Ymin + (s.Ymax - s.Ymin) * 0.3};
    }
    static void Survoler(QPointF p) { FichiersFenetreTest::Survoler(float(p.x()), float(p.y())); }
    static QLabel *Avertissement() { return Fenetre().lblAvertissementSequ; }
    // The right-hand buttons that stand over the preview, in its pixels (Y downwards).
    static std::vector<QRect> BoutonsSurApercu()
    {
        frmTarvelo &f = Fenetre();
        std::vector<QRect> r;
        for (QWidget *b : {f.cmdAfficherSensSequ, f.cmdInverserSensSequ, f.cmdMiroirFichierSource})
            r.emplace_back(Apercu().mapFrom(&f, b->pos()), b->size());
        return r;
    }
    // The width left of those buttons, where the profiles are fitted.
    static float LargeurDegagee() { return float(BoutonsSurApercu().front().left()); }
};

} // namespace

TEST_F(ApercuTest, AKnownDrawingIsFittedAndDrawnAtItsPixels)
{
    ChargerDessin();
    const float W = LargeurDegagee();
    const float H = float(Apercu().height());
    // The box of both profiles: x 0..150 (the triangle stands 10 mm right of the rectangle),
    // y 0..50; the scale is the smaller of the two fits inside the 8-pixel margins.
    const Sequence &triangle = SequencesSource[1];
    ASSERT_FLOAT_EQ(triangle.Xmin, 110.0f);
    ASSERT_FLOAT_EQ(triangle.Xmax, 150.0f);
    const float echelle = std::min((H - 16.0f) / 50.0f, (W - 16.0f) / 150.0f);
    EXPECT_FLOAT_EQ(EchelleAffichageSource, echelle);
    EXPECT_FLOAT_EQ(CentreAffichageSourceX, 75.0f);
    EXPECT_FLOAT_EQ(CentreAffichageSourceY, 25.0f);
    const auto pixel = [&](float x, float y) {
        return QPointF((x - 75.0f) * echelle + W / 2.0f, (y - 25.0f) * echelle + H / 2.0f);
    };
    const Sequence &rectangle = SequencesAffichage[0];
    ASSERT_EQ(rectangle.Points.size(), 5u);
    const QPointF coins[] = {pixel(0, 0), pixel(100, 0), pixel(100, 50), pixel(0, 50)};
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_NEAR(rectangle.Points[i].X, coins[i].x(), 1e-3) << i;
        EXPECT_NEAR(rectangle.Points[i].Y, coins[i].y(), 1e-3) << i;
    }
    // Lines in black where the profile lies, white elsewhere.
    const QPointF haut = pixel(50, 50);
    EXPECT_EQ(Couleur(float(haut.x()), float(haut.y())), Noir);
    EXPECT_EQ(Couleur(float(haut.x()), float(haut.y()) - 5), Blanc);
    // The start dot in red over the first point, the direction tick (mask pen) along the
    // first side.
    const QPointF depart = pixel(0, 0);
    EXPECT_EQ(Couleur(float(depart.x()), float(depart.y())), uikit::rgb(255, 0, 0));
    // The tick is two pixels wide: masked over the black side it stays black, over the white
    // beside it it shows its own colour.
    const uikit::Colour tick = uikit::rgb(230, 61, 61);
    EXPECT_TRUE(Couleur(float(depart.x()) + 7, float(depart.y()) + 1) == tick ||
                Couleur(float(depart.x()) + 7, float(depart.y()) - 1) == tick);
}

// The buttons of the right-hand column stand over the preview's right edge: the drawing is
// fitted to the part they leave, and nothing is drawn under them.
TEST_F(ApercuTest, NothingIsDrawnUnderTheRightHandButtons)
{
    // Wider than the preview's proportions and nearly as high: fitted on its width, its right
    // side runs down beside the buttons.
    Ecrire(Bibli(QStringLiteral("large.txt")),
           "large\r\n0:0\r\n310:0\r\n310:90\r\n0:90\r\n0:0\r\n");
    Ouverte();
    QTest::mouseClick(Fenetre().cmdRafraichir, Qt::LeftButton);
    CliquerNoeud(Bibli(QStringLiteral("large.txt")));
    ASSERT_EQ(SequencesSource.size(), 1u);
    const QImage image = Apercu().screenImage();
    for (const QRect &bouton : BoutonsSurApercu()) {
        ASSERT_TRUE(bouton.intersects(Apercu().rect())) << "the button stands over the preview";
        EXPECT_LE(bouton.left(), LargeurDegagee());
        const QRect dessous = bouton.intersected(image.rect());
        for (int y = dessous.top(); y <= dessous.bottom(); ++y)
            for (int x = dessous.left(); x <= dessous.right(); ++x)
                ASSERT_EQ(uikit::fromQRgb(image.pixel(x, y)), Blanc) << x << ", " << y;
    }
    // The drawing still takes the whole width left of them, margin kept.
    EXPECT_NEAR(SequencesAffichage[0].Xmax, LargeurDegagee() - 8, 1e-3);
    const float bas = float(Apercu().height()) - SequencesAffichage[0].Ymin;
    EXPECT_GT(bas, float(BoutonsSurApercu().back().top())) << "it runs down beside the buttons";
}

TEST_F(ApercuTest, ThePointerHighlightsTheProfileUnderIt)
{
    ChargerDessin();
    const QImage sans = Apercu().screenImage();
    Survoler(Dedans(1));
    EXPECT_EQ(SequenceSourceSurvolee, 1);
    EXPECT_EQ(NbSequencesSousPointeur, 1);
    const QPointF haut = MilieuHaut(1);
    EXPECT_EQ(Couleur(float(haut.x()), float(haut.y())), Bleu);
    EXPECT_EQ(uikit::fromQRgb(Apercu().image().pixel(Pixel(float(haut.x()), float(haut.y())))),
              Noir)
        << "the highlight lies over the picture, which keeps its black line";

    Survoler(Dedans(2));
    EXPECT_EQ(SequenceSourceSurvolee, 2);
    EXPECT_NE(Couleur(float(haut.x()), float(haut.y())), Bleu) << "the first highlight went";

    // Off every profile: no highlight, the screen as it was.
    Survoler(QPointF(2, 2));
    EXPECT_EQ(SequenceSourceSurvolee, 0);
    EXPECT_EQ(NbSequencesSousPointeur, 0);
    EXPECT_EQ(Apercu().screenImage(), sans);
}

TEST_F(ApercuTest, OverlappingAndFlatBoxes)
{
    // A large square holding a small one, and a horizontal segment: the later profile of two
    // under the pointer is highlighted and a press starts no drag; a flat box is found within
    // three pixels.
    Ecrire(Bibli(QStringLiteral("boites.txt")), "a\r\n0:0\r\n100:0\r\n100:100\r\n0:100\r\n0:0\r\n"
                                                "b\r\n0:0\r\n10:0\r\n10:10\r\n0:10\r\n0:0\r\n"
                                                "c\r\n0:0\r\n50:0\r\n");
    Ouverte();
    QTest::mouseClick(Fenetre().cmdRafraichir, Qt::LeftButton);
    CliquerNoeud(Bibli(QStringLiteral("boites.txt")));
    ASSERT_EQ(SequencesSource.size(), 3u);
    // The small square lies at x 110..120 (a tenth of 100 right of the large one): move it
    // inside the large one's pixel box by hand, as a drop on the preview would.
    SequencesAffichage[1] = SequencesAffichage[0];
    for (PointSequence &p : SequencesAffichage[1].Points) {
        p.X = SequencesAffichage[0].Xmin + (p.X - SequencesAffichage[0].Xmin) / 4;
        p.Y = SequencesAffichage[0].Ymin + (p.Y - SequencesAffichage[0].Ymin) / 4;
    }
    CalculerEncombrementSequence(SequencesAffichage[1]);
    const Sequence &petit = SequencesAffichage[1];
    Survoler(QPointF((petit.Xmin + petit.Xmax) / 2, (petit.Ymin + petit.Ymax) / 2));
    EXPECT_EQ(NbSequencesSousPointeur, 2);
    EXPECT_EQ(SequenceSourceSurvolee, 2);
    QSignalSpy debut(&uikit::DragManager::instance(), &uikit::DragManager::started);
    Presser(float((petit.Xmin + petit.Xmax) / 2), float((petit.Ymin + petit.Ymax) / 2));
    EXPECT_FALSE(uikit::DragManager::instance().isArmed());
    Relacher(float((petit.Xmin + petit.Xmax) / 2), float((petit.Ymin + petit.Ymax) / 2));

    const Sequence &segment = SequencesAffichage[2];
    ASSERT_EQ(segment.Ymin, segment.Ymax);
    const float milieu = (segment.Xmin + segment.Xmax) / 2;
    FichiersFenetreTest::Survoler(milieu, segment.Ymax + 2);
    EXPECT_EQ(SequenceSourceSurvolee, 3);
    FichiersFenetreTest::Survoler(milieu, segment.Ymax + 5);
    EXPECT_EQ(SequenceSourceSurvolee, 0);
    EXPECT_EQ(debut.count(), 0);
}

TEST_F(ApercuTest, APressBesideTheProfilesShowsAWarning)
{
    Ouverte();
    Presser(100, 100);
    Relacher(100, 100);
    EXPECT_TRUE(Avertissement()->isVisible());
    EXPECT_EQ(Avertissement()->text(), Libelles(6)) << "nothing in the preview";
    EXPECT_EQ(Avertissement()->pos(), Pixel(103, 120));
    Survoler(QPointF(101, 100));
    EXPECT_FALSE(Avertissement()->isVisible()) << "gone once the pointer moves on";

    QTest::mouseClick(Fenetre().cmdRafraichir, Qt::LeftButton);
    CliquerNoeud(Bibli(QStringLiteral("cercle.dxf")));
    Survoler(QPointF(2, 2));
    Presser(2, 2);
    Relacher(2, 2);
    EXPECT_EQ(Avertissement()->text(), Libelles(7)) << "beside the profiles";
    EXPECT_EQ(Avertissement()->pos(), Pixel(5, 38));
}

// The drag hands the profile to the work area through its model: the press copies it at the
// project scale into SequenceTransfert; the drag starts past the drag distance, and the drop
// goes to the work area's box.
TEST_F(ApercuTest, APressDragsTheProfileTowardsTheWorkArea)
{
    ChargerDessin();
    ZoneTravail &zone = ZoneTravailProgramme();
    zone.EchelleProjet = 2.0f;
    QSignalSpy debut(&uikit::DragManager::instance(), &uikit::DragManager::started);
    QSignalSpy depot(&uikit::DragManager::instance(), &uikit::DragManager::dropped);
    const QPointF p = Dedans(1);
    Survoler(p);
    Presser(float(p.x()), float(p.y()));
    ASSERT_TRUE(uikit::DragManager::instance().isArmed());
    EXPECT_EQ(debut.count(), 0) << "not before the drag distance";
    const Sequence &t = zone.SequenceTransfert;
    ASSERT_EQ(t.Points.size(), SequencesSource[0].Points.size());
    for (std::size_t i = 0; i < t.Points.size(); ++i) {
        EXPECT_FLOAT_EQ(t.Points[i].X, SequencesSource[0].Points[i].X * 2.0f);
        EXPECT_FLOAT_EQ(t.Points[i].Y, SequencesSource[0].Points[i].Y * 2.0f);
    }
    EXPECT_FLOAT_EQ(t.Xmax, 200.0f);
    EXPECT_FLOAT_EQ(zone.Glisser.DepartGlisserX, float(Pixel(float(p.x()), 0).x()));

    // Over the preview the profile follows the pointer in blue.
    frmTarvelo &f = Fenetre();
    const QPoint depart = Pixel(float(p.x()), float(p.y()));
    const QPoint ici = depart + QPoint(-30, 0);
    Bouger(&Apercu(), ici, Qt::LeftButton);
    ASSERT_EQ(debut.count(), 1);
    EXPECT_FLOAT_EQ(zone.Glisser.DeltaGlisserX, -30.0f);
    const QPointF haut = MilieuHaut(1);
    EXPECT_EQ(
        uikit::fromQRgb(Apercu().screenImage().pixel(Pixel(float(haut.x()) - 30, float(haut.y())))),
        Bleu);

    // Released over the work area: the drop is the work area's.
    const QPoint zoneTravail = Apercu().mapFromGlobal(f.pctTransf->mapToGlobal(QPoint(200, 100)));
    Bouger(&Apercu(), zoneTravail, Qt::LeftButton);
    QTest::mouseRelease(&Apercu(), Qt::LeftButton, Qt::NoModifier, zoneTravail);
    ASSERT_EQ(depot.count(), 1);
    EXPECT_EQ(depot[0][0].value<QWidget *>(), f.pctSequ);
    EXPECT_EQ(depot[0][1].value<QWidget *>(), f.pctTransf);
    // The work area took the handed profile at the project scale: 200 mm wide.
    ASSERT_EQ(zone.SequencesTransf.size(), 1u);
    EXPECT_FLOAT_EQ(zone.SequencesTransf[0].Largeur, 200.0f);
    EXPECT_EQ(SequencesSource[0].Xmin, 0.0f) << "the source profile did not move";
}

TEST_F(ApercuTest, ADropOnThePreviewMovesTheProfileThere)
{
    ChargerDessin();
    const float echelle = EchelleAffichageSource;
    const QPointF p = Dedans(1);
    Survoler(p);
    Presser(float(p.x()), float(p.y()));
    const QPoint depart = Pixel(float(p.x()), float(p.y()));
    Bouger(&Apercu(), depart + QPoint(0, 20), Qt::LeftButton);
    QTest::mouseRelease(&Apercu(), Qt::LeftButton, Qt::NoModifier, depart + QPoint(0, 20));
    // 20 pixels down in the box, in mm at the scale the preview had.
    EXPECT_NEAR(SequencesSource[0].Ymin, -20.0f / echelle, 1e-3);
    EXPECT_NEAR(SequencesSource[0].Xmin, 0.0f, 1e-3);
    EXPECT_EQ(SequenceSourceSurvolee, 0);
    EXPECT_FLOAT_EQ(CentreAffichageSourceY, (SequencesSource[0].Ymin + SequencesSource[0].Ymax) / 2)
        << "fitted again around the new arrangement";
}

// Regression guard: the press of a double-click used to start a drag at once, so its release
// dropped the profile onto the preview with a zero move (and re-fitted it); the drag now starts
// only past the drag distance.
TEST_F(ApercuTest, ADoubleClickCopiesIntoTheChainWithoutADrop)
{
    ChargerDessin();
    ZoneTravail &zone = ZoneTravailProgramme();
    QSignalSpy depot(&uikit::DragManager::instance(), &uikit::DragManager::dropped);
    const std::vector<Sequence> source = SequencesSource;
    const QPointF p = Dedans(1);
    Survoler(p);
    QTest::mouseClick(&Apercu(), Qt::LeftButton, Qt::NoModifier, Pixel(float(p.x()), float(p.y())));
    QTest::mouseDClick(&Apercu(), Qt::LeftButton, Qt::NoModifier,
                       Pixel(float(p.x()), float(p.y())));
    QTest::mouseRelease(&Apercu(), Qt::LeftButton, Qt::NoModifier,
                        Pixel(float(p.x()), float(p.y())));
    EXPECT_EQ(depot.count(), 0);
    ASSERT_EQ(zone.SequencesTransf.size(), 1u);
    EXPECT_EQ(zone.CodeJonction, QStringLiteral("BC"));
    const Sequence &place = zone.SequencesTransf[0];
    const MesuresMachine m = MesuresMachineCourantes();
    EXPECT_FLOAT_EQ(place.Xmin, m.MargeOrigineBloc + 3.0f);
    EXPECT_FLOAT_EQ(place.Ymin, m.MargeFilPlateau + 3.0f);
    EXPECT_FLOAT_EQ(place.Largeur, 100.0f);
    EXPECT_EQ(SequencesSource[0].Xmin, source[0].Xmin);
    EXPECT_GE(zone.PositionAnnulation, 1) << "the redraw stored an undo snapshot";

    // Outside every profile a double-click only sets the join code.
    Survoler(QPointF(2, 2));
    QTest::mouseClick(&Apercu(), Qt::LeftButton, Qt::NoModifier, Pixel(2, 2));
    QTest::mouseDClick(&Apercu(), Qt::LeftButton, Qt::NoModifier, Pixel(2, 2));
    EXPECT_EQ(zone.SequencesTransf.size(), 1u);
}

// Regression guard: the highlight index was used unchecked; a load that brings fewer profiles
// than the index names must not reach past them.
TEST_F(ApercuTest, AStaleHighlightIsIgnored)
{
    ChargerDessin();
    SequenceSourceSurvolee = 7;
    NbSequencesSousPointeur = 1;
    Presser(3, 3);
    Relacher(3, 3);
    EXPECT_FALSE(uikit::DragManager::instance().isArmed());
    QTest::mouseDClick(&Apercu(), Qt::LeftButton, Qt::NoModifier, Pixel(3, 3));
    EXPECT_TRUE(ZoneTravailProgramme().SequencesTransf.empty());
}

TEST_F(ApercuTest, TheAddPointButtonDragsAOnePointProfile)
{
    frmTarvelo &f = Ouverte();
    auto &ajout = *static_cast<uikit::PictureBox *>(f.pctAjoutPoint);
    QSignalSpy debut(&uikit::DragManager::instance(), &uikit::DragManager::started);
    QTest::mousePress(&ajout, Qt::LeftButton, Qt::NoModifier, QPoint(15, 15));
    const Sequence &t = ZoneTravailProgramme().SequenceTransfert;
    ASSERT_EQ(t.Points.size(), 1u);
    EXPECT_FLOAT_EQ(t.Points[0].X, 1.0f);
    EXPECT_FLOAT_EQ(t.Points[0].Y, 1.0f);
    Bouger(&ajout, QPoint(15, 5), Qt::LeftButton);
    ASSERT_EQ(debut.count(), 1);
    EXPECT_EQ(debut[0][0].value<QWidget *>(), f.pctAjoutPoint);
    // The blue cross follows the pointer over the button: moved 10 pixels up.
    EXPECT_EQ(uikit::fromQRgb(ajout.screenImage().pixel(14, 4)), Bleu);
    QTest::keyClick(&ajout, Qt::Key_Escape);
}

// Released over the work area, the add-point drag places its one-point profile under the
// pointer.
TEST_F(ApercuTest, TheAddPointButtonDroppedOnTheWorkAreaPlacesAPoint)
{
    frmTarvelo &f = Ouverte();
    auto &ajout = *static_cast<uikit::PictureBox *>(f.pctAjoutPoint);
    auto &zone = *static_cast<uikit::PictureBox *>(f.pctTransf);
    QTest::mousePress(&ajout, Qt::LeftButton, Qt::NoModifier, QPoint(15, 15));
    const QPoint pixel(200, 100);
    const QPoint ici = ajout.mapFromGlobal(zone.mapToGlobal(pixel));
    Bouger(&ajout, QPoint(15, 5), Qt::LeftButton);
    Bouger(&ajout, ici, Qt::LeftButton);
    QTest::mouseRelease(&ajout, Qt::LeftButton, Qt::NoModifier, ici);
    const std::vector<Sequence> &chaine = ZoneTravailProgramme().SequencesTransf;
    ASSERT_EQ(chaine.size(), 1u);
    ASSERT_EQ(chaine[0].Points.size(), 1u);
    const QPointF mm = zone.toScale(QPointF(pixel));
    const double pixelMm = std::fabs(zone.scaleWidth()) / zone.width();
    EXPECT_NEAR(chaine[0].Points[0].X, mm.x(), pixelMm);
    EXPECT_NEAR(chaine[0].Points[0].Y, mm.y(), pixelMm);
}

TEST_F(ApercuTest, MirrorReverseAndDirectionButtons)
{
    ChargerDessin();
    const std::vector<Sequence> avant = SequencesSource;
    const auto points = [](const Sequence &s) {
        std::vector<std::pair<float, float>> v;
        for (const PointSequence &p : s.Points)
            v.emplace_back(p.X, p.Y);
        return v;
    };

    QTest::mouseClick(Fenetre().cmdInverserSensSequ, Qt::LeftButton);
    auto inverse = points(avant[1]);
    std::reverse(inverse.begin(), inverse.end());
    EXPECT_EQ(points(SequencesSource[1]), inverse);

    QTest::mouseClick(Fenetre().cmdInverserSensSequ, Qt::LeftButton);
    QTest::mouseClick(Fenetre().cmdMiroirFichierSource, Qt::LeftButton);
    // The triangle (110,0) (150,0) (130,30) mirrored in its own box, then reversed.
    EXPECT_EQ(points(SequencesSource[1]),
              (std::vector<std::pair<float, float>>{{130, 30}, {110, 0}, {150, 0}}));
    EXPECT_EQ(SequenceSourceSurvolee, 0);

    // Direction marks off: no red dot on the first point; on again: back.
    const QPointF depart(SequencesAffichage[0].Points[0].X, SequencesAffichage[0].Points[0].Y);
    EXPECT_EQ(Couleur(float(depart.x()), float(depart.y())), uikit::rgb(255, 0, 0));
    QTest::mouseClick(Fenetre().cmdAfficherSensSequ, Qt::LeftButton);
    EXPECT_FALSE(AfficherSensSequences);
    EXPECT_EQ(Couleur(float(depart.x()), float(depart.y())), Noir);
    QTest::mouseClick(Fenetre().cmdAfficherSensSequ, Qt::LeftButton);
    EXPECT_TRUE(AfficherSensSequences);
    EXPECT_EQ(Couleur(float(depart.x()), float(depart.y())), uikit::rgb(255, 0, 0));
}

TEST_F(ApercuTest, MirrorAndReverseDoNothingWithoutProfiles)
{
    Ouverte();
    const QImage image = Apercu().image();
    QTest::mouseClick(Fenetre().cmdMiroirFichierSource, Qt::LeftButton);
    QTest::mouseClick(Fenetre().cmdInverserSensSequ, Qt::LeftButton);
    EXPECT_TRUE(SequencesSource.empty());
    EXPECT_EQ(Apercu().image(), image);
}
