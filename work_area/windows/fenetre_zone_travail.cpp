/*
 * Connects the work-area widgets to the ZoneTravail model and paints that model back on screen.
 * Widget signals, filtered field events and previewed keys are turned into model calls, and
 * Dessiner() then brings the widgets in line with whatever the model now holds. The model keeps
 * the tool state, drawing lists, texts and requests; this class keeps little beyond the design
 * geometry of the entry band, the last modifier mask and a re-entrancy flag. That flag matters
 * because copying the model to the widgets can itself move the focus, which would otherwise come
 * back as user input. Model calls must come before Dessiner(), which shows only what the model has
 * already recorded.
 */
#include "work_area/windows/fenetre_zone_travail.h"

#include "core/model/boucles_machine.h"
#include "core/model/fonctions.h"
#include "platform/core/dialogs.h"
#include "texts/model/textes.h"
#include "ui_kit/click.h"
#include "ui_kit/drag_manager.h"
#include "ui_kit/key_filter.h"
#include "ui_kit/picture_box.h"
#include "ui_kit/pictures.h"
#include "ui_kit/units.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFocusEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QSlider>
#include <QTabWidget>
#include <QTimer>

#include <algorithm>
#include <cmath>

namespace {

constexpr int CodeEntree = Touches::CodeEntree;
// Room between an entry box and the next caption of the entry band, as designed (pixels).
constexpr int EcartLegende = 8;

uikit::DrawStyle StyleKit(StyleTrait s)
{
    switch (s) {
    case StyleTrait::Plein:
        return uikit::DrawStyle::Solid;
    case StyleTrait::Tirets:
        return uikit::DrawStyle::Dash;
    case StyleTrait::Pointilles:
        return uikit::DrawStyle::Dot;
    case StyleTrait::TiretPoint:
        return uikit::DrawStyle::DashDot;
    }
    // Reached only by a value outside the four cases, which is then drawn solid.
    return uikit::DrawStyle::Solid;
}

// Pictures of the custom pointers, by their number in the window's pointer list.
QString ImagePointeurZone(int image)
{
    switch (image) {
    case 1:
        return QStringLiteral("cursor_measure");
    case 4:
        return QStringLiteral("cursor_rotate");
    case 5:
        return QStringLiteral("cursor_stretch");
    case 6:
        return QStringLiteral("cursor_select_toggle");
    case 10:
        return QStringLiteral("cursor_split");
    case 12:
        return QStringLiteral("cursor_first_point");
    // Numbers without a case of their own share the move picture, so a new pointer number shows
    // that one until it gets a case here.
    default:
        return QStringLiteral("cursor_move");
    }
}

// The source of a drag that ends over the work area, told apart by the control's name.
SourceGlisser SourceDe(const QWidget *source)
{
    // The match is on objectName, so renaming one of these picture boxes cuts off its drags
    // without a build error. A null source matches no name and ends as Autre, which SurvolGlisser
    // and DeposerGlisser both ignore.
    const QString nom = source ? source->objectName() : QString();
    if (nom == QLatin1String("pctSequ")) {
        return SourceGlisser::ApercuSource;
    }
    if (nom == QLatin1String("pctAjoutPoint")) {
        return SourceGlisser::AjoutPoint;
    }
    if (nom == QLatin1String("pctTransf")) {
        return SourceGlisser::ZoneTravail;
    }
    return SourceGlisser::Autre;
}

// Used when the model is copied to the buttons: signals are blocked so the copy does not run the
// handlers meant for the user's own clicks. A null button is accepted, which the tool options need
// because one slot has no button.
void Cocher(QAbstractButton *case_, bool coche)
{
    if (case_ && case_->isChecked() != coche) {
        const QSignalBlocker bloque(case_);
        case_->setChecked(coche);
    }
}

// Writes only a text that differs, because setText() moves the cursor to the end and drops the
// selection. Dessiner() runs on every mouse move, so an unconditional write would disturb a field
// being edited. Unlike Cocher, it needs a non-null field.
void DonnerTexte(QLineEdit *champ, const QString &texte)
{
    if (champ->text() != texte) {
        const QSignalBlocker bloque(champ);
        champ->setText(texte);
    }
}

// A field the Tab key moves to, or one the user still reaches with a click.
void ArretTabulation(QWidget *champ, bool arret)
{
    champ->setFocusPolicy(arret ? Qt::StrongFocus : Qt::ClickFocus);
}

// A Tab (or Shift+Tab) focus-out validates the field; the focus going to a message box or
// another program leaves the edit as it is.
enum class SortieChamp
{
    Tabulation,
    Autre,
    Ignoree
};
SortieChamp Sortie(const QFocusEvent *f)
{
    switch (f->reason()) {
    case Qt::TabFocusReason:
    case Qt::BacktabFocusReason:
        return SortieChamp::Tabulation;
    case Qt::ActiveWindowFocusReason:
    case Qt::PopupFocusReason:
        return SortieChamp::Ignoree;
    // Every other reason, such as a mouse click on another widget, still counts as leaving the
    // field: the model is told, but with its Tab argument false.
    default:
        return SortieChamp::Autre;
    }
}

} // namespace

