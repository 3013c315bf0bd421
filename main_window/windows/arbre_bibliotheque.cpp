#include "main_window/windows/arbre_bibliotheque.h"

#include "core/model/chemins.h"
#include "core/model/demarrage.h"
#include "main_window/model/message_critique.h"
#include "main_window/model/ouverture.h"
#include "main_window/model/profils_source.h"
#include "main_window/windows/fenetre_principale.h"
#include "platform/core/dialogs.h"
#include "platform/core/files.h"
#include "texts/model/legendes_fichiers.h"
#include "ui_kit/click.h"
#include "ui_kit/pictures.h"

#include <QAbstractButton>
#include <QDir>
#include <QFileInfo>
#include <QTreeWidget>

namespace {

constexpr int MessageAucunDossier = 50;
constexpr int MessageFichiersCopies = 51;

// The pictures of the nodes, made once: the tree of a large library asks for them thousands of
// times.
struct ImagesArbre
{
    QIcon Bibliotheque = uikit::icon(QStringLiteral("tree_library"));
    QIcon DossierFerme = uikit::icon(QStringLiteral("folder_closed"));
    QIcon Dossier = uikit::icon(QStringLiteral("folder_open"));
    QIcon Decoupe = uikit::icon(QStringLiteral("file_profile"));
};
const ImagesArbre &Images()
{
    static const ImagesArbre images;
    return images;
}

QString CheminPropre(const QString &chemin)
{
    const QFileInfo info(chemin);
    const QString canonique = info.canonicalFilePath();
    return canonique.isEmpty() ? QDir::cleanPath(chemin) : canonique;
}

void Message(const char *texte, const char *titre, platform::MessageIcon icone,
             const QString &suite = QString())
{
    platform::dialogs().message(QString::fromUtf8(texte) + suite, QString::fromUtf8(titre), icone);
}

} // namespace

bool FichierListeDansArbre(const QString &chemin)
{
    // The tree lists the files the program reads by their extension.
    return FormatDuFichier(chemin) != FormatFichier::Inconnu;
}

ArbreBibliotheque::ArbreBibliotheque(const ControlesBibliotheque &controles,
                                     const LegendesFichiers &textes, QObject *parent)
    : QObject(parent), c_(controles), t_(textes)
{
    connect(c_.Tree, &QTreeWidget::itemClicked, this,
            [this](QTreeWidgetItem *noeud) { Tree_NodeClick(noeud); });
    connect(c_.Tree, &QTreeWidget::itemCollapsed, this,
            [this](QTreeWidgetItem *noeud) { Tree_Collapse(noeud); });
    connect(c_.Tree, &QTreeWidget::itemExpanded, this,
            [this](QTreeWidgetItem *noeud) { Tree_Expand(noeud); });
    // Code selects nodes too (the vectoriser selects the drawing it saved, after a rebuild
    // that closed every folder): whatever is selected is put in view.
    connect(c_.Tree, &QTreeWidget::itemSelectionChanged, this, [this] {
        const QList<QTreeWidgetItem *> choisis = c_.Tree->selectedItems();
        if (!choisis.isEmpty())
            MontrerNoeud(choisis.first());
    });
    uikit::onClick(c_.cmdRafraichir, [this] { cmdRafraichir_Click(); });
    uikit::onClick(c_.cmdImporterProfil, [this] { cmdImporterProfil_Click(); });
    uikit::onClick(c_.cmdEffacerFichier, [this] { cmdEffacerFichier_Click(); });
}

QString ArbreBibliotheque::Cle(const QTreeWidgetItem *noeud)
{
    return noeud ? noeud->data(0, Qt::UserRole).toString() : QString();
}

void ArbreBibliotheque::RemplirArbreBibliotheque()
{
    const ImagesArbre &images = Images();
    QTreeWidget &arbre = *c_.Tree;
    const bool majAvant = arbre.updatesEnabled();
    arbre.setUpdatesEnabled(false);
    arbre.clear();
    noeuds_.clear();

    auto *racine = new QTreeWidgetItem(QStringList(QString::fromUtf8(t_.RacineArbre)));
    racine->setData(0, Qt::UserRole, CleRacineArbre);
    racine->setIcon(0, images.Bibliotheque);
    noeuds_.insert(CleRacineArbre, racine);

    // Folder paths are spelled as the walk spells them: the root's key is given to the walk
    // as it stands, so its first-level entries find their parent under that key.
    platform::walkFolder(
        CleRacineArbre, [&](const platform::FolderEntry &entree, const QString &parent) {
            if (!entree.isFolder && !FichierListeDansArbre(entree.path))
                return;
            QTreeWidgetItem *pere = noeuds_.value(parent, nullptr);
            if (!pere)
                return;
            auto *noeud = new QTreeWidgetItem(pere, QStringList(entree.name));
            noeud->setData(0, Qt::UserRole, entree.path);
            noeud->setIcon(0, entree.isFolder ? images.DossierFerme : images.Decoupe);
            if (entree.isFolder)
                noeuds_.insert(entree.path, noeud);
        });
    arbre.addTopLevelItem(racine);
    racine->setExpanded(true);
    arbre.setUpdatesEnabled(majAvant);
}

