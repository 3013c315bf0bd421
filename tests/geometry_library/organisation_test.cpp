// Cutting order: welding, start points, orientation, nesting and nearest order, inside the
// library (on a flat chain) and through the SeqOrganize export.
#include "geometry_library/listes_outils.h"
#include "geometry_library/mordrix_loader.h"
#include "geometry_library/src/organisation.h"

#include <gtest/gtest.h>

#include <limits>
#include <random>
#include <set>

using namespace mordrix_test;

namespace {

using Points = std::vector<std::pair<double, double>>;

// A flat chain with one id per group.
NoeudPoint *FlatChain(const std::vector<Points> &groupes)
{
    std::vector<PtChaine> points;
    int32_t id = 0;
    for (const Points &groupe : groupes) {
        for (const auto &[x, y] : groupe) {
            points.push_back({x, y, id});
        }
        ++id;
    }
    return Chaine(points);
}

// The sequences of a flat chain, split at id changes.
std::vector<Points> Sequences(const NoeudPoint *premier)
{
    std::vector<Points> sequences;
    for (const NoeudPoint *p = premier; p != nullptr; p = p->Suivant) {
        if (p->Precedent == nullptr || p->Precedent->Identifiant != p->Identifiant) {
            sequences.emplace_back();
        }
        sequences.back().emplace_back(p->X, p->Y);
    }
    return sequences;
}

std::vector<Points> Organiser(const std::vector<Points> &groupes)
{
    ChainePoints chaine;
    chaine.tete = FlatChain(groupes);
    OrganiserSequences(&chaine.tete);
    EXPECT_TRUE(LiensCoherents(chaine.tete));
    return Sequences(chaine.tete);
}

Points Carre(double x0, double y0, double cote, bool antihoraire = true)
{
    if (antihoraire) {
        return {{x0, y0}, {x0 + cote, y0}, {x0 + cote, y0 + cote}, {x0, y0 + cote}, {x0, y0}};
    }
    return {{x0, y0}, {x0, y0 + cote}, {x0 + cote, y0 + cote}, {x0 + cote, y0}, {x0, y0}};
}

double Aire2(const Points &p)
{
    double a = 0;
    for (std::size_t i = 0; i + 1 < p.size(); ++i) {
        a += p[i].first * p[i + 1].second - p[i].second * p[i + 1].first;
    }
    return a;
}

} // namespace

TEST(Organisation, FourLinesWeldIntoOneSquareFromItsRightmostLowestCorner)
{
    const std::vector<Points> sequences =
        Organiser({{{0, 0}, {10, 0}}, {{10, 0}, {10, 10}}, {{10, 10}, {0, 10}}, {{0, 10}, {0, 0}}});
    ASSERT_EQ(sequences.size(), 1u);
    // The doubled joints are simplified away; the former start (0,0) stands twice in the middle.
    EXPECT_EQ(sequences[0], (Points{{10, 0}, {10, 10}, {0, 10}, {0, 0}, {0, 0}, {10, 0}}));
}

TEST(Organisation, PiecesDrawnHeadToHeadAreTurnedBeforeWelding)
{
    // Second piece drawn backwards, third piece ends where the first starts.
    const std::vector<Points> sequences =
        Organiser({{{0, 0}, {10, 0}}, {{10, 10}, {10, 0}}, {{0, 10}, {0, 0}}});
    ASSERT_EQ(sequences.size(), 1u);
    // Welded into (0,10) (0,0) (10,0) (10,10); a lone open path then runs right to left.
    EXPECT_EQ(sequences[0], (Points{{10, 10}, {10, 0}, {0, 0}, {0, 10}}));
}

TEST(Organisation, NestedSquaresComeInsideOutWithAlternatingTurns)
{
    // Drawn outermost first and all clockwise.
    const std::vector<Points> sequences =
        Organiser({Carre(0, 0, 30, false), Carre(10, 10, 10, false), Carre(13, 13, 4, false)});
    ASSERT_EQ(sequences.size(), 3u);
    EXPECT_EQ(sequences[0].front(), (std::pair<double, double>{17, 13})) << "innermost first";
    EXPECT_GT(Aire2(sequences[0]), 0) << "depth 2 runs counter-clockwise";
    EXPECT_EQ(sequences[1].front(), (std::pair<double, double>{20, 10}));
    EXPECT_LT(Aire2(sequences[1]), 0) << "the hole runs clockwise";
    EXPECT_EQ(sequences[2].front(), (std::pair<double, double>{30, 0}));
    EXPECT_GT(Aire2(sequences[2]), 0) << "the outer profile runs counter-clockwise";
}

