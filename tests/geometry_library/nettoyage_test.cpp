// Cleaning through the C interface: chord thinning of one path (both record families) and the
// synchronised cleaning of two paths; plus the descriptor checks shared by the clean, smooth and
// offset exports.
#include "geometry_library/mordrix_loader.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

using namespace mordrix_test;

namespace {

// The sequence code is not a field here because the helper below expects the same one on each
// record kept; a case states just position and command.
struct Attendu
{
    float x, y;
    const char *commande;
};

// The comparison is exact, with no tolerance: the cleaning must hand back input coordinates as
// they were, not recomputed ones. ASSERT_EQ needs a void function and returns from this helper
// alone, so a wrong count spares the indexing below while the caller goes on to its next case.
void VerifierFichier(const std::vector<PointFichier> &obtenu, const std::vector<Attendu> &attendu)
{
    ASSERT_EQ(obtenu.size(), attendu.size());
    for (std::size_t i = 0; i < attendu.size(); ++i) {
        EXPECT_EQ(obtenu[i].X, attendu[i].x) << "record " << i;
        EXPECT_EQ(obtenu[i].Y, attendu[i].y) << "record " << i;
        EXPECT_EQ(Texte2(obtenu[i].Commande), attendu[i].commande) << "record " << i;
        // Holds even where the input differed: in the case with codes " A", " B" and " C", the
        // last record enters as " C" and must come out as " A".
        EXPECT_EQ(Texte2(obtenu[i].CodeSequence), " A") << "record " << i;
    }
}

} // namespace

TEST(Nettoyage, ChordCasesOnFileRecords)
{
    struct Cas
    {
        const char *quoi;
        std::vector<PointFichier> entree;
        std::vector<Attendu> attendu;
    };
    // With the 0.1 tolerance below, (5,0) is 0 away from the chord (0,0)-(10,0) and goes, while
    // (10,0) is about 7.07 away from (0,0)-(10,10) and stays. The final record follows another
    // rule: (10,0.001) is far closer than 0.1 to the kept corner (10,0), yet it must still be
    // added because it is not the same point.
    const std::vector<Cas> cas = {
        {"a straight run keeps its ends",
         {Pf(0, 0), Pf(5, 0), Pf(10, 0)},
         {{0, 0, "PD"}, {10, 0, "PD"}}},
        {"a corner record on the run is kept and marked",
         {Pf(0, 0), Pf(5, 0, " A", "PC"), Pf(10, 0)},
         {{0, 0, "PD"}, {5, 0, "PC"}, {10, 0, "PD"}}},
        // (10,0) is far from the chord (0,0)-(5,0), but (5,0) lies on (0,0)-(10,0).
        {"a path doubling back on itself collapses",
         {Pf(0, 0), Pf(10, 0), Pf(5, 0)},
         {{0, 0, "PD"}, {5, 0, "PD"}}},
        {"a real corner stays",
         {Pf(0, 0), Pf(10, 0), Pf(10, 10)},
         {{0, 0, "PD"}, {10, 0, "PD"}, {10, 10, "PD"}}},
        {"the last record on the last kept point is not added twice",
         {Pf(0, 0), Pf(5, 0), Pf(10, 0, " A", "PC"), Pf(10, 0)},
         {{0, 0, "PD"}, {10, 0, "PC"}}},
        {"the last record just beyond it is",
         {Pf(0, 0), Pf(5, 0), Pf(10, 0, " A", "PC"), Pf(10, 0.001f)},
         {{0, 0, "PD"}, {10, 0, "PC"}, {10, 0.001f, "PD"}}},
        {"sequence codes are ignored: two profiles are one path",
         {Pf(0, 0, " A"), Pf(5, 0, " B"), Pf(10, 0, " C")},
         {{0, 0, "PD"}, {10, 0, "PD"}}},
    };
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.quoi);
        // A lower bound of 1 instead of the default 0 shows whether the bound survives when the
        // export shrinks the array.
        Tableau t = Tableau::De(c.entree, 1);
        float tolerance = 0.1f;
        EXPECT_EQ(MORDRIX(NettoyageFichier)(t.Adresse(), &tolerance),
                  static_cast<int32_t>(c.attendu.size()));
        EXPECT_EQ(t->rgsabound[0].lLbound, 1);
        EXPECT_EQ(t->cLocks, 0u);
        VerifierFichier(t.Enregistrements<PointFichier>(), c.attendu);
    }
}

