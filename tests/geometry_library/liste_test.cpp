// The working lists: cursor rules of the primitives and the two builders from caller records.
#include "geometry_library/listes_outils.h"
#include "geometry_library/mordrix_loader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <new>
#include <random>
#include <set>
#include <thread>
#include <vector>

using namespace mordrix_test;

TEST(Listes, InsertingLinksAfterTheCursorAndMovesIt)
{
    ChainePoints chaine;
    NoeudPoint *curseur = nullptr;
    InsererNoeudPoint(&curseur, 1, 1, 0, 0);
    chaine.tete = curseur;
    ASSERT_NE(curseur, nullptr);
    EXPECT_EQ(curseur->Precedent, nullptr);
    EXPECT_EQ(curseur->Suivant, nullptr);
    InsererNoeudPoint(&curseur, 3, 3, 0, 0);
    // Insert between the first and the second point.
    NoeudPoint *milieu = chaine.tete;
    InsererNoeudPoint(&milieu, 2, 2, 0, DRAPEAU_COIN);
    EXPECT_EQ(Coordonnees(chaine.tete),
              (std::vector<std::pair<double, double>>{{1, 1}, {2, 2}, {3, 3}}));
    EXPECT_TRUE(LiensCoherents(chaine.tete));
    EXPECT_EQ(milieu->Drapeaux, DRAPEAU_COIN);
}

TEST(Listes, RemovingLeavesThePredecessorElseTheSuccessorElseNull)
{
    ChainePoints chaine;
    chaine.tete = Chaine({{0, 0}, {1, 0}, {2, 0}});
    NoeudPoint *deuxieme = chaine.tete->Suivant;
    NoeudPoint *troisieme = deuxieme->Suivant;

    NoeudPoint *curseur = deuxieme;
    SupprimerNoeudPoint(&curseur);
    EXPECT_EQ(curseur, chaine.tete) << "a middle node leaves its predecessor";
    EXPECT_EQ(chaine.tete->Suivant, troisieme);
    EXPECT_EQ(troisieme->Precedent, chaine.tete);

    curseur = chaine.tete;
    SupprimerNoeudPoint(&curseur);
    EXPECT_EQ(curseur, troisieme) << "the first node leaves the new first node";
    EXPECT_EQ(troisieme->Precedent, nullptr);

    SupprimerNoeudPoint(&curseur);
    EXPECT_EQ(curseur, nullptr) << "the only node leaves nothing";
    chaine.tete = nullptr;
    SupprimerNoeudPoint(&curseur); // an empty cursor is left alone
}

TEST(Listes, SequenceNodesFollowTheSameCursorRules)
{
    ListeSequences liste;
    NoeudSequence *curseur = nullptr;
    InsererNoeudSequence(&curseur, nullptr);
    liste.tete = curseur;
    InsererNoeudSequence(&curseur, nullptr);
    NoeudSequence *second = curseur;
    EXPECT_EQ(liste.tete->Suivant, second);
    EXPECT_EQ(second->Precedent, liste.tete);
    EXPECT_EQ(second->Parent, nullptr);
    EXPECT_EQ(second->PremierEnfant, nullptr);
    SupprimerNoeudSequence(&curseur);
    EXPECT_EQ(curseur, liste.tete);
    EXPECT_EQ(liste.tete->Suivant, nullptr);
}

namespace {

struct Suite
{
    std::size_t points;
    int32_t id;
};

std::vector<Suite> Runs(const NoeudSequence *liste)
{
    std::vector<Suite> runs;
    for (const NoeudSequence *s = liste; s != nullptr; s = s->Suivant) {
        std::size_t n = 0;
        for (const NoeudPoint *p = s->Tete; p != nullptr; p = p->Suivant) {
            ++n;
            EXPECT_EQ(p->Identifiant, s->Tete->Identifiant) << "one id per run";
        }
        EXPECT_EQ(s->Tete->Precedent, nullptr) << "each run's chain is cut";
        EXPECT_EQ(s->Queue->Suivant, nullptr) << "each run's chain is cut";
        runs.push_back({n, s->Tete->Identifiant});
    }
    return runs;
}

} // namespace

