// The scripted dialog service: what tests of the program's windows rely on to answer boxes and
// to check which message was shown.
#include "platform/core/dialogs.h"
#include "platform/core/stop_signals.h"

#include <gtest/gtest.h>

#include <csignal>

using namespace platform;

namespace {

// Drives the dialog services without a window and checks their answers and records. A test queues
// answers on ScriptedDialogService, then each box takes the next one and is recorded; with nothing
// queued it gets a cancel-like answer and is counted as unscripted. ScopedDialogs puts a service
// behind the global dialogs() until the end of its scope, while some cases call the script
// directly. The later cases cover the silent service, the effect of a stop signal on boxes, and
// the parsing of file filters.
TEST(ScriptedDialogs, AnswersInOrderAndRecordsWhatWasShown)
{
    ScriptedDialogService script;
    ScopedDialogs installed(script);
    script.queueAnswer(MessageAnswer::Yes);
    script.queueAnswer(MessageAnswer::Cancel);

    EXPECT_EQ(dialogs().message(QStringLiteral("Sauver ?"), QStringLiteral("Projet"),
                                MessageIcon::Exclamation, MessageButtons::YesNoCancel, 11),
              MessageAnswer::Yes);
    EXPECT_EQ(dialogs().message(QStringLiteral("Encore ?"), QString(), MessageIcon::None,
                                MessageButtons::OkCancel),
              MessageAnswer::Cancel);

    ASSERT_EQ(script.messages().size(), 2);
    const MessageRequest first = script.messages()[0];
    EXPECT_EQ(first.text, QStringLiteral("Sauver ?"));
    EXPECT_EQ(first.title, QStringLiteral("Projet"));
    EXPECT_EQ(first.icon, MessageIcon::Exclamation);
    EXPECT_EQ(first.buttons, MessageButtons::YesNoCancel);
    // A box without a title bears the program's name.
    EXPECT_EQ(script.messages()[1].title, QStringLiteral("Tarvelo"));
    EXPECT_TRUE(script.wasShown(11));
    EXPECT_FALSE(script.wasShown(10));
    // Two boxes were shown but only the first was given a number, so the list holds 11 alone. A
    // box without a number does not appear there as a zero.
    EXPECT_EQ(script.messageNumbers(), QList<int>{11});
    EXPECT_EQ(script.unscripted(), 0);
    EXPECT_TRUE(script.allAnswersUsed());
}

TEST(ScriptedDialogs, UnscriptedBoxesGetTheCancelLikeAnswerAndAreCounted)
{
    struct Case
    {
        MessageButtons buttons;
        MessageAnswer answer;
    };
    // Where a Cancel button exists it is the default answer. Otherwise the least committing button
    // is taken: No for YesNo, Abort for AbortRetryIgnore, and Ok when it is the only one.
    const Case cases[] = {
        {MessageButtons::Ok, MessageAnswer::Ok},
        {MessageButtons::OkCancel, MessageAnswer::Cancel},
        {MessageButtons::YesNo, MessageAnswer::No},
        {MessageButtons::YesNoCancel, MessageAnswer::Cancel},
        {MessageButtons::RetryCancel, MessageAnswer::Cancel},
        {MessageButtons::AbortRetryIgnore, MessageAnswer::Abort},
    };
    ScriptedDialogService script;
    for (const Case &c : cases) {
        EXPECT_EQ(script.message(QStringLiteral("?"), QString(), MessageIcon::None, c.buttons),
                  c.answer);
        // The default must be one of the buttons of its box, or the caller would receive an answer
        // that the user could not have given.
        EXPECT_TRUE(answerFits(c.buttons, c.answer));
    }
    EXPECT_EQ(script.unscripted(), int(std::size(cases)));
    EXPECT_FALSE(answerFits(MessageButtons::YesNo, MessageAnswer::Ok));
}

TEST(ScriptedDialogs, InputAndFileDialogs)
{
    ScriptedDialogService script;
    // The spaces around the text are deliberate: the service returns what was typed unchanged, so
    // trimming is left to the caller.
    script.queueInput(QStringLiteral("  PS  "));
    script.queueInputCancel();
    script.queueFiles({QStringLiteral("/lib/a.dxf"), QStringLiteral("/lib/b.dxf")}, 9);
    script.queueFiles({QStringLiteral("/lib/p.dxf")}, 1);
    script.queueFolder(QStringLiteral("/lib/Mes Decoupes"));

    const InputResult name = script.input({QStringLiteral("Nom de la matière :"),
                                           QStringLiteral("Base de données Matières"), QString()});
    EXPECT_TRUE(name.accepted);
    EXPECT_EQ(name.text, QStringLiteral("  PS  "));
    const InputResult cancelled = script.input({QStringLiteral("?"), QString(), QString()});
    EXPECT_FALSE(cancelled.accepted);
    EXPECT_TRUE(cancelled.text.isEmpty());

    FileDialogRequest open;
    open.title = QStringLiteral("Choisissez");
    open.multiSelect = true;
    const FileDialogResult opened = script.openFiles(open);
    EXPECT_TRUE(opened.accepted);
    EXPECT_EQ(opened.files.size(), 2);
    EXPECT_EQ(opened.filterIndex, 9);
    // The save dialog reports the chosen filter, whatever the typed extension.
    const FileDialogResult saved = script.saveFile(FileDialogRequest{});
    EXPECT_EQ(saved.files, QStringList{QStringLiteral("/lib/p.dxf")});
    EXPECT_EQ(saved.filterIndex, 1);
    EXPECT_EQ(script.chooseFolder({QStringLiteral("Destination"), QStringLiteral("/lib")}),
              QStringLiteral("/lib/Mes Decoupes"));
    // Nothing more queued: cancelled and counted.
    EXPECT_EQ(script.chooseFolder({}), QString());
    // This and the folder call before it find nothing queued, which gives the count of 2. The
    // input cancelled through queueInputCancel was scripted and is not counted.
    EXPECT_FALSE(script.openFiles({}).accepted);
    EXPECT_EQ(script.unscripted(), 2);

    // Boxes of all kinds share one list in call order: two inputs, open, save, folder, then the
    // two unscripted calls. Index 2 is therefore the open dialog and index 4 the first folder
    // dialog.
    ASSERT_EQ(script.shown().size(), 7);
    EXPECT_EQ(script.shown()[1].input.title, QStringLiteral("Tarvelo"));
    EXPECT_EQ(script.shown()[2].kind, ScriptedDialogService::Kind::OpenFiles);
    EXPECT_TRUE(script.shown()[2].file.multiSelect);
    EXPECT_EQ(script.shown()[4].folder.startFolder, QStringLiteral("/lib"));
}

TEST(ScriptedDialogs, HookRunsWhileTheBoxIsOpen)
{
    ScriptedDialogService script;
    int seen = 0;
    // The hook receives the request before message returns, so a test can look at the program's
    // state while the box is up. No answer is queued here, and the box closes with its default,
    // Ok.
    script.setOnMessage([&](const MessageRequest &request) { seen = request.number; });
    script.message(MessageRequest{QStringLiteral("x"), QString(), MessageIcon::Critical,
                                  MessageButtons::Ok, 54});
    EXPECT_EQ(seen, 54);
}

TEST(DialogService, SilentUntilOneIsInstalled)
{
    ScriptedDialogService script;
    {
        ScopedDialogs installed(script);
        EXPECT_EQ(&dialogs(), &script);
    }
    // Leaving the inner scope takes the script away again. The service then in place answers No to
    // a YesNo box, the same cancel-like choice as an unscripted box.
    EXPECT_NE(&dialogs(), &script);
    EXPECT_EQ(
        dialogs().message(QStringLiteral("x"), QString(), MessageIcon::None, MessageButtons::YesNo),
        MessageAnswer::No);
    EXPECT_FALSE(dialogs().saveFile({}).accepted);
}

// The silent service writes a box's text to the error output only when asked to; once a stop
// signal has arrived, every box goes there, whatever service is installed: nobody may be there to
// answer it.
TEST(DialogService, SilentBoxesGoToTheErrorOutputOnlyWhenAsked)
{
    for (const bool ecrit : {false, true}) {
        SilentDialogService silent(ecrit);
        ScopedDialogs installed(silent);
        testing::internal::CaptureStderr();
        EXPECT_EQ(dialogs().message(QStringLiteral("Boîte muette"), QString(), MessageIcon::None,
                                    MessageButtons::YesNo),
                  MessageAnswer::No);
        EXPECT_EQ(testing::internal::GetCapturedStderr(), ecrit ? "Boîte muette\n" : "");
    }

    ScriptedDialogService script;
    ScopedDialogs installed(script);
    StopSignals arret([](int) {});
    // The handler must be in place before SIGTERM is raised, because the default action of that
    // signal would end the test process. The ASSERT stops the test in time if the installation
    // failed.
    ASSERT_TRUE(arret.installed());
    ASSERT_EQ(::raise(SIGTERM), 0);
    testing::internal::CaptureStderr();
    dialogs().message(QStringLiteral("Personne"));
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "Personne\n");
    // The script is still installed, yet it recorded nothing: after the signal the box bypasses it
    // completely.
    EXPECT_TRUE(script.messages().isEmpty());
    // The arrival of the signal outlives the StopSignals object's use here, so it is cleared.
    // While it is remembered, boxes of later tests would go to the error output instead of their
    // own service.
    StopSignals::forget();
}

TEST(FileFilters, PairsOfDescriptionAndPatterns)
{
    // Splitting at the bars gives nine pieces: four pairs of description and patterns, and a last
    // piece without a partner, which is dropped. Within a pair, semicolons separate the patterns,
    // so the third one has three.
    const QList<FileFilter> filters = parseFileFilter(QStringLiteral(
        "Tarvelo (*.zpj)|*.zpj|DAO (*.dxf)|*.dxf|Tous les fichiers connus|*.zpj;*.dxf;*.txt|"
        "Tous les fichiers |*.*|dangling"));
    ASSERT_EQ(filters.size(), 4);
    EXPECT_EQ(filters[0].description, QStringLiteral("Tarvelo (*.zpj)"));
    EXPECT_EQ(filters[0].patterns, QStringList{QStringLiteral("*.zpj")});
    EXPECT_EQ(filters[2].patterns, (QStringList{QStringLiteral("*.zpj"), QStringLiteral("*.dxf"),
                                                QStringLiteral("*.txt")}));
    // The space before the bar is kept, so descriptions are not trimmed.
    EXPECT_EQ(filters[3].description, QStringLiteral("Tous les fichiers "));
    EXPECT_TRUE(parseFileFilter(QString()).isEmpty());
}

} // namespace