// The design positions are read here, before the first Dessiner() can move anything. Read later,
// they would include earlier shifts and the band could not return to its layout. The captions,
// their boxes and lblDimensionSelection are dereferenced at once, so they must exist and be laid
// out before construction.
FenetreZoneTravail::FenetreZoneTravail(const ControlesZoneTravail &controles, QObject *parent)
    : QObject(parent), c_(controles),
      gaucheDimensionSelection_(controles.lblDimensionSelection->x())
{
    for (size_t i = 0; i < 2; ++i) {
        gauchesLegendes_[i] = controles.lblMesures[i]->x();
        largeursLegendes_[i] = controles.lblMesures[i]->width();
        gauchesSaisies_[i] = controles.txtMesures[i]->x();
    }
    Connecter();
}

ZoneTravail &FenetreZoneTravail::Zone() const
{
    return ZoneTravailProgramme();
}

// Runs once, from the constructor. A second call would add a second set of connections, and each
// mouse event would reach the model twice.
void FenetreZoneTravail::Connecter()
{
    uikit::PictureBox *pct = c_.pctTransf;
    connect(pct, &uikit::PictureBox::mouseDown, this,
            [this](int b, int s, float x, float y) { SourisEnfoncee(b, s, x, y); });
    connect(pct, &uikit::PictureBox::mouseMove, this, [this](int b, int s, float x, float y) {
        Zone().MouseMove(b, s, x, y);
        Dessiner();
    });
    connect(pct, &uikit::PictureBox::mouseUp, this, [this](int b, int s, float x, float y) {
        // A press that started a drag and was released before the drag distance is a drag
        // dropped where it started, as the classic manual drag has it.
        if (b == uikit::LeftButton && Zone().Glisser.EnCours != GlisserOutil::Aucun) {
            // The drop must reach the model before MouseUp, while Glisser.EnCours still tells
            // which drag is pending.
            Zone().DragDrop(SourceGlisser::ZoneTravail, x, y, Modificateurs());
        }
        Zone().MouseUp(b, s, x, y);
        Dessiner();
    });
    connect(pct, &uikit::PictureBox::click, this, [this] {
        Zone().Click();
        Dessiner();
    });
    connect(pct, &uikit::PictureBox::dragOver, this,
            [this](QWidget *source, float x, float y, int) { SurvolGlisser(source, x, y); });
    connect(pct, &uikit::PictureBox::dragDrop, this,
            [this](QWidget *source, float x, float y) { DeposerGlisser(source, x, y); });
    uikit::DragManager &glisser = uikit::DragManager::instance();
    glisser.setDragIcon(pct, uikit::cursor(QStringLiteral("drag_selection")));
    // A tool drag released off the work area, or cancelled with Esc, has no drop.
    connect(&glisser, &uikit::DragManager::dropped, this, [this](QWidget *source, QWidget *cible) {
        // A drop on pctTransf itself is left to its dragDrop signal, handled by DeposerGlisser.
        // Without the test on the target, the model would be told both that the drag was dropped
        // and that it ended off the area.
        if (source == c_.pctTransf && cible != c_.pctTransf) {
            Zone().FinGlisserHorsZone();
            Dessiner();
        }
    });
    connect(&glisser, &uikit::DragManager::cancelled, this, [this](QWidget *source) {
        if (source == c_.pctTransf) {
            Zone().FinGlisserHorsZone();
            Dessiner();
        }
    });

    for (int i = 0; i < int(c_.optOutils.size()); ++i) {
        if (QAbstractButton *option = c_.optOutils[size_t(i)]) {
            // The slot's index is the tool number given to the model, so the order of optOutils
            // must follow the model's numbering. CopierVersControles uses the same index the other
            // way round.
            uikit::onOptionClick(option, [this, i] {
                Zone().ChoisirOutil(static_cast<int16_t>(i));
                Dessiner();
            });
        }
    }
    using Option = void (ZoneTravail::*)(bool);
    const std::pair<QAbstractButton *, Option> options[] = {
        {c_.chkZoomProjet, &ZoneTravail::ChangerZoomProjet},
        {c_.chkVoirPoints, &ZoneTravail::ChangerVoirPoints},
        {c_.chkCouleurProfils, &ZoneTravail::ChangerCouleurProfils},
    };
    for (const auto &[coche, changer] : options) {
        // The button and member pointer are captured by value because the options array is local
        // and gone when this method returns. The command table below relies on the same copying.
        uikit::onClick(coche, [this, coche, changer] {
            (Zone().*changer)(coche->isChecked());
            Dessiner();
        });
    }
    for (int i = 0; i < 3; ++i) {
        QAbstractButton *coche = c_.chkCentrer[size_t(i)];
        uikit::onClick(coche, [this, coche, i] {
            Zone().ChangerCentrer(i, coche->isChecked());
            Dessiner();
        });
    }
    uikit::onClick(c_.cmdAgrandirRetrecir, [this] {
        Zone().AgrandirRetrecir([this] {
            // Read inside the callback, so it is the state at the moment the model runs it. When
            // it is true, the icon becomes "shrink", MontrerBoutonsApercu receives false, and then
            // the window is laid out. Both hooks are optional and are tested before use.
            const bool agrandie = Zone().ZoneTravailAgrandie;
            c_.cmdAgrandirRetrecir->setIcon(
                uikit::icon(agrandie ? QStringLiteral("shrink") : QStringLiteral("enlarge")));
            if (c_.MontrerBoutonsApercu) {
                c_.MontrerBoutonsApercu(!agrandie);
            }
            if (c_.DisposerControlesFenetre) {
                c_.DisposerControlesFenetre();
            }
        });
        Dessiner();
    });
    uikit::onClick(c_.pctZoomInfo, [this] {
        Zone().MontrerAideZoom();
        Dessiner();
    });
    using Commande = void (ZoneTravail::*)();
    const std::pair<QAbstractButton *, Commande> commandes[] = {
        {c_.cmdPoubelle, &ZoneTravail::Supprimer},
        {c_.cmdInsererPoint, &ZoneTravail::InsererPoint},
        {c_.cmdDupliquer, &ZoneTravail::Dupliquer},
        {c_.cmdMiroir, &ZoneTravail::Miroir},
        {c_.cmdInverser, &ZoneTravail::Inverser},
    };
    for (const auto &[bouton, commande] : commandes) {
        uikit::onClick(bouton, [this, commande] {
            (Zone().*commande)();
            Dessiner();
        });
    }
    for (int i : {0, 1}) {
        uikit::onClick(c_.cmdUndo[size_t(i)], [this, i] {
            Zone().Annuler(i);
            Dessiner();
        });
    }

    // The slider rests at 0; -1 zooms in, +1 out. The wheel and the arrow keys move it once it
    // has the focus, which a click or the zoom-centre click gives it.
    c_.sliderZoom->setRange(-1, 1);
    c_.sliderZoom->setValue(0);
    c_.sliderZoom->setFocusPolicy(Qt::ClickFocus);
    connect(c_.sliderZoom, &QSlider::valueChanged, this, [this](int valeur) {
        if (valeur == 0) {
            return;
        }
        Zone().DefilerZoom(valeur);
        const QSignalBlocker bloque(c_.sliderZoom);
        // Going back to 0 lets the same direction work again. A wheel step takes the slider from 0
        // to 1, DefilerZoom(1) runs, and the reset makes the next step another change from 0 to 1.
        // Left at 1, the slider would already be at its limit and emit nothing. The blocker keeps
        // the reset from calling this handler again.
        c_.sliderZoom->setValue(0);
        Dessiner();
    });

    for (int i : {0, 1}) {
        QLineEdit *mesure = c_.txtMesures[size_t(i)];
        QLineEdit *bloc = c_.txtBloc[size_t(i)];
        uikit::installKeyFilter(mesure, [this](int16_t &code) {
            // The tool is tested at each key, not once at setup, since the same two boxes serve
            // several tools. Outside the transformation tools the key passes unfiltered, whereas
            // the block fields always take the whole-number filter.
            if (OutilTransformation(Zone().OutilCourant)) {
                FiltrerToucheDecimale(code);
            }
        });
        uikit::installKeyFilter(bloc, [](int16_t &code) { FiltrerToucheEntierPositif(code); });
        // textEdited fires for typing but not for setText(), so texts that Dessiner() writes into
        // the field are not sent back to the model as edits.
        connect(mesure, &QLineEdit::textEdited, this,
                [this, i](const QString &t) { Zone().txtMesures[size_t(i)].Texte = t; });
        connect(bloc, &QLineEdit::textEdited, this,
                [this, i](const QString &t) { Zone().txtBloc[size_t(i)] = t; });
        mesure->installEventFilter(this);
        bloc->installEventFilter(this);
        // At the start only the block fields are Tab stops. The FocusIn case of eventFilter
        // switches the groups as soon as one of the measure boxes gets the focus.
        ArretTabulation(mesure, false);
        ArretTabulation(bloc, true);
    }
    QWidget::setTabOrder(c_.txtMesures[0], c_.txtMesures[1]);
    QWidget::setTabOrder(c_.txtBloc[0], c_.txtBloc[1]);

    // The pointer over the window's own surface, off the picture boxes, clears their feedback.
    fenetre_ = c_.pctTransf->window();
    if (fenetre_ && fenetre_ != c_.pctTransf) {
        // Without tracking, Qt sends move events only while a button is held, and the feedback
        // would stay when the pointer simply leaves a picture box.
        fenetre_->setMouseTracking(true);
        fenetre_->installEventFilter(this);
    }

    if (c_.SSTab1) {
        connect(c_.SSTab1, &QTabWidget::currentChanged, this,
                [this](int onglet) { Zone().OngletProjet = onglet == 0; });
    }
}

