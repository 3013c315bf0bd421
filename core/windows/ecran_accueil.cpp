/*
 * Builds the start-up window, a frameless one that stays on top, and manages its single instance.
 * The constructor places every child at fixed pixel positions: the last-machine panel on the left,
 * the detected-interface panel on the right, and three lines with red crosses between them. It
 * then calls Load, which hides the parts that depend on a detection result. EcranAccueil creates
 * the window on first use, EcranAccueilCharge asks whether it exists without creating it, and
 * DetruireEcranAccueil must run before the application object goes.
 */
#include "core/windows/ecran_accueil.h"

#include "core/model/demarrage.h"

#include <QCheckBox>
#include <QFont>
#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QScreen>

#include <memory>

namespace {

// Window and panel geometry, pixels (see the drawing in the header).
constexpr int LargeurAccueil = 731; // 10,965 twips
constexpr int HauteurAccueil = 568; // 8,520 twips
constexpr int Bordure = 12;
// This rectangle and the next are relative to pctCadreSplash, not to the window, whose origin lies
// 12 pixels further up and left.
constexpr QRect CadreDerniereMachine(50, 190, 200, 100);
constexpr QRect CadreInterface(440, 150, 240, 200);
constexpr int HautPremiereMemoire = 90; // tops of the memory boxes inside their panel
// The three tops are 90, 124 and 158; with boxes 24 high the last ends at 182, inside the panel's
// height of 200.
constexpr int PasMemoires = 34;

QFrame *Panneau(QWidget *parent, const QRect &rect)
{
    auto *panneau = new QFrame(parent);
    panneau->setFrameShape(QFrame::Box);
    panneau->setGeometry(rect);
    return panneau;
}

QLabel *Etiquette(QWidget *parent, const QString &texte, const QRect &rect)
{
    auto *etiquette = new QLabel(texte, parent);
    etiquette->setGeometry(rect);
    return etiquette;
}

// A child widget does not paint its own background by default, so the palette colour would stay
// invisible without the auto-fill flag.
void Colorer(QWidget *controle, QColor fond)
{
    QPalette palette = controle->palette();
    palette.setColor(QPalette::Window, fond);
    controle->setPalette(palette);
    controle->setAutoFillBackground(true);
}

// Only a guard: the window must go while the application object exists, so no static owns it.
QPointer<frmSplashScreen> &Instance()
{
    // The pointer turns null by itself when the window is deleted, so a later EcranAccueil()
    // builds a new one.
    static QPointer<frmSplashScreen> instance;
    return instance;
}

} // namespace

LigneAccueil::LigneAccueil(QWidget *parent, QPoint de, QPoint a, QColor couleur, int epaisseur)
    : QWidget(parent), de_(de), a_(a), couleur_(couleur), epaisseur_(epaisseur)
{
    // The widget covers the whole rectangle around its line, so clicks on controls beneath that
    // rectangle must pass through.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    // One stroke of each cross runs upwards, so the corners are put in order first to get a
    // positive size. The margin keeps the pen's thickness from being clipped at the widget's edge.
    setGeometry(QRect(de, a).normalized().adjusted(-epaisseur, -epaisseur, epaisseur, epaisseur));
}

void LigneAccueil::paintEvent(QPaintEvent *)
{
    QPainter peintre(this);
    peintre.setRenderHint(QPainter::Antialiasing);
    peintre.setPen(QPen(couleur_, epaisseur_));
    // The end points are stored in the parent's coordinates but the painter works in the widget's.
    // A line of thickness 4 from (249, 239) to (438, 251) puts the widget at (245, 235) and is
    // drawn from (4, 4) to (193, 16).
    peintre.drawLine(de_ - pos(), a_ - pos());
}

