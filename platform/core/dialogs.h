#pragma once
// The dialog service: every message box, input box and file or folder dialog of the program goes
// through it. Production installs the Qt implementation (platform/widgets/qt_dialogs.h); tests
// install ScriptedDialogService, which answers from queues and records everything shown.
// Nothing in the program calls QMessageBox or QFileDialog directly.
#include <QList>
#include <QString>
#include <QStringList>

#include <deque>
#include <functional>
#include <optional>

namespace platform {

// The program's name, the title of a message box shown without one.
inline constexpr const char16_t *kProgramTitle = u"Tarvelo";

enum class MessageIcon
{
    None,
    Critical,
    Question,
    Exclamation,
    Information
};

// Button sets of a message box; the first button is the default one.
enum class MessageButtons
{
    Ok,
    OkCancel,
    AbortRetryIgnore,
    YesNoCancel,
    YesNo,
    RetryCancel
};

// Answers carry the classic message-box codes (1 = OK ... 7 = No).
enum class MessageAnswer
{
    Ok = 1,
    Cancel = 2,
    Abort = 3,
    Retry = 4,
    Ignore = 5,
    Yes = 6,
    No = 7
};

struct MessageRequest
{
    QString text;  // lines may be separated by CR LF or LF
    QString title; // empty: the program's name is shown
    MessageIcon icon = MessageIcon::None;
    MessageButtons buttons = MessageButtons::Ok;
    int number = 0; // number in the message table, 0 for a text that is not in it
};

struct InputRequest
{
    QString prompt;
    QString title; // empty: the program's name is shown
    QString defaultText;
};

struct InputResult
{
    bool accepted = false; // false: the box was cancelled
    QString text;          // empty when cancelled
};

// A file dialog. The filter is a list of "description|patterns" pairs joined by "|", patterns
// separated by ";" ("Projet Tarvelo (*.zpj)|*.zpj|DAO (*.dxf)|*.dxf").
struct FileDialogRequest
{
    QString title;
    QString folder;   // start folder; empty: the dialog's own choice
    QString fileName; // proposed file name
    QString filter;
    int filterIndex = 1;          // 1-based, the filter selected when the dialog opens
    bool multiSelect = false;     // open dialogs only
    bool confirmOverwrite = true; // save dialogs only
};

struct FileDialogResult
{
    bool accepted = false; // false: cancelled
    QStringList files;     // full paths; one for a save dialog
    int filterIndex = 0;   // 1-based index of the filter chosen in the dialog
};

struct FolderDialogRequest
{
    QString title;
    QString startFolder;
};

// Number of the filters in a "description|patterns|..." list, and the pairs themselves.
struct FileFilter
{
    QString description;
    QStringList patterns;
};
QList<FileFilter> parseFileFilter(const QString &filter);

class DialogService
{
public:
    virtual ~DialogService();

