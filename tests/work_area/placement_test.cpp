// Placing a dragged profile into the chain: the join chosen from the six distances, the
// feedback line, and the drop that appends or inserts, reversed when needed.
#include "aide_zone.h"

#include <gtest/gtest.h>

namespace {

struct CasJonction
{
    const char *nom;
    float ac, ad, bc, bd, cd, ab;
    const char *code;
};

TEST(ChoisirCodeJonction, TableDesCas)
{
    const CasJonction cas[] = {
        {"both open, AC smallest", 1, 2, 3, 4, 10, 10, "AC"},
        {"both open, AD smallest", 2, 1, 3, 4, 10, 10, "AD"},
        {"both open, BC smallest", 3, 2, 1, 4, 10, 10, "BC"},
        {"both open, BD smallest", 3, 2, 4, 1, 10, 10, "BD"},
        {"both open, AC and BD tie", 1, 2, 3, 1, 10, 10, ""},
        {"both open, AD and BC tie", 2, 1, 1, 4, 10, 10, ""},
        {"dragged closed, nearer the chain end", 9, 1, 9, 2, 0, 10, "AD"},
        {"dragged closed, nearer the chain start", 9, 3, 9, 2, 0, 10, "BC"},
        {"dragged closed, equal distances", 9, 2, 9, 2, 0, 10, "BC"},
        {"chain closed, first point nearer", 5, 2, 5, 2, 10, 0, "AD"},
        {"chain closed, last point nearer", 2, 5, 2, 5, 10, 0, "BC"},
        {"chain closed, tie", 2, 2, 2, 2, 10, 0, "BC"},
        {"both closed, any distances", 1, 9, 9, 9, 0, 0, "BC"},
        {"ends 0.0001 apart count as closed", 1, 2, 3, 4, 0.0001f, 10, "AD"},
        {"ends 0.0002 apart count as open", 1, 2, 3, 4, 0.0002f, 10, "AC"},
    };
    for (const CasJonction &c : cas) {
        EXPECT_EQ(ChoisirCodeJonction(c.ac, c.ad, c.bc, c.bd, c.cd, c.ab),
                  QString::fromLatin1(c.code))
            << c.nom;
    }
}

class Placement : public ::testing::Test
{
protected:
    void SetUp() override
    {
        PreparerZone(z);
        z.Redessiner(); // snapshot 1
    }

    // Number of magenta (join) lines in the feedback layer.
    int LignesJonction() const
    {
        int n = 0;
        for (const InstructionTrace &i : z.TraceTemporaire) {
            n += i.Couleur == RGB(255, 0, 255) ? 1 : 0;
        }
        return n;
    }

