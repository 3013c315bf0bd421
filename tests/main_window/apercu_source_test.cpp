// The arithmetic of the source preview: the fit into the box, the slack of flat boxes, and the
// double-click copy into the chain beside the selected profiles.
#include "main_window/model/apercu_source.h"
#include "main_window/model/profils_source.h"
#include "work_area/model/zone_travail.h"

#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <utility>

namespace {

Sequence Profil(std::initializer_list<std::pair<float, float>> points, bool choisi = false)
{
    Sequence s;
    for (const auto &[x, y] : points) {
        PointSequence p;
        p.X = x;
        p.Y = y;
        s.Points.push_back(p);
    }
    s.Etat = choisi ? 1 : 0;
    CalculerEncombrementSequence(s);
    return s;
}

class ApercuSourceTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        MargeAffichage = 8;
        SequencesSource.clear();
        SequencesAffichage.clear();
    }
    void TearDown() override
    {
        SequencesSource.clear();
        SequencesAffichage.clear();
    }
};

} // namespace

TEST_F(ApercuSourceTest, FitScaleByExtent)
{
    const struct
    {
        const char *cas;
        Sequence profil;
        double largeur, hauteur;
        float echelle;
    } cas[] = {
        // The smaller of the two fits inside the margins.
        {"wide", Profil({{0, 0}, {200, 0}, {200, 50}}), 416, 216, 2.0f},
        {"tall", Profil({{0, 0}, {10, 0}, {10, 100}}), 416, 216, 2.0f},
        {"horizontal segment", Profil({{-5, 3}, {45, 3}}), 116, 500, 2.0f},
        {"vertical segment", Profil({{1, 0}, {1, 25}}), 1000, 66, 2.0f},
        {"one point", Profil({{7, 7}}), 100, 100, 1.0f},
        // Regression guard: a box narrower than its two margins gave a scale of 0 or below, and
        // the drop on the preview divides by it. The room counts as one pixel at least.
        {"box inside its margins", Profil({{0, 0}, {4, 0}, {4, 2}}), 10, 12, 0.25f},
    };
    for (const auto &c : cas) {
        SCOPED_TRACE(c.cas);
        SequencesSource.assign(1, c.profil);
        CalculerAffichageSource(c.largeur, c.hauteur);
        EXPECT_FLOAT_EQ(EchelleAffichageSource, c.echelle);
        // The middle of the drawing lies in the middle of the box.
        const Sequence &pixels = SequencesAffichage[0];
        EXPECT_FLOAT_EQ((pixels.Xmin + pixels.Xmax) / 2, float(c.largeur / 2));
        EXPECT_FLOAT_EQ((pixels.Ymin + pixels.Ymax) / 2, float(c.hauteur / 2));
    }
}

TEST_F(ApercuSourceTest, FlatBoxesAreFoundWithinThreePixels)
{
    const Sequence segment = Profil({{10, 20}, {50, 20}});
    EXPECT_TRUE(BoiteSousPointeur(segment, 30, 23));
    EXPECT_FALSE(BoiteSousPointeur(segment, 30, 23.5f));
    EXPECT_TRUE(BoiteSousPointeur(segment, 10, 17));
    EXPECT_FALSE(BoiteSousPointeur(segment, 9.5f, 20)) << "no slack on the axis that has extent";
    EXPECT_FALSE(BoiteSousPointeur(Sequence{}, 0, 0));
}

TEST_F(ApercuSourceTest, ADroppedProfileComesBackWhereItWasWithoutAMove)
{
    SequencesSource.assign(1, Profil({{3, 4}, {53, 4}, {53, 29}}));
    SequencesSource.push_back(Profil({{60, 0}, {70, 10}}));
    CalculerAffichageSource(300, 200);
    ASSERT_TRUE(DeplacerSequenceSource(1, 0, 0, 300, 200));
    EXPECT_NEAR(SequencesSource[0].Points[2].X, 53.0f, 1e-4);
    EXPECT_NEAR(SequencesSource[0].Points[2].Y, 29.0f, 1e-4);
    ASSERT_TRUE(DeplacerSequenceSource(2, EchelleAffichageSource * 5, 0, 300, 200));
    EXPECT_NEAR(SequencesSource[1].Xmin, 65.0f, 1e-4);
    EXPECT_FALSE(DeplacerSequenceSource(3, 0, 0, 300, 200));
    EXPECT_FALSE(DeplacerSequenceSource(0, 0, 0, 300, 200));
}

