#pragma once
// The profile library tree on the main window's first tab: the folders and profile files under
// the library folder, the click that loads a file into the source preview, and the refresh,
// import and delete buttons above it.
//
// Every node's key (Qt::UserRole of column 0) is its full path; the root's key is
// CleRacineArbre. Sub-folders come before files in every folder, each group by name; folders
// reached through a symbolic link are listed but not walked (a link may loop back). Only
// profile files are listed: the extensions dat, dxf, plt, eps, zpj, cpx, kqv and txt, all lower
// case or all upper case.
#include <QHash>
#include <QObject>
#include <QString>

class QAbstractButton;
class QTreeWidget;
class QTreeWidgetItem;
class QWidget;
struct LegendesFichiers;

struct ControlesBibliotheque
{
    QTreeWidget *Tree = nullptr;
    QAbstractButton *cmdRafraichir = nullptr;
    QAbstractButton *cmdImporterProfil = nullptr;
    QAbstractButton *cmdEffacerFichier = nullptr;
};

// The file is one the tree lists, by its extension.
bool FichierListeDansArbre(const QString &chemin);

class ArbreBibliotheque : public QObject
{
public:
    ArbreBibliotheque(const ControlesBibliotheque &controles, const LegendesFichiers &textes,
                      QObject *parent);

    // Rebuilds the whole tree from the disk: the root expanded, every other node collapsed. A
    // library folder that is gone leaves the root alone.
    void RemplirArbreBibliotheque();
    // The node of a key, or nullptr.
    QTreeWidgetItem *Noeud(const QString &cle) const { return noeuds_.value(cle, nullptr); }
    static QString Cle(const QTreeWidgetItem *noeud);

    // ---- Event handlers ----
    void Tree_NodeClick(QTreeWidgetItem *noeud);
    void Tree_Collapse(QTreeWidgetItem *noeud);
    void Tree_Expand(QTreeWidgetItem *noeud);
    void cmdRafraichir_Click();
    void cmdImporterProfil_Click();
    void cmdEffacerFichier_Click();

private:
    // Opens the folders above a node and scrolls the tree to it. The tree runs it for every
    // node that becomes selected, by a click or from code.
    void MontrerNoeud(QTreeWidgetItem *noeud);
    // A folder node other than the root: the nodes whose picture follows their state.
    bool EstSousDossier(const QTreeWidgetItem *noeud) const;

    ControlesBibliotheque c_;
    const LegendesFichiers &t_;
    QHash<QString, QTreeWidgetItem *> noeuds_;
};