namespace {

// While set on a thread, every allocation of the ordinary heap on it fails: what runs while a
// failed allocation unwinds must not ask for memory.
thread_local bool tTasRefuse = false;

} // namespace

void *operator new(std::size_t taille)
{
    if (tTasRefuse) {
        throw std::bad_alloc();
    }
    if (void *p = std::malloc(taille == 0 ? 1 : taille)) {
        return p;
    }
    throw std::bad_alloc();
}

void operator delete(void *p) noexcept
{
    std::free(p);
}

void operator delete(void *p, std::size_t) noexcept
{
    std::free(p);
}

// Owners free their lists when an allocation fails, the heap possibly still full: freeing a
// list nested three deep, with siblings at every level, asks for no memory.
TEST(Listes, FreeingNestedListsAsksForNoMemory)
{
    ListeSequences liste;
    NoeudSequence *niveau = nullptr;
    NoeudSequence **parent = &liste.tete;
    for (int profondeur = 0; profondeur < 3; ++profondeur) {
        NoeudSequence *courant = nullptr;
        for (int frere = 0; frere < 3; ++frere) {
            NoeudPoint *point = nullptr;
            InsererNoeudPoint(&point, frere, profondeur, 0, 0);
            InsererNoeudPoint(&point, frere + 1, profondeur, 0, 0);
            InsererNoeudSequence(&courant, point->Precedent);
            courant->Queue = point;
            if (*parent == nullptr) {
                *parent = courant;
                courant->Parent = niveau;
            }
        }
        niveau = courant;
        parent = &courant->PremierEnfant;
    }
    bool refuse = false;
    tTasRefuse = true;
    try {
        LibererSequences(&liste.tete);
    } catch (const std::bad_alloc &) {
        refuse = true;
    }
    tTasRefuse = false;
    EXPECT_FALSE(refuse);
    EXPECT_EQ(liste.tete, nullptr);
}

TEST(Listes, RecordsSplitIntoRunsOnTheSecondCodeCharacter)
{
    // A run that comes back to an earlier code is a new sequence; "AA" after " A" is not.
    const std::vector<PointFichier> enregistrements = {
        Pf(0, 0, " A"), Pf(1, 0, " A"), Pf(2, 0, " B"), Pf(3, 0, " B"),
        Pf(4, 0, " A"), Pf(5, 0, "AA"), Pf(6, 0, "ZA")};
    ListeSequences liste;
    liste.tete = ConstruireSequencesFichier(enregistrements.data(), enregistrements.size());
    const std::vector<Suite> runs = Runs(liste.tete);
    ASSERT_EQ(runs.size(), 3u);
    EXPECT_EQ(runs[0].points, 2u);
    EXPECT_EQ(runs[1].points, 2u);
    EXPECT_EQ(runs[2].points, 3u);
    EXPECT_NE(runs[0].id, runs[1].id);
    EXPECT_NE(runs[1].id, runs[2].id);
    EXPECT_NE(runs[0].id, runs[2].id);
    EXPECT_EQ(liste.tete->Tete->X, 0);
    EXPECT_EQ(liste.tete->Suivant->Suivant->Queue->X, 6);
}

TEST(Listes, RecordsOfTheOtherLayoutSplitOnSequenceNumbers)
{
    const std::vector<PointSeq> enregistrements = {Ps(0, 0, 7), Ps(1, 0, 7), Ps(2, 0, -1),
                                                   Ps(3, 0, 7)};
    ListeSequences liste;
    liste.tete = ConstruireSequencesSeq(enregistrements.data(), enregistrements.size());
    const std::vector<Suite> runs = Runs(liste.tete);
    ASSERT_EQ(runs.size(), 3u);
    EXPECT_EQ(runs[0].points, 2u);
    EXPECT_EQ(runs[2].points, 1u);
}

