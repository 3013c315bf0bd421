#ifndef MORDRIX_H
#define MORDRIX_H
/*
 * Mordrix: reading and writing drawing files, and geometry on point records.
 * Plain C interface of libMordrix.so (C11 and C++).
 *
 * Ownership
 *   The caller owns every array descriptor, before and after each call. An export that returns
 *   records releases the array's data and allocates new data for the new record count with the
 *   safe-array functions of mordrix_safearray.h (C heap), so the caller frees the
 *   result with mx_destroy (or mx_destroy_data). The library keeps nothing from one call to the
 *   next and owns no memory that outlives a call. Calls must not overlap.
 *
 * Calling form
 *   Every argument is passed by reference: an array as the address of the caller's descriptor
 *   pointer, a text as the address of a pointer to a zero-terminated string (UTF-8 paths), a
 *   number as the address of a float or int32_t. Results are int32_t (int16_t for Seq2File):
 *   a count, 1 for success, or one of the MORDRIX_ERR_* codes below.
 *
 * The caller's array (one dimension, any lower bound, records of the family's exact size)
 *
 *   MxSafeArray **pp --> MxSafeArray *p --> descriptor: cDims = 1, cbElements = 16 or 12,
 *                                            rgsabound[0] = { cElements = n, lLbound = any }
 *                                            pvData --+
 *                                                     v
 *        +------------+------------+-----+--------------+
 *        | record 0   | record 1   | ... | record n - 1 |   read and written from record 0;
 *        +------------+------------+-----+--------------+   lLbound is never read or changed
 *
 *   PointFichier (16 bytes)                 PointSeq (12 bytes)
 *   +---------+---------+---------+-------+ +---------+---------+-------+-----------+
 *   | X float | Y float | Commande| Code  | | X float | Y float | Flags | SeqNumber |
 *   | 0       | 4       | 8  2x16 | 12    | | 0       | 4       | 8 i16 | 10 i16    |
 *   +---------+---------+---------+-------+ +---------+---------+-------+-----------+
 *
 *   Every export checks the descriptor before touching it: non-null, one dimension and
 *   cbElements equal to its record size; otherwise it returns MORDRIX_ERR_ACCES_TABLEAU and
 *   changes nothing. An array whose data cannot be released (locked, fixed size, static,
 *   automatic or embedded) is not rewritten: MORDRIX_ERR_LIBERATION_TABLEAU.
 */
#include <stdint.h>

#include "mordrix_safearray.h"

