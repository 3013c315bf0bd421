#pragma once
// The new-table name dialog frmNouvelleTable: eight one-character boxes in a row, the focus
// moving on as each character is typed, and the name checked before the dialog closes (trimmed,
// printable ASCII without "[", "]" or "=", not a built-in name, not a listed table, letter case
// ignored). Built afresh at each opening.
#include "ui_kit/control_array.h"

#include <QDialog>
#include <QStringList>

class QLabel;
class QLineEdit;
class QPushButton;

class frmNouvelleTable : public QDialog
{
    Q_OBJECT

public:
    // `existants`: the names of the parameters window's list.
    explicit frmNouvelleTable(QStringList existants, QWidget *parent = nullptr);

    void cmdValider_Click();
    void cmdAnnuler_Click();

    // The dialog ended with a valid name, and that name (trimmed).
    bool NouvelleTableValidee = false;
    QString NomNouvelleTable;

    QLabel *lblNouvelleMachine = nullptr;
    uikit::ControlArray<QLineEdit> txtNomTable; // 0..7
    QPushButton *cmdValider = nullptr;
    QPushButton *cmdAnnuler = nullptr;

protected:
    bool eventFilter(QObject *objet, QEvent *event) override;

private:
    QStringList existants_;
};