// Watches the window and the four entry fields. It returns false on every path, so the widgets
// still handle their own events after the model has been told. Since a filter runs before its
// target, a field has not yet reacted to the event when this code sees it.
bool FenetreZoneTravail::eventFilter(QObject *objet, QEvent *event)
{
    if (objet == fenetre_) {
        if (event->type() == QEvent::MouseMove) {
            Zone().FenetreMouseMove();
            Dessiner();
        }
        return false;
    }
    const auto index = [](const auto &champs, QObject *o) {
        for (int i : {0, 1}) {
            if (champs[size_t(i)] == o) {
                return i;
            }
        }
        return -1;
    };
    const int mesure = index(c_.txtMesures, objet);
    const int bloc = index(c_.txtBloc, objet);
    if (mesure < 0 && bloc < 0) {
        return false;
    }
    auto *champ = static_cast<QLineEdit *>(objet);
    ZoneTravail &z = Zone();
    switch (event->type()) {
    case QEvent::FocusIn:
        // Tab moves between the two fields of the group that has the focus; the other group
        // is still reached with a click.
        for (int i : {0, 1}) {
            // For example, focus entering txtBloc[1] gives bloc = 1 and mesure = -1: both block
            // fields become Tab stops and both measure boxes become click-only.
            ArretTabulation(c_.txtMesures[size_t(i)], mesure >= 0);
            ArretTabulation(c_.txtBloc[size_t(i)], bloc >= 0);
        }
        // Delayed until the current event is over, because the mouse press that gave the focus
        // would place the cursor and undo a selection made now. Passing the field as context drops
        // the call if the field is destroyed first.
        QTimer::singleShot(0, champ, [champ] { champ->selectAll(); });
        break;
    case QEvent::FocusOut: {
        const SortieChamp sortie = Sortie(static_cast<QFocusEvent *>(event));
        // Dessiner() may hide, disable or unfocus a field, and Qt then sends FocusOut right away,
        // in the middle of the copy. Handling it would read half-updated widgets into the model
        // and validate an edit the user never finished.
        if (sortie == SortieChamp::Ignoree || dansDessiner_) {
            break;
        }
        SaisieVersModele();
        if (mesure >= 0) {
            z.QuitterSaisie(mesure, sortie == SortieChamp::Tabulation);
        } else {
            z.QuitterBloc(bloc, sortie == SortieChamp::Tabulation);
        }
        Dessiner();
        break;
    }
    case QEvent::KeyRelease: {
        const int touche = static_cast<QKeyEvent *>(event)->key();
        // Qt reports the main Enter key as Key_Return and the keypad one as Key_Enter; both
        // validate the field. The texts are copied first because ValiderSaisie and ValiderBloc
        // receive only an index.
        if (touche == Qt::Key_Return || touche == Qt::Key_Enter) {
            SaisieVersModele();
            if (mesure >= 0) {
                z.ValiderSaisie(mesure);
            } else {
                z.ValiderBloc(bloc);
            }
            Dessiner();
        }
        break;
    }
    default:
        break;
    }
    return false;
}

