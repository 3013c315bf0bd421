/*
 * Wires real Qt controls to the slider and material logic in the order the two need: controls
 * first, then the slider logic with pointers to the three values in force, then its bounds, and
 * last the material logic, which works on the sliders through a reference. Tests act on the
 * controls and read the values directly.
 */
#pragma once
// The cut tab's sliders, labels and material controls as the main window hands them over, built
// in a plain widget for the tests, with the values in force they drive.
#include "cutting/windows/curseurs_coupe.h"
#include "cutting/windows/gestion_matieres.h"

#include <QComboBox>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollBar>
#include <QWidget>

#include <memory>

struct ControlesCoupeTest
{
    explicit ControlesCoupeTest(float VmaxSansAccXY = 60.0f)
    {
        const auto barre = [this] { return new QScrollBar(Qt::Horizontal, &fenetre); };
        const auto libelle = [this] { return new QLabel(&fenetre); };
        c.hscChauffeDecoupe = barre();
        c.lblChauffeDecoupe = libelle();
        c.hscChauffePendantDecoupe = barre();
        c.lblChauffePendantDecoupe = libelle();
        c.hscChauffeStop = barre();
        c.lblChauffeStop = libelle();
        c.hscChauffeFilManuel = barre();
        c.lblChauffeManuel = libelle();
        c.progrbarChauffeManu = new QProgressBar(&fenetre);
        c.hscVitesseBDD = barre();
        c.lblVitesseDecoupe = libelle();
        c.hscVitesseManuel = barre();
        c.lblValeurVitesseManuel = libelle();
        c.hscSaigneeBDD = barre();
        c.lblValeurSaignee = libelle();
        // Sliders start at 1 as designed.
        for (QScrollBar *b : {c.hscChauffeDecoupe, c.hscChauffePendantDecoupe, c.hscChauffeStop,
                              c.hscChauffeFilManuel, c.hscVitesseBDD, c.hscVitesseManuel}) {
            // Done before the slider logic exists, so these changes trigger nothing. The saignee
            // slider is left out and stays at 0.
            b->setRange(1, 200);
            b->setValue(1);
        }
        curseurs = std::make_unique<CurseursCoupe>(c, ValeursEnForce{&chauffe, &vitesse, &saignee});
        curseurs->ReglerBornes(VmaxSansAccXY);

        m.comboMatieres = new QComboBox(&fenetre);
        for (auto &bouton : m.cmdGestionMatiere) {
            bouton = new QPushButton(&fenetre);
        }
        matieres = std::make_unique<GestionMatieres>(m, *curseurs);
    }

    // Declared first and so destroyed last: the widgets it owns outlive the two logic objects that
    // use them.
    QWidget fenetre;
    ControlesCurseurs c;
    ControlesMatieres m;
    // No slider gives -1, so a value never written stands out.
    float chauffe = -1;
    float vitesse = -1;
    float saignee = -1;
    std::unique_ptr<CurseursCoupe> curseurs;
    std::unique_ptr<GestionMatieres> matieres;
};
