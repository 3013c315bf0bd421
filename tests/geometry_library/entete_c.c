/* The library's header used from strict C11: the records have the documented layout, and a C
 * program binds the exports by name and passes arrays through the safe-array layer. */
#define _POSIX_C_SOURCE 200809L
#include "mordrix.h"

#include <dlfcn.h>
#include <stddef.h>
#include <stdio.h>
#include <string.h>

_Static_assert(offsetof(PointFichier, Commande) == 8, "Commande at byte 8");
_Static_assert(offsetof(PointFichier, CodeSequence) == 12, "CodeSequence at byte 12");
_Static_assert(offsetof(PointSeq, Flags) == 8, "Flags at byte 8");
_Static_assert(offsetof(PointSeq, SeqNumber) == 10, "SeqNumber at byte 10");
_Static_assert(offsetof(PointSynchro, Y2) == 12, "Y2 at byte 12");

static void *lier(void *bibliotheque, const char *nom)
{
    void *adresse = dlsym(bibliotheque, nom);
    if (adresse == NULL) {
        fprintf(stderr, "missing export %s\n", nom);
    }
    return adresse;
}

int main(void)
{
    void *bibliotheque = dlopen(TARVELO_BIN_DIR "/libMordrix.so", RTLD_NOW | RTLD_LOCAL);
    if (bibliotheque == NULL) {
        fprintf(stderr, "%s\n", dlerror());
        return 1;
    }
    TypeVersion *version;
    TypeSeqOrganize *organiser;
    void *a = lier(bibliotheque, "Version");
    void *b = lier(bibliotheque, "SeqOrganize");
    if (a == NULL || b == NULL) {
        return 1;
    }
    /* ISO C has no cast from an object pointer to a function pointer: copy the bytes. */
    memcpy(&version, &a, sizeof version);
    memcpy(&organiser, &b, sizeof organiser);
    if (version() != MORDRIX_VERSION) {
        fprintf(stderr, "Version gave %d\n", (int)version());
        return 1;
    }

    /* A PointFichier array handed to a PointSeq export is refused untouched. */
    MxSafeArray *autreFamille = mx_create_vector(sizeof(PointFichier), 1, 3);
    int32_t resultat = organiser(&autreFamille);
    if (resultat != MORDRIX_ERR_ACCES_TABLEAU || autreFamille->rgsabound[0].cElements != 3) {
        fprintf(stderr, "wrong record size gave %d\n", (int)resultat);
        return 1;
    }
    mx_destroy(autreFamille);

    /* Two records of one sequence at one place become one; the lower bound stays. */
    MxSafeArray *points = mx_create_vector(sizeof(PointSeq), 1, 2);
    PointSeq *p = points->pvData;
    p[0].X = p[1].X = 5.0f;
    resultat = organiser(&points);
    if (resultat != MORDRIX_OK || points->rgsabound[0].cElements != 1 ||
        points->rgsabound[0].lLbound != 1) {
        fprintf(stderr, "SeqOrganize gave %d\n", (int)resultat);
        return 1;
    }
    mx_destroy(points);
    dlclose(bibliotheque);
    return 0;
}
