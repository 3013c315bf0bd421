/*
 * Turns the program's dialog requests into Qt dialogs, runs them and maps what the user did back
 * to plain results. Messages and text input go through a builder that returns an unshown dialog
 * and a show method that owns it, runs it and reads it before it is destroyed. The two file
 * dialogs live on the stack and share one filter set-up, whose list is kept until the end because
 * the chosen filter comes back as a string and is turned into a 1-based position again. A
 * cancelled input or file dialog gives a default-constructed result, a cancelled folder choice an
 * empty string.
 */
#include "platform/widgets/qt_dialogs.h"

#include <QApplication>
#include <QFileDialog>
#include <QGridLayout>
#include <QInputDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QSpacerItem>

#include <memory>

namespace platform {

namespace {

// Null when no window of the program is active; the dialog then opens without a parent.
QWidget *dialogParent()
{
    return QApplication::activeWindow();
}

// Turns each "\r\n" pair into "\n", so "a\r\nb" becomes "a\nb"; a lone "\r" or "\n" is left as it
// is.
QString plainLines(const QString &text)
{
    QString out = text;
    out.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    return out;
}

struct ButtonSpec
{
    QMessageBox::StandardButton button;
    MessageAnswer answer;
};

// The order counts: buildMessageBox() makes the first entry the default button. showMessage()
// reads the same table, so a button put in the box has its answer here.
QList<ButtonSpec> buttonsOf(MessageButtons buttons)
{
    using A = MessageAnswer;
    using B = QMessageBox;
    switch (buttons) {
    case MessageButtons::Ok:
        return {{B::Ok, A::Ok}};
    case MessageButtons::OkCancel:
        return {{B::Ok, A::Ok}, {B::Cancel, A::Cancel}};
    case MessageButtons::AbortRetryIgnore:
        return {{B::Abort, A::Abort}, {B::Retry, A::Retry}, {B::Ignore, A::Ignore}};
    case MessageButtons::YesNoCancel:
        return {{B::Yes, A::Yes}, {B::No, A::No}, {B::Cancel, A::Cancel}};
    case MessageButtons::YesNo:
        return {{B::Yes, A::Yes}, {B::No, A::No}};
    case MessageButtons::RetryCancel:
        return {{B::Retry, A::Retry}, {B::Cancel, A::Cancel}};
    }
    // Reached only by a value outside the cases above; the list is thus never empty, which
    // choices.first() relies on.
    return {{B::Ok, A::Ok}};
}

QMessageBox::Icon qtIcon(MessageIcon icon)
{
    switch (icon) {
    case MessageIcon::None:
        return QMessageBox::NoIcon;
    case MessageIcon::Critical:
        return QMessageBox::Critical;
    case MessageIcon::Question:
        return QMessageBox::Question;
    case MessageIcon::Exclamation:
        return QMessageBox::Warning;
    case MessageIcon::Information:
        return QMessageBox::Information;
    }
    return QMessageBox::NoIcon;
}

// 1-based index of the Qt filter string in the list, 0 when absent.
int filterIndexOf(const QStringList &filters, const QString &chosen)
{
    // With three filters, choosing the second gives index 1 here and 2 to the caller. If two
    // filters are the same string, the first one's position is returned.
    const qsizetype index = filters.indexOf(chosen);
    return index < 0 ? 0 : int(index) + 1;
}

void applyFilters(QFileDialog &dialog, const FileDialogRequest &request, QStringList *filters)
{
    *filters = QtDialogService::qtFilters(request.filter);
    // With an empty list the bounds below would be 1 and 0 and at() would have nothing to return.
    if (!filters->isEmpty()) {
        dialog.setNameFilters(*filters);
        // The request counts from 1 and out-of-range values are clamped: with three filters, 0
        // selects the first and 7 the third.
        const int index = qBound(1, request.filterIndex, int(filters->size()));
        dialog.selectNameFilter(filters->at(index - 1));
    }
    // The folder is set before the file name, so that a bare name is taken in that folder. When
    // either is empty, Qt's own choice stands.
    if (!request.folder.isEmpty())
        dialog.setDirectory(request.folder);
    if (!request.fileName.isEmpty())
        dialog.selectFile(request.fileName);
}

} // namespace

QStringList QtDialogService::qtFilters(const QString &filter)
{
    // Qt reads the patterns from the last parenthesised group of a filter, so the description's
    // own "(*.zpj)" is replaced by the real pattern list.
    static const QRegularExpression trailingGroup(QStringLiteral("\\s*\\([^()]*\\)\\s*$"));
    QStringList out;
    // One filter comes out per entry, in the same order, so positions in this list match the
    // request's filterIndex.
    for (const FileFilter &entry : parseFileFilter(filter)) {
        QString description = entry.description;
        // Only a group at the very end goes: "Plans (old) (*.a)" keeps "Plans (old)", and a
        // description without a group is unchanged.
        description.remove(trailingGroup);
        description = description.trimmed();
        out.append(description + QLatin1String(" (") + entry.patterns.join(u' ') +
                   QLatin1Char(')'));
    }
    return out;
}

// The caller owns the box, as does the parent when there is one; deleting the box first, as
// showMessage() does, also detaches it from the parent.
QMessageBox *QtDialogService::buildMessageBox(const MessageRequest &request, QWidget *parent)
{
    auto *box = new QMessageBox(parent);
    box->setWindowTitle(request.title);
    box->setText(plainLines(request.text));
    box->setIcon(qtIcon(request.icon));
    const QList<ButtonSpec> choices = buttonsOf(request.buttons);
    QMessageBox::StandardButtons all;
    for (const ButtonSpec &choice : choices)
        all |= choice.button;
    // The buttons must exist before the default and escape buttons are chosen, since both calls
    // look them up among the box's own.
    box->setStandardButtons(all);
    box->setDefaultButton(choices.first().button);
    // A message box sizes itself to its text: a row as wide as the title keeps the title whole.
    if (auto *grille = qobject_cast<QGridLayout *>(box->layout()))
        grille->addItem(
            new QSpacerItem(widthForTitle(*box), 0, QSizePolicy::Minimum, QSizePolicy::Minimum),
            grille->rowCount(), 0, 1, grille->columnCount());
    // Escape gives the cancel-like answer; with Abort/Retry/Ignore, Escape does nothing.
    const MessageAnswer escape = cancelAnswer(request.buttons);
    if (request.buttons != MessageButtons::AbortRetryIgnore) {
        // If the cancel-like answer has no button in this set, nothing is set here.
        for (const ButtonSpec &choice : choices) {
            if (choice.answer == escape)
                box->setEscapeButton(choice.button);
        }
    }
    return box;
}

MessageAnswer QtDialogService::showMessage(const MessageRequest &request)
{
    std::unique_ptr<QMessageBox> box(buildMessageBox(request, dialogParent()));
    box->exec();
    // If the box ended without a clicked button this is NoButton, which matches no entry, and the
    // cancel-like answer is returned below.
    const auto clicked = box->standardButton(box->clickedButton());
    for (const ButtonSpec &choice : buttonsOf(request.buttons)) {
        if (choice.button == clicked)
            return choice.answer;
    }
    return cancelAnswer(request.buttons);
}

// The window title must already be set. A title 200 pixels wide in a font 16 high gives 200 + 8 *
// 16 = 328.
int QtDialogService::widthForTitle(const QWidget &box)
{
    const QFontMetrics metrics(QApplication::font());
    return metrics.horizontalAdvance(box.windowTitle()) + 8 * metrics.height();
}

QInputDialog *QtDialogService::buildInputDialog(const InputRequest &request, QWidget *parent)
{
    auto *dialog = new QInputDialog(parent);
    dialog->setWindowTitle(request.title);
    dialog->setLabelText(plainLines(request.prompt));
    dialog->setInputMode(QInputDialog::TextInput);
    dialog->setTextValue(request.defaultText);
    // The dialog's layout sets its size from its contents: the field carries the width.
    if (auto *field = dialog->findChild<QLineEdit *>())
        field->setMinimumWidth(widthForTitle(*dialog));
    return dialog;
}

InputResult QtDialogService::showInput(const InputRequest &request)
{
    std::unique_ptr<QInputDialog> dialog(buildInputDialog(request, dialogParent()));
    if (dialog->exec() != QDialog::Accepted)
        return {};
    // An empty text that was accepted still counts as an answer; only the flag tells it from a
    // cancel.
    return {true, dialog->textValue()};
}

FileDialogResult QtDialogService::showOpenFiles(const FileDialogRequest &request)
{
    QFileDialog dialog(dialogParent(), request.title);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(request.multiSelect ? QFileDialog::ExistingFiles
                                           : QFileDialog::ExistingFile);
    QStringList filters;
    applyFilters(dialog, request, &filters);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    // Without filters in the request the list is empty, so the index is 0.
    return {true, dialog.selectedFiles(), filterIndexOf(filters, dialog.selectedNameFilter())};
}

FileDialogResult QtDialogService::showSaveFile(const FileDialogRequest &request)
{
    QFileDialog dialog(dialogParent(), request.title);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    // The chosen filter decides the format: no suffix is added to the typed name.
    dialog.setDefaultSuffix(QString());
    // Qt asks before replacing an existing file unless this option is set.
    if (!request.confirmOverwrite)
        dialog.setOption(QFileDialog::DontConfirmOverwrite);
    QStringList filters;
    applyFilters(dialog, request, &filters);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return {true,
            {dialog.selectedFiles().first()},
            filterIndexOf(filters, dialog.selectedNameFilter())};
}

QString QtDialogService::showFolder(const FolderDialogRequest &request)
{
    return QFileDialog::getExistingDirectory(dialogParent(), request.title, request.startFolder);
}

} // namespace platform
