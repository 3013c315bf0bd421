#pragma once
// A main window on the simulated board, in a temporary home with the first-run settings: the
// folders, the settings file, the material and machine lists, the "(Defaut)" table in force.
// Screenshots go to the build tree (build/screenshots), never into the sources.
#include "core/gui/carte_en_memoire.h"
#include "core/model/demarrage.h"
#include "core/model/gestion_ini.h"
#include "core/windows/ecran_accueil.h"
#include "core/windows/verification_carte.h"
#include "main_window/model/profils_source.h"
#include "main_window/windows/fenetre_principale.h"
#include "support/temp_home.h"
#include "texts/model/legendes.h"
#include "ui_kit/click.h"
#include "work_area/model/zone_travail.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QScrollBar>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>

class FenetreTest : public CarteEnMemoireTest
{
public:
    void SetUp() override
    {
        CarteEnMemoireTest::SetUp();
        ASSERT_TRUE(CreerDossiersEtFichierIni());
        LireParametresIni();
        TableMachineCourante.Nom = QStringLiteral("(Defaut)");
        ASSERT_EQ(ChargerTypeMachine(TableMachineCourante.Nom, QStringLiteral("test")),
                  ChargementReussi);
        ZoneTravailProgramme() = ZoneTravail{};
        CrochetsFenetre() = CrochetsFenetrePrincipale{};
        DefinirFinProgramme([this] { ++finsProgramme; });
    }
    void TearDown() override
    {
        DetruireFenetrePrincipale();
        DetruireEcranAccueil();
        CrochetsFenetre() = CrochetsFenetrePrincipale{};
        DefinirFinProgramme({});
        ModeNormalExpert.clear();
        CarteEnMemoireTest::TearDown();
    }

    static frmTarvelo &Fenetre() { return FenetrePrincipale(); }
    // A window of the given inner size, shown, laid out.
    static frmTarvelo &Montree(int largeur, int hauteur)
    {
        frmTarvelo &f = Fenetre();
        f.resize(largeur, hauteur);
        f.show();
        f.DisposerControlesFenetre();
        return f;
    }
    static void Capture(QWidget &fenetre, const QString &nom)
    {
        const QString dossier = QStringLiteral(TARVELO_BIN_DIR "/../screenshots");
        QDir().mkpath(dossier);
        fenetre.grab().save(dossier + QLatin1Char('/') + nom + QStringLiteral(".png"));
    }

    TempHome maison;
    int finsProgramme = 0;
};