TEST(Listes, CornerMarksOfBothLayouts)
{
    const std::vector<PointFichier> fichier = {Pf(0, 0, " A", "PC"), Pf(1, 0, " A", "PD"),
                                               Pf(2, 0, " A", "PU"), Pf(3, 0, " A", "XC")};
    const std::vector<PointSeq> seq = {Ps(0, 0, 0, 5), Ps(1, 0, 0, 4), Ps(2, 0, 0, 3),
                                       Ps(3, 0, 0, 0)};
    ListeSequences a, b;
    a.tete = ConstruireSequencesFichier(fichier.data(), fichier.size());
    b.tete = ConstruireSequencesSeq(seq.data(), seq.size());
    std::vector<int32_t> drapeauxA, drapeauxB;
    for (const NoeudPoint *p = a.tete->Tete; p != nullptr; p = p->Suivant) {
        drapeauxA.push_back(p->Drapeaux);
    }
    for (const NoeudPoint *p = b.tete->Tete; p != nullptr; p = p->Suivant) {
        drapeauxB.push_back(p->Drapeaux);
    }
    // Only the second command character counts; Flags 5 holds the corner bit.
    EXPECT_EQ(drapeauxA, (std::vector<int32_t>{4, 0, 0, 4}));
    EXPECT_EQ(drapeauxB, (std::vector<int32_t>{4, 4, 0, 0}));
}

// Points come from blocks of their own: whatever the order they are freed in (blocks emptied,
// kept or given back, reused), a live point keeps its values and never shares its place.
TEST(Listes, PointsKeepTheirValuesThroughAnyOrderOfFreeingAndReuse)
{
    std::mt19937 alea(7);
    std::vector<NoeudPoint *> vivants;
    const auto allouer = [&](std::size_t n) {
        for (std::size_t i = 0; i < n; ++i) {
            auto *p = new NoeudPoint;
            const auto k = static_cast<int32_t>(vivants.size() + alea() % 1000);
            p->X = k + 0.25; // a point wiped to zeros never passes
            p->Y = -k;
            p->Identifiant = k;
            p->Drapeaux = k % 13;
            vivants.push_back(p);
        }
    };
    // In place order (whole pages empty) or at random.
    const auto liberer = [&](std::size_t n, bool enOrdre) {
        if (enOrdre) {
            std::sort(vivants.begin(), vivants.end(), std::greater<>());
        }
        for (std::size_t i = 0; i < n && !vivants.empty(); ++i) {
            if (!enOrdre) {
                std::swap(vivants[alea() % vivants.size()], vivants.back());
            }
            delete vivants.back();
            vivants.pop_back();
        }
    };
    const auto verifier = [&](const char *etape) {
        std::set<const void *> places;
        for (const NoeudPoint *p : vivants) {
            ASSERT_TRUE(places.insert(p).second) << etape;
            ASSERT_EQ(p->X, p->Identifiant + 0.25) << etape;
            ASSERT_EQ(p->Y, -p->Identifiant) << etape;
            ASSERT_EQ(p->Drapeaux, p->Identifiant % 13) << etape;
        }
    };
    // Several blocks of every size.
    allouer(400000);
    liberer(250000, false);
    allouer(100000);
    verifier("random frees, then reuse");
    liberer(200000, true);
    allouer(50000);
    liberer(50000, false);
    verifier("whole blocks emptied in order, then reuse");
    allouer(150000);
    verifier("new blocks again");
    // Pages given back to the system as they empty (a large list written out), and points made
    // meanwhile: none may land on a page about to go.
    allouer(300000);
    {
        RestitutionPagesPoints restitution;
        liberer(200000, false);
        allouer(20000);
        verifier("pages given back, points made meanwhile");
        liberer(100000, true);
        allouer(5000);
        verifier("pages given back in place order");
    }
    allouer(100000);
    verifier("after the pages went back");
    // Blocks lent for other data come back as room for points.
    std::vector<void *> blocs;
    for (int i = 0; i < 3; ++i) {
        blocs.push_back(PrendreBlocsBruts(1 + i));
        std::memset(blocs.back(), 0xA5, (1 + i) * kTailleBlocBrut);
    }
    for (size_t i = 0; i < blocs.size(); ++i) {
        RendreBlocsBruts(blocs[i], 1 + i);
    }
    allouer(200000);
    verifier("blocks lent and given back");
    liberer(vivants.size(), false);
    allouer(10);
    verifier("everything freed, then a few again");
    liberer(vivants.size(), true);
}

