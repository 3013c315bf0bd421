/*
 * Builds and runs the settings dialog, which edits the program's global settings in place.
 * Construction lays out the controls, connects their handlers, then loads the globals into the
 * controls. The cleaning coefficient takes effect as the bar moves, while mode and language wait
 * for the OK handler, which reads the options, updates the globals and writes both to the settings
 * file. The window is kept behind a guarded pointer, since an owner window may destroy it, and a
 * comparison of the mode before and after the modal run tells the caller whether it changed.
 */
#include "core/windows/informations.h"

#include "core/model/demarrage.h"
#include "core/model/format.h"
#include "core/model/gestion_ini.h"
#include "core/model/type_machine.h"
#include "platform/core/dialogs.h"
#include "texts/model/legendes_informations.h"
#include "ui_kit/click.h"
#include "ui_kit/pictures.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace {

const QString kParametres = QStringLiteral("Parametres");

// Small flag pictures beside the language options: stripes of colours, vertical or horizontal.
QPixmap Drapeau(std::initializer_list<QColor> bandes, bool verticales)
{
    QPixmap image(24, 16);
    QPainter peintre(&image);
    const int n = int(bandes.size());
    int i = 0;
    for (const QColor &couleur : bandes) {
        // Both edges come from the same integer formula, so stripes touch and fill the picture
        // even when n does not divide the side: 7 stripes over 16 rows start at 0, 2, 4, 6, 9, 11
        // and 13, and the last ends at 16.
        const QRect bande = verticales ? QRect(i * 24 / n, 0, (i + 1) * 24 / n - i * 24 / n, 16)
                                       : QRect(0, i * 16 / n, 24, (i + 1) * 16 / n - i * 16 / n);
        peintre.fillRect(bande, couleur);
        ++i;
    }
    peintre.setPen(Qt::gray);
    // A one-pixel pen draws one pixel beyond the given size, so 23 x 15 puts the border on the
    // edge of the 24 x 16 picture.
    peintre.drawRect(0, 0, 23, 15);
    return image;
}

QPixmap DrapeauLangue(int index)
{
    const QColor bleu(0, 35, 149), blanc(Qt::white), rouge(237, 41, 57);
    switch (index) {
    case 0:
        return Drapeau({bleu, blanc, rouge}, true);
    case 1: {
        QPixmap image = Drapeau({rouge, blanc, rouge, blanc, rouge, blanc, rouge}, false);
        // Nine rows are the height of the first four stripes (4 * 16 / 7 = 9), so the blue corner
        // stops on a stripe edge.
        QPainter(&image).fillRect(0, 0, 11, 9, QColor(60, 59, 110));
        return image;
    }
    case 2: {
        QPixmap image = Drapeau({QColor(1, 33, 105)}, false);
        QPainter peintre(&image);
        peintre.setPen(QPen(blanc, 4));
        peintre.drawLine(0, 0, 24, 16);
        peintre.drawLine(0, 16, 24, 0);
        // Both white bars are painted before the red ones, which are two pixels narrower: white
        // covers columns 9 to 14 and red 10 to 13, leaving a one-pixel white edge on each side.
        peintre.fillRect(9, 0, 6, 16, blanc);
        peintre.fillRect(0, 5, 24, 6, blanc);
        peintre.fillRect(10, 0, 4, 16, QColor(200, 16, 46));
        peintre.fillRect(0, 6, 24, 4, QColor(200, 16, 46));
        return image;
    }
    case 3:
        return Drapeau({Qt::black, QColor(221, 0, 0), QColor(255, 206, 0)}, false);
    default:
        // The middle colour is given twice to make its band double height: rows 4 to 11 of 16.
        return Drapeau(
            {QColor(170, 21, 27), QColor(241, 191, 0), QColor(241, 191, 0), QColor(170, 21, 27)},
            false);
    }
}

} // namespace

// The order matters: loading dereferences the controls and relies on the bar's change handler
// being connected.
frmInformations::frmInformations(QWidget *parent) : QDialog(parent)
{
    Construire();
    Charger();
}

