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
#include <QFile>
#include <QGroupBox>
#include <QImage>
#include <QScrollBar>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>

#include <algorithm>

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
    // Saves a picture of the window in build/screenshots and checks it: saved, readable back at
    // the same size, and not blank (a single colour everywhere).
    static void Capture(QWidget &fenetre, const QString &nom)
    {
        const QString dossier = QStringLiteral(TARVELO_BIN_DIR "/../screenshots");
        ASSERT_TRUE(QDir().mkpath(dossier));
        const QImage image = fenetre.grab().toImage().convertToFormat(QImage::Format_RGB32);
        ASSERT_FALSE(image.isNull()) << nom.toStdString();
        const QRgb fond = image.pixel(0, 0);
        bool vierge = true;
        for (int y = 0; vierge && y < image.height(); ++y) {
            const auto *ligne = reinterpret_cast<const QRgb *>(image.constScanLine(y));
            vierge =
                std::all_of(ligne, ligne + image.width(), [fond](QRgb p) { return p == fond; });
        }
        EXPECT_FALSE(vierge) << nom.toStdString() << " is blank";
        const QString chemin = dossier + QLatin1Char('/') + nom + QStringLiteral(".png");
        QFile::remove(chemin);
        ASSERT_TRUE(image.save(chemin)) << chemin.toStdString();
        EXPECT_EQ(QImage(chemin).size(), image.size()) << chemin.toStdString();
    }

    TempHome maison;
    int finsProgramme = 0;
};
