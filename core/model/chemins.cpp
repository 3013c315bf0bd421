/*
 * Cuts paths at their last separator by text search alone, hands existence tests and the trash to
 * the platform layer, and waits on the platform clock in short steps.
 */
#include "core/model/chemins.h"

#include "platform/core/clock.h"
#include "platform/core/dialogs.h"
#include "platform/core/files.h"

#include <cmath>

QString NomFichierDuChemin(const QString &chemin)
{
    const qsizetype position = chemin.lastIndexOf(SeparateurChemin);
    if (position < 0)
        return QString();
    return chemin.mid(position + 1);
}

QString ExtensionDuFichier(const QString &chemin)
{
    // Searching the name alone keeps a folder's dot out: "/a.b/c" gives "", and so does "c.txt",
    // which has no "/".
    const QString nom = NomFichierDuChemin(chemin);
    const qsizetype position = nom.lastIndexOf(u'.');
    if (position < 0)
        return QString();
    return nom.mid(position + 1);
}

QString RepertoireDuChemin(const QString &chemin)
{
    const qsizetype position = chemin.lastIndexOf(SeparateurChemin);
    if (position < 0)
        return QString();
    return chemin.left(position + 1);
}

bool DossierExiste(const QString &chemin)
{
    return platform::folderExists(chemin);
}

bool FichierExiste(const QString &chemin)
{
    return platform::fileExists(chemin);
}

bool EnvoyerFichierDansCorbeille(const QString &chemin)
{
    return platform::moveToTrash(
        chemin, platform::dialogs(),
        QStringLiteral("Voulez-vous vraiment placer « %1 » dans la corbeille ?"),
        QStringLiteral("Suppression du fichier"));
}

void Attendre(float secondes, bool sansEvenements)
{
    // Longest pause between two readings: short enough for the splash window's Pause button to
    // answer at once.
    constexpr qint64 kPasMaxi = 10'000;
    platform::Clock &horloge = platform::clock();
    // The negated test also stops NaN; infinity must not reach the integer conversion below, where
    // it would be undefined.
    if (!(secondes > 0.0f) || !std::isfinite(secondes))
        return;
    const qint64 duree = qint64(double(secondes) * 1e6);
    const qint64 debut = horloge.microseconds();
    for (;;) {
        if (!sansEvenements)
            platform::eventPump().processEvents();
        // Read after the pump, so time spent in handlers counts towards the wait.
        const qint64 ecoule = horloge.microseconds() - debut;
        if (ecoule >= duree)
            return;
        // The remainder is above 0 here; 0.025 s asks for at most 10000, 10000, then 5000
        // microseconds.
        horloge.pause(qMin(kPasMaxi, duree - ecoule));
    }
}