// Copies all four fields whichever one caused the call, so the model has the pair complete when it
// validates one member of it. It must run before Dessiner(), which writes the model's texts over
// the fields.
void FenetreZoneTravail::SaisieVersModele()
{
    ZoneTravail &z = Zone();
    for (size_t i = 0; i < 2; ++i) {
        z.txtMesures[i].Texte = c_.txtMesures[i]->text();
        z.txtBloc[i] = c_.txtBloc[i]->text();
    }
}

void FenetreZoneTravail::SourisEnfoncee(int bouton, int shift, float x, float y)
{
    ZoneTravail &z = Zone();
    z.MouseDown(bouton, shift, x, y);
    // Tested after MouseDown because the press is what lets the model choose a drag. The widget's
    // drag starts only then; an ordinary press just repaints.
    if (z.Glisser.EnCours != GlisserOutil::Aucun) {
        c_.pctTransf->drag();
    }
    Dessiner();
}

void FenetreZoneTravail::SurvolGlisser(QWidget *source, float x, float y)
{
    const SourceGlisser s = SourceDe(source);
    if (s == SourceGlisser::Autre) {
        return;
    }
    Zone().DragOver(s, x, y, Modificateurs());
    Dessiner();
}

void FenetreZoneTravail::DeposerGlisser(QWidget *source, float x, float y)
{
    const SourceGlisser s = SourceDe(source);
    if (s == SourceGlisser::Autre) {
        return;
    }
    Zone().DragDrop(s, x, y, Modificateurs());
    Dessiner();
}

