/*
 * Draws the cut view and runs the panel in which a cut is prepared, launched or cancelled.
 * Contexte and Options gather the state of the controls for the model, which answers with drawing
 * instructions that Rejouer plays on the picture box, or with a prepared cut. cmdDecouper_Click
 * leads to Preparer, which shows the panel; while it is prepared, changes of options or sliders
 * run Preparer again. The panel's visibility and etat_ are read together to tell a prepared cut
 * from a running one, so the panel must be shown or hidden before TraceDecoupe, which reads that
 * visibility through Contexte.
 */
#include "cutting/windows/onglet_decoupe.h"

#include "core/model/demarrage.h"
#include "core/model/gestion_ini.h"
#include "core/model/salves.h"
#include "cutting/model/decoupe.h"
#include "cutting/model/materiaux.h"
#include "cutting/model/simulation.h"
#include "cutting/windows/gestion_matieres.h"
#include "cutting/windows/message_table.h"
#include "texts/model/legendes_decoupe.h"
#include "ui_kit/click.h"
#include "ui_kit/picture_box.h"
#include "ui_kit/pictures.h"
#include "ui_kit/stacked_pair.h"
#include "work_area/model/zone_travail.h"

#include <QAbstractButton>
#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QMouseEvent>
#include <QProgressBar>
#include <QScrollBar>
#include <QTabWidget>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// Index, counted from 0, of the tab that must be in front for a new entry or exit style to be
// worked out at once.
constexpr int OngletCoupe = 1;

uikit::DrawStyle StyleTrait(StyleLigneVue style)
{
    switch (style) {
    case StyleLigneVue::Tirets:
        return uikit::DrawStyle::Dash;
    case StyleLigneVue::Pointilles:
        return uikit::DrawStyle::Dot;
    case StyleLigneVue::Plein:
        // Solid also serves a value outside the enumeration, as the switch has no default.
        break;
    }
    return uikit::DrawStyle::Solid;
}

// The points of a path that land on another pixel than the point before them. The box draws
// every point on its nearest pixel, so the dropped points only made segments of no length: the
// picture is the same, and a path of many thousand points in a few hundred pixels draws at once
// (a wide pen joins every segment to the next).
void PointsDistincts(const uikit::PictureBox &vue, const std::vector<PointXY> &chemin,
                     std::vector<QPointF> &points)
{
    // The caller's vector is reused from one path to the next: clear keeps its memory, so a later
    // path of similar length needs no new allocation.
    points.clear();
    points.reserve(chemin.size());
    // The box's own rounding, so a point is dropped only when the box would draw it where the
    // point before it is.
    const double gauche = vue.scaleLeft(), haut = vue.scaleTop();
    // Pixels per unit of the box's scale. A box not yet laid out counts as 1 pixel, so the factor
    // does not become 0.
    const double sx = double(std::max(vue.width(), 1)) / vue.scaleWidth();
    const double sy = double(std::max(vue.height(), 1)) / vue.scaleHeight();
    bool dernierValide = false;
    double dernierX = 0, dernierY = 0;
    for (const PointXY &q : chemin) {
        // Adding 0.5 and taking the floor rounds to the nearest pixel. With a left edge of 0 and 2
        // pixels per unit, X = 1.1 and X = 1.2 both give pixel 2, so the second is dropped if Y
        // agrees too; X = 1.3 gives 3 and is kept.
        const double px = std::floor((q.X - gauche) * sx + 0.5);
        const double py = std::floor((q.Y - haut) * sy + 0.5);
        // A coordinate that is infinite or not a number cannot be compared: such a point is passed
        // on as it is, and so is the point that follows it.
        const bool valide = std::isfinite(px) && std::isfinite(py);
        if (valide && dernierValide && px == dernierX && py == dernierY)
            continue;
        dernierValide = valide;
        dernierX = px;
        dernierY = py;
        // The point keeps its exact coordinates; the pixels served for the comparison alone.
        points.emplace_back(q.X, q.Y);
    }
}

