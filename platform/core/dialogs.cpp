/*
 * Routes each dialog request to the service in force and supplies the silent and scripted
 * services. The public methods of DialogService prepare a request, then hand it to the virtual
 * show method of the concrete service. Message and input boxes get their default title on the way,
 * while file and folder requests pass unchanged. The scripted service records a request before it
 * looks for an answer in the matching queue.
 */
#include "platform/core/dialogs.h"

#include "platform/core/stop_signals.h"

#include <cstdio>

namespace platform {

namespace {

QString shownTitle(const QString &title)
{
    return title.isEmpty() ? QString::fromUtf16(kProgramTitle) : title;
}

// Used until the program installs a service.
SilentDialogService silentService;
// Once the end has been asked from outside, nobody may be there to answer a box.
SilentDialogService nobodyThere(true);
// Not owned: whoever installs a service must keep it alive until another one, or nullptr, replaces
// it.
DialogService *currentService = nullptr;

} // namespace

MessageAnswer SilentDialogService::showMessage(const MessageRequest &request)
{
    if (writesMessages_)
        std::fprintf(stderr, "%s\n", qPrintable(request.text));
    return cancelAnswer(request.buttons);
}

InputResult SilentDialogService::showInput(const InputRequest &)
{
    return {};
}

FileDialogResult SilentDialogService::showOpenFiles(const FileDialogRequest &)
{
    return {};
}

FileDialogResult SilentDialogService::showSaveFile(const FileDialogRequest &)
{
    return {};
}

QString SilentDialogService::showFolder(const FolderDialogRequest &)
{
    return {};
}

// Splits on "|" and reads the parts two by two. "Projet Tarvelo (*.zpj)|*.zpj|DAO (*.dxf)|*.dxf"
// gives four parts, so i takes 0 and 2 and two filters come out. A last description without
// patterns is dropped, and an empty string gives an empty list because it splits into a single
// part.
QList<FileFilter> parseFileFilter(const QString &filter)
{
    QList<FileFilter> filters;
    const QStringList parts = filter.split(u'|');
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        FileFilter entry;
        entry.description = parts[i];
        for (const QString &pattern : parts[i + 1].split(u';', Qt::SkipEmptyParts))
            entry.patterns.append(pattern.trimmed());
        filters.append(entry);
    }
    return filters;
}

DialogService::~DialogService() = default;

MessageAnswer DialogService::message(const MessageRequest &request)
{
    MessageRequest shown = request;
    shown.title = shownTitle(request.title);
    return showMessage(shown);
}

MessageAnswer DialogService::message(const QString &text, const QString &title, MessageIcon icon,
                                     MessageButtons buttons, int number)
{
    return message(MessageRequest{text, title, icon, buttons, number});
}

InputResult DialogService::input(const InputRequest &request)
{
    InputRequest shown = request;
    shown.title = shownTitle(request.title);
    InputResult result = showInput(shown);
    // Clears the text here so that a cancelled box returns none, whatever the concrete service
    // left in it.
    if (!result.accepted)
        result.text.clear();
    return result;
}

FileDialogResult DialogService::openFiles(const FileDialogRequest &request)
{
    return showOpenFiles(request);
}

FileDialogResult DialogService::saveFile(const FileDialogRequest &request)
{
    return showSaveFile(request);
}

QString DialogService::chooseFolder(const FolderDialogRequest &request)
{
    return showFolder(request);
}

DialogService &dialogs()
{
    // Tested at each call and ahead of the installed service, so a stop signal takes effect at the
    // next call of dialogs(). A reference obtained earlier still leads to the old service.
    if (StopSignals::received())
        return nobodyThere;
    return currentService ? *currentService : silentService;
}

DialogService *setDialogs(DialogService *service)
{
    DialogService *previous = currentService;
    currentService = service;
    return previous;
}

// Shared by the silent service and by the scripted one when its answers run out. Abort, Retry,
// Ignore has neither Cancel nor No, and gives Abort.
MessageAnswer cancelAnswer(MessageButtons buttons)
{
    switch (buttons) {
    case MessageButtons::Ok:
        return MessageAnswer::Ok;
    case MessageButtons::OkCancel:
    case MessageButtons::YesNoCancel:
    case MessageButtons::RetryCancel:
        return MessageAnswer::Cancel;
    case MessageButtons::YesNo:
        return MessageAnswer::No;
    case MessageButtons::AbortRetryIgnore:
        return MessageAnswer::Abort;
    }
    // Reached only by a value outside the enumeration, since each button set returns from the
    // switch.
    return MessageAnswer::Cancel;
}