int FenetreZoneTravail::Modificateurs() const
{
    // The drag signals are not used for modifiers, so the live keyboard state is asked for and
    // joined with the mask kept by Apercu. A modifier present in either one counts.
    return uikit::shiftMask(QGuiApplication::queryKeyboardModifiers()) | modificateurs_;
}

bool FenetreZoneTravail::ChampAFocus() const
{
    // Looks at the whole application, so a line edit outside the work area counts too. With no
    // focused widget the cast gives null and the result is false.
    const QWidget *focus = QApplication::focusWidget();
    return qobject_cast<const QLineEdit *>(focus) != nullptr;
}

// Shift and Alt only update the stored mask; Ctrl, Esc and Delete also reach the model. If a Ctrl
// press arrives carrying no modifiers, the mask goes from 0 to CtrlKey and KeyDown receives
// CtrlKey. If its release still carries Ctrl, the bit is cleared and KeyUp receives 0.
bool FenetreZoneTravail::Apercu(int touche, int modificateurs, bool enfoncee)
{
    // The modifiers a key event carries are the state before the key on some platforms: the
    // press or release of a modifier key itself sets or clears its bit here.
    modificateurs_ = uikit::shiftMask(Qt::KeyboardModifiers(modificateurs));
    const auto modificateur = [this, enfoncee](int masque) {
        modificateurs_ = enfoncee ? (modificateurs_ | masque) : (modificateurs_ & ~masque);
    };
    int code = 0;
    switch (touche) {
    case Qt::Key_Shift:
        modificateur(uikit::ShiftKey);
        return false;
    case Qt::Key_Alt:
        modificateur(uikit::AltKey);
        return false;
    case Qt::Key_Control:
        modificateur(uikit::CtrlKey);
        code = Touches::CodeCtrl;
        break;
    case Qt::Key_Escape:
        code = Touches::CodeEchap;
        break;
    case Qt::Key_Delete:
        code = Touches::CodeSuppr;
        break;
    default:
        return false;
    }
    ZoneTravail &z = Zone();
    // These three facts live outside the model and are refreshed just before each key call, since
    // the model decides from them whether the key may act. A window without a tab widget counts as
    // showing the project tab.
    z.OngletProjet = !c_.SSTab1 || c_.SSTab1->currentIndex() == 0;
    z.ChampTexteAFocus = ChampAFocus();
    z.ActionMachineEnCours = GardeActionMachine::ActionEnCours();
    if (enfoncee) {
        z.KeyDown(code, modificateurs_);
    } else {
        z.KeyUp(code, modificateurs_);
    }
    Dessiner();
    return false;
}

