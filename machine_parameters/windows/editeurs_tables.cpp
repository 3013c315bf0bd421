// Editing behaviour of the parameters window's fields: key filters, Enter from field to field,
// formats on leaving, zeros refused, number syntax, sliders, output lists and check boxes; and
// the wiring of every handler of the window.
#include "core/model/fonctions.h"
#include "core/model/format.h"
#include "machine_parameters/windows/parametres_tables.h"
#include "platform/core/dialogs.h"
#include "ui_kit/click.h"
#include "ui_kit/key_filter.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSlider>
#include <QTabWidget>
#include <QTimer>

namespace {

// Digits, "." and Backspace; "," becomes ".".
void FiltrerToucheChiffresEtPoint(int16_t &code)
{
    // The comma has to be converted before the test below, which would otherwise refuse it.
    if (code == u',') {
        code = u'.';
    }
    if ((code < u'0' || code > u'9') && code != u'.' && code != 8) {
        code = 0;
    }
}

// Digits and Backspace.
void FiltrerToucheChiffres(int16_t &code)
{
    if ((code < u'0' || code > u'9') && code != 8) {
        code = 0;
    }
}

bool EstEntree(const QEvent *event)
{
    // The type is tested before the cast, since only a key event may be read as a QKeyEvent.
    // Return and the keypad's Enter count as the same key.
    if (event->type() != QEvent::KeyPress) {
        return false;
    }
    const int touche = static_cast<const QKeyEvent *>(event)->key();
    return touche == Qt::Key_Return || touche == Qt::Key_Enter;
}

// Focus changes that come from a message box or a menu are not the user leaving the field.
bool DepartReel(const QEvent *event)
{
    // The cast holds only for focus events; eventFilter checks for FocusOut before calling this.
    const Qt::FocusReason raison = static_cast<const QFocusEvent *>(event)->reason();
    return raison != Qt::ActiveWindowFocusReason && raison != Qt::PopupFocusReason;
}

} // namespace

// Finds the entry of a field by comparing pointers. A null result means the object is not one of
// the table's text fields, and eventFilter then tries its other groups of widgets. The pointer
// returned refers to an element of editeurs_ itself, not to a copy.
const frmParametresTables::EditeurChamp *frmParametresTables::Editeur(const QObject *objet) const
{
    for (const EditeurChamp &e : editeurs_) {
        if (e.Champ == objet) {
            return &e;
        }
    }
    return nullptr;
}

// Normalises a field the user has left: a forbidden zero is replaced, then the heat-up delay's
// minimum is applied, then the mask. The syntax check is not done here; eventFilter does it first
// and skips this call when it fails.
void frmParametresTables::QuitterChamp(const EditeurChamp &e)
{
    const QString separateur = SeparateurDecimalLocal();
    double valeur = TexteEnNombre(e.Champ->text());
    // Only fields given a replacement refuse zero: a 0 in steps per turn raises the message and
    // becomes 200. The value is read again so that the steps below work on the replacement.
    if (!e.RemplaceZero.isEmpty() && valeur == 0) {
        platform::dialogs().message(QStringLiteral("Valeur nulle impossible"), QString(),
                                    platform::MessageIcon::Critical);
        e.Champ->setText(e.RemplaceZero);
        valeur = TexteEnNombre(e.RemplaceZero);
    }
    // Anything under 1, negative values included, becomes 1, and the return skips the mask.
    if (e.Tempo && valeur < 1) {
        e.Champ->setText(QStringLiteral("1"));
        return;
    }
    e.Champ->setText(FormaterNombre(valeur, e.Masque, separateur));
}

void frmParametresTables::QuitterChampEssai(QLineEdit *champ)
{
    const QString separateur = SeparateurDecimalLocal();
    const double valeur = TexteEnNombre(champ->text());
    // The speed field is tested first because the choice between mm and steps does not apply to
    // it. For the distances, option 1 means whole steps, as in the key filter set up in
    // ConnecterEditeurs.
    if (champ == txtVitesseChoisieParam) {
        champ->setText(FormaterNombre(valeur, u"####0.0", separateur));
    } else if (optMmPasValeurs.selected() == 1) {
        champ->setText(FormaterNombre(valeur, u"######0", separateur));
    } else {
        champ->setText(FormaterNombre(valeur, u"#####0.0", separateur));
    }
}

