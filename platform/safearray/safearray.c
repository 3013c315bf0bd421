/*
 * Manages a one-dimensional array descriptor and its zeroed heap data, guarded by a lock count.
 * `mx_create_vector` builds both. Each successful `mx_access_data` needs a matching
 * `mx_unaccess_data`, because neither data nor descriptor can be released while the count is above
 * zero. Feature flags decide whether the data may be freed.
 */
#include "mordrix_safearray.h"

#include <stdint.h>
#include <stdlib.h>

static const uint16_t data_not_owned = MX_FEATURE_AUTO | MX_FEATURE_STATIC | MX_FEATURE_EMBEDDED;
/* Fixed-size data cannot be released on its own, yet `mx_destroy` still frees it along with the
   descriptor. */
static const uint16_t data_not_releasable =
    MX_FEATURE_AUTO | MX_FEATURE_STATIC | MX_FEATURE_EMBEDDED | MX_FEATURE_FIXEDSIZE;

MxStatus mx_access_data(MxSafeArray *array, void **data)
{
    /* Refusing at the maximum keeps the count from wrapping to 0, which would read as unlocked. */
    if (array == NULL || array->cDims != 1 || array->cLocks == UINT32_MAX) {
        return MX_INVALID;
    }
    array->cLocks++;
    if (data != NULL) {
        *data = array->pvData;
    }
    return MX_OK;
}

MxStatus mx_unaccess_data(MxSafeArray *array)
{
    if (array == NULL) {
        return MX_INVALID;
    }
    if (array->cLocks == 0) {
        return MX_NOT_LOCKED;
    }
    array->cLocks--;
    return MX_OK;
}

MxStatus mx_destroy_data(MxSafeArray *array)
{
    if (array == NULL) {
        return MX_INVALID;
    }
    if (array->cLocks != 0) {
        return MX_LOCKED;
    }
    if (array->fFeatures & data_not_releasable) {
        return MX_NOT_OWNED;
    }
    free(array->pvData);
    array->pvData = NULL;
    return MX_OK;
}

MxStatus mx_alloc_data(MxSafeArray *array)
{
    if (array == NULL || array->cDims != 1) {
        return MX_INVALID;
    }
    if (array->pvData != NULL) {
        return MX_HAS_DATA;
    }
    const uint64_t count = array->rgsabound[0].cElements;
    /* An empty array is valid and keeps a null data pointer. */
    if (count == 0) {
        return MX_OK;
    }
    const uint64_t size = array->cbElements;
    if (size == 0) {
        return MX_INVALID;
    }
    /* Dividing first shows whether the product fits, so the multiplication in the second test
       cannot wrap. */
    if (count > SIZE_MAX / size || count * size > (uint64_t)PTRDIFF_MAX) {
        return MX_OVERFLOW;
    }
    void *data = calloc((size_t)count, (size_t)size);
    if (data == NULL) {
        return MX_NO_MEMORY;
    }
    array->pvData = data;
    return MX_OK;
}

MxSafeArray *mx_create_vector(uint32_t element_size, int32_t lower_bound, uint32_t count)
{
    MxSafeArray *array = calloc(1, sizeof *array);
    if (array == NULL) {
        return NULL;
    }
    array->cDims = 1;
    array->cbElements = element_size;
    array->rgsabound[0].cElements = count;
    array->rgsabound[0].lLbound = lower_bound;
    /* A failed allocation gives up the descriptor too, so the caller gets a complete array or
       NULL. */
    if (mx_alloc_data(array) != MX_OK) {
        free(array);
        return NULL;
    }
    return array;
}

MxStatus mx_destroy(MxSafeArray *array)
{
    if (array == NULL) {
        return MX_OK;
    }
    if (array->cLocks != 0) {
        return MX_LOCKED;
    }
    if (!(array->fFeatures & data_not_owned)) {
        free(array->pvData);
    }
    free(array);
    return MX_OK;
}