#ifdef __cplusplus
extern "C" {
#endif

#if defined(__GNUC__)
#define MORDRIX_API __attribute__((visibility("default")))
#else
#define MORDRIX_API
#endif

/* ---- Records ----------------------------------------------------------------------------- */

/* A point of the French-named exports. Each character is a 16-bit unit whose high byte the
 * library writes as 0 and whose low byte alone it reads. */
typedef struct PointFichier
{
    float X;                  /* x in mm (drawing units) */
    float Y;                  /* y in mm, upwards */
    uint16_t Commande[2];     /* pen command: 'P' then 'D', 'U' or 'C' (MORDRIX_PLUME_*) */
    uint16_t CodeSequence[2]; /* sequence code; consecutive records with one code form a profile */
} PointFichier;

/* A point of the English-named exports. */
typedef struct PointSeq
{
    float X;           /* x in mm */
    float Y;           /* y in mm, upwards */
    int16_t Flags;     /* MORDRIX_DRAPEAU_COIN for a corner kept by the cleaning, else 0 */
    int16_t SeqNumber; /* sequence number from 0, one more at each change of sequence */
} PointSeq;

/* A point of the first path and the matching point of the second (mm). */
typedef struct PointSynchro
{
    float X1; /* first path, x */
    float Y1; /* first path, y */
    float X2; /* second path, x */
    float Y2; /* second path, y */
} PointSynchro;

#ifdef __cplusplus
static_assert(sizeof(PointFichier) == 16, "PointFichier is 16 bytes");
static_assert(sizeof(PointSeq) == 12, "PointSeq is 12 bytes");
static_assert(sizeof(PointSynchro) == 16, "PointSynchro is 16 bytes");
#else
_Static_assert(sizeof(PointFichier) == 16, "PointFichier is 16 bytes");
_Static_assert(sizeof(PointSeq) == 12, "PointSeq is 12 bytes");
_Static_assert(sizeof(PointSynchro) == 16, "PointSynchro is 16 bytes");
#endif

/* ---- Codes ------------------------------------------------------------------------------- */

/* Pen commands: Commande is MORDRIX_PLUME ('P') followed by one of the three others. */
enum
{
    MORDRIX_PLUME = 'P',
    MORDRIX_PLUME_BAS = 'D',   /* ordinary point of a drawn path */
    MORDRIX_PLUME_LEVEE = 'U', /* copy following the single point of a one-point sequence */
    MORDRIX_PLUME_COIN = 'C'   /* corner point kept by the cleaning */
};

/* Flags of a PointSeq record. */
enum
{
    MORDRIX_DRAPEAU_COIN = 4
};

/* Sequence codes: sequence n (from 0) gets two characters, with m = n / 52 and r = n % 52:
 *   first:  ' ' for m = 0, 'A'..'Z' for m = 1..26, code 70 + m (8 bits) from m = 27 on;
 *   second: 'A'..'Z' for r < 26, 'a'..'z' for r >= 26.
 * " A".." Z", " a".." z", then "AA".."Az", ... ; 9,672 distinct codes. */
enum
{
    MORDRIX_CODES_DISTINCTS = 9672
};

/* Results. Success is a count or MORDRIX_OK; failures are negative. The program treats any
 * result below -99 as a failed read (MORDRIX_ERR_SVG is not). */
enum
{
    MORDRIX_OK = 1,
    MORDRIX_ERR_SVG = -1,                  /* an .svg file: recognised, not read */
    MORDRIX_ERR_RIEN_LU = -100,            /* no usable point, or no outline for the text */
    MORDRIX_ERR_EXTENSION = -101,          /* extension not handled, or none */
    MORDRIX_ERR_LIBERATION_TABLEAU = -102, /* the array's data could not be released */
    MORDRIX_ERR_ALLOCATION_TABLEAU = -103, /* the array's data could not be allocated */
    MORDRIX_ERR_ACCES_TABLEAU = -104,      /* the array is unusable or could not be locked */
    MORDRIX_ERR_OUVERTURE_FICHIER = -105,  /* the input file could not be opened */
    MORDRIX_ERR_TAILLE_FICHIER = -106,     /* the input file's size could not be read */
    MORDRIX_ERR_MEMOIRE = -107,            /* memory could not be obtained */
    MORDRIX_ERR_LECTURE_FICHIER = -108,    /* the input file could not be read */
    MORDRIX_ERR_LISSAGE_COURT = -109,      /* fewer than 3 records to smooth */
    MORDRIX_ERR_CREATION_FICHIER = -110,   /* the output file could not be created */
    MORDRIX_ERR_LONGUEURS = -111,          /* the two paths of a ruled surface differ in length */
    MORDRIX_ERR_TAILLE_CONTOUR = -120,     /* a character outline's size could not be obtained */
    MORDRIX_ERR_MEMOIRE_CONTOUR = -121,    /* no memory for a character outline */
    MORDRIX_ERR_LECTURE_CONTOUR = -122,    /* a character outline could not be read */
    MORDRIX_ERR_TYPE_CONTOUR = -123        /* a character outline holds a part of unknown kind */
};

/* What Version returns. */
enum
{
    MORDRIX_VERSION = 64
};

/* ---- Exports ----------------------------------------------------------------------------- */
/* Each export has a function type (TypeXxx) for callers that bind it by name with dlsym. */

/* Reads a drawing file (.dat, .dxf, .plt/.prn/.hpgl, .drd/.drl, .eps) into `points`, moved
 * so that its smallest x and y are 0. x0 and y0 receive 0, largeur and hauteur the drawing's
 * width and height in mm (written on success only). `nom` is a buffer of at least 255
 * characters; when its first 255 are all spaces a reader may write the drawing's name into it.
 * Result: number of records, MORDRIX_ERR_SVG, or an error code. */
typedef int32_t TypeLireFichier(MxSafeArray **points, const char *const *chemin, float *x0,
                                float *largeur, float *y0, float *hauteur, char **nom);
MORDRIX_API TypeLireFichier LireFichier;

/* As LireFichier, into PointSeq records. */
typedef int32_t TypeFile2Seq(MxSafeArray **points, const char *const *chemin, float *x0,
                             float *largeur, float *y0, float *hauteur, char **nom);
MORDRIX_API TypeFile2Seq File2Seq;

/* Writes the records as DXF (one POLYLINE per sequence code, a TEXT for a non-empty name) or
 * as a normalised .dat file, chosen by the path's extension. The name is cut in place at its
 * first line feed or carriage return. Result: MORDRIX_OK, or -101, -104, -110. */
typedef int32_t TypeEcrireFichier(MxSafeArray **points, const char *const *chemin, char **nom);
MORDRIX_API TypeEcrireFichier EcrireFichier;

/* As EcrireFichier, from PointSeq records (sequence = SeqNumber); 16-bit result. */
typedef int16_t TypeSeq2File(MxSafeArray **points, const char *const *chemin, char **nom);
MORDRIX_API TypeSeq2File Seq2File;

/* Writes two equally long paths as a ruled surface of 3DFACE entities in a .dxf file: path A
 * at z 0, path B at z = *epaisseur (mm). Result: MORDRIX_OK, or -101, -104, -110, -111. */
typedef int32_t TypeEcrireFichier3D(MxSafeArray **chemin_a, MxSafeArray **chemin_b,
                                    const char *const *chemin, float *epaisseur);
MORDRIX_API TypeEcrireFichier3D EcrireFichier3D;

/* As EcrireFichier3D, from PointSeq records. */
typedef int32_t TypePt2File3D(MxSafeArray **chemin_a, MxSafeArray **chemin_b,
                              const char *const *chemin, float *epaisseur);
MORDRIX_API TypePt2File3D Pt2File3D;

/* Outlines a line of text in a font face as point sequences. `style`: 1 italic, 2 bold, 3 both;
 * `espacement` multiplies the advance between characters. Result: number of records or an
 * error code. */
typedef int32_t TypeTexte(MxSafeArray **points, const char *const *texte, const char *const *police,
                          float *espacement, int32_t *style);
MORDRIX_API TypeTexte Texte;

/* As Texte, into PointSeq records. */
typedef int32_t TypeTxt2Seq(MxSafeArray **points, const char *const *texte,
                            const char *const *police, float *espacement, int32_t *style);
MORDRIX_API TypeTxt2Seq Txt2Seq;

/* Drops the points within `tolerance` (mm) of a chord, keeping corners; the whole array is one
 * path. Fewer than 3 records: their number, array untouched. Else the new record count. */
typedef int32_t TypeNettoyageFichier(MxSafeArray **points, float *tolerance);
MORDRIX_API TypeNettoyageFichier NettoyageFichier;

/* As NettoyageFichier, on PointSeq records. */
typedef int32_t TypePtClean(MxSafeArray **points, float *tolerance);
MORDRIX_API TypePtClean PtClean;

/* Cleans two synchronised paths together: the records kept are moved to the front in order and
 * their number returned; the array keeps its size. PtSyncClean is the same routine. */
typedef int32_t TypeNettoyageSynchro(MxSafeArray **points, float *tolerance);
MORDRIX_API TypeNettoyageSynchro NettoyageSynchro;
MORDRIX_API TypeNettoyageSynchro PtSyncClean;

/* Replaces the path by a spline sampled 11 times per segment. Result: new record count, or
 * MORDRIX_ERR_LISSAGE_COURT for fewer than 3 records, or an error code. */
typedef int32_t TypeLissageSequence(MxSafeArray **points);
MORDRIX_API TypeLissageSequence LissageSequence;

/* As LissageSequence, on PointSeq records. */
typedef int32_t TypePtSmooth(MxSafeArray **points);
MORDRIX_API TypePtSmooth PtSmooth;

/* Offsets the profiles by `distance` mm (positive: to the right of the direction of travel),
 * with pocketing passes when 0 <= recouvrement < 100 (percent). Fewer than 2 records or a zero
 * distance: 1, array untouched; nothing left: 0; else the number of sequences written. */
typedef int32_t TypeDecalSequence(MxSafeArray **points, float *tolerance, float *distance,
                                  int32_t *recouvrement);
MORDRIX_API TypeDecalSequence DecalSequence;

/* As DecalSequence, on PointSeq records. */
typedef int32_t TypeSeqOffset(MxSafeArray **points, float *tolerance, float *distance,
                              int32_t *recouvrement);
MORDRIX_API TypeSeqOffset SeqOffset;

/* Sorts, nests and orders the sequences of `points` for cutting (inner profiles before the one
 * holding them, nearest next) and renumbers them from 0. An empty array is left as it is.
 * Result: MORDRIX_OK, or -102, -103, -104, -107. */
typedef int32_t TypeSeqOrganize(MxSafeArray **points);
MORDRIX_API TypeSeqOrganize SeqOrganize;

/* Returns MORDRIX_VERSION. */
typedef int32_t TypeVersion(void);
MORDRIX_API TypeVersion Version;

/* Returns 0 and does nothing else; both arguments are ignored. */
typedef int32_t TypeSoudeSequences(void *premier, void *second);
MORDRIX_API TypeSoudeSequences SoudeSequences;

#ifdef __cplusplus
}
#endif

#endif