TEST(Nettoyage, SeqRecordsUseTheCornerFlag)
{
    // Flags 4 marks a corner; 5 does not (the cleaning compares the whole value).
    Tableau t = Tableau::De(std::vector<PointSeq>{Ps(0, 0, 3), Ps(2, 0, 3, 4), Ps(4, 0, 3, 5),
                                                  Ps(6, 0, 7), Ps(8, 0, 7)});
    // The five points are in line, so distance alone would leave two; the third survivor is (2,0),
    // held by its flag. The list builders, by contrast, test the corner bit and do take 5 as a
    // corner, so the two rules must not be merged.
    float tolerance = 0.1f;
    ASSERT_EQ(MORDRIX(PtClean)(t.Adresse(), &tolerance), 3);
    const auto r = t.Enregistrements<PointSeq>();
    EXPECT_EQ(r[0].X, 0);
    EXPECT_EQ(r[1].X, 2);
    EXPECT_EQ(r[1].Flags, 4);
    EXPECT_EQ(r[2].X, 8);
    // The numbers went in as 3 and 7; the cleaned records do not carry them over.
    for (const PointSeq &p : r)
        EXPECT_EQ(p.SeqNumber, 0);
}

TEST(Nettoyage, ToleranceIsProbedOnBothSides)
{
    // The middle point is as far from the chord as its Y: 0.09 is under the tolerance of 0.1 and
    // leaves two records, 0.11 is over it and leaves three. Neither value sits on the limit, so
    // float rounding cannot tip the result.
    for (const auto &[ecart, garde] : {std::pair{0.09f, false}, std::pair{0.11f, true}}) {
        Tableau t = Tableau::De(std::vector<PointFichier>{Pf(0, 0), Pf(5, ecart), Pf(10, 0)});
        float tolerance = 0.1f;
        EXPECT_EQ(MORDRIX(NettoyageFichier)(t.Adresse(), &tolerance), garde ? 3 : 2)
            << "middle point " << ecart << " off the chord";
    }
}

// A long straight run, a bend, then another run: only the ends and the bend survive, however
// many points the runs hold (the scan proves whole runs at once; it must agree with the
// point-by-point test).
TEST(Nettoyage, LongRunsKeepOnlyTheirEndsAndBends)
{
    std::vector<PointFichier> points;
    // The Y jitter is at most 0.00002, fifty times below the 0.001 tolerance, so it must never
    // break the run.
    for (int i = 0; i <= 5000; ++i)
        points.push_back(Pf(i * 0.01f, 0.00001f * static_cast<float>(i % 3)));
    for (int i = 1; i <= 5000; ++i)
        points.push_back(Pf(50.0f, i * 0.01f));
    Tableau t = Tableau::De(points);
    float tolerance = 0.001f;
    ASSERT_EQ(MORDRIX(NettoyageFichier)(t.Adresse(), &tolerance), 3);
    const auto r = t.Enregistrements<PointFichier>();
    // A chord that fails keeps the record just before its end, so the check accepts a neighbour
    // one 0.01 step from the bend, plus a little rounding.
    EXPECT_NEAR(r[1].X, 50.0f, 0.011f);
    EXPECT_NEAR(r[1].Y, 0.0f, 0.011f);
    EXPECT_EQ(r[2].Y, 50.0f);
}

TEST(Nettoyage, FewerThanThreeRecordsAreLeftAlone)
{
    for (uint32_t n : {0u, 1u, 2u}) {
        Tableau t(sizeof(PointFichier), n);
        void *avant = t->pvData;
        float tolerance = 1;
        // The count comes back as the result, not an error code, whereas smoothing refuses arrays
        // this short.
        EXPECT_EQ(MORDRIX(NettoyageFichier)(t.Adresse(), &tolerance), static_cast<int32_t>(n));
        EXPECT_EQ(t->pvData, avant);
    }
}

