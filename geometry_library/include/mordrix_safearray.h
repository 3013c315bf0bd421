#ifndef MORDRIX_SAFEARRAY_H
#define MORDRIX_SAFEARRAY_H
/*
 * Self-describing arrays passed between the program and the Mordrix library.
 *
 * The caller owns the descriptor; the library may release and reallocate the data behind it
 * (never the descriptor), so both sides allocate and free the data with the C heap
 * (calloc/free) through these functions only.
 *
 *   MxSafeArray (descriptor, caller-owned)        data block (C heap)
 *   +----------------------------+               +----------+----------+-----+
 *   | cDims       = 1            |      +------> | record 0 | record 1 | ... |
 *   | fFeatures   = MX_FEATURE_* |      |        +----------+----------+-----+
 *   | cbElements  = record size  |      |         <cbElements>
 *   | cLocks      = lock count   |      |
 *   | pvData      --------------------- +         cElements records, zero-filled when
 *   | rgsabound[0].cElements     |                allocated; index lLbound names record 0
 *   | rgsabound[0].lLbound       |
 *   +----------------------------+
 *
 * Plain C (C11), usable from C and C++.
 */
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* One dimension: its element count and the index the caller gives its first element. */
typedef struct MxBound
{
    uint32_t cElements; /* number of records */
    int32_t lLbound;    /* caller's index of the first record; never read by the library */
} MxBound;

typedef struct MxSafeArray
{
    uint16_t cDims;       /* number of dimensions; the library only accepts 1 */
    uint16_t fFeatures;   /* MX_FEATURE_* bits */
    uint32_t cbElements;  /* size of one record in bytes */
    uint32_t cLocks;      /* open accesses; data cannot be released while above 0 */
    void *pvData;         /* first record, or NULL when there is no data */
    MxBound rgsabound[1]; /* the dimension */
} MxSafeArray;

/* fFeatures bits. The first three mark data the array does not own; a fixed-size array owns
 * its data but must not be resized. Data of any of the four cannot be released. */
enum
{
    MX_FEATURE_AUTO = 0x0001,     /* data on the caller's stack */
    MX_FEATURE_STATIC = 0x0002,   /* data in static storage */
    MX_FEATURE_EMBEDDED = 0x0004, /* data inside another structure */
    MX_FEATURE_FIXEDSIZE = 0x0010 /* size may not change */
};

typedef enum MxStatus
{
    MX_OK = 0,
    MX_INVALID = 1,    /* null descriptor or not one dimension */
    MX_LOCKED = 2,     /* data still accessed */
    MX_NOT_OWNED = 3,  /* fixed, static, automatic or embedded data */
    MX_NOT_LOCKED = 4, /* unaccess without a matching access */
    MX_HAS_DATA = 5,   /* allocation over data that was not released */
    MX_OVERFLOW = 6,   /* cElements * cbElements does not fit in memory sizes */
    MX_NO_MEMORY = 7   /* the heap refused */
} MxStatus;

/* Locks the data for reading or writing and gives its address (NULL for an empty array). */
MxStatus mx_access_data(MxSafeArray *array, void **data);
/* Ends one access. */
MxStatus mx_unaccess_data(MxSafeArray *array);
/* Frees the data and sets pvData to NULL; the bounds stay as they were. */
MxStatus mx_destroy_data(MxSafeArray *array);
/* Allocates zeroed data for the current bounds; 0 records gives NULL data and MX_OK. */
MxStatus mx_alloc_data(MxSafeArray *array);

/* Caller helpers: a one-dimensional array of `count` zeroed records of `element_size` bytes,
 * first index `lower_bound`; NULL when memory is short. */
MxSafeArray *mx_create_vector(uint32_t element_size, int32_t lower_bound, uint32_t count);
/* Frees the data it owns and the descriptor; refused while the data is accessed. NULL is OK. */
MxStatus mx_destroy(MxSafeArray *array);

#ifdef __cplusplus
}
#endif

#endif
