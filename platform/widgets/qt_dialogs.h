#pragma once
// The production dialog service: Qt message boxes, input dialogs and file dialogs, parented to
// the active window of the program.
#include "platform/core/dialogs.h"

class QInputDialog;
class QMessageBox;
class QWidget;

namespace platform {

class QtDialogService : public DialogService
{
public:
    // Builds the box that showMessage() runs (tests inspect it without running it).
    static QMessageBox *buildMessageBox(const MessageRequest &request, QWidget *parent);
    // Builds the dialog that showInput() runs.
    static QInputDialog *buildInputDialog(const InputRequest &request, QWidget *parent);
    // The width a box needs for the window manager to show its whole title: the title's text
    // with room for the title bar's icon and buttons.
    static int widthForTitle(const QWidget &box);
    // "Description (*.a *.b)" filters for QFileDialog, one per "description|patterns" pair.
    static QStringList qtFilters(const QString &filter);

protected:
    MessageAnswer showMessage(const MessageRequest &request) override;
    InputResult showInput(const InputRequest &request) override;
    FileDialogResult showOpenFiles(const FileDialogRequest &request) override;
    FileDialogResult showSaveFile(const FileDialogRequest &request) override;
    QString showFolder(const FolderDialogRequest &request) override;
};

} // namespace platform
