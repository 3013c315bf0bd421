#pragma once
// The main window's file commands: the open button, "Enregistrer sous..." and "Enregistrer"
// (cmdSauver 0 and 1) and the new-project button, with the window caption and the flag
// ProjetEnregistre that enables "Enregistrer". Also the one place where the library tree, the
// source preview and these commands are built and connected to the main window's hooks.
//
//   ProjetEnregistre   set by   a project opened, a project saved under a name
//                      cleared  by the new-project command
//   (a DXF export is not a project file: it leaves the flag, "Enregistrer" and the caption)
#include <QObject>
#include <QString>

class frmTarvelo;
class QAbstractButton;
class QButtonGroup;
class QLineEdit;
class QTabWidget;
class QWidget;
struct LegendesFichiers;

struct ControlesProjet
{
    QWidget *fenetre = nullptr; // its caption names the project file
    QAbstractButton *cmdNouveauProjet = nullptr;
    QAbstractButton *cmdOuvrirFichierSequ = nullptr;
    QAbstractButton *cmdSauver[2] = {nullptr, nullptr};
    QAbstractButton *chkZoomProjet = nullptr;
    QTabWidget *SSTab1 = nullptr;
    QButtonGroup *optEntrerBloc = nullptr;
    QButtonGroup *optSortirBloc = nullptr;
    QLineEdit *txtBloc[2] = {nullptr, nullptr};
};

// A name typed without an extension gets the one of the chosen filter ("*.zpj" gives ".zpj");
// a name that has one keeps it as typed.
QString AjouterExtensionDuFiltre(const QString &chemin, const QString &filtre, int index);

class CommandesProjet : public QObject
{
public:
    CommandesProjet(const ControlesProjet &controles, const LegendesFichiers &textes,
                    QObject *parent);

    // ---- Event handlers ----
    void cmdOuvrirFichierSequ_Click();
    // True when the file was written.
    bool cmdSauver_Click(int index);
    // False when the user cancelled message 11, or asked for a save that did not happen: the
    // chain is kept then, and an open that asked for the new project stops.
    bool cmdNouveauProjet_Click();

    // The project file in force, for the caption: "" for none.
    void DefinirProjetEnregistre(bool enregistre, const QString &chemin = QString());

private:
    bool EnregistrerSous();
    bool EcrireProjet(const QString &chemin);
    void RedessinerVue();

    ControlesProjet c_;
    const LegendesFichiers &t_;
};

// Builds the library tree, the source preview and the file commands on the main window, before
// its load (which fills the tree through its hook), and connects the hooks below that nobody
// connected yet.
void BrancherFichiersEtApercu(frmTarvelo &fenetre);
// Connects the hooks RemplirArbreBibliotheque, CalculAffichageInitial and TraceSequ to the tree
// and the preview of the main window in service (nothing while none is loaded).
void BrancherCrochetsFichiers();