// Draws the model's instructions on the picture box in its current scale, and leaves it as the
// preview does: persistent drawing on, transparent fill, solid lines 1 pixel wide.
void Rejouer(uikit::PictureBox &vue, const ListeInstructionsVue &liste)
{
    std::vector<QPointF> points;
    for (const InstructionVue &i : liste) {
        if (i.Type == TypeInstructionVue::EffacerTout) {
            // Persistent drawing is switched on first, so the clearing does not depend on the
            // layer the previous instruction used.
            vue.setAutoRedraw(true);
            vue.Cls();
            continue;
        }
        if (i.Type == TypeInstructionVue::EffacerTemporaire) {
            vue.clearTemporary();
            continue;
        }
        // Each shape sets layer, style, width and fill anew, so nothing carries over from the
        // instruction before it and their order matters only for what covers what.
        vue.setAutoRedraw(i.Couche == CoucheVue::Persistante);
        vue.setDrawStyle(StyleTrait(i.Style));
        vue.setDrawWidth(i.Epaisseur);
        vue.setFillStyle(i.Rempli ? uikit::FillStyle::Solid : uikit::FillStyle::Transparent);
        vue.setFillColor(i.CouleurFond);
        const std::vector<PointXY> &p = i.Points;
        switch (i.Type) {
        case TypeInstructionVue::Ligne:
            if (p.size() >= 2)
                vue.line(p[0].X, p[0].Y, p[1].X, p[1].Y, i.Couleur);
            break;
        case TypeInstructionVue::Polyligne:
            // The points are thinned with the scale the box has now, so the scale must be applied
            // before the replay; a later change of scale needs a new replay.
            PointsDistincts(vue, p, points);
            vue.polyline(points, i.Couleur);
            break;
        case TypeInstructionVue::Boite:
            if (p.size() >= 2)
                vue.box(p[0].X, p[0].Y, p[1].X, p[1].Y, i.Couleur);
            break;
        case TypeInstructionVue::Cercle:
            if (!p.empty())
                vue.circle(p[0].X, p[0].Y, i.Rayon, i.Couleur);
            break;
        // Both were dealt with before the switch and cannot reach it; they are listed so that the
        // switch names all the types.
        case TypeInstructionVue::EffacerTout:
        case TypeInstructionVue::EffacerTemporaire:
            break;
        }
    }
    vue.setAutoRedraw(true);
    vue.setFillStyle(uikit::FillStyle::Transparent);
    vue.setDrawStyle(uikit::DrawStyle::Solid);
    vue.setDrawWidth(1);
}

platform::MessageIcon IconeEchec(int message)
{
    return message == MessageAucunTrace ? platform::MessageIcon::Information
                                        : platform::MessageIcon::Critical;
}

void DonnerFaceCroix(QLabel *croix, bool foncee)
{
    // The picture is requested at the label's present size, and the property records the name of
    // the face shown.
    croix->setPixmap(
        uikit::pixmap(QLatin1String(foncee ? "close_dark" : "close_light"), croix->size()));
    croix->setProperty("image", QLatin1String(foncee ? "close_dark" : "close_light"));
}

} // namespace