    // A message box; an empty title becomes the program's name.
    MessageAnswer message(const MessageRequest &request);
    MessageAnswer message(const QString &text, const QString &title = QString(),
                          MessageIcon icon = MessageIcon::None,
                          MessageButtons buttons = MessageButtons::Ok, int number = 0);
    InputResult input(const InputRequest &request);
    FileDialogResult openFiles(const FileDialogRequest &request);
    // The chosen filter (FileDialogResult::filterIndex) decides the format, not the extension.
    FileDialogResult saveFile(const FileDialogRequest &request);
    // The chosen folder, or "" when cancelled.
    QString chooseFolder(const FolderDialogRequest &request);

protected:
    virtual MessageAnswer showMessage(const MessageRequest &request) = 0;
    virtual InputResult showInput(const InputRequest &request) = 0;
    virtual FileDialogResult showOpenFiles(const FileDialogRequest &request) = 0;
    virtual FileDialogResult showSaveFile(const FileDialogRequest &request) = 0;
    virtual QString showFolder(const FolderDialogRequest &request) = 0;
};

// Shows nothing: answers every box with its buttons' cancel-like answer (Cancel, else No, else
// OK) and cancels every dialog. With `writesMessages`, each box's text goes to the error output
// (an end nobody may be there to watch, such as a stop signal's).
class SilentDialogService : public DialogService
{
public:
    explicit SilentDialogService(bool writesMessages = false) : writesMessages_(writesMessages) {}

protected:
    MessageAnswer showMessage(const MessageRequest &request) override;
    InputResult showInput(const InputRequest &request) override;
    FileDialogResult showOpenFiles(const FileDialogRequest &request) override;
    FileDialogResult showSaveFile(const FileDialogRequest &request) override;
    QString showFolder(const FolderDialogRequest &request) override;

private:
    bool writesMessages_;
};

// The service in force. Until one is installed, a SilentDialogService (writing nothing); once a
// stop signal has arrived, one writing each box to the error output, whatever is installed: the
// end asked from outside shows nothing nobody may be there to answer.
DialogService &dialogs();
// Installs a service (not owned; nullptr restores the silent one). Returns the previous one.
DialogService *setDialogs(DialogService *service);

// Installs a service for the lifetime of the object (tests).
class ScopedDialogs
{
public:
    explicit ScopedDialogs(DialogService &service) : previous_(setDialogs(&service)) {}
    ~ScopedDialogs() { setDialogs(previous_); }
    ScopedDialogs(const ScopedDialogs &) = delete;
    ScopedDialogs &operator=(const ScopedDialogs &) = delete;

private:
    DialogService *previous_;
};

// The cancel-like answer of a button set: Cancel, else No, else OK.
MessageAnswer cancelAnswer(MessageButtons buttons);
// True when the answer is one of the buttons of the set.
bool answerFits(MessageButtons buttons, MessageAnswer answer);

// Answers from queues and records everything shown, in order. When a queue is empty the answer
// is the cancel-like one (see cancelAnswer) and the call is counted as unscripted, so a test can
// tell that the program asked something it did not expect.
class ScriptedDialogService : public DialogService
{
public:
    enum class Kind
    {
        Message,
        Input,
        OpenFiles,
        SaveFile,
        Folder
    };
    struct Shown
    {
        Kind kind = Kind::Message;
        MessageRequest message; // Kind::Message (title as shown)
        InputRequest input;     // Kind::Input (title as shown)
        FileDialogRequest file; // Kind::OpenFiles, Kind::SaveFile
        FolderDialogRequest folder;
    };

    void queueAnswer(MessageAnswer answer) { answers_.push_back(answer); }
    void queueInput(const QString &text) { inputs_.push_back(InputResult{true, text}); }
    void queueInputCancel() { inputs_.push_back(InputResult{}); }
    void queueFiles(const QStringList &files, int filterIndex = 1)
    {
        fileResults_.push_back(FileDialogResult{true, files, filterIndex});
    }
    void queueFileCancel() { fileResults_.push_back(FileDialogResult{}); }
    void queueFolder(const QString &folder) { folders_.push_back(folder); }
    // Runs at the moment a message box is shown, before its answer is taken (a test can change
    // state "while the box is open").
    void setOnMessage(std::function<void(const MessageRequest &)> hook)
    {
        onMessage_ = std::move(hook);
    }

    const QList<Shown> &shown() const { return shown_; }
    QList<MessageRequest> messages() const;
    // True when a message of the table with this number was shown.
    bool wasShown(int number) const;
    // Numbers of the table messages shown, in order.
    QList<int> messageNumbers() const;
    int unscripted() const { return unscripted_; }
    // True when every queued answer was used.
    bool allAnswersUsed() const;
    void clear();

protected:
    MessageAnswer showMessage(const MessageRequest &request) override;
    InputResult showInput(const InputRequest &request) override;
    FileDialogResult showOpenFiles(const FileDialogRequest &request) override;
    FileDialogResult showSaveFile(const FileDialogRequest &request) override;
    QString showFolder(const FolderDialogRequest &request) override;

private:
    FileDialogResult nextFiles(Kind kind, const FileDialogRequest &request);

    std::deque<MessageAnswer> answers_;
    std::deque<InputResult> inputs_;
    std::deque<FileDialogResult> fileResults_;
    std::deque<QString> folders_;
    std::function<void(const MessageRequest &)> onMessage_;
    QList<Shown> shown_;
    int unscripted_ = 0;
};

} // namespace platform