void ArbreBibliotheque::MontrerNoeud(QTreeWidgetItem *noeud)
{
    for (QTreeWidgetItem *dossier = noeud->parent(); dossier; dossier = dossier->parent())
        dossier->setExpanded(true);
    c_.Tree->scrollToItem(noeud);
}

void ArbreBibliotheque::Tree_NodeClick(QTreeWidgetItem *noeud)
{
    if (!noeud)
        return;
    if (ChargerFichierSource(Cle(noeud), OrigineChargement::Arbre) == ResultatChargement::Charge) {
        Appeler(CrochetsFenetre().CalculAffichageInitial);
        Appeler(CrochetsFenetre().TraceSequ);
    }
}

bool ArbreBibliotheque::EstSousDossier(const QTreeWidgetItem *noeud) const
{
    // Only folders are kept by key; a file node expanded from code stays a file.
    return noeud && Cle(noeud) != CleRacineArbre && noeuds_.value(Cle(noeud)) == noeud;
}

void ArbreBibliotheque::Tree_Collapse(QTreeWidgetItem *noeud)
{
    if (EstSousDossier(noeud))
        noeud->setIcon(0, Images().DossierFerme);
}

void ArbreBibliotheque::Tree_Expand(QTreeWidgetItem *noeud)
{
    if (EstSousDossier(noeud))
        noeud->setIcon(0, Images().Dossier);
}

void ArbreBibliotheque::cmdRafraichir_Click()
{
    RemplirArbreBibliotheque();
}

void ArbreBibliotheque::cmdImporterProfil_Click()
{
    platform::FileDialogRequest demande;
    demande.title = QString::fromUtf8(t_.TitreImporter);
    demande.filter = QString::fromUtf8(t_.FiltreImporter);
    demande.filterIndex = 9;
    demande.multiSelect = true;
    demande.folder = platform::documentsFolder();
    const platform::FileDialogResult choix = platform::dialogs().openFiles(demande);
    if (!choix.accepted || choix.files.isEmpty())
        return;

    platform::FolderDialogRequest dossier;
    dossier.title = QString::fromUtf8(t_.TitreDestination);
    dossier.startFolder = DossierBibliotheque;
    const QString destination = platform::dialogs().chooseFolder(dossier);
    if (destination.isEmpty()) {
        AfficherMessageTable(MessageAucunDossier, platform::MessageIcon::Information);
        return;
    }
    // Each file goes under its own name, replacing a file of that name; a file chosen from
    // the destination itself stays as it is. Failed copies are listed instead of claimed.
    QStringList echecs;
    for (const QString &fichier : choix.files) {
        const QString cible = QDir(destination).filePath(QFileInfo(fichier).fileName());
        if (!platform::copyFile(fichier, cible))
            echecs << fichier;
    }
    RemplirArbreBibliotheque();
    if (echecs.isEmpty())
        AfficherMessageTable(MessageFichiersCopies, platform::MessageIcon::Information);
    else
        Message(t_.CopiesEchouees, t_.TitreCopiesEchouees, platform::MessageIcon::Critical,
                QStringLiteral("\r\n") + echecs.join(QStringLiteral("\r\n")));
}

void ArbreBibliotheque::cmdEffacerFichier_Click()
{
    if (CheminFichierArbre.isEmpty()) {
        Message(t_.PasDeSelection, t_.TitrePasDeSelection, platform::MessageIcon::Information);
        return;
    }
    // The library folder itself is never thrown away: the tree would have nothing to show.
    if (CheminPropre(CheminFichierArbre) == CheminPropre(CleRacineArbre)) {
        Message(t_.RacineProtegee, t_.TitreRacineProtegee, platform::MessageIcon::Critical);
        return;
    }
    if (EnvoyerFichierDansCorbeille(CheminFichierArbre)) {
        Message(t_.CorbeilleReussie, t_.TitreCorbeilleReussie, platform::MessageIcon::Information);
        uikit::runClick(c_.cmdRafraichir);
    } else {
        Message(t_.CorbeilleEchouee, t_.TitreCorbeilleEchouee, platform::MessageIcon::Critical);
    }
}
