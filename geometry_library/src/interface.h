#pragma once
// What the export shells of the library hand over to the code behind them.
#include "mordrix.h"

#include <cstdint>

// The record layout an export works on.
enum class FamilleEnregistrement
{
    Fichier, // PointFichier, 16 bytes: pen commands and two-character sequence codes
    Seq      // PointSeq, 12 bytes: flags and sequence numbers
};

// Reads the drawing file at `chemin` into `tableau`, whose descriptor the shell has checked
// (one dimension, records of `famille`). `chemin` is never null (an empty text when the caller
// gave none); `nom` is the caller's name buffer or null; the four outputs are never null and
// are written on success only. Returns the number of records written or an error code; every
// list is freed on every path. Exceptions are caught by the shell.
int32_t LireDessin(MxSafeArray *tableau, FamilleEnregistrement famille, const char *chemin,
                   float *x0, float *largeur, float *y0, float *hauteur, char *nom);
