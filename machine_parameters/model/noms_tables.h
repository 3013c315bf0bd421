#pragma once
// Names of new machine tables. A name becomes a settings section ("[Machine_<name>]") and the
// 8-byte name of a board memory, so it must survive both: at most 8 printable ASCII characters,
// no "[", "]" or "=" (they would break the section header or the key lines). The name is
// trimmed of blanks once, here, and that one text is used everywhere afterwards.
#include <QString>
#include <QStringList>

inline constexpr int LongueurMaxiNomTable = 8;

enum class VerdictNomTable
{
    Valide,
    Vide,     // nothing but blanks
    Invalide, // too long, or a character the board or the settings file cannot hold
    Reserve,  // a built-in table's name
    Existant, // the name of a listed table, letter case ignored (the settings file ignores it)
};

struct NomTableVerifie
{
    VerdictNomTable Verdict = VerdictNomTable::Vide;
    QString Nom; // the trimmed name
};

// Checks a name typed for a new table against the tables already listed.
NomTableVerifie VerifierNomNouvelleTable(const QString &saisie, const QStringList &existants);

// True when every character is printable ASCII (32..126) other than "[", "]" and "=".
bool CaracteresNomTableValides(const QString &nom);