frmSplashScreen::frmSplashScreen()
    : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("frmSplashScreen"));
    setFixedSize(LargeurAccueil, HauteurAccueil);
    Colorer(this, QColor(CouleurFond));

    pctCadreSplash = new QFrame(this);
    pctCadreSplash->setObjectName(QStringLiteral("pctCadreSplash"));
    pctCadreSplash->setGeometry(Bordure, Bordure, LargeurAccueil - 2 * Bordure,
                                HauteurAccueil - 2 * Bordure);
    Colorer(pctCadreSplash, Qt::white);

    imgSplashTarvelo = new QLabel(QStringLiteral("Tarvelo"), pctCadreSplash);
    imgSplashTarvelo->setObjectName(QStringLiteral("imgSplashTarvelo"));
    imgSplashTarvelo->setGeometry(0, 20, pctCadreSplash->width(), 90);
    imgSplashTarvelo->setAlignment(Qt::AlignCenter);
    QFont titre(QStringLiteral("Arial"), 40, QFont::Bold);
    imgSplashTarvelo->setFont(titre);
    imgSplashTarvelo->setStyleSheet(QStringLiteral("color: rgb(0, 128, 128);"));

    pcbDerniereMachine = Panneau(pctCadreSplash, CadreDerniereMachine);
    pcbDerniereMachine->setObjectName(QStringLiteral("pcbDerniereMachine"));
    lblDerniereMachine = Etiquette(pcbDerniereMachine, QStringLiteral("Dernière machine utilisée"),
                                   QRect(8, 8, 184, 20));
    lblDerniereMachine->setObjectName(QStringLiteral("lblDerniereMachine"));
    chkDerniereMachine = new QCheckBox(pcbDerniereMachine);
    chkDerniereMachine->setObjectName(QStringLiteral("chkDerniereMachine"));
    chkDerniereMachine->setGeometry(8, 40, 184, 22);
    chkDerniereMachine->setChecked(true);
    imgPandricv10 = Etiquette(pcbDerniereMachine, QString(), QRect(8, 66, 80, 30));
    imgPandricv10->setObjectName(QStringLiteral("imgPandricv10"));
    imgPandricv12 = Etiquette(pcbDerniereMachine, QString(), QRect(100, 66, 80, 30));
    imgPandricv12->setObjectName(QStringLiteral("imgPandricv12"));

    pcbInterfaceDetectee = Panneau(pctCadreSplash, CadreInterface);
    pcbInterfaceDetectee->setObjectName(QStringLiteral("pcbInterfaceDetectee"));
    lblDetectionInterface = Etiquette(pcbInterfaceDetectee, QString(), QRect(8, 8, 224, 36));
    lblDetectionInterface->setObjectName(QStringLiteral("lblDetectionInterface"));
    lblDetectionInterface->setWordWrap(true);
    Colorer(lblDetectionInterface, QColor(VertDetection));
    lblNomMachinesMemoire = Etiquette(
        pcbInterfaceDetectee, QStringLiteral("Nom des machines en mémoire"), QRect(8, 56, 224, 22));
    lblNomMachinesMemoire->setObjectName(QStringLiteral("lblNomMachinesMemoire"));

    // A line runs from the middle of the last-machine panel's right edge to the left of memory
    // box i; its red cross sits on the line's middle.
    const QPoint depart(CadreDerniereMachine.right(), CadreDerniereMachine.center().y());
    for (int i = 0; i < 3; ++i) {
        auto *memoire = new QCheckBox(pcbInterfaceDetectee);
        // The three boxes share one object name and are told apart by their "index" property; the
        // lines and strokes below do the same.
        memoire->setObjectName(QStringLiteral("chkMemoiresVexlor"));
        memoire->setProperty("index", i);
        memoire->setGeometry(8, HautPremiereMemoire + i * PasMemoires, 224, 24);
        chkMemoiresVexlor[i] = memoire;

        // The box's geometry is relative to its panel while the line belongs to pctCadreSplash,
        // hence the added panel top: 150 + 101 = 251 for the first box, then 285 and 319. The line
        // stops 2 pixels before the panel.
        const QPoint arrivee(CadreInterface.left() - 2,
                             CadreInterface.top() + memoire->geometry().center().y());
        // Created after both panels with the same parent, so it is stacked above them; its cross,
        // created next, lies above the line.
        auto *ligne = new LigneAccueil(pctCadreSplash, depart, arrivee, QColor(VertLigne), 4);
        ligne->setObjectName(QStringLiteral("lineCorrespondance"));
        ligne->setProperty("index", i);
        lineCorrespondance[i] = ligne;

        const QPoint milieu = (depart + arrivee) / 2;
        constexpr int demi = 12;
        auto *croix1 = new LigneAccueil(pctCadreSplash, milieu + QPoint(-demi, -demi),
                                        milieu + QPoint(demi, demi), QColor(RougeVerdict), 4);
        auto *croix2 = new LigneAccueil(pctCadreSplash, milieu + QPoint(-demi, demi),
                                        milieu + QPoint(demi, -demi), QColor(RougeVerdict), 4);
        croix1->setObjectName(QStringLiteral("lineRouge"));
        croix1->setProperty("index", 2 * i);
        croix2->setObjectName(QStringLiteral("lineRouge"));
        croix2->setProperty("index", 2 * i + 1);
        // Box i owns strokes 2i and 2i + 1, so box 2 has 4 and 5, matching their "index"
        // properties.
        lineRouge[2 * i] = croix1;
        lineRouge[2 * i + 1] = croix2;
    }

    lblPasDeCorrespondance =
        Etiquette(pctCadreSplash, QString(), QRect(20, 390, pctCadreSplash->width() - 40, 60));
    lblPasDeCorrespondance->setObjectName(QStringLiteral("lblPasDeCorrespondance"));
    lblPasDeCorrespondance->setAlignment(Qt::AlignCenter);
    lblPasDeCorrespondance->setWordWrap(true);
    lblPasDeCorrespondance->setFont(QFont(QStringLiteral("Arial"), 12, QFont::Bold));

    cmdPause = new QPushButton(QStringLiteral("Pause"), pctCadreSplash);
    cmdPause->setObjectName(QStringLiteral("cmdPause"));
    cmdPause->setToolTip(QStringLiteral("Pause"));
    cmdPause->setGeometry(pctCadreSplash->width() - 110, pctCadreSplash->height() - 44, 90, 30);
    connect(cmdPause, &QPushButton::clicked, this, [this] { cmdPause_Click(); });

    // Without a screen the window keeps its default position. rect().center() is half the fixed
    // size set above: on an available area of 1920 x 1080, (959, 539) - (365, 283) puts the corner
    // at (594, 256).
    if (const QScreen *ecran = QGuiApplication::primaryScreen())
        move(ecran->availableGeometry().center() - rect().center());
    // Must stay last: Load uses the children created above without testing their pointers.
    Load();
}