TEST_F(ApercuSourceTest, DoubleClickCopiesBesideEverySelectedProfile)
{
    const MesuresMachine m = MesuresMachineCourantes();
    ZoneTravail zone;
    // Chain: A (selected) B C (selected); the copy is 20 mm wide.
    zone.SequencesTransf = {Profil({{0, 0}, {100, 0}, {100, 40}}, true),
                            Profil({{120, 0}, {150, 30}}), Profil({{200, 5}, {260, 5}}, true)};
    zone.NbSelection = 2;
    const Sequence copie = Profil({{0, 0}, {20, 10}});
    InsererSequenceDansChaine(zone, copie);
    const auto &c = zone.SequencesTransf;
    ASSERT_EQ(c.size(), 5u);
    // After A: left edge at 100 + 0.1 x 20, first point at the height of A's last point.
    EXPECT_FLOAT_EQ(c[1].Xmin, 102.0f);
    EXPECT_FLOAT_EQ(c[1].Points[0].Y, 40.0f);
    EXPECT_EQ(c[1].Etat, 0);
    // B pushed right along X only: it starts a tenth of its width after the copy.
    EXPECT_FLOAT_EQ(c[2].Xmin, 122.0f + 3.0f);
    EXPECT_FLOAT_EQ(c[2].Ymin, 0.0f);
    // C moved by the same amount as B, and its own copy after it.
    EXPECT_FLOAT_EQ(c[3].Xmin, 200.0f + (125.0f - 120.0f));
    EXPECT_FLOAT_EQ(c[4].Xmin, c[3].Xmax + 2.0f);
    EXPECT_FLOAT_EQ(c[4].Points[0].Y, 5.0f);
    EXPECT_EQ(zone.NbSelection, 2);

    // Without a selection: appended; a one-point copy stands a twentieth of the travel further.
    zone.NbSelection = 0;
    for (Sequence &s : zone.SequencesTransf)
        s.Etat = 0;
    InsererSequenceDansChaine(zone, Profil({{5, 5}}));
    ASSERT_EQ(zone.SequencesTransf.size(), 6u);
    EXPECT_FLOAT_EQ(zone.SequencesTransf[5].Xmin, c[4].Xmax + float(m.CourseX) / 20.0f);

    // The first profile of a chain starts at the machine's margins.
    ZoneTravail vide;
    InsererSequenceDansChaine(vide, Profil({{50, 50}, {80, 70}}));
    ASSERT_EQ(vide.SequencesTransf.size(), 1u);
    EXPECT_FLOAT_EQ(vide.SequencesTransf[0].Xmin, m.MargeOrigineBloc + m.MargeAjustementX);
    EXPECT_FLOAT_EQ(vide.SequencesTransf[0].Ymin, m.MargeFilPlateau + m.MargeAjustementY);
}

TEST_F(ApercuSourceTest, TransferCopyIsAtTheProjectScaleAndChecksItsIndex)
{
    SequencesSource.assign(1, Profil({{1, 2}, {3, 4}}));
    const Sequence t = CopieSequenceTransfert(1, 1.5f);
    ASSERT_EQ(t.Points.size(), 2u);
    EXPECT_FLOAT_EQ(t.Xmax, 4.5f);
    EXPECT_FLOAT_EQ(t.Ymax, 6.0f);
    EXPECT_TRUE(CopieSequenceTransfert(2, 1).Points.empty());
    EXPECT_TRUE(CopieSequenceTransfert(0, 1).Points.empty());
    SequencesSource.clear();
    EXPECT_FALSE(MiroirSequencesSource());
    EXPECT_FALSE(InverserSequencesSource());
}