bool answerFits(MessageButtons buttons, MessageAnswer answer)
{
    using A = MessageAnswer;
    switch (buttons) {
    case MessageButtons::Ok:
        return answer == A::Ok;
    case MessageButtons::OkCancel:
        return answer == A::Ok || answer == A::Cancel;
    case MessageButtons::AbortRetryIgnore:
        return answer == A::Abort || answer == A::Retry || answer == A::Ignore;
    case MessageButtons::YesNoCancel:
        return answer == A::Yes || answer == A::No || answer == A::Cancel;
    case MessageButtons::YesNo:
        return answer == A::Yes || answer == A::No;
    case MessageButtons::RetryCancel:
        return answer == A::Retry || answer == A::Cancel;
    }
    return false;
}

// ScriptedDialogService ---------------------------------------------------------------------

MessageAnswer ScriptedDialogService::showMessage(const MessageRequest &request)
{
    Shown entry;
    entry.kind = Kind::Message;
    entry.message = request;
    shown_.append(entry);
    // Runs after the box is recorded and before the queue is examined, so the hook can still queue
    // the answer to this very box.
    if (onMessage_)
        onMessage_(request);
    if (answers_.empty()) {
        ++unscripted_;
        return cancelAnswer(request.buttons);
    }
    // Copied before pop_front(), which destroys the element that front() refers to.
    const MessageAnswer answer = answers_.front();
    answers_.pop_front();
    return answer;
}

InputResult ScriptedDialogService::showInput(const InputRequest &request)
{
    Shown entry;
    entry.kind = Kind::Input;
    entry.input = request;
    shown_.append(entry);
    if (inputs_.empty()) {
        ++unscripted_;
        return {};
    }
    const InputResult result = inputs_.front();
    inputs_.pop_front();
    return result;
}

// Open and save dialogs draw from the same queue, so a test must queue their results in the order
// the dialogs appear, whichever kind comes first.
FileDialogResult ScriptedDialogService::nextFiles(Kind kind, const FileDialogRequest &request)
{
    Shown entry;
    entry.kind = kind;
    entry.file = request;
    shown_.append(entry);
    if (fileResults_.empty()) {
        ++unscripted_;
        return {};
    }
    const FileDialogResult result = fileResults_.front();
    fileResults_.pop_front();
    return result;
}

FileDialogResult ScriptedDialogService::showOpenFiles(const FileDialogRequest &request)
{
    return nextFiles(Kind::OpenFiles, request);
}

FileDialogResult ScriptedDialogService::showSaveFile(const FileDialogRequest &request)
{
    return nextFiles(Kind::SaveFile, request);
}

QString ScriptedDialogService::showFolder(const FolderDialogRequest &request)
{
    Shown entry;
    entry.kind = Kind::Folder;
    entry.folder = request;
    shown_.append(entry);
    if (folders_.empty()) {
        ++unscripted_;
        return {};
    }
    const QString folder = folders_.front();
    folders_.pop_front();
    return folder;
}

QList<MessageRequest> ScriptedDialogService::messages() const
{
    QList<MessageRequest> out;
    for (const Shown &entry : shown_) {
        if (entry.kind == Kind::Message)
            out.append(entry.message);
    }
    return out;
}

bool ScriptedDialogService::wasShown(int number) const
{
    return messageNumbers().contains(number);
}

QList<int> ScriptedDialogService::messageNumbers() const
{
    QList<int> numbers;
    for (const Shown &entry : shown_) {
        // Number 0 marks a text outside the message table. It is left out here, so wasShown(0) is
        // false even after such a box.
        if (entry.kind == Kind::Message && entry.message.number != 0)
            numbers.append(entry.message.number);
    }
    return numbers;
}

// Looks at the queues alone: it also returns true when dialogs came up with nothing queued for
// them, which only unscripted() tells.
bool ScriptedDialogService::allAnswersUsed() const
{
    return answers_.empty() && inputs_.empty() && fileResults_.empty() && folders_.empty();
}

// Empties the queues and the record but keeps the onMessage_ hook, which goes on running for later
// boxes.
void ScriptedDialogService::clear()
{
    answers_.clear();
    inputs_.clear();
    fileResults_.clear();
    folders_.clear();
    shown_.clear();
    unscripted_ = 0;
}

} // namespace platform
