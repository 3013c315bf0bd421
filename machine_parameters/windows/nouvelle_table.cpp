/*
 * Asks for a new table name through a row of one-character boxes and gives it back only once it
 * has been checked. The constructor makes the dialog the event filter of each box, so eventFilter
 * decides what a key writes and where the focus goes next. cmdValider_Click joins the boxes into
 * one text, has it judged against the names received at construction and closes the dialog only on
 * a valid verdict. After exec the caller must read NouvelleTableValidee before NomNouvelleTable.
 */
#include "machine_parameters/windows/nouvelle_table.h"

#include "machine_parameters/model/noms_tables.h"
#include "platform/core/dialogs.h"
#include "texts/model/legendes_parametres.h"
#include "ui_kit/click.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
// One box per character, so no name longer than the limit can be entered.
constexpr int NbCases = LongueurMaxiNomTable;
}

frmNouvelleTable::frmNouvelleTable(QStringList existants, QWidget *parent)
    : QDialog(parent), existants_(std::move(existants))
{
    const LegendesParametresTables &l = LegendesParametresTablesFrancais();
    setObjectName(QStringLiteral("frmNouvelleTable"));
    setWindowTitle(QString::fromUtf8(l.TitreNouvelleTable));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    // The caller holds the dialog as a local and reads its results after exec, so closing must not
    // delete it.
    setAttribute(Qt::WA_DeleteOnClose, false);

    auto *colonne = new QVBoxLayout(this);
    lblNouvelleMachine = new QLabel(QString::fromUtf8(l.ExplicationNouvelleTable), this);
    lblNouvelleMachine->setObjectName(QStringLiteral("lblNouvelleMachine"));
    lblNouvelleMachine->setWordWrap(true);
    colonne->addWidget(lblNouvelleMachine);
    auto *ligne = new QHBoxLayout;
    for (int i = 0; i < NbCases; ++i) {
        auto *c = new QLineEdit(this);
        c->setObjectName(QStringLiteral("txtNomTable"));
        // The boxes share one object name; this property tells them apart.
        c->setProperty("index", i);
        c->setMaxLength(1);
        c->setAlignment(Qt::AlignCenter);
        c->setFixedWidth(28);
        c->setText(QStringLiteral(" ")); // each box starts with one blank
        c->installEventFilter(this);
        txtNomTable.add(i, c);
        ligne->addWidget(c);
    }
    ligne->addStretch();
    colonne->addLayout(ligne);
    auto *boutons = new QHBoxLayout;
    cmdValider = new QPushButton(QString::fromUtf8(l.SauverNom), this);
    cmdValider->setObjectName(QStringLiteral("cmdValider"));
    cmdAnnuler = new QPushButton(QString::fromUtf8(l.Annuler), this);
    cmdAnnuler->setObjectName(QStringLiteral("cmdAnnuler"));
    // With auto-default off on both buttons, Enter in a box does not press one of them.
    cmdValider->setAutoDefault(false);
    cmdAnnuler->setAutoDefault(false);
    boutons->addStretch();
    boutons->addWidget(cmdValider);
    boutons->addWidget(cmdAnnuler);
    colonne->addLayout(boutons);
    uikit::onClick(cmdValider, [this] { cmdValider_Click(); });
    uikit::onClick(cmdAnnuler, [this] { cmdAnnuler_Click(); });
    setFixedSize(sizeHint().expandedTo(QSize(420, 0)));
}

// Returning true swallows the event; passing it to QDialog lets the box handle it as usual.
bool frmNouvelleTable::eventFilter(QObject *objet, QEvent *event)
{
    const int i = txtNomTable.indexOf(objet);
    if (i < 0) {
        return QDialog::eventFilter(objet, event);
    }
    QLineEdit *c = txtNomTable(i);
    const auto focusSur = [this](int j) {
        // Past the last box the focus goes to the confirm button. Before the first it wraps round:
        // with eight boxes, j = -1 gives (-1 + 8) % 8 = 7.
        if (j >= NbCases) {
            cmdValider->setFocus(Qt::OtherFocusReason);
        } else {
            txtNomTable((j + NbCases) % NbCases)->setFocus(Qt::OtherFocusReason);
        }
    };
    switch (event->type()) {
    case QEvent::FocusIn:
        // Typing replaces the box's single character.
        c->setSelection(0, 1);
        break;
    case QEvent::FocusOut:
        // An emptied box gets its blank back, so each box still stands for one position in the
        // name.
        if (c->text().isEmpty()) {
            c->setText(QStringLiteral(" "));
        } else if (c->text().size() > 1) {
            c->setText(c->text().left(1));
        }
        break;
    case QEvent::KeyPress: {
        auto *touche = static_cast<QKeyEvent *>(event);
        if (touche->key() == Qt::Key_Left) {
            focusSur(i - 1);
            return true;
        }
        if (touche->key() == Qt::Key_Right) {
            focusSur(i + 1);
            return true;
        }
        // Backspace steps left without erasing and stops at the first box, where the Left key
        // would wrap.
        if (touche->key() == Qt::Key_Backspace) {
            if (i > 0) {
                focusSur(i - 1);
            }
            return true;
        }
        const QString texte = touche->text();
        // Only codes 32 to 126 are written here. Tab or an accented letter goes on to the default
        // handling, and the check at validation judges the result.
        if (texte.size() == 1 && texte[0].unicode() >= 32 && texte[0].unicode() <= 126) {
            // The character goes into this box, then the focus moves on.
            c->setText(texte);
            focusSur(i + 1);
            return true;
        }
        break;
    }
    default:
        break;
    }
    return QDialog::eventFilter(objet, event);
}

void frmNouvelleTable::cmdValider_Click()
{
    // Cleared first, so a refused try leaves no earlier name behind.
    NomNouvelleTable.clear();
    QString saisie;
    txtNomTable.forEach([&saisie](int, QLineEdit *c) {
        // The box still in use may not have had its FocusOut yet, hence the same blank for an
        // empty one.
        saisie += c->text().isEmpty() ? QStringLiteral(" ") : c->text().left(1);
    });
    const NomTableVerifie v = VerifierNomNouvelleTable(saisie, existants_);
    const auto refuser = [](const char *texte, const char *titre) {
        platform::dialogs().message(QString::fromUtf8(texte), QString::fromUtf8(titre),
                                    platform::MessageIcon::Critical);
    };
    // Each refusal returns without closing, so the user can correct the boxes and try again.
    switch (v.Verdict) {
    case VerdictNomTable::Vide:
        NouvelleTableValidee = false;
        refuser("Pour valider, il faut d'abord saisir un nom de table", "Erreur de saisie");
        return;
    case VerdictNomTable::Invalide:
        refuser("Le nom ne peut contenir que des lettres, chiffres et signes ASCII, sans [, ] "
                "ni =",
                "Nom invalide");
        return;
    case VerdictNomTable::Reserve:
        refuser("Ce nom est réservé, vous ne pouvez pas l'utiliser", "Nom invalide");
        return;
    case VerdictNomTable::Existant:
        refuser("Le nom de cette table existe déjà, impossible de l'utiliser", "Nom invalide");
        return;
    case VerdictNomTable::Valide:
        break;
    }
    // The name kept is the one the check returned, not the raw text of the boxes.
    NomNouvelleTable = v.Nom;
    NouvelleTableValidee = true;
    accept();
}

void frmNouvelleTable::cmdAnnuler_Click()
{
    NouvelleTableValidee = false;
    reject();
}