OngletDecoupe::OngletDecoupe(const ControlesOngletDecoupe &controles, GestionMatieres &matieres,
                             QObject *parent)
    : QObject(parent), c_(controles), matieres_(matieres)
{
    uikit::onClick(c_.chkZoomDecoupe, [this] { chkZoomDecoupe_Click(); });
    for (int i = 0; i < 3; ++i) {
        uikit::onOptionClick(c_.optEntrerBloc[std::size_t(i)],
                             [this, i] { optEntrerBloc_Click(i); });
        uikit::onOptionClick(c_.optSortirBloc[std::size_t(i)],
                             [this, i] { optSortirBloc_Click(i); });
        // The handler's numbers start at 1 while the array starts at 0: the middle button,
        // optDecalage[1], arrives as 2.
        uikit::onOptionClick(c_.optDecalage[std::size_t(i)],
                             [this, i] { optDecalage_Click(i + 1); });
    }
    for (int i = 0; i < 2; ++i) {
        uikit::onOptionClick(c_.optApproche[std::size_t(i)], [this, i] { optApproche_Click(i); });
        uikit::onOptionClick(c_.optRetour[std::size_t(i)], [this, i] { optRetour_Click(i); });
    }
    uikit::onClick(c_.cmdDecouper, [this] { cmdDecouper_Click(); });
    uikit::onClick(c_.cmdAnnulerDecoupe, [this] { cmdAnnulerDecoupe_Click(); });
    uikit::onClick(c_.cmdLancerLaDecoupe, [this] { cmdLancerLaDecoupe_Click(); });
    c_.optChauffePendantDecoupe->onClick([this](int i) { optChauffePendantDecoupe_Click(i); });
    // The slider handlers that keep the values in force were connected before: these run after
    // them, once per change whatever slider the user moved (the others follow these three).
    for (QScrollBar *barre : {c_.hscChauffeDecoupe, c_.hscVitesseBDD, c_.hscSaigneeBDD})
        connect(barre, &QScrollBar::valueChanged, this, [this] { ReconstruireSiPreparee(); });
    // A label has no click signal, so its mouse presses and releases are caught in eventFilter.
    c_.imgCroixFermeDecoupe->installEventFilter(this);
    DonnerFaceCroix(c_.imgCroixFermeDecoupe, false);

    // Choices when the window is created. No kerf side is given for a start: the cut follows
    // the drawn path until the user picks one.
    uikit::selectOption(c_.optEntrerBloc[0]);
    uikit::selectOption(c_.optSortirBloc[0]);
    uikit::selectOption(c_.optDecalage[1]);
    uikit::selectOption(c_.optApproche[1]);
    uikit::selectOption(c_.optRetour[1]);
    c_.optChauffePendantDecoupe->select(1);
    // No launch action has been handed over yet, so this greys the launch button until
    // DefinirLancement supplies one.
    MettreAJourLancement();
    ConstruireSilhouetteMachine();
}

// ---- The cut view ----

ContexteVueDecoupe OngletDecoupe::Contexte() const
{
    // The controls and the work area are read afresh at each call, so a handler must change them
    // before it asks for the context.
    const ZoneTravail &zone = ZoneTravailProgramme();
    ContexteVueDecoupe c;
    c.Machine = MesuresMachineCourantes();
    c.Bloc = {zone.BlocX, zone.BlocY};
    c.NbTransf = zone.NbTransf();
    c.CoeffNett = CoeffNett;
    c.StyleEntree = StyleChoisi(c_.optEntrerBloc);
    c.StyleSortie = StyleChoisi(c_.optSortirBloc);
    c.ZoomBloc = c_.chkZoomDecoupe->isChecked();
    c.LargeurPixels = c_.pctDecoupe->width();
    c.HauteurPixels = c_.pctDecoupe->height();
    // True for a running cut as well, unlike the method CoupePreparee. isHidden tells whether the
    // panel itself was hidden, so the answer holds while another tab is in front.
    c.CoupePreparee = !c_.pctValidationDecoupe->isHidden();
    c.SansDecalage = c_.optDecalage[1]->isChecked();
    c.DessinPersistant = DessinPersistantDecoupe;
    return c;
}

int OngletDecoupe::StyleChoisi(const std::array<QAbstractButton *, 3> &options) const
{
    for (int i = 0; i < 3; ++i)
        if (options[std::size_t(i)]->isChecked())
            return i;
    // Reached when no option of the group is checked.
    return StyleBordGauche;
}