void frmInformations::Construire()
{
    setObjectName(QStringLiteral("frmInformations"));
    setWindowTitle(QStringLiteral("Tarvelo"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    // Returns the widget so that a call can be chained, but as a plain QWidget, so only QWidget
    // functions can follow.
    const auto nommer = [](QWidget *w, const char *nom) {
        w->setObjectName(QLatin1String(nom));
        return w;
    };

    // Language.
    frmLangue = new QGroupBox(
        QStringLiteral("Langue (prise en compte au prochain démarrage du logiciel)"), this);
    nommer(frmLangue, "frmLangue");
    auto *grilleLangue = new QGridLayout(frmLangue);
    const char *textesLangue[] = {"Français", "US english", "UK english", "Deutsch", "Espanol"};
    // The index i links three lists that must keep the same order: these captions, the flags of
    // DrapeauLangue and the stored values of ValeursLangue.
    for (int i = 0; i < 5; ++i) {
        auto *drapeau = new QLabel(frmLangue);
        drapeau->setPixmap(DrapeauLangue(i));
        optLangue[std::size_t(i)] = new QRadioButton(QString::fromUtf8(textesLangue[i]), frmLangue);
        // The five options share one object name; the "index" property tells them apart.
        nommer(optLangue[std::size_t(i)], "optLangue")->setProperty("index", i);
        grilleLangue->addWidget(drapeau, i, 0);
        grilleLangue->addWidget(optLangue[std::size_t(i)], i, 1);
    }
    grilleLangue->setColumnStretch(1, 1);
    // Stays selected when the stored language matches none of ValeursLangue, and OK then stores
    // "francais".
    optLangue[0]->setChecked(true);

    // About.
    frmAPropos = new QGroupBox(QStringLiteral("A propos"), this);
    nommer(frmAPropos, "frmAPropos");
    auto *colonneAPropos = new QVBoxLayout(frmAPropos);
    auto *icone = new QLabel(frmAPropos);
    icone->setPixmap(uikit::pixmap(QStringLiteral("splash"), QSize(48, 48)));
    lblTitre = new QLabel(QStringLiteral("Tarvelo\r\nDécoupe de blocs de mousse au fil chaud"),
                          frmAPropos);
    nommer(lblTitre, "lblTitre");
    QFont gras = lblTitre->font();
    gras.setBold(true);
    lblTitre->setFont(gras);
    lblVersion = new QLabel(TexteVersion("Version "), frmAPropos);
    nommer(lblVersion, "lblVersion");
    lblSiteWeb = new QLabel(QStringLiteral("https://tarvelo.example"), frmAPropos);
    nommer(lblSiteWeb, "lblSiteWeb");
    lblTraduction = new QLabel(frmAPropos);
    nommer(lblTraduction, "lblTraduction");
    for (QWidget *w : {static_cast<QWidget *>(icone), static_cast<QWidget *>(lblTitre),
                       static_cast<QWidget *>(lblVersion), static_cast<QWidget *>(lblSiteWeb),
                       static_cast<QWidget *>(lblTraduction)}) {
        colonneAPropos->addWidget(w);
    }
    colonneAPropos->addStretch();

    // Settings: cleaning coefficient and mode.
    frmParametres = new QGroupBox(QStringLiteral("Paramètres"), this);
    nommer(frmParametres, "frmParametres");
    frmReglageNettoyage =
        new QGroupBox(QStringLiteral("Nettoyage des fichiers .dxf"), frmParametres);
    nommer(frmReglageNettoyage, "frmReglageNettoyage");
    hscNettoyageDXF = new QScrollBar(Qt::Horizontal, frmReglageNettoyage);
    nommer(hscNettoyageDXF, "hscNettoyageDXF");
    hscNettoyageDXF->setRange(NettoyageMini, NettoyageMaxi);
    hscNettoyageDXF->setPageStep(100);
    // Set before the handler is connected, so building the window does not touch CoeffNett.
    hscNettoyageDXF->setValue(NettoyageParDefaut);
    hscNettoyageDXF->setMinimumWidth(200);
    imgMoinsDePoints = new QLabel(QStringLiteral("−"), frmReglageNettoyage);
    nommer(imgMoinsDePoints, "imgMoinsDePoints")->setToolTip(QStringLiteral("Moins de points"));
    imgPlusDePoints = new QLabel(QStringLiteral("+"), frmReglageNettoyage);
    nommer(imgPlusDePoints, "imgPlusDePoints")->setToolTip(QStringLiteral("Plus de points"));
    cmdNettoyageValeurDefaut = new QPushButton(frmReglageNettoyage);
    nommer(cmdNettoyageValeurDefaut, "cmdNettoyageValeurDefaut");
    cmdNettoyageValeurDefaut->setToolTip(QStringLiteral("Cliquer pour valeur par défaut"));
    // Otherwise this button would become the default one when focused, and Enter would reset the
    // coefficient instead of validating.
    cmdNettoyageValeurDefaut->setAutoDefault(false);
    cmdNettoyageValeurDefaut->setStyleSheet(
        QStringLiteral("QPushButton { background-color: white; font-weight: bold; }"));
    auto *grilleNettoyage = new QGridLayout(frmReglageNettoyage);
    grilleNettoyage->addWidget(imgMoinsDePoints, 0, 0);
    grilleNettoyage->addWidget(hscNettoyageDXF, 0, 1);
    grilleNettoyage->addWidget(imgPlusDePoints, 0, 2);
    grilleNettoyage->addWidget(cmdNettoyageValeurDefaut, 1, 1, Qt::AlignHCenter);

    frmModeExpert = new QGroupBox(QStringLiteral("Fonctionnement Normal / Expert"), frmParametres);
    nommer(frmModeExpert, "frmModeExpert");
    chkActiverLeChangementDeMode =
        new QCheckBox(QStringLiteral("Activer le changement de mode"), frmModeExpert);
    nommer(chkActiverLeChangementDeMode, "chkActiverLeChangementDeMode");
    const char *textesMode[] = {"Mode Normal", "Mode Expert"};
    auto *colonneMode = new QVBoxLayout(frmModeExpert);
    colonneMode->addWidget(chkActiverLeChangementDeMode);
    for (int i = 0; i < 2; ++i) {
        // Radio buttons exclude each other within one parent, so the mode options need their own
        // box to stay independent of the language options.
        optNormalExpert[std::size_t(i)] =
            new QRadioButton(QLatin1String(textesMode[i]), frmModeExpert);
        nommer(optNormalExpert[std::size_t(i)], "optNormalExpert")->setProperty("index", i);
        colonneMode->addWidget(optNormalExpert[std::size_t(i)]);
    }
    optNormalExpert[0]->setChecked(true);
    auto *colonneParametres = new QVBoxLayout(frmParametres);
    colonneParametres->addWidget(frmReglageNettoyage);
    colonneParametres->addWidget(frmModeExpert);

    cmdOK = new QPushButton(QStringLiteral("OK"), this);
    nommer(cmdOK, "cmdOK");
    cmdOK->setDefault(true);

    auto *grille = new QGridLayout(this);
    grille->addWidget(frmLangue, 0, 0);
    grille->addWidget(frmAPropos, 1, 0);
    grille->addWidget(frmParametres, 0, 1, 2, 1);
    grille->addWidget(cmdOK, 2, 1, Qt::AlignRight);
    // The window follows its layout's size hint, so it adapts when AppliquerLegendes sets longer
    // or shorter texts.
    grille->setSizeConstraint(QLayout::SetFixedSize);

    // The scroll bar's valueChanged is its Change; buttons, the box and the options run their
    // handlers through the kit, so code can click them as a user does.
    connect(hscNettoyageDXF, &QScrollBar::valueChanged, this,
            &frmInformations::hscNettoyageDXF_Change);
    uikit::onClick(cmdNettoyageValeurDefaut, [this] { cmdNettoyageValeurDefaut_Click(); });
    uikit::onClick(chkActiverLeChangementDeMode, [this] { chkActiverLeChangementDeMode_Click(); });
    for (int i = 0; i < 2; ++i) {
        uikit::onOptionClick(optNormalExpert[std::size_t(i)],
                             [this, i] { optNormalExpert_Click(i); });
    }
    uikit::onClick(cmdOK, [this] { cmdOK_Click(); });
}

void frmInformations::Charger()
{
    // A hand-edited coefficient outside the bar is brought into it, and the bar's change
    // handling makes it the coefficient in force.
    const double coeff = std::isfinite(CoeffNett) ? ArrondiPair(CoeffNett) : NettoyageParDefaut;
    // Clamped before the conversion to int, because converting a double outside the int range is
    // undefined. A rounded coefficient of 7200 loads as 5000.
    hscNettoyageDXF->setValue(int(std::clamp<double>(coeff, NettoyageMini, NettoyageMaxi)));
    // The bar signals only a real change. When the value loaded is the 3000 set at construction,
    // the handler does not run, so the caption is written here.
    cmdNettoyageValeurDefaut->setText(FormaterNombre(hscNettoyageDXF->value(), u"#####0"));

    // Text other than exactly "Expert" loads as Normal.
    const bool expert = ModeNormalExpert == QLatin1String("Expert");
    optNormalExpert[expert ? 1 : 0]->setChecked(true);
    // In Normal mode the options start greyed, so choosing Expert takes two steps: tick the box,
    // then pick the option.
    ActiverOptionsMode(expert);
    chkActiverLeChangementDeMode->setChecked(expert);

    for (std::size_t i = 0; i < ValeursLangue.size(); ++i) {
        if (Langue == QLatin1String(ValeursLangue[i])) {
            optLangue[i]->setChecked(true);
        }
    }
}

void frmInformations::AppliquerLegendes(const LegendesInformations &legendes)
{
    lblVersion->setText(TexteVersion(legendes.PrefixeVersion));
    lblTraduction->setText(QString::fromUtf8(legendes.Traduction));
    frmAPropos->setTitle(QString::fromUtf8(legendes.APropos));
    frmModeExpert->setTitle(QString::fromUtf8(legendes.ModeExpert));
    chkActiverLeChangementDeMode->setText(QString::fromUtf8(legendes.ActiverChangementDeMode));
    optNormalExpert[0]->setText(QString::fromUtf8(legendes.ModeNormal));
    optNormalExpert[1]->setText(QString::fromUtf8(legendes.ModeExpertOption));
}

// Only greys the options: the checked one stays checked, and cmdOK_Click reads it even while
// disabled.
void frmInformations::ActiverOptionsMode(bool actif)
{
    optNormalExpert[0]->setEnabled(actif);
    optNormalExpert[1]->setEnabled(actif);
}

// Runs for changes made by the user or by code; the default button's caption doubles as the
// read-out of the value.
void frmInformations::hscNettoyageDXF_Change(int valeur)
{
    // In force for the next drawing file opened; never written to the settings file.
    CoeffNett = float(valeur);
    cmdNettoyageValeurDefaut->setText(FormaterNombre(CoeffNett, u"####0"));
}

void frmInformations::cmdNettoyageValeurDefaut_Click()
{
    hscNettoyageDXF->setValue(NettoyageParDefaut);
    // Needed when the bar already stands at the default: setValue then signals nothing and the
    // handler does not run.
    CoeffNett = float(NettoyageParDefaut);
}

void frmInformations::chkActiverLeChangementDeMode_Click()
{
    switch (chkActiverLeChangementDeMode->checkState()) {
    case Qt::Checked:
        ActiverOptionsMode(true);
        break;
    case Qt::Unchecked:
        ActiverOptionsMode(false);
        break;
    case Qt::PartiallyChecked:
        break;
    }
}

void frmInformations::optNormalExpert_Click(int index)
{
    // The visibility test keeps the warning quiet when the option is set while the window is
    // hidden, as during loading. The message only informs; the choice stands.
    if (index == 1 && isVisible()) {
        platform::dialogs().message(QString::fromUtf8(TexteAvertissementModeExpert));
    }
}

// Common end of OK, Escape and the close box, so there is no way to cancel. The mode is set before
// the slider callback, so code run by the callback already sees the new mode.
void frmInformations::cmdOK_Click()
{
    ModeNormalExpert =
        optNormalExpert[1]->isChecked() ? QStringLiteral("Expert") : QStringLiteral("Normal");
    // Calling an empty std::function throws, hence the test: the callback is unset until the main
    // window supplies it. It runs at each validation in Normal mode, not only when the mode has
    // changed.
    if (ModeNormalExpert == QLatin1String("Normal") && ReglerCurseursModeNormal) {
        ReglerCurseursModeNormal(CalculerCurseursModeNormal(TableMachineCourante));
    }
    EcrireCleIni(kParametres, QStringLiteral("ModeNormalExpert"), ModeNormalExpert);
    for (std::size_t i = 0; i < ValeursLangue.size(); ++i) {
        if (optLangue[i]->isChecked()) {
            Langue = QLatin1String(ValeursLangue[i]);
        }
    }
    EcrireCleIni(kParametres, QStringLiteral("Langue"), Langue);
    // Hides the dialog and ends exec(). The base function is called directly and does not come
    // back through reject().
    QDialog::accept();
}

// QDialog::reject is not called, so Escape also ends with the Accepted result.
void frmInformations::reject()
{
    cmdOK_Click();
}

void frmInformations::closeEvent(QCloseEvent *event)
{
    // The event is refused because the OK handler hides the window itself through accept().
    event->ignore();
    cmdOK_Click();
}

namespace {

// Owned by its owner window once shown over it, else by nobody until DetruireFenetreInformations;
// built again only if it was destroyed.
QPointer<frmInformations> &Instance()
{
    // The QPointer turns null when the owner window deletes the dialog, so no stale address is
    // left for the functions below.
    static QPointer<frmInformations> fenetre;
    return fenetre;
}

frmInformations *FenetreInformationsSiChargee()
{
    return Instance().data();
}

} // namespace

frmInformations &FenetreInformations()
{
    if (!Instance()) {
        // A window built again reloads the globals, but it has the construction texts and an empty
        // ReglerCurseursModeNormal until both are set again.
        Instance() = new frmInformations;
    }
    return *Instance();
}

void DetruireFenetreInformations()
{
    // Deleting null does nothing, so this may be called when the dialog was never built or has
    // already gone with its owner.
    delete FenetreInformationsSiChargee();
}

bool AfficherInformations(QWidget *proprietaire)
{
    frmInformations &fenetre = FenetreInformations();
    if (proprietaire && fenetre.parentWidget() != proprietaire) {
        // The flags are passed again because setParent with a parent alone clears the window
        // flags, which would embed the dialog in its owner as a child widget.
        fenetre.setParent(proprietaire, fenetre.windowFlags());
    }
    // A copy, because the OK handler overwrites the global during exec(). Going to Expert and back
    // to Normal before closing returns false.
    const QString modeAvant = ModeNormalExpert;
    fenetre.exec();
    return ModeNormalExpert != modeAvant;
}