// While pages go back to the system as they empty, a point made at once takes the slot freed
// last: when that slot's page has just emptied, the page must not go back over the new point.
TEST(Listes, APointMadeWhilePagesGoBackIsNeverWipedWithThem)
{
    std::vector<NoeudPoint *> suite;
    for (int i = 0; i < 4000; ++i) {
        suite.push_back(new NoeudPoint);
    }
    std::sort(suite.begin(), suite.end());
    // A point that starts a page, after a run of neighbours from point 1000 on: freeing that run
    // empties the page before it.
    size_t fin = 1000;
    while (fin + 1 < suite.size() &&
           !(reinterpret_cast<std::uintptr_t>(suite[fin + 1]) % 4096 == 0 &&
             suite[fin + 1] == suite[1000] + (fin + 1 - 1000))) {
        ++fin;
    }
    ASSERT_LT(fin + 1, suite.size()) << "no contiguous run of points";
    NoeudPoint *nouveau = nullptr;
    {
        RestitutionPagesPoints restitution;
        for (size_t i = 1000; i <= fin; ++i) {
            delete suite[i];
            suite[i] = nullptr;
        }
        nouveau = new NoeudPoint;
        nouveau->X = 12.5;
        nouveau->Identifiant = 7;
    }
    EXPECT_EQ(nouveau->X, 12.5);
    EXPECT_EQ(nouveau->Identifiant, 7);
    delete nouveau;
    for (NoeudPoint *p : suite) {
        delete p;
    }
}

// A point inserted after another comes from the blocks of the thread that inserts it (found
// through its neighbour): threads building, thinning and refilling chains at once never share a
// slot, so every point keeps its values.
TEST(Listes, ThreadsBuildingChainsAtOnceNeverShareAPoint)
{
    constexpr int Fils = 4;
    constexpr int32_t Points = 60000;
    const auto travail = [](int fil, bool &bon) {
        for (int tour = 0; tour < 5 && bon; ++tour) {
            NoeudPoint *tete = nullptr, *queue = nullptr;
            for (int32_t i = 0; i < Points; ++i) {
                InsererNoeudPoint(&queue, i + 0.25, fil, i, 0);
                if (tete == nullptr)
                    tete = queue;
            }
            // Every odd point out, then a new one in its place: freed slots are taken again.
            for (NoeudPoint *p = tete; p != nullptr && p->Suivant != nullptr; p = p->Suivant) {
                NoeudPoint *impair = p->Suivant;
                SupprimerNoeudPoint(&impair);
                InsererNoeudPoint(&impair, p->Identifiant + 1.25, fil, p->Identifiant + 1, 0);
                p = impair;
            }
            int32_t attendu = 0;
            for (const NoeudPoint *p = tete; p != nullptr; p = p->Suivant, ++attendu)
                bon = bon && p->Identifiant == attendu && p->X == attendu + 0.25 && p->Y == fil;
            bon = bon && attendu == Points;
            LibererChaine(&tete);
        }
    };
    bool bons[Fils] = {true, true, true, true};
    std::vector<std::thread> fils;
    for (int fil = 0; fil < Fils; ++fil)
        fils.emplace_back(travail, fil, std::ref(bons[fil]));
    for (std::thread &f : fils)
        f.join();
    for (int fil = 0; fil < Fils; ++fil)
        EXPECT_TRUE(bons[fil]) << "thread " << fil;
}
