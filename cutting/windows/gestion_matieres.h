#pragma once
// The material controls of the cut tab: the list `comboMatieres` and the three buttons
// `cmdGestionMatiere` (0 new, 1 update, 2 delete). The main window creates the controls and
// hands them over with the slider handlers they set; this object keeps the list, the material in
// use (MatiereCourante) and the settings file in step.
//
// Choosing an item, by the user or by the program, makes its material the one in use, stores its
// name as [Parametres] MatiereUtilisee and puts its values on the sliders (the heat always,
// speed and kerf in Expert mode). A stored value a slider cannot show is reported (messages 21,
// 58, 59) and the slider goes to the nearest end of its range; the value in force follows the
// slider, the stored material keeps its value until it is updated.
#include <QObject>

#include <array>

class QAbstractButton;
class QComboBox;
class CurseursCoupe;

struct ControlesMatieres
{
    QComboBox *comboMatieres = nullptr;
    std::array<QAbstractButton *, 3> cmdGestionMatiere{}; // new, update, delete
};

class GestionMatieres : public QObject
{
    Q_OBJECT

public:
    GestionMatieres(const ControlesMatieres &controles, CurseursCoupe &curseurs,
                    QObject *parent = nullptr);

    // Refills the list from Matieres in the text of the mode in force and selects the material
    // in use (the first item of exactly its name), else the first item; the selection runs the
    // list's Click. The main window runs it when it loads and after a change of mode.
    void RemplirComboMatieres();

    // Handlers, as the controls run them.
    void comboMatieres_Click();
    void cmdGestionMatiere_Click(int index);

private:
    // Selects item `index` from code and runs the list's Click, as a choice by the user does.
    void SelectionnerItem(int index);
    void NouvelleMatiere();
    void ActualiserMatiere();
    void SupprimerMatiereChoisie();
    // Widens the open list to its longest item, within the screen.
    void AjusterLargeurListe();

    ControlesMatieres c_;
    CurseursCoupe &curseurs_;
    bool remplissage_ = false; // the list is being refilled: one width for the whole refill
};