void MontrerInformationDecoupe(QLabel *etiquette, const QString &texte)
{
    static const char *const HauteurDessin = "hauteurDessin";
    // The height at the first call is kept on the label as its smallest height; without it a label
    // once enlarged could not return to its first size.
    if (!etiquette->property(HauteurDessin).isValid())
        etiquette->setProperty(HauteurDessin, etiquette->height());
    etiquette->setWordWrap(true);
    etiquette->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    etiquette->setText(texte);
    // Worked example: a first height of 40 and a text needing 64 give a difference of 24, and the
    // controls below move down by 24. A short text afterwards gives 40 against the present 64, so
    // -24 moves them back up.
    const int hauteur = std::max(etiquette->property(HauteurDessin).toInt(),
                                 etiquette->heightForWidth(etiquette->width()));
    const int ecart = hauteur - etiquette->height();
    if (ecart == 0)
        return;
    QWidget *cadre = etiquette->parentWidget();
    if (QWidget *panneau = cadre ? cadre->parentWidget() : nullptr) {
        // The bottom edge is read before the frame is resized: it separates the controls below,
        // which must move, from those beside or above, which stay.
        const int bas = cadre->geometry().bottom();
        for (QWidget *controle :
             panneau->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly))
            if (controle != cadre && controle->y() > bas)
                controle->move(controle->x(), controle->y() + ecart);
        cadre->resize(cadre->width(), cadre->height() + ecart);
    }
    etiquette->resize(etiquette->width(), hauteur);
}

void OngletDecoupe::ConstruireSilhouetteMachine()
{
    ConstruireSilhouetteMachineCourante(MesuresMachineCourantes());
}

void OngletDecoupe::AppliquerEchelle()
{
    const EchelleVue &e = EchelleVueDecoupe;
    c_.pctDecoupe->setScale(e.Left, e.Top, e.Width, e.Height);
}

void OngletDecoupe::RedessinerVueDecoupe()
{
    const ResultatVueDecoupe r =
        ::RedessinerVueDecoupe(ZoneTravailProgramme().SequencesTransf, Contexte());
    // The scale goes on the box between the model's calculation and the replay, since lines and
    // pixel rounding both use it.
    AppliquerEchelle();
    Rejouer(*c_.pctDecoupe, r.Instructions);
    c_.pctDecoupe->show();
    // The message comes last, when the view is already drawn and visible behind it.
    if (r.Depassement)
        AfficherMessageTable(17, platform::MessageIcon::Information);
}

void OngletDecoupe::AjusterEchelleVueDecoupe()
{
    const ContexteVueDecoupe c = Contexte();
    // The new scale is worked out from the one in force, stored and put on the box; nothing is
    // drawn here.
    EchelleVueDecoupe =
        ::AjusterEchelleVueDecoupe(EchelleVueDecoupe, c.LargeurPixels, c.HauteurPixels, c.ZoomBloc,
                                   EncombrementSilhouette, c.Bloc, c.Machine.MargeFilBloc);
    AppliquerEchelle();
}

void OngletDecoupe::DessinerSilhouetteMachine()
{
    Rejouer(*c_.pctDecoupe, ::DessinerSilhouetteMachine(SegmentsSilhouette));
}

void OngletDecoupe::DessinerBlocVueDecoupe()
{
    const ContexteVueDecoupe c = Contexte();
    // The shared segment is renewed from the same block and measures as the drawing, so the two
    // agree.
    SegmentBloc = SegmentBlocVue(c.Bloc, c.Machine.MargeOrigineBloc);
    Rejouer(*c_.pctDecoupe,
            ::DessinerBlocVueDecoupe(c.Machine, c.Bloc, c.NbTransf,
                                     TaillePixelVue(EchelleVueDecoupe, c.LargeurPixels)));
}

void OngletDecoupe::TraceDecoupe()
{
    Rejouer(*c_.pctDecoupe, TraceDecoupeCourante(Contexte()));
}

void OngletDecoupe::chkZoomDecoupe_Click()
{
    RedessinerVueDecoupe();
}

void OngletDecoupe::optEntrerBloc_Click(int)
{
    // Off the cut tab the paths wait for the next redraw of the view.
    if (c_.SSTab1->currentIndex() != OngletCoupe || ZoneTravailProgramme().NbTransf() <= 0)
        return;
    // The paths must be made before either branch below, as both draw them or build the cut with
    // them.
    CreationTrajetsEntreeSortieCourants(Contexte());
    // Preparer ends by drawing the view itself, on success and on failure alike, so TraceDecoupe
    // is called here only when no cut is prepared.
    if (CoupePreparee())
        Preparer();
    else
        TraceDecoupe();
}