// Paints on whichever layer the caller selected with setAutoRedraw. Width, style and mode are set
// again for each instruction, so none depends on the one before it, and later instructions cover
// earlier ones.
void FenetreZoneTravail::PeindreListe(const ListeTrace &liste)
{
    uikit::PictureBox *pct = c_.pctTransf;
    for (const InstructionTrace &i : liste) {
        pct->setDrawWidth(i.Epaisseur);
        pct->setDrawStyle(StyleKit(i.Style));
        pct->setDrawMode(i.Mode == ModeDessin::MasquePlume ? uikit::DrawMode::MaskPen
                                                           : uikit::DrawMode::CopyPen);
        switch (i.Type) {
        case TypeInstruction::Ligne:
            pct->line(i.X1, i.Y1, i.X2, i.Y2, i.Couleur);
            break;
        case TypeInstruction::Boite:
        case TypeInstruction::Cercle:
            pct->setFillStyle(i.Rempli ? uikit::FillStyle::Solid : uikit::FillStyle::Transparent);
            pct->setFillColor(i.CouleurRemplissage);
            if (i.Type == TypeInstruction::Boite) {
                pct->box(i.X1, i.Y1, i.X2, i.Y2, i.Couleur);
            } else {
                pct->circle(i.X1, i.Y1, i.R, i.Couleur);
            }
            // The fill is a lasting setting of the picture box, so it is put back to transparent
            // for whatever is drawn next.
            pct->setFillStyle(uikit::FillStyle::Transparent);
            break;
        }
    }
    pct->setDrawWidth(1);
    pct->setDrawStyle(uikit::DrawStyle::Solid);
    pct->setDrawMode(uikit::DrawMode::CopyPen);
}

void FenetreZoneTravail::Dessiner()
{
    // A nested call is dropped, not queued: the outer run is already copying the model. It is the
    // focus changes and widget updates below that can lead back here.
    if (dansDessiner_) {
        return;
    }
    dansDessiner_ = true;
    ZoneTravail &z = Zone();
    uikit::PictureBox *pct = c_.pctTransf;
    const VueZone &v = z.Vue;
    const bool memeEchelle =
        pct->scaleLeft() == double(v.ScaleLeft) && pct->scaleTop() == double(v.ScaleTop) &&
        pct->scaleWidth() == double(v.ScaleWidth) && pct->scaleHeight() == double(v.ScaleHeight);
    if (!memeEchelle) {
        pct->setScale(v.ScaleLeft, v.ScaleTop, v.ScaleWidth, v.ScaleHeight);
    }
    // A new scale also forces a repaint, since the stored picture was drawn in the old units. If
    // ScaleWidth goes from 1000 to 500 with the list unchanged, PersistantModifie may be false and
    // the picture must still be redrawn. The scale is set before painting because both lists use
    // its coordinates.
    if (z.PersistantModifie || !memeEchelle) {
        pct->setAutoRedraw(true);
        pct->Cls();
        PeindreListe(z.TracePersistant);
        pct->setAutoRedraw(false);
        z.PersistantModifie = false;
        ++peinturesPersistantes_;
    }
    pct->Cls(); // persistent drawing off: the temporary layer only
    PeindreListe(z.TraceTemporaire);
    CopierVersControles();
    MettreAJourPointeur();
    // Runs after the copy, because a field that is still disabled cannot take the focus, and
    // before the flag is cleared, so the FocusOut it causes is ignored.
    TraiterDemandes();
    dansDessiner_ = false;
    // Comes after the flag is cleared: if a message box lets events through, their handlers can
    // still paint the work area.
    MontrerMessages();
}