// Children hidden explicitly stay hidden when the window is shown, until each is shown by its own
// call. Texts, ticks and PauseSplash are not reset here.
void frmSplashScreen::Load()
{
    imgPandricv10->hide();
    imgPandricv12->hide();
    for (auto *ligne : lineCorrespondance)
        ligne->hide();
    for (auto *ligne : lineRouge)
        ligne->hide();
    lblNomMachinesMemoire->hide();
    lblPasDeCorrespondance->hide();
    for (auto *memoire : chkMemoiresVexlor)
        memoire->hide();
}

void frmSplashScreen::cmdPause_Click()
{
    // Flipped before the caption is chosen, so the button names what the next click will do.
    PauseSplash = !PauseSplash;
    cmdPause->setText(PauseSplash ? QStringLiteral("Reprise") : QStringLiteral("Pause"));
}

void frmSplashScreen::AfficherVerdict(const QString &texte, QRgb couleur)
{
    lblPasDeCorrespondance->setText(texte);
    QPalette palette = lblPasDeCorrespondance->palette();
    // QLabel draws its text in the WindowText role. QColor ignores the alpha part of a QRgb, so
    // the text is opaque.
    palette.setColor(QPalette::WindowText, QColor(couleur));
    lblPasDeCorrespondance->setPalette(palette);
    // Needed because Load hid the label.
    lblPasDeCorrespondance->show();
}

frmSplashScreen &EcranAccueil()
{
    // Creates the window without showing it. The reference returned is valid until
    // DetruireEcranAccueil.
    if (!Instance())
        Instance() = new frmSplashScreen;
    return *Instance();
}

bool EcranAccueilCharge()
{
    return Instance() != nullptr;
}

void DetruireEcranAccueil()
{
    // Deleting a null pointer does nothing, so a call without a window, or a second call, has no
    // effect.
    delete Instance().data();
}