void OngletDecoupe::optSortirBloc_Click(int index)
{
    // Entry and exit paths are created together, so either choice needs the same work.
    optEntrerBloc_Click(index);
}

// ---- The validation panel ----

OptionsPreparationDecoupe OngletDecoupe::Options() const
{
    const ZoneTravail &zone = ZoneTravailProgramme();
    OptionsPreparationDecoupe o;
    o.Bloc = {zone.BlocX, zone.BlocY};
    o.NbTransf = zone.NbTransf();
    // No offset is the result for the middle button and also when no button is checked.
    o.Decalage = c_.optDecalage[0]->isChecked()   ? OptionDecalage::Gauche
                 : c_.optDecalage[2]->isChecked() ? OptionDecalage::Droite
                                                  : OptionDecalage::Sans;
    o.StyleEntree = StyleChoisi(c_.optEntrerBloc);
    o.StyleSortie = StyleChoisi(c_.optSortirBloc);
    o.ApprocheRapide = c_.optApproche[1]->isChecked();
    o.RetourRapide = c_.optRetour[1]->isChecked();
    return o;
}

void OngletDecoupe::cmdDecouper_Click()
{
    // The panel covers the button while a cut is prepared or runs.
    if (!c_.pctValidationDecoupe->isHidden())
        return;
    if (ZoneTravailProgramme().NbTransf() <= 0) {
        AfficherMessageTable(MessageAucunTrace, platform::MessageIcon::Information);
        return;
    }
    const bool expert = EstModeExpert(ModeNormalExpert);
    // The stored values are read back from the settings file rather than taken from
    // MatiereCourante, and compared with those in force, so a slider moved since the pick raises
    // the question.
    const QuestionMatiere question =
        ComparerValeursMatiere(expert, LireValeursMatiereIni(MatiereCourante.Nom),
                               {ChauffeCourante, VitesseCourante, SaigneeCourante});
    if (question != QuestionMatiere::Aucune) {
        const platform::MessageAnswer reponse =
            question == QuestionMatiere::ParametresExpert
                ? platform::dialogs().message(QString::fromUtf8(TexteQuestionMatiereExpert),
                                              QString::fromUtf8(TitreQuestionMatiereExpert),
                                              platform::MessageIcon::Exclamation,
                                              platform::MessageButtons::YesNoCancel)
                : AfficherMessageTable(MessageQuestionMatiere, platform::MessageIcon::Exclamation,
                                       platform::MessageButtons::YesNoCancel);
        // Yes stores the values in force in the material before the cut is prepared; No prepares
        // with them and leaves the material alone; Cancel stops. Slider changes set off by the
        // update prepare nothing, because the panel is still hidden.
        if (reponse == platform::MessageAnswer::Yes)
            matieres_.cmdGestionMatiere_Click(1);
        else if (reponse != platform::MessageAnswer::No)
            return;
    }
    Preparer();
}

bool OngletDecoupe::Preparer()
{
    // The whole cut is built again from the present state of the controls, so calling this once
    // more simply replaces the previous preparation.
    const PreparationDecoupe r = PreparerCoupe(ParametresPreparationCourants(Options()));
    if (!r.Lancable()) {
        Echouer(r);
        return false;
    }
    // A panel hidden by the end of a run, or never shown, starts again from its prepared state.
    if (c_.pctValidationDecoupe->isHidden() || etat_ != EtatCadre::Prepare) {
        AffichageCadreDecoupe(0);
        // The heat of a prepared cut is the one its salvos hold: its change stays locked until
        // the run has heated the wire.
        if (c_.optChauffePendantDecoupe->selected() == 0)
            c_.optChauffePendantDecoupe->select(1);
        // Set directly because the option may already stand at 1, in which case select was not
        // called and no handler locked the slider.
        c_.hscChauffePendantDecoupe->setEnabled(false);
        c_.optChauffePendantDecoupe->button(0)->setEnabled(false);
    }
    // The text is written after AffichageCadreDecoupe, which empties it when it resets the panel.
    MontrerInformationDecoupe(c_.lblInformationDecoupe, r.TexteInformation);
    if (r.Depassement)
        AfficherMessageTable(MessageDepassementDecalage, platform::MessageIcon::Information);
    // Shown before the drawing, because Contexte takes the panel's visibility as the sign that a
    // cut is prepared.
    c_.pctValidationDecoupe->show();
    TraceDecoupe();
    return true;
}