TEST(NettoyageSynchro, KeepsARecordNeededByEitherPathWithoutResizing)
{
    // First points on one line; second points bend at (2,0).
    const std::vector<PointSynchro> entree = {
        {0, 0, 0, 0}, {1, 0, 1, 0}, {2, 0, 2, 0}, {3, 0, 3, 1}, {4, 0, 4, 2}};
    for (const char *nom : {"NettoyageSynchro", "PtSyncClean"}) {
        // The MORDRIX macro pastes its argument into a type name, so it cannot take a name from a
        // loop; both exports are bound here with the one signature they share.
        SCOPED_TRACE(nom);
        Tableau t = Tableau::De(entree, 1);
        void *avant = t->pvData;
        float tolerance = 0.1f;
        ASSERT_EQ(ExporteRequis<TypeNettoyageSynchro>(nom)(t.Adresse(), &tolerance), 3);
        // Records are compacted inside the caller's own block, so the returned count is the sole
        // sign of how many are valid. Keeping records 0, 2 and 4 of five gives X2 values 0, 2, 4,
        // then the old 3 and 4.
        EXPECT_EQ(t->pvData, avant);
        const auto r = t.Enregistrements<PointSynchro>();
        ASSERT_EQ(r.size(), 5u) << "the array keeps its element count";
        EXPECT_EQ(r[0].X2, 0);
        EXPECT_EQ(r[1].X2, 2);
        EXPECT_EQ(r[2].X2, 4);
        EXPECT_EQ(r[2].Y2, 2);
        EXPECT_EQ(r[3].X2, 3) << "records behind the kept ones keep their former contents";
        EXPECT_EQ(r[4].X2, 4);
        EXPECT_EQ(t->cLocks, 0u);
    }
}

TEST(NettoyageSynchro, MarksFromBothPlanesAddUp)
{
    // The first path bends at record 1, the second at record 3: both are kept.
    const std::vector<PointSynchro> entree = {{0, 0, 0, 0}, {1, 0, 1, 0}, {1, 1, 2, 0},
                                              {1, 2, 3, 0}, {1, 3, 3, 1}, {1, 4, 3, 2}};
    Tableau t = Tableau::De(entree);
    float tolerance = 0.01f;
    // The first path alone would keep records 0, 1 and 5, the second 0, 3 and 5; their union is 0,
    // 1, 3 and 5.
    ASSERT_EQ(MORDRIX(NettoyageSynchro)(t.Adresse(), &tolerance), 4);
    const auto r = t.Enregistrements<PointSynchro>();
    EXPECT_EQ(r[1].X1, 1);
    EXPECT_EQ(r[1].Y1, 0);
    EXPECT_EQ(r[2].X2, 3);
    EXPECT_EQ(r[2].Y2, 0);
    EXPECT_EQ(r[3].Y1, 4);
}