TEST(Organisation, OpenPathsAreOrientedByDirectionOrChordArea)
{
    // A lone open path runs from right to left.
    EXPECT_EQ(Organiser({{{0, 0}, {5, 3}, {10, 0}}})[0], (Points{{10, 0}, {5, 3}, {0, 0}}));
    // With two paths each is turned so that its chord-closed area is positive.
    const std::vector<Points> deux =
        Organiser({{{0, 0}, {5, 3}, {10, 0}}, {{20, 0}, {25, -3}, {30, 0}}});
    ASSERT_EQ(deux.size(), 2u);
    EXPECT_EQ(deux[0], (Points{{10, 0}, {5, 3}, {0, 0}}));
    EXPECT_EQ(deux[1], (Points{{20, 0}, {25, -3}, {30, 0}}));
}

TEST(Organisation, ClosedProfileStartsAtTheLowerOfTwoRightmostPoints)
{
    const std::vector<Points> sequences =
        Organiser({{{0, 0}, {0, -5}, {10, 8}, {10, 2}, {0, 0}}, {{50, 50}, {60, 60}}});
    ASSERT_EQ(sequences.size(), 2u);
    EXPECT_EQ(sequences[0].front(), (std::pair<double, double>{10, 2}));
    EXPECT_EQ(sequences[0].back(), (std::pair<double, double>{10, 2}));
}

TEST(Organisation, NearestOrderFromTheLowestLeftCornerWithTiesToTheEarlier)
{
    // Box areas are equal, so the sort keeps the drawing order; from (0, 0) the square at the
    // origin comes first, then the two squares at equal distance in their list order.
    const std::vector<Points> sequences =
        Organiser({Carre(20, 0, 1), Carre(-20, 0, 1), Carre(0, 0, 1), Carre(100, 100, 1)});
    ASSERT_EQ(sequences.size(), 4u);
    EXPECT_EQ(sequences[0].front().first, -19) << "nearest to the smallest Xmin, Ymin";
    EXPECT_EQ(sequences[1].front().first, 1);
    EXPECT_EQ(sequences[2].front().first, 21);
    EXPECT_EQ(sequences[3].front().first, 101);

    // From the first square two squares lie at the same distance: the earlier in the list wins.
    const std::vector<Points> aGauche =
        Organiser({Carre(0, 0, 1), Carre(0, 10, 1), Carre(10, 0, 1)});
    EXPECT_EQ(aGauche[1].front(), (std::pair<double, double>{1, 10}));
    const std::vector<Points> aDroite =
        Organiser({Carre(0, 0, 1), Carre(10, 0, 1), Carre(0, 10, 1)});
    EXPECT_EQ(aDroite[1].front(), (std::pair<double, double>{11, 0}));
}

TEST(Organisation, EmptyChainIsLeftAlone)
{
    NoeudPoint *vide = nullptr;
    OrganiserSequences(&vide);
    EXPECT_EQ(vide, nullptr);
}

TEST(SeqOrganize, NestsOrdersAndRenumbersWithoutWeldingOrTurning)
{
    // Outer square (sequence 4) drawn clockwise, its hole (9), and a far square (2).
    std::vector<PointSeq> enregistrements;
    auto ajouter = [&](const Points &points, int16_t numero, int16_t drapeaux = 0) {
        for (const auto &[x, y] : points) {
            enregistrements.push_back(
                Ps(static_cast<float>(x), static_cast<float>(y), numero, drapeaux));
        }
    };
    ajouter(Carre(0, 0, 30, false), 4);
    ajouter(Carre(100, 0, 5), 2, 5);
    ajouter(Carre(10, 10, 10), 9);
    Tableau t = Tableau::De(enregistrements, 1);
    ASSERT_EQ(MORDRIX(SeqOrganize)(t.Adresse()), MORDRIX_OK);
    const std::vector<PointSeq> sortie = t.Enregistrements<PointSeq>();
    ASSERT_EQ(sortie.size(), 15u);
    EXPECT_EQ(t->rgsabound[0].lLbound, 1) << "the caller's lower bound stays";
    // Hole first, exactly as given (no start point change, no reorientation).
    EXPECT_EQ(sortie[0].X, 10);
    EXPECT_EQ(sortie[1].X, 20);
    EXPECT_EQ(sortie[0].SeqNumber, 0);
    EXPECT_EQ(sortie[5].X, 0);
    EXPECT_EQ(sortie[6].Y, 30) << "the outer square keeps its clockwise turn";
    EXPECT_EQ(sortie[5].SeqNumber, 1);
    EXPECT_EQ(sortie[10].X, 100);
    EXPECT_EQ(sortie[10].SeqNumber, 2);
    EXPECT_EQ(sortie[10].Flags, 4) << "Flags keep the corner bit only";
}