    ZoneTravail z;
};

TEST_F(Placement, PremierDepotCentreLeProfilSansLigneDeJonction)
{
    z.SequenceTransfert = Profil({{0, 0}, {20, 10}});
    z.DragOver(SourceGlisser::ApercuSource, 100, 100);
    EXPECT_EQ(LignesJonction(), 0);
    EXPECT_TRUE(z.CodeJonction.isEmpty());
    z.DragDrop(SourceGlisser::ApercuSource, 100, 100);
    ASSERT_EQ(z.NbTransf(), 1);
    EXPECT_EQ(Coordonnees(z.SequencesTransf[0]),
              (std::vector<std::pair<float, float>>{{90, 95}, {110, 105}}));
    EXPECT_EQ(z.SequencesTransf[0].Etat, 0);
    EXPECT_EQ(z.PositionAnnulation, 2) << "the drop stores one undo snapshot";
}

TEST_F(Placement, DepotEnFinDeChaineRetourneLeProfil)
{
    PlacerChaine(z, {Profil({{0, 0}, {100, 0}})});
    // Dragged from its first point (20, 0) to its last (0, 0): its last point lands nearest to
    // the chain end (100, 0).
    z.SequenceTransfert = Profil({{20, 0}, {0, 0}});
    z.DragOver(SourceGlisser::ApercuSource, 130, 0);
    EXPECT_EQ(z.CodeJonction, QStringLiteral("AC"));
    ASSERT_EQ(LignesJonction(), 1);
    const InstructionTrace &ligne = z.TraceTemporaire.back();
    EXPECT_EQ(std::make_pair(ligne.X1, ligne.Y1), std::make_pair(100.0f, 0.0f));
    EXPECT_EQ(std::make_pair(ligne.X2, ligne.Y2), std::make_pair(120.0f, 0.0f));
    z.DragDrop(SourceGlisser::ApercuSource, 130, 0);
    ASSERT_EQ(z.NbTransf(), 2);
    EXPECT_EQ(Coordonnees(z.SequencesTransf[1]),
              (std::vector<std::pair<float, float>>{{120, 0}, {140, 0}}));
    // Regression: the dragged profile and the join line used to stay drawn over the placed
    // chain until the pointer left the work area.
    EXPECT_TRUE(z.TraceTemporaire.empty()) << "the drop's redraw replaces the feedback";
}

TEST_F(Placement, DepotEnDebutDeChaineRetourneLeProfil)
{
    PlacerChaine(z, {Profil({{0, 0}, {100, 0}})});
    z.SequenceTransfert = Profil({{20, 0}, {0, 0}});
    z.DragOver(SourceGlisser::ApercuSource, -30, 0);
    EXPECT_EQ(z.CodeJonction, QStringLiteral("BD"));
    z.DragDrop(SourceGlisser::ApercuSource, -30, 0);
    ASSERT_EQ(z.NbTransf(), 2);
    EXPECT_EQ(Coordonnees(z.SequencesTransf[0]),
              (std::vector<std::pair<float, float>>{{-40, 0}, {-20, 0}}))
        << "inserted first, its former first point now last, next to the chain start";
}

TEST_F(Placement, PointAEgaleDistanceEstInsereEnTete)
{
    PlacerChaine(z, {Profil({{0, 0}, {100, 0}})});
    z.SequenceTransfert = Profil({{1, 1}});
    z.DragOver(SourceGlisser::AjoutPoint, 50, 10);
    EXPECT_EQ(z.CodeJonction, QStringLiteral("BC"));
    z.DragOver(SourceGlisser::AjoutPoint, 60, 10);
    EXPECT_EQ(z.CodeJonction, QStringLiteral("AD"));
    z.DragDrop(SourceGlisser::AjoutPoint, 60, 10);
    ASSERT_EQ(z.NbTransf(), 2);
    EXPECT_EQ(Coordonnees(z.SequencesTransf[1]), (std::vector<std::pair<float, float>>{{60, 10}}));
}

TEST_F(Placement, EgaliteGardeLeCodeDuDernierRetour)
{
    PlacerChaine(z, {Profil({{0, 0}, {100, 0}})});
    z.SequenceTransfert = Profil({{0, 0}, {20, 0}});
    z.DragOver(SourceGlisser::ApercuSource, 130, 0); // D (120, 0) nearest A: "AD"
    ASSERT_EQ(z.CodeJonction, QStringLiteral("AD"));
    // Centred on the chain's middle, vertical: C and D at equal distances from A and B.
    z.SequenceTransfert = Profil({{0, 0}, {0, 20}});
    z.DragOver(SourceGlisser::ApercuSource, 50, 10);
    EXPECT_EQ(LignesJonction(), 0);
    EXPECT_EQ(z.CodeJonction, QStringLiteral("AD"));
}

// Regression guard: a drop on a chain before any feedback ever chose a join used to grow the
// chain by an empty record; a profile without points likewise. Both leave the chain alone.
TEST_F(Placement, DepotSansJonctionNiPointsEstIgnore)
{
    PlacerChaine(z, {Profil({{0, 0}, {100, 0}})});
    z.SequenceTransfert = Profil({{0, 0}, {20, 0}});
    z.DragDrop(SourceGlisser::ApercuSource, 300, 300);
    EXPECT_EQ(z.NbTransf(), 1);
    EXPECT_EQ(z.PositionAnnulation, 1);

    z.SequenceTransfert = Sequence();
    z.DragOver(SourceGlisser::ApercuSource, 130, 0);
    z.DragDrop(SourceGlisser::ApercuSource, 130, 0);
    EXPECT_EQ(z.NbTransf(), 1);

    z.SequenceTransfert = Profil({{0, 0}, {20, 0}});
    z.DragOver(SourceGlisser::ApercuSource, 130, 0);
    z.DragDrop(SourceGlisser::ApercuSource, 130, 0);
    EXPECT_EQ(z.NbTransf(), 2) << "the same drop after a feedback that chose a join";
}

TEST_F(Placement, AutreSourceIgnoree)
{
    z.SequenceTransfert = Profil({{0, 0}, {20, 0}});
    z.DragDrop(SourceGlisser::Autre, 100, 100);
    EXPECT_EQ(z.NbTransf(), 0);
}

} // namespace