// Fills editeurs_ first, then installs the filters by walking that list, so a field added after
// that loop would get none. The widgets must already exist. It is meant to run once: a second call
// would append the fields again and double the signal connections, running their handlers twice.
void frmParametresTables::ConnecterEditeurs()
{
    // Text fields of the table, in the order Enter walks through them.
    const auto ajouter = [this](QLineEdit *champ, const char16_t *masque, QWidget *suivant,
                                int onglet = -1, QString zero = QString(), bool syntaxe = false,
                                bool chiffres = false, bool tempo = false) {
        // An onglet of -1 leaves the current tab alone when the field gets the focus, and an empty
        // zero lets the field hold 0.
        editeurs_.push_back(
            {champ, masque, std::move(zero), suivant, onglet, syntaxe, chiffres, tempo});
    };
    for (int i = 0; i < 4; ++i) {
        // Enter goes along the four axes, then from the last one to the first field of the next
        // group.
        ajouter(txtPasParTour(i), u"######", i < 3 ? txtPasParTour(i + 1) : txtMicroPas(0), -1,
                QStringLiteral("200"), false, true);
    }
    for (int i = 0; i < 4; ++i) {
        ajouter(txtMicroPas(i), u"####", i < 3 ? txtMicroPas(i + 1) : txtMmParTour(0), -1,
                QStringLiteral("1"), false, true);
    }
    for (int i = 0; i < 4; ++i) {
        // The cast is needed because a line edit and a check box are different pointer types, and
        // the conditional needs QWidget* as a common one.
        ajouter(txtMmParTour(i), u"####0.0##",
                i < 3 ? static_cast<QWidget *>(txtMmParTour(i + 1)) : chkInverserSignalOnMoteurs,
                -1, QStringLiteral("1.0"), true);
    }
    // The index 1 makes eventFilter bring that tab forward when the field gets the focus.
    ajouter(txtVmaxSansAcc, u"####0.0", txtVmaxAvecAcc, 1);
    ajouter(txtVmaxAvecAcc, u"####0.0", slidPenteAcceleration);
    ajouter(txtDimensions(0), u"#####0.0", txtDimensions(1), 2, QString(), true);
    ajouter(txtDimensions(1), u"#####0.0", optOrigineHautBas(0), -1, QString(), true);
    ajouter(txtDimensions(2), u"####0.0", txtDimensions(4), -1, QString(), true);
    ajouter(txtDimensions(4), u"####0.0", txtDimensions(5), -1, QString(), true);
    ajouter(txtDimensions(5), u"####0.0", txtTempoChauffe, -1, QString(), true);
    ajouter(txtTempoChauffe, u"####0", txtVDecoupe, -1, QString(), false, true, true);
    ajouter(txtVDecoupe, u"####0.0", txtSaigneeNormal);
    ajouter(txtSaigneeNormal, u"###0.0", txtVRapide);
    ajouter(txtVRapide, u"####0.0", chkFinsDeCoursesActives, 2);
    for (int i = 0; i < 4; ++i) {
        ajouter(txtMmFDCOrigine(i), u"###0.0##",
                i < 3 ? static_cast<QWidget *>(txtMmFDCOrigine(i + 1)) : chkRangementAutomatique);
    }
    ajouter(txtDimensions(8), u"#####0.0", txtDimensions(9), -1, QString(), true);
    ajouter(txtDimensions(9), u"#####0.0", cmdValiderParam, 3, QString(), true);

    for (const EditeurChamp &e : editeurs_) {
        // Copied so that the filter keeps its own values and does not refer to the list entry
        // after the loop.
        QWidget *suivant = e.Suivant;
        const bool chiffres = e.ChiffresSeuls;
        uikit::installKeyFilter(e.Champ, [suivant, chiffres](int16_t &code) {
            // Enter is handled before the digit filters, which would turn it into 0. The focus
            // moves with the Tab reason, which DepartReel accepts, so leaving by Enter checks and
            // formats the field just as Tab does.
            if (code == 13) {
                suivant->setFocus(Qt::TabFocusReason);
                code = 0;
                return;
            }
            if (chiffres) {
                FiltrerToucheChiffres(code);
            } else {
                FiltrerToucheChiffresEtPoint(code);
            }
        });
        e.Champ->installEventFilter(this);
    }

    // Test fields.
    for (int k = 1; k <= 4; ++k) {
        // The option is read at each key press, so changing between mm and steps takes effect
        // without reinstalling the filter.
        uikit::installKeyFilter(txtMvtValeur(k), [this](int16_t &code) {
            if (optMmPasValeurs.selected() == 1) {
                FiltrerToucheEntier(code);
            } else {
                FiltrerToucheDecimale(code);
            }
        });
        txtMvtValeur(k)->installEventFilter(this);
    }
    // No field follows this one in the Enter chain: code 13 is simply refused by the filter, like
    // a letter.
    uikit::installKeyFilter(txtVitesseChoisieParam, FiltrerToucheChiffresEtPoint);
    txtVitesseChoisieParam->installEventFilter(this);

    // Sliders.
    connect(slidPenteAcceleration, &QSlider::valueChanged, this,
            [this](int v) { lblPenteAcceleration->setText(QString::number(v)); });
    // Qt emits valueChanged only when the value differs, so setting the value already held does
    // not refresh the label.
    connect(slidChauffeMaxi, &QSlider::valueChanged, this,
            [this](int v) { lblChauffeMaxi->setText(QString::number(v) + QStringLiteral(" %")); });
    connect(slidAutoMoteursOffTimer, &QSlider::valueChanged, this, [this](int v) {
        lblAutoMoteursOffTimer->setText(QString::number(v) + QStringLiteral(" s"));
    });
    connect(slidFrequenceVexlor, &QSlider::valueChanged, this, [this](int v) {
        // A position between two bands is moved onto its band; the nested call writes the label
        // and this one returns. It settles only if BandeFrequence returns a band unchanged,
        // otherwise the handler would keep calling itself.
        const int bande = BandeFrequence(v);
        if (bande != v) {
            slidFrequenceVexlor->setValue(bande); // runs this handler once more
            return;
        }
        lblFrequenceVexlor->setText(QString::number(v) + QStringLiteral(" kHz"));
    });
    connect(slidFrequenceVexlor, &QSlider::sliderMoved, this,
            [this](int v) { slidFrequenceVexlor->setToolTip(QString::number(BandeFrequence(v))); });
    for (QSlider *s :
         {slidPenteAcceleration, slidFrequenceVexlor, slidChauffeMaxi, slidAutoMoteursOffTimer}) {
        s->installEventFilter(this);
    }

    // Output lists: a change clears the duplicate marks.
    for (auto *famille : {&comboDirOut, &comboStepOut}) {
        famille->forEach([this](int, QComboBox *liste) {
            uikit::onClick(liste, [this] {
                // Both families are cleared whichever list was used, since one choice can settle a
                // mark shown on another list.
                for (auto *f : {&comboDirOut, &comboStepOut}) {
                    f->forEach([](int, QComboBox *c) {
                        // A default-constructed palette removes the widget's own colours and
                        // brings back the inherited ones.
                        c->setPalette(QPalette());
                        c->setAutoFillBackground(false);
                    });
                }
            });
        });
    }

    // Check boxes: Enter toggles; the inversion boxes show "<" while focused.
    for (auto *famille : {&chkInversionDir, &chkInversionPas}) {
        famille->forEach([this](int, QCheckBox *c) { c->installEventFilter(this); });
    }
    for (QCheckBox *c : {chkAutoMoteursOff, chkRangementAutomatique, chkDetectionOrigineParInters,
                         chkInverserSignalOnMoteurs, chkFinsDeCoursesActives}) {
        c->installEventFilter(this);
    }
    optOrigineHautBas.forEach([this](int, QAbstractButton *o) { o->installEventFilter(this); });
    connect(chkFinsDeCoursesActives, &QCheckBox::toggled, this, [this](bool actives) {
        // Origin detection needs the switch loops.
        if (!actives) {
            chkDetectionOrigineParInters->setChecked(false);
        }
        // Turning the switches back on makes the box available again but leaves it unchecked. It
        // also stays disabled while the page at index 3 is disabled.
        chkDetectionOrigineParInters->setEnabled(actives && pagesVexlor[3]->isEnabled());
    });

    // Handlers of the frame, the tables and the tests.
    uikit::onClick(comboMachines, [this] { comboMachines_Click(); });
    optReglagesVersManu.onClick([this](int i) { optReglagesVersManu_Click(i); });
    uikit::onClick(cmdValiderParam, [this] { cmdValiderParam_Click(); });
    uikit::onClick(cmdNouvelleTable, [this] { cmdNouvelleTable_Click(); });
    uikit::onClick(cmdEffacerTable, [this] { cmdEffacerTable_Click(); });
    connect(hscChauffeParam, &QScrollBar::valueChanged, this, [this] {
        // While the thumb is dragged only the labels follow; the byte goes out on release.
        if (hscChauffeParam->isSliderDown()) {
            hscChauffeParam_Scroll();
        } else {
            hscChauffeParam_Change();
        }
    });
    // On release the value has usually stopped changing, so valueChanged stays silent. Without
    // this connection the last dragged value would reach the labels but not the board.
    connect(hscChauffeParam, &QScrollBar::sliderReleased, this,
            [this] { hscChauffeParam_Change(); });
    optChauffeParam->onClick([this](int i) { optChauffeParam_Click(i); });
    uikit::onClick(cmdGoIncrements, [this] { cmdGoIncrements_Click(); });
    uikit::onClick(cmdGoValeurs, [this] { cmdGoValeurs_Click(); });
    uikit::onClick(cmdStopIncrements, [this] { cmdStopIncrements_Click(); });
    uikit::onClick(cmdStopValeurs, [this] { cmdStopValeurs_Click(); });
    uikit::onClick(cmdMoteursOff, [this] { cmdMoteursOff_Click(); });
    optMvtParam1.onClick([this](int i) { optMvtParam_Click(1, i); });
    optMvtParam2.onClick([this](int i) { optMvtParam_Click(2, i); });
    uikit::onClick(chk1egal2, [this] { chk1egal2_Click(); });
    uikit::onClick(chkMvtValeurs1egal2, [this] { chkMvtValeurs1egal2_Click(); });
    cmdRAZPlusMoins.onClick([this](int i) { cmdRAZPlusMoins_Click(i); });
}