TEST(SeqOrganize, DropsRepeatedPointsAndKeepsAnEmptyArray)
{
    Tableau doublon = Tableau::De(std::vector<PointSeq>{Ps(3, 4, 6), Ps(3, 4.0000005f, 6)});
    EXPECT_EQ(MORDRIX(SeqOrganize)(doublon.Adresse()), MORDRIX_OK);
    ASSERT_EQ(doublon.Nombre(), 1u);
    EXPECT_EQ(doublon.Enregistrements<PointSeq>()[0].SeqNumber, 0);

    // Same place but different sequences: both stay.
    Tableau deux = Tableau::De(std::vector<PointSeq>{Ps(3, 4, 6), Ps(3, 4, 7)});
    EXPECT_EQ(MORDRIX(SeqOrganize)(deux.Adresse()), MORDRIX_OK);
    EXPECT_EQ(deux.Nombre(), 2u);

    Tableau vide(sizeof(PointSeq), 0, 1);
    EXPECT_EQ(MORDRIX(SeqOrganize)(vide.Adresse()), MORDRIX_OK);
    EXPECT_EQ(vide.Nombre(), 0u);
    EXPECT_EQ(vide->rgsabound[0].lLbound, 1);
}

// Invariant over random drawings, NaN and infinite coordinates included: SeqOrganize only
// reorders whole sequences (and reverses nothing), so every input run comes out once, intact,
// and the numbers count the runs from 0.
TEST(SeqOrganize, RandomDrawingsComeOutAsTheSameRunsReordered)
{
    std::mt19937 aleatoire(12345);
    std::uniform_real_distribution<float> coordonnee(-100, 100);
    const float speciales[] = {std::numeric_limits<float>::quiet_NaN(),
                               std::numeric_limits<float>::infinity(), -3e38f, 0.0f};
    for (int essai = 0; essai < 50; ++essai) {
        SCOPED_TRACE(essai);
        std::vector<PointSeq> entree;
        std::vector<std::vector<std::pair<float, float>>> suites;
        const int nombreSuites = 1 + static_cast<int>(aleatoire() % 30);
        for (int s = 0; s < nombreSuites; ++s) {
            suites.emplace_back();
            const int points = 1 + static_cast<int>(aleatoire() % 12);
            for (int p = 0; p < points; ++p) {
                float x = coordonnee(aleatoire);
                float y = coordonnee(aleatoire);
                if (aleatoire() % 40 == 0) {
                    x = speciales[aleatoire() % 4];
                }
                suites.back().emplace_back(x, y);
                entree.push_back(Ps(x, y, static_cast<int16_t>(s % 2)));
            }
        }
        Tableau t = Tableau::De(entree);
        ASSERT_EQ(MORDRIX(SeqOrganize)(t.Adresse()), MORDRIX_OK);
        std::vector<std::vector<std::pair<float, float>>> sorties;
        const std::vector<PointSeq> sortie = t.Enregistrements<PointSeq>();
        for (std::size_t i = 0; i < sortie.size(); ++i) {
            if (i == 0 || sortie[i].SeqNumber != sortie[i - 1].SeqNumber) {
                ASSERT_EQ(sortie[i].SeqNumber, static_cast<int16_t>(sorties.size()));
                sorties.emplace_back();
            }
            sorties.back().emplace_back(sortie[i].X, sortie[i].Y);
        }
        ASSERT_EQ(sorties.size(), suites.size());
        // Compare as sorted lists of runs; NaN compares through its bits.
        auto cle = [](const std::vector<std::pair<float, float>> &suite) {
            std::string octets(suite.size() * sizeof(suite[0]), '\0');
            std::memcpy(octets.data(), suite.data(), octets.size());
            return octets;
        };
        std::multiset<std::string> attendu, obtenu;
        for (const auto &s : suites) {
            attendu.insert(cle(s));
        }
        for (const auto &s : sorties) {
            obtenu.insert(cle(s));
        }
        EXPECT_EQ(obtenu, attendu);
    }
}
