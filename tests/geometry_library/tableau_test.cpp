// Sequence codes and the rewrite of a caller's array.
#include "geometry_library/mordrix_loader.h"
#include "geometry_library/src/tableau.h"

#include <gtest/gtest.h>

#include <limits>
#include <set>

using namespace mordrix_test;

namespace {

// The expected strings hold one byte per character, so the high bytes of the 16-bit units are
// checked here, where the text could not show them.
std::string Code(uint32_t n)
{
    uint16_t code[2];
    CodeSequencePourNumero(n, code);
    EXPECT_EQ(code[0] >> 8, 0) << "high byte of the first character";
    EXPECT_EQ(code[1] >> 8, 0) << "high byte of the second character";
    return Texte2(code);
}

} // namespace

TEST(CodesSequence, FiftyTwoPerLeadingCharacter)
{
    struct Cas
    {
        uint32_t n;
        const char *code;
    };
    // n / 52 picks the first character (0 is a space, 1 is A, 27 is a) and n % 52 the second, A to
    // Z and then a to z. For example 1351 = 25 * 52 + 51 gives Yz, and 9671 = 185 * 52 + 51
    // reaches 0xFF, the largest single byte.
    for (const Cas &c :
         {Cas{0, " A"}, Cas{25, " Z"}, Cas{26, " a"}, Cas{51, " z"}, Cas{52, "AA"}, Cas{103, "Az"},
          Cas{1351, "Yz"}, Cas{1352, "ZA"}, Cas{1403, "Zz"}, Cas{1404, "aA"},
          Cas{9671, "\xff"
                    "z"}}) {
        EXPECT_EQ(Code(c.n), c.code) << "sequence " << c.n;
    }
}

TEST(CodesSequence, AllDistinctUpToTheLimit)
{
    std::set<std::string> vus;
    for (uint32_t n = 0; n < MORDRIX_CODES_DISTINCTS; ++n) {
        // insert reports false for a code already seen; the loop goes on, so each repeat is
        // listed.
        EXPECT_TRUE(vus.insert(Code(n)).second) << "code of sequence " << n << " repeats";
    }
}

TEST(Reecriture, NewCountZeroedDataSameLowerBound)
{
    Tableau t = Tableau::De(std::vector<PointSeq>{Ps(1, 1), Ps(2, 2)}, -3);
    // The callback fills the new records and touches only the last of the five. Record 0 held X =
    // 1 before, so the zero expected below shows that the old contents do not carry over.
    const int32_t statut =
        ReecrireTableau<PointSeq>(t.Adresse()[0], 5, [](PointSeq *e) { e[4].X = 9; });
    ASSERT_EQ(statut, 0);
    EXPECT_EQ(t.Nombre(), 5u);
    EXPECT_EQ(t->rgsabound[0].lLbound, -3);
    EXPECT_EQ(t->cLocks, 0u);
    const std::vector<PointSeq> e = t.Enregistrements<PointSeq>();
    EXPECT_EQ(e[0].X, 0) << "new records start zeroed";
    EXPECT_EQ(e[4].X, 9);
}

TEST(Reecriture, FailuresOfEachStep)
{
    // Locked or not owned: the data cannot be released and nothing changes.
    Tableau verrouille = Tableau::De(std::vector<PointSeq>{Ps(1, 1)});
    verrouille->cLocks = 1;
    EXPECT_EQ(ReecrireTableau<PointSeq>(verrouille.Adresse()[0], 3, [](PointSeq *) {}),
              MORDRIX_ERR_LIBERATION_TABLEAU);
    EXPECT_EQ(verrouille.Nombre(), 1u);

    // A count beyond what a descriptor can hold is an allocation failure, not a wrap-around.
    Tableau grand = Tableau::De(std::vector<PointSeq>{Ps(1, 1)});
    // This is 4294967297, which cut to 32 bits would be 1 and look like a valid count. The
    // callback must not run.
    const std::size_t trop = std::size_t{std::numeric_limits<uint32_t>::max()} + 2;
    EXPECT_EQ(ReecrireTableau<PointSeq>(grand.Adresse()[0], trop, [](PointSeq *) { FAIL(); }),
              MORDRIX_ERR_ALLOCATION_TABLEAU);
    // The old data is already released when the allocation fails, so the descriptor has to end up
    // empty, not pointing at freed memory.
    EXPECT_EQ(grand->pvData, nullptr);
    EXPECT_EQ(grand.Nombre(), 0u);
}