// Every export of this family checks the descriptor before anything else: wrong record size,
// two dimensions or no array give -104 and leave the array as it was; an array whose data
// cannot be released (here: held locked by the caller) is not rewritten (-102).
TEST(TraitementsTableau, DescriptorsAreCheckedBeforeAnyWork)
{
    float tolerance = 0.1f, distance = 1;
    int32_t recouvrement = -1;
    struct Cas
    {
        const char *nom;
        uint32_t taille;
        // Brings exports with different parameter lists to one signature, so the same checks run
        // on each.
        std::function<int32_t(MxSafeArray **)> appel;
        bool reecrit; // the export resizes the array
    };
    const std::vector<Cas> cas = {
        {"NettoyageFichier", 16,
         [&](MxSafeArray **a) { return MORDRIX(NettoyageFichier)(a, &tolerance); }, true},
        {"PtClean", 12, [&](MxSafeArray **a) { return MORDRIX(PtClean)(a, &tolerance); }, true},
        {"NettoyageSynchro", 16,
         [&](MxSafeArray **a) { return MORDRIX(NettoyageSynchro)(a, &tolerance); }, false},
        {"LissageSequence", 16, [&](MxSafeArray **a) { return MORDRIX(LissageSequence)(a); }, true},
        {"PtSmooth", 12, [&](MxSafeArray **a) { return MORDRIX(PtSmooth)(a); }, true},
        {"DecalSequence", 16,
         [&](MxSafeArray **a) {
             return MORDRIX(DecalSequence)(a, &tolerance, &distance, &recouvrement);
         },
         true},
        {"SeqOffset", 12,
         [&](MxSafeArray **a) {
             return MORDRIX(SeqOffset)(a, &tolerance, &distance, &recouvrement);
         },
         true},
    };
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.nom);
        // The wrong size is the one the other record family uses, so a plausible array must be
        // refused too.
        Tableau autre(c.taille == 16 ? 12 : 16, 5);
        void *donnees = autre->pvData;
        EXPECT_EQ(c.appel(autre.Adresse()), MORDRIX_ERR_ACCES_TABLEAU);
        EXPECT_EQ(autre->pvData, donnees);
        EXPECT_EQ(autre.Nombre(), 5u);
        EXPECT_EQ(autre->cLocks, 0u);

        Tableau deux(c.taille, 5);
        // The record size is right here, so the dimension count is the one thing left to refuse.
        deux->cDims = 2;
        EXPECT_EQ(c.appel(deux.Adresse()), MORDRIX_ERR_ACCES_TABLEAU);
        // Two different nulls: a good address holding no descriptor, then no address at all.
        MxSafeArray *aucun = nullptr;
        EXPECT_EQ(c.appel(&aucun), MORDRIX_ERR_ACCES_TABLEAU);
        EXPECT_EQ(c.appel(nullptr), MORDRIX_ERR_ACCES_TABLEAU);

        if (!c.reecrit)
            continue;
        // A square, so that every export has something to rewrite.
        Tableau verrouille(c.taille, 5);
        auto *octets = static_cast<unsigned char *>(verrouille->pvData);
        const float xy[5][2] = {{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}};
        // Copies X and Y to the start of each record, stepping by the record size; this relies on
        // both layouts beginning with those two floats.
        for (int i = 0; i < 5; ++i)
            std::memcpy(octets + i * c.taille, xy[i], 8);
        void *d = nullptr;
        // Takes the caller's lock, which the export must find and leave in place: the count is
        // still 1 afterwards. No matching release is needed, since the Tableau destructor clears
        // the locks before destroying the array.
        ASSERT_EQ(mx_access_data(verrouille.operator->(), &d), MX_OK);
        EXPECT_EQ(c.appel(verrouille.Adresse()), MORDRIX_ERR_LIBERATION_TABLEAU);
        EXPECT_EQ(verrouille->pvData, d);
        EXPECT_EQ(verrouille.Nombre(), 5u);
        EXPECT_EQ(verrouille->cLocks, 1u);
    }
}

namespace {

// The cleaning rule written plainly (every record rescanned for every chord end), to check the
// export's faster scan against it.
std::vector<std::pair<float, float>> NettoyageDeReference(const std::vector<PointFichier> &r,
                                                          float tolerance)
{
    // Distances stay squared throughout, so the tolerance is squared once and no root is taken.
    // This reference reads coordinates alone and ignores corner commands, so it matches the export
    // just for paths without them. It needs at least one record.
    const double t = static_cast<double>(tolerance) * tolerance;
    auto segment = [](double ax, double ay, double ex, double ey, double cx, double cy) {
        const double l = (ex - ax) * (ex - ax) + (ey - ay) * (ey - ay);
        if (l == 0)
            return (cx - ax) * (cx - ax) + (cy - ay) * (cy - ay);
        // Clamping measures to the segment, not to its infinite line. For a (0,0), e (10,0) and c
        // (12,0), the ratio 1.2 becomes 1 and the result is 4, where the line would give 0.
        const double u = std::clamp(((cx - ax) * (ex - ax) + (cy - ay) * (ey - ay)) / l, 0.0, 1.0);
        const double px = ax + u * (ex - ax) - cx, py = ay + u * (ey - ay) - cy;
        return px * px + py * py;
    };
    std::vector<std::pair<float, float>> garde = {{r[0].X, r[0].Y}};
    const std::size_t n = r.size();
    std::size_t a = 0;
    while (a + 2 < n) {
        std::size_t e = a + 2;
        bool fini = false;
        for (;; ++e) {
            bool echec = false;
            for (std::size_t c = a + 1; c < e && !echec; ++c) {
                const double ax = r[a].X, ay = r[a].Y, ex = r[e].X, ey = r[e].Y;
                const double cx = r[c].X, cy = r[c].Y;
                const double l = (ex - ax) * (ex - ax) + (ey - ay) * (ey - ay);
                const double ca = (cx - ax) * (cx - ax) + (cy - ay) * (cy - ay);
                // A chord shorter than the tolerance has no useful direction, so the record is
                // then measured from the start point. Otherwise it passes if it is near the chord,
                // or if the chord's end is near the segment from the start to it, which lets a
                // path fold back.
                const bool passe = l < t ? ca < t
                                         : segment(ax, ay, ex, ey, cx, cy) < t ||
                                               segment(ax, ay, cx, cy, ex, ey) < t;
                echec = !passe;
            }
            if (echec)
                break;
            if (e == n - 1) {
                fini = true;
                break;
            }
        }
        if (fini)
            break;
        // The end before the failing one is kept and starts the next chord. Even when the first
        // try fails, e is a + 2 and the scan moves on by one record.
        a = e - 1;
        garde.push_back({r[a].X, r[a].Y});
    }
    // The loop never keeps the last record, as a stops at n - 2 at most. It is added here unless
    // both its coordinates match the last kept point within 1e-6.
    const auto &dernier = garde.back();
    if (std::fabs(static_cast<double>(dernier.first) - r[n - 1].X) >= 1e-6f ||
        std::fabs(static_cast<double>(dernier.second) - r[n - 1].Y) >= 1e-6f)
        garde.push_back({r[n - 1].X, r[n - 1].Y});
    return garde;
}

} // namespace