// One filter serves all the watched widgets, tried group by group: table fields, test fields,
// sliders, check boxes, origin options. Returning true consumes the event; the other paths hand it
// to QDialog. Enter is consumed where it has a meaning of its own, because the dialog could
// otherwise take it as a press on its default button.
bool frmParametresTables::eventFilter(QObject *objet, QEvent *event)
{
    const QEvent::Type type = event->type();
    if (const EditeurChamp *e = Editeur(objet)) {
        if (type == QEvent::FocusIn) {
            if (e->Onglet >= 0 && ssTabVexlor->currentIndex() != e->Onglet) {
                ssTabVexlor->setCurrentIndex(e->Onglet);
            }
            e->Champ->selectAll();
        } else if (type == QEvent::FocusOut && DepartReel(event) && !dansQuitterChamp_ &&
                   isVisible()) {
            // Raised before a message box can open: the box causes focus changes of its own, which
            // must not start a second check of the field. The visibility test above keeps a window
            // being hidden from raising messages.
            dansQuitterChamp_ = true;
            QString texte = e->Champ->text();
            // A text with bad syntax is left as typed, so the user can correct it instead of
            // finding a reformatted number.
            if (e->Syntaxe && !EstNombreDecimalValide(texte)) {
                platform::dialogs().message(QStringLiteral("Le format d'un nombre pose problème."),
                                            QStringLiteral("Erreur de saisie"));
                // Back to the field once the focus change under way has ended.
                QLineEdit *champ = e->Champ;
                // The field is also the timer's context object, so the call is dropped if the
                // field is destroyed first.
                QTimer::singleShot(0, champ, [champ] { champ->setFocus(Qt::OtherFocusReason); });
            } else {
                QuitterChamp(*e);
            }
            dansQuitterChamp_ = false;
        }
        return QDialog::eventFilter(objet, event);
    }
    auto *champ = qobject_cast<QLineEdit *>(objet);
    // The distance fields are numbered from 1, hence the test for an index above 0.
    if (champ && (champ == txtVitesseChoisieParam || txtMvtValeur.indexOf(champ) > 0)) {
        if (type == QEvent::FocusIn) {
            champ->selectAll();
        } else if (type == QEvent::FocusOut && DepartReel(event)) {
            // No guard is needed here, since QuitterChampEssai opens no message box.
            QuitterChampEssai(champ);
        } else if (type == QEvent::KeyRelease && chkMvtValeurs1egal2->isChecked()) {
            // On key release the field already holds the new text. Fields 1 and 2 (X1, Y1) are
            // copied to 3 and 4 (X2, Y2); typing in 3 or 4 copies nothing back.
            const int k = txtMvtValeur.indexOf(champ);
            if (k == 1 || k == 2) {
                txtMvtValeur(k + 2)->setText(champ->text());
            }
        }
        return QDialog::eventFilter(objet, event);
    }
    if (auto *curseur = qobject_cast<QSlider *>(objet)) {
        if (type == QEvent::FocusIn && curseur == slidAutoMoteursOffTimer) {
            ssTabVexlor->setCurrentIndex(1);
        }
        if (EstEntree(event)) {
            // This default serves the last slider of the chain, slidAutoMoteursOffTimer, from
            // which Enter goes on to the first dimension field.
            QWidget *suivant = txtDimensions(0);
            if (curseur == slidPenteAcceleration) {
                suivant = slidFrequenceVexlor;
            } else if (curseur == slidFrequenceVexlor) {
                suivant = slidChauffeMaxi;
            } else if (curseur == slidChauffeMaxi) {
                suivant = slidAutoMoteursOffTimer;
            }
            suivant->setFocus(Qt::TabFocusReason);
            return true;
        }
        return QDialog::eventFilter(objet, event);
    }
    if (auto *case_ = qobject_cast<QCheckBox *>(objet)) {
        const bool inversion =
            chkInversionDir.indexOf(case_) >= 0 || chkInversionPas.indexOf(case_) >= 0;
        if (inversion && type == QEvent::FocusIn) {
            case_->setText(QStringLiteral("<"));
        } else if (inversion && type == QEvent::FocusOut) {
            // The mark is removed by emptying the text, so an inversion box cannot carry a caption
            // of its own.
            case_->setText(QString());
        } else if (type == QEvent::FocusIn && case_ == chkInverserSignalOnMoteurs) {
            ssTabVexlor->setCurrentIndex(0);
        } else if (type == QEvent::FocusIn && case_ == chkFinsDeCoursesActives) {
            ssTabVexlor->setCurrentIndex(3);
        }
        if (EstEntree(event)) {
            // A partially checked box keeps its state, yet Enter is still consumed.
            if (case_->checkState() != Qt::PartiallyChecked) {
                case_->setChecked(!case_->isChecked());
            }
            return true;
        }
        return QDialog::eventFilter(objet, event);
    }
    // With options 0 and 1, 1 - i is the other one, so Enter on either button selects its
    // opposite.
    if (const int i = optOrigineHautBas.indexOf(objet); i >= 0 && EstEntree(event)) {
        uikit::selectOption(optOrigineHautBas, 1 - i);
        return true;
    }
    return QDialog::eventFilter(objet, event);
}
