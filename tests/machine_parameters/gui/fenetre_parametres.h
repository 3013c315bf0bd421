#pragma once
// The parameters window on the simulated board, in a temporary home with the first-run settings
// file, the "(Defaut)" table in force and a status strip of three labels. Screenshots go to the
// build tree (build/screenshots).
#include "core/gui/carte_en_memoire.h"
#include "core/model/demarrage.h"
#include "core/model/gestion_ini.h"
#include "core/windows/verification_carte.h"
#include "machine_parameters/windows/nouvelle_table.h"
#include "machine_parameters/windows/parametres_tables.h"
#include "platform/core/profile_file.h"
#include "support/temp_home.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

class FenetreParametresTest : public CarteEnMemoireTest
{
public:
    void SetUp() override
    {
        CarteEnMemoireTest::SetUp();
        platform::profileCacheClear();
        ASSERT_TRUE(CreerDossiersEtFichierIni());
        LireParametresIni();
        TableMachineCourante = TableMachine{};
        TableMachineCourante.Nom = QStringLiteral("(Defaut)");
        ASSERT_EQ(ChargerTypeMachine(TableMachineCourante.Nom, QStringLiteral("test")),
                  ChargementReussi);
        DefinirBandeauEtatCarte({&info, &correspondance, &nom});
        DetruireFenetreParametresTables();
    }
    void TearDown() override
    {
        DetruireFenetreParametresTables();
        DefinirBandeauEtatCarte({});
        CarteEnMemoireTest::TearDown();
    }

    static frmParametresTables &F() { return FenetreParametresTables(); }
    static frmParametresTables &Ouverte()
    {
        F().Afficher();
        return F();
    }
    // Clicked near the left edge: a radio button only takes clicks on its indicator and text.
    static void Clic(QAbstractButton *b)
    {
        QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(qMin(8, b->width() / 2), b->height() / 2));
    }
    static QByteArray Ini()
    {
        QFile f(CheminFichierIni);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // Runs `action` on the new-table dialog as soon as it is shown modal.
    static void SurNouvelleTable(std::function<void(frmNouvelleTable &)> action)
    {
        QTimer::singleShot(0, [action] {
            auto *d = qobject_cast<frmNouvelleTable *>(QApplication::activeModalWidget());
            ASSERT_NE(d, nullptr);
            action(*d);
        });
    }
    // Types a name, one key per box, and presses the save button.
    static void TaperNom(frmNouvelleTable &d, const QString &nom)
    {
        for (int i = 0; i < nom.size() && i < 8; ++i)
            QTest::keyClick(d.txtNomTable(i), nom[i].toLatin1());
        Clic(d.cmdValider);
    }
    // Creates a table from the fields shown, through the new-table button and its dialog.
    void CreerTable(const QString &nomTable)
    {
        SurNouvelleTable([nomTable](frmNouvelleTable &d) { TaperNom(d, nomTable); });
        Clic(F().cmdNouvelleTable);
    }
    static void Capture(QWidget &fenetre, const QString &nomFichier)
    {
        const QString dossier = QStringLiteral(TARVELO_BIN_DIR "/../screenshots");
        QDir().mkpath(dossier);
        fenetre.grab().save(dossier + QLatin1Char('/') + nomFichier + QStringLiteral(".png"));
    }
    int Messages(const QString &texte) const
    {
        int n = 0;
        for (const platform::MessageRequest &m : dialogues.messages())
            n += m.text.contains(texte) ? 1 : 0;
        return n;
    }

    TempHome maison;
    QLabel info, correspondance, nom;
};