void FenetreZoneTravail::PlacerEtiquetteMm(QLabel *etiquette, const Etiquette &e, bool centree)
{
    etiquette->setText(e.Texte);
    etiquette->setVisible(e.Visible);
    if (!e.Visible) {
        return;
    }
    // The size must follow the new text before it is used for centring. With the point at pixel
    // (100, 50) and a label of 40 by 16, the label goes to (80, 34). The conversion uses the
    // current scale, so Dessiner() sets that first.
    etiquette->adjustSize();
    const QPointF p = c_.pctTransf->toPixels(QPointF(e.X, e.Y));
    if (centree) {
        // Left edge half its width left of the point, top its height above it.
        etiquette->move(int(std::lround(p.x() - etiquette->width() / 2.0)),
                        int(std::lround(p.y() - etiquette->height())));
    } else {
        etiquette->move(int(std::lround(p.x())), int(std::lround(p.y())));
    }
}

void FenetreZoneTravail::CopierVersControles()
{
    ZoneTravail &z = Zone();
    PlacerEtiquetteMm(c_.lblMesure, z.lblMesure, true);
    PlacerEtiquetteMm(c_.lblAvertissementTransf, z.lblAvertissementTransf, false);
    int droitePrecedente = 0;
    for (size_t i = 0; i < 2; ++i) {
        // A caption longer than its design width ("Angle (°) :") pushes its box to the right,
        // and the next caption with it, keeping the design's room after the box before.
        QLabel *legende = c_.lblMesures[i];
        // Always worked out from the design values, so the band returns to its layout when
        // captions shorten. Take a first caption at 10 that needs 90 pixels, with a 50-pixel box
        // designed at 75: the box moves to 104 and ends at 154, and a second caption designed at
        // 150 moves to 162.
        legende->move(std::max(gauchesLegendes_[i], droitePrecedente + EcartLegende), legende->y());
        legende->setText(z.lblMesures[i].Texte);
        legende->resize(std::max(legende->sizeHint().width(), largeursLegendes_[i]),
                        legende->height());
        c_.txtMesures[i]->move(std::max(gauchesSaisies_[i], legende->x() + legende->width() + 4),
                               c_.txtMesures[i]->y());
        c_.lblMesures[i]->setVisible(z.lblMesures[i].Visible);
        c_.lblMesures[i]->setEnabled(z.lblMesures[i].Actif);
        DonnerTexte(c_.txtMesures[i], z.txtMesures[i].Texte);
        c_.txtMesures[i]->setVisible(z.txtMesures[i].Visible);
        c_.txtMesures[i]->setEnabled(z.txtMesures[i].Actif);
        DonnerTexte(c_.txtBloc[i], z.txtBloc[i]);
        droitePrecedente = c_.txtMesures[i]->x() + c_.txtMesures[i]->width();
    }
    c_.lblMetre->setText(z.lblMetre.Texte);
    c_.lblMetre->setVisible(z.lblMetre.Visible);
    c_.lblMetre->setEnabled(z.lblMetre.Actif);
    // A negative value means no position is requested, and the label stays where it is.
    if (z.lblMetre.GaucheTwips >= 0) {
        c_.lblMetre->move(uikit::twipsToPixels(z.lblMetre.GaucheTwips), c_.lblMetre->y());
    }
    c_.lblMetre->adjustSize();
    c_.lblDimensionSelection->setText(z.lblDimensionSelection.Texte);
    c_.lblDimensionSelection->setVisible(z.lblDimensionSelection.Visible);
    c_.lblDimensionSelection->adjustSize();
    // The hint or the measure may run long: the selection's size then moves along to its right.
    int gauche = gaucheDimensionSelection_;
    if (z.lblMetre.Visible) {
        // With a design left of 300 and lblMetre at 200, 120 wide, the size label moves to 336.
        // The width is right only because adjustSize() ran above. The model's Visible is tested,
        // not the widget's, which is also false while the window itself is hidden.
        gauche = std::max(gauche, c_.lblMetre->x() + c_.lblMetre->width() + 16);
    }
    c_.lblDimensionSelection->move(gauche, c_.lblDimensionSelection->y());

    Cocher(c_.chkVoirPoints, z.VoirPoints);
    Cocher(c_.chkCouleurProfils, z.CouleurProfils);
    Cocher(c_.chkZoomProjet, z.ZoomProjet);
    for (size_t i = 0; i < 3; ++i) {
        Cocher(c_.chkCentrer[i], z.Centrer[i]);
        // A ticked fit box stands out in red.
        c_.chkCentrer[i]->setStyleSheet(z.Centrer[i] ? QStringLiteral("background-color: red;")
                                                     : QString());
    }
    // The empty slot is skipped. Only the current tool's button is checked here; no line unchecks
    // the others.
    if (QAbstractButton *option = c_.optOutils[size_t(z.OutilCourant)]) {
        Cocher(option, true);
    }
    for (size_t i = 0; i < 2; ++i) {
        c_.cmdUndo[i]->setEnabled(z.BoutonAnnulerActif[i]);
    }
}

