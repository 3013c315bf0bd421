// The safe-array layer shared by the program and Mordrix.
#include "mordrix_safearray.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

// Holds one array for the length of a test. The destructor must be able to release it whatever
// state the test left it in, so tests may leave locks or feature flags set.
struct Vecteur
{
    MxSafeArray *a;
    explicit Vecteur(uint32_t taille, uint32_t nombre, int32_t borne = 0)
        : a(mx_create_vector(taille, borne, nombre))
    {
    }
    ~Vecteur()
    {
        // A lock makes mx_destroy answer MX_LOCKED, and a feature flag can mark the data as not
        // owned, so both are cleared before the release.
        a->cLocks = 0;
        a->fFeatures = 0;
        mx_destroy(a);
    }
};

} // namespace

TEST(SafeArray, CreateGivesOneZeroedDimension)
{
    Vecteur v(12, 4, 1);
    ASSERT_NE(v.a, nullptr);
    EXPECT_EQ(v.a->cDims, 1);
    EXPECT_EQ(v.a->cbElements, 12u);
    EXPECT_EQ(v.a->rgsabound[0].cElements, 4u);
    EXPECT_EQ(v.a->rgsabound[0].lLbound, 1);
    const auto *octets = static_cast<const unsigned char *>(v.a->pvData);
    // 12 bytes per element times 4 elements gives the 48 bytes checked here.
    for (int i = 0; i < 48; ++i) {
        EXPECT_EQ(octets[i], 0);
    }
    Vecteur vide(16, 0);
    EXPECT_EQ(vide.a->pvData, nullptr);
}

TEST(SafeArray, AccessCountsLocksThatBlockRelease)
{
    Vecteur v(16, 2);
    void *donnees = nullptr;
    ASSERT_EQ(mx_access_data(v.a, &donnees), MX_OK);
    EXPECT_EQ(donnees, v.a->pvData);
    // Locks nest: two accesses bring the count to 2, so two releases are needed and a third one
    // reports MX_NOT_LOCKED.
    ASSERT_EQ(mx_access_data(v.a, &donnees), MX_OK);
    EXPECT_EQ(v.a->cLocks, 2u);
    EXPECT_EQ(mx_destroy_data(v.a), MX_LOCKED);
    EXPECT_EQ(mx_destroy(v.a), MX_LOCKED);
    EXPECT_EQ(mx_unaccess_data(v.a), MX_OK);
    EXPECT_EQ(mx_unaccess_data(v.a), MX_OK);
    EXPECT_EQ(mx_unaccess_data(v.a), MX_NOT_LOCKED);
    EXPECT_EQ(mx_destroy_data(v.a), MX_OK);
    EXPECT_EQ(v.a->pvData, nullptr);
    EXPECT_EQ(v.a->rgsabound[0].cElements, 2u) << "bounds stay";

    EXPECT_EQ(mx_access_data(nullptr, &donnees), MX_INVALID);
    v.a->cDims = 2;
    EXPECT_EQ(mx_access_data(v.a, &donnees), MX_INVALID);
    v.a->cDims = 1;
}

TEST(SafeArray, DataTheArrayDoesNotOwnIsNeverReleased)
{
    for (uint16_t caracteristique :
         {uint16_t{MX_FEATURE_AUTO}, uint16_t{MX_FEATURE_STATIC}, uint16_t{MX_FEATURE_EMBEDDED},
          uint16_t{MX_FEATURE_FIXEDSIZE}}) {
        // A fresh array for each flag, so that every flag is tried alone.
        Vecteur v(16, 1);
        v.a->fFeatures = caracteristique;
        void *donnees = v.a->pvData;
        EXPECT_EQ(mx_destroy_data(v.a), MX_NOT_OWNED) << caracteristique;
        EXPECT_EQ(v.a->pvData, donnees);
    }
    EXPECT_EQ(mx_destroy_data(nullptr), MX_INVALID);
}

TEST(SafeArray, AllocationChecksItsPreconditionsAndSizes)
{
    Vecteur v(16, 3);
    EXPECT_EQ(mx_alloc_data(v.a), MX_HAS_DATA) << "data not released first";
    ASSERT_EQ(mx_destroy_data(v.a), MX_OK);
    v.a->rgsabound[0].cElements = 5;
    ASSERT_EQ(mx_alloc_data(v.a), MX_OK);
    EXPECT_NE(v.a->pvData, nullptr);

    ASSERT_EQ(mx_destroy_data(v.a), MX_OK);
    // The exact product is 2^64 - 2^33 + 1, which still fits in 64 unsigned bits, so a check for
    // wrap-around alone would let it through.
    v.a->cbElements = 0xFFFFFFFFu;
    v.a->rgsabound[0].cElements = 0xFFFFFFFFu; // about 2^64 bytes
    EXPECT_EQ(mx_alloc_data(v.a), MX_OVERFLOW);
    EXPECT_EQ(v.a->pvData, nullptr);
    // The element count is still 0xFFFFFFFF here; an element size of zero is reported as invalid,
    // not as an overflow.
    v.a->cbElements = 0;
    EXPECT_EQ(mx_alloc_data(v.a), MX_INVALID);
    EXPECT_EQ(mx_alloc_data(nullptr), MX_INVALID);
    EXPECT_EQ(mx_destroy(nullptr), MX_OK);
}