void OngletDecoupe::Echouer(const PreparationDecoupe &r)
{
    // The model dropped the cut already; the panel goes with it, before the message.
    const bool affiche = !c_.pctValidationDecoupe->isHidden();
    // The panel is hidden before the redraw, so that Contexte no longer announces a prepared cut.
    // Its former visibility had to be read first: if it was already hidden, the view showed no
    // prepared cut and needs no redraw.
    MasquerCadre();
    if (affiche)
        TraceDecoupe();
    AfficherMessageTable(r.Message, IconeEchec(r.Message));
}

void OngletDecoupe::ReconstruireSiPreparee()
{
    // With the panel hidden, or while a cut runs, a moved slider or a new option changes nothing
    // here: the next preparation reads it.
    if (CoupePreparee())
        Preparer();
}

void OngletDecoupe::optDecalage_Click(int)
{
    ReconstruireSiPreparee();
}

void OngletDecoupe::optApproche_Click(int)
{
    ReconstruireSiPreparee();
}

void OngletDecoupe::optRetour_Click(int)
{
    ReconstruireSiPreparee();
}

void OngletDecoupe::optChauffePendantDecoupe_Click(int index)
{
    // The two buttons lie on top of each other: the one just chosen brings the other to the front,
    // so the next click switches back. Choice 0 frees the heat slider and choice 1 locks it.
    if (index == 0) {
        c_.optChauffePendantDecoupe->bringToFront(1);
        c_.hscChauffePendantDecoupe->setEnabled(true);
    } else if (index == 1) {
        c_.optChauffePendantDecoupe->bringToFront(0);
        c_.hscChauffePendantDecoupe->setEnabled(false);
    }
}

void OngletDecoupe::AffichageCadreDecoupe(int16_t ModeCadre)
{
    // Any other mode leaves the controls and etat_ unchanged.
    if (ModeCadre != 0 && ModeCadre != 1)
        return;
    const bool prepare = ModeCadre == 0;
    // Cancelling and stopping exclude each other: the cross and the cancel button give way to the
    // stop button as soon as the cut runs.
    c_.imgCroixFermeDecoupe->setVisible(prepare);
    c_.cmdAnnulerDecoupe->setVisible(prepare);
    c_.cmdSTOP->setVisible(!prepare);
    c_.frameAnnulationStop->setTitle(prepare ? QStringLiteral("Quitter")
                                             : QStringLiteral("Stop / Reprise"));
    // The frame stays: its heat-up bar shows the running cut's progress.
    c_.cmdLancerLaDecoupe->setVisible(prepare);
    c_.frameDecalage->setVisible(prepare);
    // Approach and return are chosen before the launch; while the cut runs they do nothing.
    for (QAbstractButton *option :
         {c_.optApproche[0], c_.optApproche[1], c_.optRetour[0], c_.optRetour[1]})
        option->setEnabled(prepare);
    c_.lblAvertissementDecoupe->hide();
    // Texts and progress are erased only on return to the prepared state; when the cut starts, the
    // information about it stays readable.
    if (prepare) {
        c_.lblAvertissementDecoupe->clear();
        MontrerInformationDecoupe(c_.lblInformationDecoupe, QString());
        c_.progrbarChauffe->setValue(0);
        c_.progrbarChauffe->hide();
    }
    // This sets the state but does not show the panel; the caller does that.
    etat_ = prepare ? EtatCadre::Prepare : EtatCadre::EnCours;
    MettreAJourLancement();
}

