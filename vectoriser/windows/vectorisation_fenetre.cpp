/*
 * Runs the modal dialog in which a picture is imported or pasted, cropped, previewed in black and
 * white and traced into profiles. Import fills ImageOriginale, a crop fills
 * ImageOriginaleRecadree, and ImageSource picks the one to trace; the result stays in
 * SequencesVecto, which the display, the DXF save and the closing read. Long passes run between
 * DebutOccupation and FinOccupation while events are still processed, so handlers test occupe_ and
 * a close request waits for FermerSiDemande. MontrerVectorisation owns the dialog, and Fermeture
 * hands the traced profiles to the main window.
 */
#include "vectoriser/windows/vectorisation_fenetre.h"

#include "core/model/chemins.h"
#include "core/model/demarrage.h"
#include "core/model/gestion_ini.h"
#include "core/model/type_machine.h"
#include "main_window/model/lien_mordrix.h"
#include "main_window/model/profils_source.h"
#include "main_window/windows/fenetre_principale.h"
#include "platform/core/dialogs.h"
#include "texts/model/legendes_vectorisation.h"
#include "texts/model/textes.h"
#include "ui_kit/click.h"
#include "ui_kit/picture_box.h"
#include "ui_kit/pictures.h"
#include "ui_kit/units.h"
#include "vectoriser/model/cadrage.h"
#include "vectoriser/model/lecture_image.h"
#include "vectoriser/model/lissage.h"
#include "vectoriser/model/seuil.h"
#include "vectoriser/model/vectorisation.h"
#include "work_area/model/zone_travail.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTreeWidget>

#include <cmath>
#include <memory>

namespace {

// Top left corner of the display area; the controls occupy the column up to x = 190.
constexpr int GaucheAffichage = 200;
constexpr int HautAffichage = 4;
const QString kFichiers = QStringLiteral("Fichiers");
const QString kDernierRepertoire = QStringLiteral("DernierRepertoire");

// The QPointer becomes null by itself when the dialog is destroyed, so no code has to reset it and
// a later opening is not blocked by a stale address.
QPointer<frmVectorisation> &Ouverte()
{
    static QPointer<frmVectorisation> fenetre;
    return fenetre;
}

void Message(const QString &texte, platform::MessageIcon icone = platform::MessageIcon::None)
{
    platform::dialogs().message(texte, QString(), icone, platform::MessageButtons::Ok);
}

// The object name is what AppliquerLegendes searches for. Controls sharing a name are told apart
// by the "index" property; with the default of -1 the property stays absent, which marks a control
// that stands alone.
template <class W> W *Nommer(W *w, const char *nom, int index = -1)
{
    w->setObjectName(QLatin1String(nom));
    if (index >= 0)
        w->setProperty("index", index);
    return w;
}

// The main window's source preview, when the main window is there.
uikit::PictureBox *ApercuSource()
{
    if (!FenetrePrincipaleChargee())
        return nullptr;
    return FenetrePrincipale().pctSequ;
}

// A clean absolute path, letter case kept.
QString CheminPropre(const QString &chemin)
{
    return QDir::cleanPath(QFileInfo(chemin).absoluteFilePath());
}

void RedessinerApercuSource()
{
    Appeler(CrochetsFenetre().CalculAffichageInitial);
    Appeler(CrochetsFenetre().TraceSequ);
}

} // namespace

frmVectorisation::frmVectorisation(QWidget *parent) : QDialog(parent)
{
    // The order matters: Connecter and AppliquerLegendes need the widgets made here, and Load
    // comes last so that the numbers it writes on the threshold label and the smoothing button are
    // not replaced by captions.
    Construire();
    Connecter();
    // Built anew at each opening: the texts of the language the start-up chose.
    AppliquerLegendes(LegendesVectorisationPour(LangueLegendes()));
    Load();
}

frmVectorisation::~frmVectorisation()
{
    QApplication::instance()->removeEventFilter(this);
}

