// Smoothing through the C interface: sample counts of open and closed paths, straight ends of
// an open path, smooth closing of a closed one, tags carried from the segment's first record.
#include "geometry_library/mordrix_loader.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace mordrix_test;

TEST(Lissage, SampleCountsOfOpenAndClosedPaths)
{
    struct Cas
    {
        const char *quoi;
        std::vector<PointFichier> entree;
        int32_t attendu;
    };
    const std::vector<Cas> cas = {
        {"open, 3 records: only the two ends", {Pf(0, 0), Pf(1, 1), Pf(2, 0)}, 2},
        {"open, 4 records: ends and one sampled segment",
         {Pf(0, 0), Pf(1, 0), Pf(2, 1), Pf(3, 1)},
         13},
        {"open, 6 records", {Pf(0, 0), Pf(1, 0), Pf(2, 1), Pf(3, 1), Pf(4, 0), Pf(5, 0)}, 35},
        {"closed square", {Pf(0, 0), Pf(10, 0), Pf(10, 10), Pf(0, 10), Pf(0, 0)}, 44},
        {"closed within 0.0001", {Pf(0, 0), Pf(10, 0), Pf(10, 10), Pf(0.00005f, 0)}, 33},
    };
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.quoi);
        Tableau t = Tableau::De(c.entree, 3);
        EXPECT_EQ(MORDRIX(LissageSequence)(t.Adresse()), c.attendu);
        EXPECT_EQ(t.Nombre(), static_cast<uint32_t>(c.attendu));
        EXPECT_EQ(t->rgsabound[0].lLbound, 3);
        EXPECT_EQ(t->cLocks, 0u);
    }
}

TEST(Lissage, OpenPathKeepsItsEndsAndPassesThroughItsInnerVertices)
{
    Tableau t = Tableau::De(
        std::vector<PointFichier>{Pf(0, 0, " A"), Pf(1, 0, " B"), Pf(2, 1, " C"), Pf(3, 1, " D")});
    ASSERT_EQ(MORDRIX(LissageSequence)(t.Adresse()), 13);
    const auto r = t.Enregistrements<PointFichier>();
    EXPECT_EQ(r[0].X, 0);
    EXPECT_EQ(r[1].X, 1) << "the sampled segment starts on record 1";
    EXPECT_EQ(r[11].X, 2) << "and ends on record 2";
    EXPECT_EQ(r[11].Y, 1);
    EXPECT_EQ(r[12].X, 3);
    // The samples carry the tags of the segment's first record; the copied ends keep theirs.
    EXPECT_EQ(Texte2(r[0].CodeSequence), " A");
    EXPECT_EQ(Texte2(r[5].CodeSequence), " B");
    EXPECT_EQ(Texte2(r[11].CodeSequence), " B");
    EXPECT_EQ(Texte2(r[12].CodeSequence), " D");
    EXPECT_EQ(Texte2(r[5].Commande), "PD");
}

TEST(Lissage, ClosedSquareClosesSmoothly)
{
    Tableau t = Tableau::De(
        std::vector<PointFichier>{Pf(0, 0), Pf(10, 0), Pf(10, 10), Pf(0, 10), Pf(0, 0)});
    ASSERT_EQ(MORDRIX(LissageSequence)(t.Adresse()), 44);
    const auto r = t.Enregistrements<PointFichier>();
    EXPECT_EQ(r.front().X, 0);
    EXPECT_EQ(r.front().Y, 0);
    EXPECT_EQ(r.back().X, 0);
    EXPECT_EQ(r.back().Y, 0);
    // Every inner vertex appears twice: end of one segment, start of the next.
    EXPECT_EQ(r[10].X, r[11].X);
    EXPECT_EQ(r[10].Y, r[11].Y);
    // The loop wraps around its closing point: the tangent at the start is a quarter of
    // (10,0) - (0,10) on both sides, so the curve leaves and reaches the start symmetrically.
    EXPECT_NEAR(r[1].X, 0.46, 1e-5);
    EXPECT_NEAR(r[1].Y, -0.225, 1e-5);
    EXPECT_NEAR(r[42].X, -0.225, 1e-5);
    EXPECT_NEAR(r[42].Y, 0.46, 1e-5);
}

TEST(Lissage, SeqRecordsCarryFlagsAndNumbers)
{
    Tableau t = Tableau::De(
        std::vector<PointSeq>{Ps(0, 0, 1), Ps(1, 0, 2, 4), Ps(2, 1, 3), Ps(3, 1, 4, 4)});
    ASSERT_EQ(MORDRIX(PtSmooth)(t.Adresse()), 13);
    const auto r = t.Enregistrements<PointSeq>();
    EXPECT_EQ(r[0].SeqNumber, 1);
    EXPECT_EQ(r[6].SeqNumber, 2);
    EXPECT_EQ(r[6].Flags, 4);
    EXPECT_EQ(r[12].SeqNumber, 4);
}

TEST(Lissage, FewerThanThreeRecordsAreRefusedUntouched)
{
    for (uint32_t n : {0u, 1u, 2u}) {
        Tableau f(sizeof(PointFichier), n);
        void *avant = f->pvData;
        EXPECT_EQ(MORDRIX(LissageSequence)(f.Adresse()), MORDRIX_ERR_LISSAGE_COURT);
        EXPECT_EQ(f->pvData, avant);
        EXPECT_EQ(f->cLocks, 0u);
        Tableau s(sizeof(PointSeq), n);
        EXPECT_EQ(MORDRIX(PtSmooth)(s.Adresse()), MORDRIX_ERR_LISSAGE_COURT);
    }
}