// ImagePointeur counts only for Personnalise. Qt's SizeBDiagCursor leans like a slash and
// SizeFDiagCursor like a backslash, which are easy to swap when editing these cases.
void FenetreZoneTravail::MettreAJourPointeur()
{
    ZoneTravail &z = Zone();
    switch (z.Pointeur) {
    case PointeurZone::Personnalise:
        c_.pctTransf->setCursor(uikit::cursor(ImagePointeurZone(z.ImagePointeur)));
        break;
    case PointeurZone::TailleNESO:
        c_.pctTransf->setCursor(Qt::SizeBDiagCursor);
        break;
    case PointeurZone::TailleOE:
        c_.pctTransf->setCursor(Qt::SizeHorCursor);
        break;
    case PointeurZone::TailleNOSE:
        c_.pctTransf->setCursor(Qt::SizeFDiagCursor);
        break;
    case PointeurZone::TailleNS:
        c_.pctTransf->setCursor(Qt::SizeVerCursor);
        break;
    }
}

// Serves requests that the model leaves for one paint. Each is cleared once served; otherwise the
// next mouse move would take the focus or select the text again.
void FenetreZoneTravail::TraiterDemandes()
{
    ZoneTravail &z = Zone();
    if (z.EffacerApercus) {
        z.EffacerApercus = false;
        for (uikit::PictureBox *apercu : {c_.pctSequ, c_.pctAjoutPoint}) {
            if (apercu) {
                apercu->clearTemporary();
            }
        }
    }
    // Only 0 and 1 name a field; -1 means no request. If a measure box and a block field are both
    // requested, the block field is focused last and keeps the focus.
    if (z.FocusSaisie == 0 || z.FocusSaisie == 1) {
        c_.txtMesures[size_t(z.FocusSaisie)]->setFocus(Qt::OtherFocusReason);
    }
    if (z.FocusBloc == 0 || z.FocusBloc == 1) {
        c_.txtBloc[size_t(z.FocusBloc)]->setFocus(Qt::OtherFocusReason);
    }
    if (z.SelectionnerTexteSaisie == 0 || z.SelectionnerTexteSaisie == 1) {
        c_.txtMesures[size_t(z.SelectionnerTexteSaisie)]->selectAll();
    }
    if (z.SelectionnerTexteBloc == 0 || z.SelectionnerTexteBloc == 1) {
        c_.txtBloc[size_t(z.SelectionnerTexteBloc)]->selectAll();
    }
    z.FocusSaisie = z.FocusBloc = z.SelectionnerTexteSaisie = z.SelectionnerTexteBloc = -1;
    if (z.FocusZoom) {
        z.FocusZoom = false;
        // The pointer goes to the middle of the work area, the new view centre.
        const QWidget *pct = c_.pctTransf;
        // Half the size less 2 pixels each way: a 400 by 300 area gives (198, 148). setPos()
        // expects screen coordinates, hence mapToGlobal.
        const QPoint milieu(int(std::lround(pct->width() / 2.0 - 2)),
                            int(std::lround(pct->height() / 2.0 - 2)));
        QCursor::setPos(pct->mapToGlobal(milieu));
        c_.sliderZoom->setValue(0);
        c_.sliderZoom->setFocus(Qt::OtherFocusReason);
    }
}

void FenetreZoneTravail::MontrerMessages()
{
    // The message number selects both the text and the title and is passed on to the dialog
    // service. An icon other than Critique is shown as information.
    for (const MessageZone &m : Zone().PrendreMessages()) {
        platform::dialogs().message(MessagesLangue.Texte(m.Numero), MessagesLangue.Titre(m.Numero),
                                    m.Icone == IconeMessage::Critique
                                        ? platform::MessageIcon::Critical
                                        : platform::MessageIcon::Information,
                                    platform::MessageButtons::Ok, m.Numero);
    }
}
