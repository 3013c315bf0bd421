// The library tree and the source preview, offscreen: the tree of a library of 2,000 profile
// files in 20 folders filled from the disk, and a click on a tree node holding a 20,000-point
// DXF until the preview has painted it.
#include "bench/application_banc.h"
#include "bench/main_window/profils_ondules.h"
#include "main_window/model/lien_mordrix.h"
#include "main_window/model/profils_source.h"
#include "main_window/windows/apercu_fenetre.h"
#include "main_window/windows/arbre_bibliotheque.h"
#include "main_window/windows/fenetre_principale.h"
#include "texts/model/legendes_fichiers.h"
#include "ui_kit/picture_box.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QTemporaryDir>
#include <QToolButton>
#include <QTreeWidget>

#include <benchmark/benchmark.h>

namespace {

// The controls of the left column and the preview, sized as on a 1280 x 800 main window.
struct Fenetre
{
    // Builds the widgets first, then the two objects that work on them, and last the hooks that
    // call the preview. The order matters because ArbreBibliotheque and ControlesApercu receive
    // the pointers as they stand at that moment.
    Fenetre()
    {
        racine.resize(1280, 800);
        arbre = new QTreeWidget(&racine);
        arbre->setGeometry(4, 90, 256, 220);
        // Goes through the addresses of the members, so that one loop fills in all six button
        // pointers.
        for (QToolButton **b : {&rafraichir, &importer, &effacer, &miroir, &inverser, &sens})
            *b = new QToolButton(&racine);
        sequ = new uikit::PictureBox(&racine);
        sequ->setGeometry(273, 1, 967, 380);
        sequ->setPixelScale();
        // Turns the vertical axis upwards: with a scale height of 380, the top becomes 380 and the
        // height -380, so Y falls from 380 at the top edge to 0 at the bottom. The top must be set
        // first, while scaleHeight() is still positive.
        sequ->setScaleTop(sequ->scaleHeight());
        sequ->setScaleHeight(-sequ->scaleHeight());
        ajout = new uikit::PictureBox(sequ);
        transf = new uikit::PictureBox(&racine);
        avertissement = new QLabel(sequ);
        racine.show();
        bibliotheque = new ArbreBibliotheque({arbre, rafraichir, importer, effacer},
                                             LegendesFichiersFrancais(), &racine);
        ControlesApercu c;
        c.pctSequ = sequ;
        c.pctAjoutPoint = ajout;
        c.pctTransf = transf;
        c.lblAvertissementSequ = avertissement;
        c.cmdMiroirFichierSource = miroir;
        c.cmdInverserSensSequ = inverser;
        c.cmdAfficherSensSequ = sens;
        apercu = new ApercuSource(c, &racine);
        // The hooks are shared by the whole program and are the way other code reaches this
        // preview. They capture this, so they may be called only while this Fenetre exists.
        CrochetsFenetre().CalculAffichageInitial = [this] { apercu->CalculAffichageInitial(); };
        CrochetsFenetre().TraceSequ = [this] { apercu->TraceSequ(); };
    }
    // Puts empty hooks back before the members are destroyed, since the destructor body runs
    // first. Otherwise the hooks would keep a pointer to a Fenetre that is gone, and the next
    // benchmark in the process could call through it.
    ~Fenetre() { CrochetsFenetre() = CrochetsFenetrePrincipale{}; }

    // Members are initialised in the order of their declaration, so this one has to stay above
    // racine: Qt does not allow a QWidget to be built before the QApplication.
    QApplication &application = ApplicationBanc(); // before the first widget
    QWidget racine;
    // The widgets below are children of racine or of sequ, so Qt deletes them with racine and the
    // destructor has nothing to delete.
    QTreeWidget *arbre = nullptr;
    QToolButton *rafraichir = nullptr, *importer = nullptr, *effacer = nullptr, *miroir = nullptr,
                *inverser = nullptr, *sens = nullptr;
    uikit::PictureBox *sequ = nullptr, *ajout = nullptr, *transf = nullptr;
    QLabel *avertissement = nullptr;
    ArbreBibliotheque *bibliotheque = nullptr;
    ApercuSource *apercu = nullptr;
};

void ArbreDe2000Fichiers(benchmark::State &state)
{
    // Declared before the window, so the folder is removed from the disk only after the window has
    // been destroyed.
    QTemporaryDir dossier;
    for (int d = 0; d < 20; ++d) {
        const QString sous = dossier.filePath(QStringLiteral("dossier%1").arg(d));
        QDir().mkpath(sous);
        for (int f = 0; f < 100; ++f) {
            // Every listed kind, and one file in ten of a kind the tree passes over.
            static const char *const extensions[] = {"dxf", "DXF", "txt", "dat", "eps",
                                                     "plt", "zpj", "cpx", "kqv", "svg"};
            // The extension follows the last digit of the number: profil0 is a dxf, profil9 an
            // svg, profil10 a dxf again. Each folder thus gets ten files of each extension.
            // Opening them for writing is enough to create them, and they stay empty.
            QFile fichier(sous + QStringLiteral("/profil%1.").arg(f) +
                          QString::fromLatin1(extensions[f % 10]));
            fichier.open(QIODevice::WriteOnly);
        }
    }
    Fenetre fenetre;
    CleRacineArbre = dossier.path();
    for (auto _ : state) {
        // The first pass starts from an empty tree and later ones from the tree left by the pass
        // before.
        fenetre.bibliotheque->RemplirArbreBibliotheque();
        benchmark::DoNotOptimize(fenetre.arbre->topLevelItem(0));
    }
    int noeuds = 0;
    // The iterator visits items at every depth, so folders and files both count. It runs after the
    // loop to stay out of the time.
    for (QTreeWidgetItemIterator it(fenetre.arbre); *it; ++it)
        ++noeuds;
    state.counters["noeuds"] = noeuds;
}
BENCHMARK(ArbreDe2000Fichiers)->Unit(benchmark::kMillisecond);

void ClicSurUnDxfDe20000Points(benchmark::State &state)
{
    DefinirDossierMordrix(QStringLiteral(TARVELO_BIN_DIR));
    QTemporaryDir dossier;
    const QString chemin = dossier.filePath(QStringLiteral("profils.dxf"));
    const std::optional<int32_t> ecrit = AppelerEcrireFichier(ProfilsOndules(), chemin, QString());
    // An empty optional and a code other than MORDRIX_OK both end the benchmark here, before any
    // window is built.
    if (!ecrit || *ecrit != MORDRIX_OK) {
        state.SkipWithError("drawing not written");
        return;
    }
    Fenetre fenetre;
    CleRacineArbre = dossier.path();
    fenetre.bibliotheque->RemplirArbreBibliotheque();
    // The temporary folder holds only profils.dxf, so the first child of the root node is that
    // file. The tree has to be filled before the node can be looked up.
    QTreeWidgetItem *noeud = fenetre.bibliotheque->Noeud(dossier.path())->child(0);
    for (auto _ : state) {
        fenetre.bibliotheque->Tree_NodeClick(noeud);
        // repaint() paints at once, whereas update() would only post an event, and no event loop
        // runs here to deliver it.
        fenetre.sequ->repaint();
        benchmark::DoNotOptimize(SequencesSource.data());
    }
    std::size_t points = 0;
    // Counts what the last click left in SequencesSource, which can be fewer than the 20,000
    // points written, as reading simplifies the profiles.
    for (const Sequence &s : SequencesSource)
        points += s.Points.size();
    state.counters["points montres"] = double(points);
}
BENCHMARK(ClicSurUnDxfDe20000Points)->Unit(benchmark::kMillisecond);

} // namespace
