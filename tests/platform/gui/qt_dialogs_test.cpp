// The Qt dialog service, offscreen: boxes are built as asked and answers map back.
#include "platform/widgets/qt_dialogs.h"

#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

#include <memory>

using namespace platform;

namespace {

TEST(QtDialogs, MessageBoxAsAsked)
{
    struct Case
    {
        MessageButtons buttons;
        QMessageBox::StandardButtons expected;
        QMessageBox::StandardButton defaultButton;
        QMessageBox::StandardButton escape; // NoButton: none
    };
    using B = QMessageBox;
    const Case cases[] = {
        {MessageButtons::Ok, B::Ok, B::Ok, B::Ok},
        {MessageButtons::OkCancel, B::Ok | B::Cancel, B::Ok, B::Cancel},
        {MessageButtons::YesNo, B::Yes | B::No, B::Yes, B::No},
        {MessageButtons::YesNoCancel, B::Yes | B::No | B::Cancel, B::Yes, B::Cancel},
        {MessageButtons::RetryCancel, B::Retry | B::Cancel, B::Retry, B::Cancel},
        {MessageButtons::AbortRetryIgnore, B::Abort | B::Retry | B::Ignore, B::Abort, B::NoButton},
    };
    for (const Case &c : cases) {
        const MessageRequest request{QStringLiteral("ligne 1\r\nligne 2"), QStringLiteral("Titre"),
                                     MessageIcon::Exclamation, c.buttons, 9};
        std::unique_ptr<QMessageBox> box(QtDialogService::buildMessageBox(request, nullptr));
        EXPECT_EQ(box->standardButtons(), c.expected);
        EXPECT_EQ(box->defaultButton(), box->button(c.defaultButton));
        if (c.escape == B::NoButton)
            EXPECT_EQ(box->escapeButton(), nullptr);
        else
            EXPECT_EQ(box->escapeButton(), box->button(c.escape));
        EXPECT_EQ(box->windowTitle(), QStringLiteral("Titre"));
        EXPECT_EQ(box->text(), QStringLiteral("ligne 1\nligne 2"));
        EXPECT_EQ(box->icon(), QMessageBox::Warning);
    }
}

// Clicks the button of the first message box that appears.
void clickWhenShown(QMessageBox::StandardButton button, QString *title)
{
    QTimer::singleShot(0, [=] {
        for (QWidget *widget : QApplication::topLevelWidgets()) {
            if (auto *box = qobject_cast<QMessageBox *>(widget); box && box->isVisible()) {
                *title = box->windowTitle();
                box->button(button)->click();
                return;
            }
        }
    });
}

TEST(QtDialogs, ClickedButtonIsTheAnswer)
{
    QtDialogService service;
    QString title;
    clickWhenShown(QMessageBox::No, &title);
    EXPECT_EQ(service.message(QStringLiteral("Quitter ?"), QString(), MessageIcon::Exclamation,
                              MessageButtons::YesNo, 9),
              MessageAnswer::No);
    // Without a title, the box bears the program's name.
    EXPECT_EQ(title, QStringLiteral("Tarvelo"));

    clickWhenShown(QMessageBox::Retry, &title);
    EXPECT_EQ(service.message(QStringLiteral("?"), QStringLiteral("Envoi"), MessageIcon::Critical,
                              MessageButtons::AbortRetryIgnore),
              MessageAnswer::Retry);
    EXPECT_EQ(title, QStringLiteral("Envoi"));
}

TEST(QtDialogs, FiltersCarryTheirRealPatterns)
{
    // Qt takes the patterns from the parentheses of each filter, so the shown text must carry
    // the real list, also where the description has none or a different one.
    const QStringList filters = QtDialogService::qtFilters(QStringLiteral(
        "Projet Tarvelo (*.zpj)|*.zpj|DAO (*.dxf)|*.dxf|Tous les fichiers connus|*.zpj;*.dxf;*.txt|"
        "Tous les fichiers |*.*|Coordonnées (*.txt)|*.txt;*.TXT"));
    EXPECT_EQ(filters,
              (QStringList{QStringLiteral("Projet Tarvelo (*.zpj)"), QStringLiteral("DAO (*.dxf)"),
                           QStringLiteral("Tous les fichiers connus (*.zpj *.dxf *.txt)"),
                           QStringLiteral("Tous les fichiers (*.*)"),
                           QStringLiteral("Coordonnées (*.txt *.TXT)")}));
}

// Answers the first file dialog that appears: picks a filter, types a name, accepts.
void answerFileDialog(const QString &folder, const QString &name, int filterIndex)
{
    QTimer::singleShot(0, [=] {
        for (QWidget *widget : QApplication::topLevelWidgets()) {
            if (auto *dialog = qobject_cast<QFileDialog *>(widget); dialog && dialog->isVisible()) {
                dialog->setDirectory(folder);
                dialog->selectNameFilter(dialog->nameFilters().at(filterIndex - 1));
                dialog->selectFile(name);
                QMetaObject::invokeMethod(dialog, "accept");
                return;
            }
        }
    });
}

TEST(QtDialogs, SaveReportsTheChosenFilterAndKeepsTheTypedName)
{
    QTemporaryDir dir;
    QtDialogService service;
    FileDialogRequest request;
    request.title = QStringLiteral("Enregistrer/Exporter");
    request.folder = dir.path();
    request.filter = QStringLiteral("Projet Tarvelo (*.zpj)|*.zpj|DAO (*.dxf)|*.dxf");
    request.filterIndex = 1;
    // The DXF filter chosen while the typed name ends in .zpj: the filter decides the format and
    // the name is used as typed.
    answerFileDialog(dir.path(), QStringLiteral("aile.zpj"), 2);
    const FileDialogResult result = service.saveFile(request);
    ASSERT_TRUE(result.accepted);
    EXPECT_EQ(result.filterIndex, 2);
    EXPECT_EQ(result.files, QStringList{dir.filePath(QStringLiteral("aile.zpj"))});
}

} // namespace