bool OngletDecoupe::CoupePreparee() const
{
    // Both tests are needed: hiding the panel directly does not change etat_, and a visible panel
    // may belong to a running cut.
    return etat_ == EtatCadre::Prepare && !c_.pctValidationDecoupe->isHidden();
}

bool OngletDecoupe::CoupeLancable() const
{
    // A running cut refuses a second launch, and the panel alone is not enough: the path and the
    // salvos must both hold something to send.
    return etat_ != EtatCadre::EnCours && !c_.pctValidationDecoupe->isHidden() &&
           !TrajetDecoupe.Points.empty() && !SalvesDecoupe.empty();
}

void OngletDecoupe::DefinirLancement(std::function<void()> lancement)
{
    // An empty function is accepted and takes the launch away again: the button goes grey with its
    // explanation.
    lancement_ = std::move(lancement);
    MettreAJourLancement();
}

void OngletDecoupe::MettreAJourLancement()
{
    QAbstractButton *lancer = c_.cmdLancerLaDecoupe;
    const QString indisponible = QString::fromUtf8(TexteLancementIndisponible);
    if (lancement_) {
        // The saved tooltip is put back only if the explanation is showing, so a text set in the
        // meantime is not overwritten.
        if (lancer->toolTip() == indisponible)
            lancer->setToolTip(infoBulleLancer_);
        lancer->setEnabled(true);
    } else {
        // The tooltip is saved only when it is not the explanation itself; otherwise a second call
        // would save the explanation and the first text would be lost.
        if (lancer->toolTip() != indisponible) {
            infoBulleLancer_ = lancer->toolTip();
            lancer->setToolTip(indisponible);
        }
        lancer->setEnabled(false);
    }
}

void OngletDecoupe::cmdLancerLaDecoupe_Click()
{
    // The button is enabled as soon as an action exists, whatever the state of the cut, so whether
    // the cut can be launched is tested at the click.
    if (lancement_ && CoupeLancable())
        lancement_();
}

void OngletDecoupe::MasquerCadre()
{
    c_.pctValidationDecoupe->hide();
    // Closing by the cross leaves its dark face on, since a release inside it only runs the cancel
    // button's click. The light face is restored here for the next showing.
    DonnerFaceCroix(c_.imgCroixFermeDecoupe, false);
    etat_ = EtatCadre::Masque;
}

void OngletDecoupe::cmdAnnulerDecoupe_Click()
{
    // The cut the machine is running is not dropped from under it.
    if (etat_ == EtatCadre::EnCours && !c_.pctValidationDecoupe->isHidden())
        return;
    // The panel is hidden and the cut dropped before the redraw, so the view shows the paths
    // without a prepared cut.
    MasquerCadre();
    AnnulerDecoupe();
    TraceDecoupe();
}

bool OngletDecoupe::eventFilter(QObject *objet, QEvent *event)
{
    if (objet == c_.imgCroixFermeDecoupe) {
        const QEvent::Type type = event->type();
        if (type == QEvent::MouseButtonPress) {
            DonnerFaceCroix(c_.imgCroixFermeDecoupe, true);
            // The event is consumed here, so the label's own handling does not see it.
            return true;
        }
        if (type == QEvent::MouseButtonRelease) {
            const auto *souris = static_cast<QMouseEvent *>(event);
            // The button's click is used so that the cross and the cancel button share one
            // handler. A release outside the cross gives up the close, as with an ordinary button,
            // and restores the light face.
            if (c_.imgCroixFermeDecoupe->rect().contains(souris->position().toPoint()))
                c_.cmdAnnulerDecoupe->click();
            else
                DonnerFaceCroix(c_.imgCroixFermeDecoupe, false);
            return true;
        }
    }
    // Other objects and other events of the cross go on as usual.
    return QObject::eventFilter(objet, event);
}