TEST(Nettoyage, FastScanAgreesWithThePlainRule)
{
    struct Forme
    {
        const char *quoi;
        std::function<std::pair<double, double>(int)> point;
    };
    const std::vector<Forme> formes = {
        {"noisy line",
         [](int i) {
             // Y cycles through -0.008, 0, 0.008, -0.004 and 0.004: each is within 0.01 of the
             // axis, but two records can differ by 0.016, so some chords fail.
             return std::pair{i * 0.05, 0.004 * ((i * 37) % 5 - 2)};
         }},
        {"circle",
         [](int i) {
             // Six steps bulge about 0.009 from their chord and pass; seven bulge about 0.012 and
             // fail.
             return std::pair{20 * std::cos(i * 0.01), 20 * std::sin(i * 0.01)};
         }},
        {"zigzag around the tolerance",
         [](int i) {
             // The opposite extreme: each record is 0.0199 off the chord joining its neighbours,
             // over the 0.01 tolerance, so all 500 stay.
             return std::pair{i * 0.1, (i % 2) * 0.0199};
         }},
        {"line doubling back",
         [](int i) {
             // X climbs to 30 and returns to 10.1. Record 300 is 19.9 from the full chord, but the
             // end lies on the way to it, so only the two ends remain.
             return std::pair{i < 300 ? i * 0.1 : 60 - i * 0.1, 0.0};
         }},
        {"straight runs meeting at a bend",
         [](int i) {
             // Record 250, at (2.5,1.25), still lies on the first line, so it is the bend itself.
             return i < 250 ? std::pair{i * 0.01, i * 0.005}
                            : std::pair{2.5 + (i - 250) * 0.01, 1.25 - (i - 250) * 0.003};
         }},
        {"spiral", [](int i) {
             // Record spacing grows from about 0.02 to 0.2 while the curve flattens, so the reach
             // of a chord keeps changing.
             const double t = i * 0.02;
             return std::pair{t * std::cos(t), t * std::sin(t)};
         }}};
    for (const Forme &f : formes) {
        SCOPED_TRACE(f.quoi);
        std::vector<PointFichier> points;
        for (int i = 0; i < 500; ++i) {
            const auto [x, y] = f.point(i);
            // Rounding to float happens before either scan, so both work on identical input.
            points.push_back(Pf(static_cast<float>(x), static_cast<float>(y)));
        }
        const float tolerance = 0.01f;
        const auto attendu = NettoyageDeReference(points, tolerance);
        Tableau t = Tableau::De(points);
        float tol = tolerance;
        // A count mismatch ends the whole test here, which keeps the loop below within the
        // returned records.
        ASSERT_EQ(MORDRIX(NettoyageFichier)(t.Adresse(), &tol),
                  static_cast<int32_t>(attendu.size()));
        const auto r = t.Enregistrements<PointFichier>();
        for (std::size_t i = 0; i < attendu.size(); ++i) {
            EXPECT_EQ(r[i].X, attendu[i].first) << i;
            EXPECT_EQ(r[i].Y, attendu[i].second) << i;
        }
    }
}