void frmVectorisation::Construire()
{
    setObjectName(QStringLiteral("frmVectorisation"));
    setWindowTitle(QStringLiteral("Vectoriser une image"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    resize(900, 620);

    frmImporterImage = Nommer(new QGroupBox(QStringLiteral("Image"), this), "frmImporterImage");
    frmImporterImage->setGeometry(8, 4, 182, 62);
    const char *icones[] = {"import_image", nullptr};
    const char *textes[] = {"", "Coller"};
    for (int i : {0, 1}) {
        auto *b = Nommer(new QPushButton(frmImporterImage), "cmdImporterImage", i);
        b->setGeometry(10 + i * 86, 22, 76, 32);
        b->setIconSize(QSize(24, 24));
        if (icones[i])
            b->setIcon(uikit::icon(QString::fromUtf8(icones[i])));
        b->setText(QString::fromUtf8(textes[i]));
        cmdImporterImage.add(i, b);
    }

    frmRecadrer = Nommer(new QGroupBox(QStringLiteral("Recadrer"), this), "frmRecadrer");
    frmRecadrer->setGeometry(8, 72, 182, 62);
    cmdRecadrerLaSelection =
        Nommer(new QPushButton(QStringLiteral("Recadrer"), frmRecadrer), "cmdRecadrerLaSelection");
    cmdRecadrerLaSelection->setGeometry(10, 22, 110, 32);
    imgSelectionerUneZone = Nommer(new QLabel(frmRecadrer), "imgSelectionerUneZone");
    imgSelectionerUneZone->setPixmap(uikit::pixmap(QStringLiteral("select_area"), QSize(28, 28)));
    imgSelectionerUneZone->setGeometry(136, 24, 30, 30);

    frmApercu = Nommer(new QGroupBox(QStringLiteral("Noir et Blanc"), this), "frmApercu");
    frmApercu->setGeometry(8, 140, 182, 110);
    hscSensibilite = Nommer(new QScrollBar(Qt::Horizontal, frmApercu), "hscSensibilite");
    hscSensibilite->setGeometry(10, 24, 120, 18);
    hscSensibilite->setRange(SeuilMini, SeuilMaxi);
    hscSensibilite->setPageStep(10);
    hscSensibilite->setValue(SeuilParDefaut);
    lblSensibilite = Nommer(new QLabel(frmApercu), "lblSensibilite");
    lblSensibilite->setGeometry(136, 24, 40, 18);
    const char *apercus[] = {"Noir et blanc", "Couleur"};
    for (int i : {0, 1}) {
        auto *o =
            Nommer(new QRadioButton(QString::fromUtf8(apercus[i]), frmApercu), "optApercu", i);
        o->setGeometry(10, 50 + i * 26, 160, 22);
        optApercu.add(i, o);
    }
    // Checked before Connecter attaches the handlers, so setting the initial choice does not start
    // optApercu_Click on an empty window.
    optApercu(1)->setChecked(true);

    frmLisserTransferer =
        Nommer(new QGroupBox(QStringLiteral("Vectoriser"), this), "frmLisserTransferer");
    frmLisserTransferer->setGeometry(8, 256, 182, 196);
    const char *interieurs[] = {"Contours extérieurs", "Avec les intérieurs"};
    for (int i : {0, 1}) {
        auto *o = Nommer(new QRadioButton(QString::fromUtf8(interieurs[i]), frmLisserTransferer),
                         "optInterieur", i);
        o->setGeometry(10, 22 + i * 24, 165, 22);
        optInterieur.add(i, o);
    }
    optInterieur(0)->setChecked(true);
    auto *lblLissage = new QLabel(QStringLiteral("Lissage"), frmLisserTransferer);
    lblLissage->setGeometry(10, 74, 60, 18);
    hscLissageVecto =
        Nommer(new QScrollBar(Qt::Horizontal, frmLisserTransferer), "hscLissageVecto");
    hscLissageVecto->setGeometry(10, 94, 120, 18);
    hscLissageVecto->setRange(LissageMini, LissageMaxi);
    hscLissageVecto->setPageStep(5);
    hscLissageVecto->setValue(LissageParDefaut);
    cmdDefautLissageVecto = Nommer(new QPushButton(QStringLiteral("Défaut"), frmLisserTransferer),
                                   "cmdDefautLissageVecto");
    cmdDefautLissageVecto->setGeometry(136, 90, 38, 26);
    chkVoirPointsVecto =
        Nommer(new QCheckBox(QStringLiteral("Points"), frmLisserTransferer), "chkVoirPointsVecto");
    chkVoirPointsVecto->setGeometry(10, 122, 160, 22);
    chkVoirPointsVecto->setChecked(true);
    cmdContoursLissageTransfert =
        Nommer(new QPushButton(frmLisserTransferer), "cmdContoursLissageTransfert");
    cmdContoursLissageTransfert->setGeometry(10, 150, 162, 36);
    cmdContoursLissageTransfert->setIcon(uikit::icon(QStringLiteral("vectoriser")));
    cmdContoursLissageTransfert->setText(QStringLiteral("Vectoriser"));

    cmdSauverVecto = Nommer(new QPushButton(this), "cmdSauverVecto");
    cmdSauverVecto->setGeometry(8, 462, 86, 36);
    cmdSauverVecto->setIcon(uikit::icon(QStringLiteral("save")));
    cmdSauverVecto->setText(QStringLiteral("DXF"));
    cmdQuitterImpConv = Nommer(new QPushButton(QStringLiteral("OK"), this), "cmdQuitterImpConv");
    cmdQuitterImpConv->setGeometry(104, 462, 86, 36);

    pctCouleurRedim = Nommer(new uikit::PictureBox(this), "pctCouleurRedim");
    pctCouleurRedim->setGeometry(GaucheAffichage, HautAffichage, 400, 300);
    // A child of the colour picture, so its geometry uses the same coordinates as that picture's
    // mouse events.
    Shape1 = Nommer(new QFrame(pctCouleurRedim), "Shape1");
    Shape1->setStyleSheet(
        QStringLiteral("QFrame { border: 1px dotted red; background: transparent; }"));
    // Without this the rectangle would take the mouse events that fall on it, and the picture
    // below would miss them.
    Shape1->setAttribute(Qt::WA_TransparentForMouseEvents);
    Shape1->setGeometry(1, 1, 1, 1);
    pctNoirBlancRedim = Nommer(new uikit::PictureBox(this), "pctNoirBlancRedim");
    pctVisuVecto = Nommer(new uikit::PictureBox(this), "pctVisuVecto");
    pbConvertir = Nommer(new QProgressBar(this), "pbConvertir");
    // Matches the thousandths reported by SuiviTraitement, so values go to the bar unconverted.
    pbConvertir->setRange(0, 1000);
    pbConvertir->setTextVisible(false);
    lblCouleur = Nommer(new QLabel(QStringLiteral("Couleur"), this), "lblCouleur");

    menuImage = new QMenu(QStringLiteral("Image"), this);
    menuImporter = menuImage->addAction(QStringLiteral("&Importer image"));
    menuColler = menuImage->addAction(QStringLiteral("&Coller image"));
    // Lets mouseMoveEvent run without a button pressed, which is how the crosshair is removed once
    // the pointer is over the dialog's own surface.
    setMouseTracking(true);
}

void frmVectorisation::Connecter()
{
    for (int i : {0, 1})
        uikit::onClick(cmdImporterImage(i), [this, i] { cmdImporterImage_Click(i); });
    // The menu entries go through the buttons, so a menu choice and a button click end in the same
    // handler.
    connect(menuImporter, &QAction::triggered, this,
            [this] { uikit::runClick(cmdImporterImage(0)); });
    connect(menuColler, &QAction::triggered, this,
            [this] { uikit::runClick(cmdImporterImage(1)); });
    uikit::onClick(cmdRecadrerLaSelection, [this] { cmdRecadrerLaSelection_Click(); });
    for (int i : {0, 1})
        uikit::onOptionClick(optApercu(i), [this, i] { optApercu_Click(i); });
    connect(hscSensibilite, &QScrollBar::valueChanged, this,
            [this](int v) { hscSensibilite_Change(v); });
    connect(hscLissageVecto, &QScrollBar::valueChanged, this,
            [this](int v) { hscLissageVecto_Change(v); });
    uikit::onClick(cmdDefautLissageVecto, [this] { cmdDefautLissageVecto_Click(); });
    uikit::onClick(cmdContoursLissageTransfert, [this] { cmdContoursLissageTransfert_Click(); });
    uikit::onClick(chkVoirPointsVecto, [this] { chkVoirPointsVecto_Click(); });
    uikit::onClick(cmdSauverVecto, [this] { cmdSauverVecto_Click(); });
    // OK does no transfer of its own: closing by whatever route reaches reject(), where Fermeture
    // hands the profiles over.
    uikit::onClick(cmdQuitterImpConv, [this] { close(); });
    connect(pctCouleurRedim, &uikit::PictureBox::mouseDown, this,
            [this](int b, int, float x, float y) { pctCouleurRedim_MouseDown(b, x, y); });
    connect(pctCouleurRedim, &uikit::PictureBox::mouseMove, this,
            [this](int b, int, float x, float y) { pctCouleurRedim_MouseMove(b, x, y); });
    connect(pctCouleurRedim, &uikit::PictureBox::mouseUp, this,
            [this](int, int, float, float) { pctCouleurRedim_MouseUp(); });
    // Installed on the application because key presses go to the focused child and might not reach
    // the dialog; eventFilter then sorts out those that belong to this window.
    QApplication::instance()->installEventFilter(this);
}

void frmVectorisation::AppliquerLegendes(std::span<const TexteControle> textes)
{
    for (const TexteControle &t : textes) {
        const QString nom = QString::fromUtf8(t.Controle);
        for (QWidget *w : findChildren<QWidget *>(nom)) {
            const QVariant index = w->property("index");
            // A text without an index matches a control without one, and a text with an index
            // needs the same number. The last test is needed because toInt() of a missing property
            // is 0, which would let index 0 match a control that has none.
            if ((t.Index < 0 && index.isValid()) || (t.Index >= 0 && index.toInt() != t.Index) ||
                (t.Index >= 0 && !index.isValid()))
                continue;
            const QString texte = QString::fromUtf8(t.Texte);
            // Tooltips apply to whatever widget matched. For captions the setter depends on the
            // type: QAbstractButton covers push buttons, radio buttons and check boxes, and a
            // widget of another type is left unchanged.
            if (t.Propriete == ProprieteTexte::InfoBulle)
                w->setToolTip(texte);
            else if (auto *cadre = qobject_cast<QGroupBox *>(w))
                cadre->setTitle(texte);
            else if (auto *bouton = qobject_cast<QAbstractButton *>(w))
                bouton->setText(texte);
            else if (auto *etiquette = qobject_cast<QLabel *>(w))
                etiquette->setText(texte);
        }
    }
}

void frmVectorisation::Load()
{
    for (uikit::PictureBox *b : {pctCouleurRedim, pctNoirBlancRedim, pctVisuVecto}) {
        b->setPixelScale();
        b->setAutoRedraw(true);
    }
    pctNoirBlancRedim->move(GaucheAffichage, HautAffichage);
    pctNoirBlancRedim->hide();
    pctVisuVecto->move(GaucheAffichage, HautAffichage);
    pctVisuVecto->hide();
    pbConvertir->hide();
    // Placed 5 pixels inside the display area; the picture code later makes the bar 10 pixels
    // narrower than the picture, leaving the same gap on both sides.
    pbConvertir->move(GaucheAffichage + 5, HautAffichage + 5);
    pbConvertir->setValue(0);
    pbConvertir->raise();
    lblCouleur->clear();
    pctCouleurRedim->hide();
    MettreAJourLimitesAffichage();
    lblSensibilite->setText(QString::number(hscSensibilite->value()));
    cmdDefautLissageVecto->setText(QString::number(hscLissageVecto->value()));
    SeuilNoirBlanc = hscSensibilite->value();
    ImageAffichee = true;
    ImageRecadree = false;
    SelectionValide = false;
    // With no picture there is nothing to work on. Import enables cropping and the threshold, the
    // black-and-white view enables tracing, and a successful trace enables saving.
    for (QWidget *w : std::initializer_list<QWidget *>{
             cmdRecadrerLaSelection, cmdContoursLissageTransfert, chkVoirPointsVecto,
             hscLissageVecto, optInterieur(0), optInterieur(1), optApercu(0), optApercu(1),
             cmdSauverVecto, hscSensibilite, lblSensibilite, cmdDefautLissageVecto})
        w->setEnabled(false);
}

void frmVectorisation::MettreAJourLimitesAffichage()
{
    // What remains beside the control column and above the caption line. A 900 x 620 window gives
    // 900 - 200 - 5 = 695 by 620 - 26 - 4 = 590.
    LargeurMaxAffichage = width() - GaucheAffichage - 5;
    HauteurMaxAffichage = height() - 26 - HautAffichage;
    lblCouleur->setGeometry(GaucheAffichage, height() - 22, 400, 20);
}

void frmVectorisation::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    MettreAJourLimitesAffichage();
    // The traced view is fitted again to the new limits. The colour and black-and-white pictures
    // keep their size until the next import or crop.
    if (pctVisuVecto->isVisible())
        AfficherContoursVectorises();
}

// Once a crop exists it replaces the original for tracing and for further crops, until
// EffacerImage resets ImageRecadree. The result refers to a member, so callers that keep it while
// events run take a copy.
const QImage &frmVectorisation::ImageSource() const
{
    return ImageRecadree ? ImageOriginaleRecadree : ImageOriginale;
}

// ---- Import ----

void frmVectorisation::cmdImporterImage_Click(int index)
{
    // Events are processed during a pixel pass, so this handler can be entered while one is
    // running; replacing the picture then would pull the state from under it.
    if (occupe_)
        return;
    // A cancelled dialog, a clipboard without a picture or a picture refused leaves the window as
    // it was: the current picture and its traced profiles are only cleared for a new one.
    QImage image;
    if (index == 0) {
        platform::FileDialogRequest demande;
        demande.title = QStringLiteral("Importer une image");
        demande.filter = FiltreImportImage();
        const platform::FileDialogResult choix = platform::dialogs().openFiles(demande);
        if (!choix.accepted || choix.files.isEmpty() || choix.files.first().isEmpty())
            return;
        // A null picture is not tested here: LirePixelsImage returns nothing for it and the
        // message below covers both sources.
        image = LireFichierImage(choix.files.first()).Image;
    } else {
        const QMimeData *donnees = QGuiApplication::clipboard()->mimeData();
        if (donnees == nullptr || !donnees->hasImage()) {
            Message(QStringLiteral("Le presse-papier ne contient pas d'image compatible."));
            return;
        }
        image = QGuiApplication::clipboard()->image();
    }
    const std::optional<QImage> pixels = LirePixelsImage(image);
    if (!pixels) {
        Message(QStringLiteral("Impossible d'afficher l'image"));
        return;
    }
    EffacerImage();
    ImageOriginale = *pixels;
    pctCouleurRedim->setEnabled(true);
    pctCouleurRedim->show();
    pctNoirBlancRedim->hide();
    lblCouleur->show();
    AfficherImageAjustee();
    cmdRecadrerLaSelection->setEnabled(true);
    if (!optApercu(1)->isChecked())
        uikit::selectOption(optApercu(1));
    // On a first import the colour option is already checked, so the branch above is skipped and
    // the controls disabled by Load are enabled here. When the option did change, its handler has
    // enabled them already.
    if (!optApercu(0)->isEnabled()) {
        optApercu(0)->setEnabled(true);
        hscSensibilite->setEnabled(true);
        lblSensibilite->setEnabled(true);
    }
    SelectionValide = false;
}

void frmVectorisation::EffacerImage()
{
    for (uikit::PictureBox *b : {pctCouleurRedim, pctNoirBlancRedim, pctVisuVecto}) {
        b->setPicture(QImage());
        b->Cls();
    }
    ImageOriginale = QImage();
    ImageOriginaleRecadree = QImage();
    SequencesVecto.clear();
    SequencesVectoAffichage.clear();
    // From here ImageSource refers to ImageOriginale again, so the next picture is not hidden
    // behind the crop of the previous one.
    ImageRecadree = false;
    ImageAffichee = false;
    // A size of 1 x 1 is how the selection rectangle gets hidden, see DeplacerSelection.
    DeplacerSelection(1, 1, 1, 1);
}

void frmVectorisation::AfficherImageAjustee()
{
    const AjustementImage a =
        AjusterImage(ImageOriginale.size(), LargeurMaxAffichage, HauteurMaxAffichage);
    QImage vue(a.Affichage, QImage::Format_RGB32);
    // A new QImage holds undefined pixels, and the drawing rectangle may not cover the whole view,
    // so the background is painted first.
    vue.fill(Qt::white);
    {
        // The inner block ends the painter before the image is handed on.
        QPainter peintre(&vue);
        peintre.setRenderHint(QPainter::SmoothPixmapTransform);
        peintre.drawImage(a.Dessin, ImageOriginale);
    }
    // Remembers where the picture lies inside the view; the crop needs it to convert a selection
    // made on screen into source pixels.
    dessin_ = QRectF(a.Dessin);
    pctCouleurRedim->resize(a.Affichage);
    pctCouleurRedim->setPixelScale();
    pctCouleurRedim->setPicture(vue);
    pctCouleurRedim->Cls();
    pbConvertir->resize(std::max(10, a.Affichage.width() - 10), 16);
    pctNoirBlancRedim->resize(a.Affichage);
    pctCouleurRedim->raise();
    pctCouleurRedim->show();
    lblCouleur->setText(Libelles(36));
    // Lets the new view appear at once. ImageAffichee is still false after EffacerImage, so a
    // mouse press handled in here cannot start a selection.
    QCoreApplication::processEvents();
    ImageAffichee = true;
}

// ---- Crosshair, selection and crop ----

void frmVectorisation::DeplacerSelection(int x, int y, int w, int h)
{
    Shape1->setGeometry(x, y, std::max(w, 1), std::max(h, 1));
    // Zero sizes are raised to 1 for the geometry, yet the rectangle shows only when one side
    // exceeds 1. A fresh press therefore displays nothing until the pointer moves.
    Shape1->setVisible(w > 1 || h > 1);
}

void frmVectorisation::EffacerCroixPointeur()
{
    pctCouleurRedim->clearTemporary();
}

void frmVectorisation::pctCouleurRedim_MouseDown(int bouton, float x, float y)
{
    if (occupe_)
        return;
    const int px = int(std::lround(x)), py = int(std::lround(y));
    if (bouton == uikit::LeftButton && ImageAffichee) {
        SelectionValide = false;
        // The anchor stays where the button went down; the moves rebuild the selection from it, so
        // dragging in any direction works.
        AncrageX = SelectionX1 = SelectionX2 = px;
        AncrageY = SelectionY1 = SelectionY2 = py;
        DeplacerSelection(px, py, 0, 0);
    } else if (bouton == uikit::RightButton) {
        menuImage->popup(pctCouleurRedim->mapToGlobal(QPoint(px, py)));
    }
}

void frmVectorisation::pctCouleurRedim_MouseMove(int bouton, float x, float y)
{
    const int px = int(std::lround(x)), py = int(std::lround(y));
    if (bouton != uikit::LeftButton) {
        // The crosshair is drawn with auto-redraw off, apart from the picture itself, and
        // EffacerCroixPointeur removes it again. The earlier setting is restored so that other
        // drawing is unaffected.
        const bool persistant = pctCouleurRedim->autoRedraw();
        pctCouleurRedim->setAutoRedraw(false);
        pctCouleurRedim->Cls();
        pctCouleurRedim->line(0, py, pctCouleurRedim->width(), py, uikit::rgb(255, 0, 0));
        pctCouleurRedim->line(px, 0, px, pctCouleurRedim->height(), uikit::rgb(255, 0, 0));
        pctCouleurRedim->setAutoRedraw(persistant);
        return;
    }
    if (!ImageAffichee || occupe_)
        return;
    EffacerCroixPointeur();
    // Keeps X1 <= X2 and Y1 <= Y2 whichever way the drag goes: anchor 120 and pointer 80 give X1 =
    // 80, X2 = 120 and a width of 40.
    SelectionX1 = std::min(AncrageX, px);
    SelectionX2 = std::max(AncrageX, px);
    SelectionY1 = std::min(AncrageY, py);
    SelectionY2 = std::max(AncrageY, py);
    DeplacerSelection(SelectionX1, SelectionY1, SelectionX2 - SelectionX1,
                      SelectionY2 - SelectionY1);
}

void frmVectorisation::pctCouleurRedim_MouseUp()
{
    if (occupe_)
        return;
    // Both sides must be at least 3 pixels. A plain click or a slight tremble leaves
    // SelectionValide as the press set it, false.
    if (std::abs(SelectionX2 - SelectionX1) > 2 && std::abs(SelectionY1 - SelectionY2) > 2) {
        SelectionValide = true;
        cmdRecadrerLaSelection->setEnabled(true);
    }
}

void frmVectorisation::mouseMoveEvent(QMouseEvent *event)
{
    EffacerCroixPointeur();
    QDialog::mouseMoveEvent(event);
}

void frmVectorisation::cmdRecadrerLaSelection_Click()
{
    if (SelectionValide && !occupe_) {
        const QImage source = ImageSource();
        const int w = std::abs(SelectionX2 - SelectionX1), h = std::abs(SelectionY2 - SelectionY1);
        // The selection is in view coordinates, while the result is in pixels of the source, found
        // from dessin_ and the source's size. If it is empty the picture stays unchanged, but the
        // selection is still cleared below.
        const QRect zone =
            RectangleRecadrage(QRect(SelectionX1, SelectionY1, w, h), dessin_, source.size());
        if (!zone.isEmpty()) {
            const QSize taille = TailleApresRecadrage(zone.width(), zone.height(),
                                                      LargeurMaxAffichage, HauteurMaxAffichage);
            // Cut from the source and not from the scaled view, so the crop keeps full resolution
            // for tracing. A second crop is cut from the first.
            ImageOriginaleRecadree = source.copy(zone);
            QImage vue(taille, QImage::Format_RGB32);
            {
                QPainter peintre(&vue);
                peintre.setRenderHint(QPainter::SmoothPixmapTransform);
                peintre.drawImage(QRect(QPoint(0, 0), taille), ImageOriginaleRecadree);
            }
            // The cropped picture fills its view from the corner, so the next selection must be
            // converted against this rectangle and no longer against the imported picture's.
            dessin_ = QRectF(QPointF(0, 0), QSizeF(taille));
            pctNoirBlancRedim->setPicture(QImage());
            pctNoirBlancRedim->Cls();
            pctCouleurRedim->resize(taille);
            pctCouleurRedim->setPixelScale();
            pctCouleurRedim->setPicture(vue);
            pctCouleurRedim->Cls();
            pctNoirBlancRedim->resize(taille);
            pbConvertir->resize(std::max(10, taille.width() - 10), 16);
            ImageRecadree = true;
            lblCouleur->setText(Libelles(36));
        }
        DeplacerSelection(1, 1, 1, 1);
        // With equal corners a later button release fails the size test in
        // pctCouleurRedim_MouseUp, so the used selection cannot become valid again.
        SelectionX1 = SelectionY1 = SelectionX2 = SelectionY2 = 0;
        cmdRecadrerLaSelection->setEnabled(false);
    }
    SelectionValide = false;
}

// ---- Preview and threshold ----

void frmVectorisation::optApercu_Click(int index)
{
    if (index == 0) {
        pctCouleurRedim->setEnabled(false);
        // A selection still pending is cropped first, so the preview shows the same area that will
        // be traced.
        if (SelectionValide)
            uikit::runClick(cmdRecadrerLaSelection);
        // The preview is made from the picture as displayed, which is quick; tracing applies the
        // same threshold to ImageSource at its own resolution, so fine details may differ.
        const std::optional<QImage> pixels = LirePixelsImage(pctCouleurRedim->image());
        QImage apercu;
        DebutOccupation();
        SuiviTraitement suivi;
        suivi.Progression = [this](int v) { pbConvertir->setValue(v); };
        // The pass is not cut short. A close request made meanwhile is kept in fermetureDemandee_
        // and carried out by FermerSiDemande once the pass has ended.
        suivi.Interrompre = [] { return false; };
        const IssueTraitement issue =
            pixels ? ConvertirNoirEtBlancApercu(*pixels, SeuilNoirBlanc, apercu, suivi)
                   : IssueTraitement::Interrompu;
        // Must come before the setEnabled calls below: it puts back the states saved by
        // DebutOccupation and would undo them if called later.
        FinOccupation();
        if (FermerSiDemande())
            return;
        if (issue == IssueTraitement::Termine) {
            pctNoirBlancRedim->resize(apercu.size());
            pctNoirBlancRedim->setPixelScale();
            pctNoirBlancRedim->setPicture(apercu);
            pctNoirBlancRedim->Cls();
        }
        lblCouleur->setText(Libelles(37));
        pctNoirBlancRedim->show();
        pctNoirBlancRedim->raise();
        pctCouleurRedim->hide();
        pctCouleurRedim->setEnabled(true);
        // The threshold controls are locked while this view is up, so a trace started from it uses
        // the value the preview was made with. Changing it requires going back to colour.
        optApercu(0)->setEnabled(false);
        hscSensibilite->setEnabled(false);
        lblSensibilite->setEnabled(false);
        optApercu(1)->setEnabled(true);
        cmdContoursLissageTransfert->setEnabled(true);
        cmdSauverVecto->setEnabled(false);
        for (QWidget *w : std::initializer_list<QWidget *>{chkVoirPointsVecto, hscLissageVecto,
                                                           cmdDefautLissageVecto, optInterieur(0),
                                                           optInterieur(1)})
            w->setEnabled(true);
        hscLissageVecto->setFocus();
    } else {
        pctCouleurRedim->setEnabled(true);
        // The traced view is hidden, but SequencesVecto keeps its profiles, so closing from the
        // colour view still hands them over.
        pctVisuVecto->hide();
        pctCouleurRedim->show();
        pctNoirBlancRedim->hide();
        for (QWidget *w : std::initializer_list<QWidget *>{
                 cmdContoursLissageTransfert, cmdSauverVecto, chkVoirPointsVecto, hscLissageVecto,
                 cmdDefautLissageVecto, optInterieur(0), optInterieur(1)})
            w->setEnabled(false);
        optApercu(0)->setEnabled(true);
        hscSensibilite->setEnabled(true);
        lblSensibilite->setEnabled(true);
        optApercu(1)->setEnabled(false);
    }
    cmdRecadrerLaSelection->setEnabled(false);
}

void frmVectorisation::hscSensibilite_Change(int valeur)
{
    // A new threshold makes the black-and-white view out of date, so the window returns to the
    // colour view first.
    if (!optApercu(1)->isChecked())
        uikit::selectOption(optApercu(1));
    lblSensibilite->setText(QString::number(valeur));
    SeuilNoirBlanc = valeur;
}

void frmVectorisation::hscLissageVecto_Change(int valeur)
{
    // The default button doubles as the display of the current smoothing value.
    cmdDefautLissageVecto->setText(QString::number(valeur));
}

void frmVectorisation::cmdDefautLissageVecto_Click()
{
    // If the value changes, the scroll bar's signal runs hscLissageVecto_Change, which updates the
    // button's text; there is no need to set it here.
    hscLissageVecto->setValue(LissageParDefaut);
}

// ---- Busy state ----

void frmVectorisation::DebutOccupation()
{
    // Set before the first yield of the pass, so handlers reached through processed events can
    // already see it. Calls must be paired with FinOccupation and not nested, since the saved
    // states are cleared on entry.
    occupe_ = true;
    etatsAvantOccupation_.clear();
    for (QWidget *w : findChildren<QWidget *>()) {
        if (qobject_cast<QAbstractButton *>(w) || qobject_cast<QScrollBar *>(w) ||
            qobject_cast<uikit::PictureBox *>(w)) {
            // The state is recorded before disabling, because controls that were already disabled
            // have to stay so afterwards. The stored pointers are children of this dialog and must
            // live until FinOccupation.
            etatsAvantOccupation_.emplace_back(w, w->isEnabled());
            w->setEnabled(false);
        }
    }
    pbConvertir->setValue(0);
    pbConvertir->show();
    pbConvertir->raise();
}

void frmVectorisation::FinOccupation()
{
    pbConvertir->hide();
    // Restores the recorded states instead of enabling everything, which would for example open
    // saving before a trace has succeeded.
    for (const auto &[w, actif] : etatsAvantOccupation_)
        w->setEnabled(actif);
    etatsAvantOccupation_.clear();
    occupe_ = false;
}

// ---- Vectorising ----

void frmVectorisation::cmdContoursLissageTransfert_Click()
{
    if (occupe_)
        return;
    ParametresVectorisation parametres;
    parametres.Seuil = SeuilNoirBlanc;
    parametres.Interieurs = optInterieur(1)->isChecked();
    parametres.Lissage = hscLissageVecto->value();
    DebutOccupation();
    SuiviTraitement suivi;
    suivi.Progression = [this](int v) { pbConvertir->setValue(v); };
    suivi.Interrompre = [] { return false; };
    // This copy keeps the picture's data alive and unchanged for the whole run, whatever happens
    // to the members while events are processed.
    const QImage source = ImageSource();
    // The callback shows its message from inside the smoothing, so the run waits on that dialog
    // while occupe_ is still set.
    ResultatVectorisation resultat = Vectoriser(
        source, parametres, suivi, [] { Message(QString::fromUtf8(TexteVariancesNulles)); });
    FinOccupation();
    switch (resultat.Issue) {
    case IssueVectorisation::AucunContour:
        Message(QString::fromUtf8(TexteAucunContour));
        // Trying again with the same threshold would find nothing, so tracing is disabled until
        // the user passes through the colour view. An interruption, in contrast, leaves the
        // controls as they were for another attempt.
        for (QWidget *w : std::initializer_list<QWidget *>{
                 cmdContoursLissageTransfert, chkVoirPointsVecto, hscLissageVecto,
                 cmdDefautLissageVecto, optInterieur(0), optInterieur(1)})
            w->setEnabled(false);
        break;
    case IssueVectorisation::Interrompue:
        Message(QString::fromUtf8(TexteInterruptionVectorisation),
                platform::MessageIcon::Information);
        break;
    case IssueVectorisation::Profils:
        // Earlier profiles are replaced here and in no other outcome of a run.
        SequencesVecto = std::move(resultat.Profils);
        // The source preview stays blank until the closing hands these profiles over.
        if (uikit::PictureBox *apercu = ApercuSource())
            apercu->Cls();
        // Tells Fermeture that the main window's preview needs redrawing even if the profiles have
        // been cleared since, for instance by a new import.
        apercuSourceEfface_ = true;
        pctNoirBlancRedim->hide();
        AfficherContoursVectorises();
        lblCouleur->setText(QStringLiteral("Contours vectorisés"));
        cmdSauverVecto->setEnabled(true);
        break;
    }
    // Comes last so that a close requested during the run finds the new profiles already in
    // SequencesVecto and hands them over.
    FermerSiDemande();
}

void frmVectorisation::chkVoirPointsVecto_Click()
{
    if (NbSequencesVecto() > 0)
        AfficherContoursVectorises();
}

void frmVectorisation::AfficherContoursVectorises()
{
    const QSize original = ImageSource().size();
    // If the colour view is smaller than the display area in both directions, the traced view is
    // enlarged to fill it in the source's proportions; otherwise it takes the colour view's size.
    if (pctCouleurRedim->height() < HauteurMaxAffichage &&
        pctCouleurRedim->width() < LargeurMaxAffichage && !original.isEmpty()) {
        const float r = float(double(original.width()) / original.height());
        const float R = float(double(LargeurMaxAffichage) / HauteurMaxAffichage);
        // An area relatively wider than the picture makes height the limit. A 100 x 200 source in
        // a 695 x 590 area has r = 0.5 against R of about 1.18, so the view is 295 x 590.
        if (R > r) {
            const int h = HauteurMaxAffichage;
            pctVisuVecto->resize(int(std::lround(double(original.width()) * h / original.height())),
                                 h);
        } else {
            const int w = LargeurMaxAffichage;
            pctVisuVecto->resize(
                w, int(std::lround(double(original.height()) * w / original.width())));
        }
    } else {
        pctVisuVecto->resize(pctCouleurRedim->size());
    }
    const double W = pctVisuVecto->width(), H = pctVisuVecto->height();
    pctVisuVecto->setPixelScale();
    // A top of H with a negative height turns the axis over: y = H is the upper edge and y = 0 the
    // lower one, matching the upward Y of the profiles.
    pctVisuVecto->setScaleTop(H);
    pctVisuVecto->setScaleHeight(-H);
    pctVisuVecto->show();
    pctVisuVecto->raise();
    pbConvertir->raise();
    if (SequencesVecto.empty())
        return;
    SequencesVectoAffichage = ProfilsAffichage(SequencesVecto, W, H, double(MargeAffichage));
    pctVisuVecto->setAutoRedraw(true);
    pctVisuVecto->Cls();
    const bool points = chkVoirPointsVecto->isChecked();
    const uikit::Colour noir = 0, rouge = 255;
    for (const Sequence &s : SequencesVectoAffichage) {
        const std::vector<PointSequence> &P = s.Points;
        if (P.empty())
            continue;
        // A single point has no segment to draw, so it is shown as a diagonal cross of 8 by 8
        // pixels.
        if (P.size() == 1) {
            pctVisuVecto->line(P[0].X - 4, P[0].Y - 4, P[0].X + 4, P[0].Y + 4, noir);
            pctVisuVecto->line(P[0].X - 4, P[0].Y + 4, P[0].X + 4, P[0].Y - 4, noir);
            continue;
        }
        pctVisuVecto->setDrawWidth(1);
        // Writing k + 1 < size avoids subtracting from an unsigned size. No extra closing segment
        // is needed because the last point of a traced profile repeats the first.
        for (size_t k = 0; k + 1 < P.size(); ++k)
            pctVisuVecto->line(P[k].X, P[k].Y, P[k + 1].X, P[k + 1].Y, noir);
        if (!points)
            continue;
        for (const PointSequence &p : P)
            pctVisuVecto->circle(p.X, p.Y, 3, rouge);
        // Marks the starting direction. The test keeps d from being zero when the first two points
        // coincide.
        if (P[1].Y != P[0].Y || P[1].X != P[0].X) {
            const double dx = double(P[1].X) - P[0].X, dy = double(P[1].Y) - P[0].Y;
            const double d = std::sqrt(dy * dy + dx * dx);
            pctVisuVecto->setDrawWidth(2);
            pctVisuVecto->setDrawMode(uikit::DrawMode::MaskPen);
            // The mark is 10 pixels long whatever the segment's length: dx = 30 and dy = 40 give d
            // = 50 and an end offset of (6, 8).
            pctVisuVecto->line(P[0].X, P[0].Y, P[0].X + dx * 10 / d, P[0].Y + dy * 10 / d,
                               uikit::rgb(230, 61, 61));
            pctVisuVecto->setDrawWidth(1);
        }
        // Undoes the mask mode before the starting dot is drawn and before the next profile's
        // lines.
        pctVisuVecto->setDrawMode(uikit::DrawMode::CopyPen);
        pctVisuVecto->setFillStyle(uikit::FillStyle::Solid);
        pctVisuVecto->setFillColor(rouge);
        pctVisuVecto->circle(P[0].X, P[0].Y, 2, rouge);
        pctVisuVecto->setFillStyle(uikit::FillStyle::Transparent);
    }
    pctVisuVecto->setAutoRedraw(false);
}

// ---- Saving ----

void frmVectorisation::cmdSauverVecto_Click()
{
    if (occupe_)
        return;
    platform::FileDialogRequest demande;
    demande.title = QStringLiteral("Enregistrer");
    demande.filter = QStringLiteral("Contours vectorisés (*.dxf)|*.dxf");
    demande.confirmOverwrite = true;
    demande.folder = LireCleIni(kFichiers, kDernierRepertoire, DossierBibliotheque);
    demande.filterIndex = 1;
    const platform::FileDialogResult choix = platform::dialogs().saveFile(demande);
    if (!choix.accepted || choix.files.isEmpty() || choix.files.first().isEmpty())
        return;
    const QString chemin = choix.files.first();
    if (SequencesVecto.empty())
        return;
    // The file gets machine-scaled coordinates from a copy; SequencesVecto stays in pixels, so
    // saving twice writes the same size.
    const std::vector<Sequence> mm = MettreAEchelleMachine(
        SequencesVecto, TableMachineCourante.CourseX, TableMachineCourante.CourseY);
    const std::optional<int32_t> resultat =
        AppelerEcrireFichier(PointsFichierVectorises(mm), chemin, QString());
    // An empty optional also differs from 1, so a writer that gave no result is reported as a
    // failure too.
    if (resultat != 1) {
        platform::dialogs().message(MessagesLangue.Texte(54), MessagesLangue.Titre(54),
                                    platform::MessageIcon::Critical, platform::MessageButtons::Ok,
                                    54);
        return;
    }
    // The folder is remembered only after a successful write, so a failed save does not change
    // where the next dialog opens.
    EcrireCleIni(kFichiers, kDernierRepertoire, RepertoireDuChemin(chemin));
    // The library tree is refilled before the search below, which can then find a node for a file
    // that did not exist before.
    Appeler(CrochetsFenetre().RemplirArbreBibliotheque);
    if (!FenetrePrincipaleChargee() || FenetrePrincipale().Tree == nullptr)
        return;
    // Every node is keyed by its full path (Qt::UserRole of column 0); a path typed with "/./",
    // ".." or a doubled "/" names the same file as the tree's spelling of it.
    const QString cle = CheminPropre(chemin);
    // Walks the tree with an explicit stack instead of recursion. It does not stop at a match, so
    // several nodes with the same path would all be selected.
    std::vector<QTreeWidgetItem *> pile;
    QTreeWidget *arbre = FenetrePrincipale().Tree;
    for (int i = 0; i < arbre->topLevelItemCount(); ++i)
        pile.push_back(arbre->topLevelItem(i));
    while (!pile.empty()) {
        QTreeWidgetItem *noeud = pile.back();
        pile.pop_back();
        if (CheminPropre(noeud->data(0, Qt::UserRole).toString()) == cle) {
            noeud->setSelected(true);
            noeud->setExpanded(true);
        }
        for (int i = 0; i < noeud->childCount(); ++i)
            pile.push_back(noeud->child(i));
    }
}

// ---- Closing ----

void frmVectorisation::closeEvent(QCloseEvent *event)
{
    if (occupe_) {
        // A pixel pass is running below us on the stack: close once it has ended.
        fermetureDemandee_ = true;
        event->ignore();
        return;
    }
    // The dialog's own closing runs reject(), below.
    QDialog::closeEvent(event);
}

bool frmVectorisation::FermerSiDemande()
{
    if (!fermetureDemandee_)
        return false;
    // Cleared before close(), so the request is used once. Closing ends exec() but does not
    // destroy the dialog, which MontrerVectorisation still owns; members remain valid while the
    // callers return.
    fermetureDemandee_ = false;
    close();
    return true;
}

// The common end of every way out: Escape comes here directly, and the window's close button
// through QDialog::closeEvent. Hence the second test of occupe_ and the flag fermee_, which keeps
// the handover from running twice.
void frmVectorisation::reject()
{
    if (occupe_) {
        fermetureDemandee_ = true;
        return;
    }
    if (!fermee_)
        Fermeture();
    QDialog::reject();
}

void frmVectorisation::Fermeture()
{
    fermee_ = true;
    // A dialog that is not on screen hands nothing over; fermee_ is already set, so a later
    // reject() does not try again.
    if (!isVisible())
        return;
    if (!SequencesVecto.empty()) {
        // Scaling happens here, at the handover, from the pixel profiles; a DXF saved earlier has
        // not altered them.
        std::vector<Sequence> mm = MettreAEchelleMachine(
            SequencesVecto, TableMachineCourante.CourseX, TableMachineCourante.CourseY);
        RemplacerProfilsSource(std::move(mm), ToleranceSimplification);
        // The factor is already in the coordinates, so a project scale other than 1 would apply a
        // second one. The preview is redrawn after both the profiles and the scale are in place.
        DefinirEchelleProjet(1.0f);
        RedessinerApercuSource();
    } else if (apercuSourceEfface_) {
        // A run blanked the source preview and nothing replaces its profiles: show them again.
        RedessinerApercuSource();
    }
    // The pictures can be large, and the dialog object outlives its closing until exec() returns,
    // so the memory is released now.
    ImageOriginale = QImage();
    ImageOriginaleRecadree = QImage();
    SequencesVecto.clear();
    SequencesVectoAffichage.clear();
    PointsTravail.clear();
    for (uikit::PictureBox *b : {pctCouleurRedim, pctNoirBlancRedim, pctVisuVecto}) {
        b->setPicture(QImage());
        b->Cls();
    }
}

bool frmVectorisation::eventFilter(QObject *objet, QEvent *event)
{
    // The filter sees the events of the whole application. Comparing window() restricts it to this
    // dialog's widgets, so Ctrl+V in the main window or in another dialog keeps its usual effect.
    if (event->type() == QEvent::KeyPress && objet->isWidgetType() &&
        static_cast<QWidget *>(objet)->window() == this) {
        auto *touche = static_cast<QKeyEvent *>(event);
        if (touche->key() == Qt::Key_V && (touche->modifiers() & Qt::ControlModifier)) {
            if (!occupe_)
                uikit::runClick(cmdImporterImage(1));
            // The key is consumed even during a pass, when no paste is started, so the focused
            // control does not receive it either.
            return true;
        }
    }
    return QDialog::eventFilter(objet, event);
}

// ---- Opening from the main window ----

frmVectorisation *VectorisationOuverte()
{
    return Ouverte().data();
}

void MontrerVectorisation(frmTarvelo &fenetre)
{
    // One dialog at a time: exec() below processes events, so this function could be entered again
    // while the first is open.
    if (Ouverte())
        return;
    auto vectorisation = std::make_unique<frmVectorisation>(&fenetre);
    Ouverte() = vectorisation.get();
    const QRect g = fenetre.geometry();
    // The dialog starts a fifth of the way down the main window and reaches nearly to its bottom.
    // For a height of 1000 it begins at 200 and is 800 high, less the small twips margin.
    vectorisation->setGeometry(g.left() + uikit::twipsToPixels(600),
                               g.top() + int(0.2 * g.height()),
                               g.width() - uikit::twipsToPixels(700),
                               g.height() - int(0.2 * g.height()) - uikit::twipsToPixels(110));
    // A hidden widget gets its resize event only when shown, so the limits computed by Load for
    // the initial size are brought up to date explicitly.
    vectorisation->MettreAJourLimitesAffichage();
    vectorisation->exec();
    // Destroyed before the main window is activated, so VectorisationOuverte() already returns
    // null when Activate runs.
    vectorisation.reset();
    fenetre.Activate();
}

void DechargerVectorisation()
{
    // During a pass the close is only recorded and takes effect when the pass ends, so callers
    // cannot assume the dialog is gone on return.
    if (frmVectorisation *v = Ouverte())
        v->close();
}

void BrancherVectorisation(frmTarvelo &fenetre)
{
    CrochetsFenetre().DechargerVectorisation = [] { DechargerVectorisation(); };
    // The handler holds the main window by reference, so that window must outlive the connection.
    uikit::onClick(fenetre.cmdImporterImage, [&fenetre] { MontrerVectorisation(fenetre); });
}
