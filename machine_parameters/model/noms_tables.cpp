/*
 * Checks a typed table name through a chain of tests in which the first one that fails gives the
 * verdict, and returns the trimmed text whatever the outcome.
 */
#include "machine_parameters/model/noms_tables.h"

#include "core/model/type_machine.h"

bool CaracteresNomTableValides(const QString &nom)
{
    // An empty name gets through this loop, so VerifierNomNouvelleTable tests for emptiness
    // separately, before calling it.
    for (const QChar c : nom) {
        const char16_t u = c.unicode();
        if (u < 32 || u > 126 || u == u'[' || u == u']' || u == u'=') {
            return false;
        }
    }
    return true;
}

NomTableVerifie VerifierNomNouvelleTable(const QString &saisie, const QStringList &existants)
{
    NomTableVerifie v;
    v.Nom = saisie.trimmed();
    if (v.Nom.isEmpty()) {
        v.Verdict = VerdictNomTable::Vide;
    } else if (v.Nom.size() > LongueurMaxiNomTable || !CaracteresNomTableValides(v.Nom)) {
        v.Verdict = VerdictNomTable::Invalide;
    } else if (NomTableReserve(v.Nom)) {
        v.Verdict = VerdictNomTable::Reserve;
    } else if (existants.contains(v.Nom, Qt::CaseInsensitive)) {
        v.Verdict = VerdictNomTable::Existant;
    } else {
        v.Verdict = VerdictNomTable::Valide;
    }
    return v;
}
