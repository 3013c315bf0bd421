#pragma once
// Shared set-up of the file tests: a temporary home with a settings file, the French texts, a
// scripted dialog service, the geometry library taken from the build, and empty source profiles
// and work area before each test.
#include "core/model/demarrage.h"
#include "core/model/gestion_ini.h"
#include "core/model/sequences.h"
#include "main_window/model/lien_mordrix.h"
#include "main_window/model/profils_source.h"
#include "platform/core/dialogs.h"
#include "platform/core/profile_file.h"
#include "texts/model/textes.h"
#include "work_area/model/zone_travail.h"

#include <gtest/gtest.h>

#include "support/temp_home.h"
#include "work_area/aide_zone.h"

#include <QByteArray>
#include <QDir>
#include <QFile>

inline QByteArray LireOctets(const QString &chemin)
{
    QFile f(chemin);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

class FichiersTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ChargerLangueFrancais();
        CheminFichierIni = home.file(QStringLiteral("Tarvelo.ini"));
        CoeffNett = CoeffNettParDefaut;
        DefinirDossierMordrix(QStringLiteral(TARVELO_BIN_DIR));
        SequencesSource.clear();
        SequencesAffichage.clear();
        PointsTravail.clear();
        CheminFichierArbre.clear();
        ProjetEnregistre = false;
        ZoneTravailProgramme() = ZoneTravail();
    }
    void TearDown() override
    {
        CheminFichierIni.clear();
        platform::profileCacheClear();
    }

    // Writes a file in the temporary home and returns its path.
    QString Fichier(const QString &nom, const QByteArray &octets)
    {
        const QString chemin = home.file(nom);
        QFile f(chemin);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(octets);
        return chemin;
    }

    TempHome home;
    platform::ScriptedDialogService boites;
    platform::ScopedDialogs installation{boites};
};
