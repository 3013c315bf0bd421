#pragma once
// INI-style "profile" files: the settings file, project files and wing-profile files.
//
// File format as read and written here:
//   [Section]          a header: the name lies between "[" and the last "]", trimmed
//   Key=Value          a key line: the name is the text before the first "=", trimmed
//   ; comment          kept by every rewrite, skipped by lookup (so are blank lines, lines
//                      without "=" and lines before the first header)
//
// - Names match case-insensitively; the first section of a name and the first key of a name in
//   it win. Names given by callers are trimmed of blanks and tabs before they are compared.
// - A value is the text after the first "=", cut at a NUL, trimmed of blanks and tabs, with one
//   pair of matching surrounding quotes (" or ') removed. Values are returned whole.
// - Reading accepts CR LF or LF line ends and a UTF-8 byte-order mark; a file that is not valid
//   UTF-8 is read as Windows-1252 (files made by the older Windows program).
// - Writing keeps every line it does not change byte for byte; the lines it writes are UTF-8 and
//   end with CR LF. A Windows-1252 file is re-encoded to UTF-8 as a whole at its first rewrite, so
//   that it never mixes two encodings (its text is unchanged).
// - Every change is written through writeFileAtomically (temporary file, then rename) and is on
//   disk when the call returns; a write, flush or sync that fails leaves the file as it was. A
//   file that exists but cannot be read is never rewritten. Only regular files up to
//   kMaxOwnFileBytes are read.
// - Each file is parsed once and kept in a cache keyed by path, checked against the file's size,
//   modification and change times and inode at every access, so a change made outside (another
//   program, a raw rewrite) is seen at the next call. (An outside rewrite in place that keeps the
//   size and falls within the file system's timestamp tick is the one change it cannot see.)
//
// Results follow the calls these functions replace: writes return 1 on success, 0 on failure.
#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

namespace platform {

// Name guards: section and key names come from users (material and machine names).
// Sections: no "[", "]", "=", CR, LF or NUL. Keys: no "=", CR, LF or NUL. Values: no CR or LF.
bool isValidProfileSection(const QString &section);
bool isValidProfileKey(const QString &key);
bool isValidProfileValue(const QString &value);

// One parsed profile file held in memory. Lines are kept as raw bytes with their own line ends.
class ProfileDocument
{
public:
    ProfileDocument();

    // Parses file content (never fails: any bytes make a document).
    static ProfileDocument fromBytes(const QByteArray &bytes);
    // The file content, byte for byte what a rewrite puts on disk.
    QByteArray toBytes() const;

    // The value of a key; false when the section or the key is missing.
    bool value(const QString &section, const QString &key, QString *value) const;
    QString value(const QString &section, const QString &key, const QString &defaultValue) const;
    bool hasSection(const QString &section) const;

    // Writes a key (guards applied). Returns false when refused; *changed tells whether the
    // document's bytes changed.
    bool setValue(const QString &section, const QString &key, const QString &value,
                  bool *changed = nullptr);
    // Removes every line between the first header of the section and the next header; the header
    // stays. A missing section is left missing (true, nothing changed).
    bool clearSection(const QString &section, bool *changed = nullptr);
    // Removes header and body of every section of that name. True unless the name is refused.
    bool removeSection(const QString &section, bool *changed = nullptr);

    // Every line of the file as text, without its line end ("\n" or "\r\n"); the byte-order mark
    // is not part of the first line. The empty text after a final line break is not a line.
    QStringList lines() const;
    // The name of every section header in file order (duplicates included), spelled as in the
    // file and read as the lookups read it.
    QStringList sectionNames() const;

    bool readAsWindows1252() const { return windows1252_; }

private:
    enum class LineEnd : unsigned char
    {
        None,
        Lf,
        CrLf
    };
    struct Line
    {
        QByteArray bytes; // without the line end
        LineEnd end = LineEnd::None;
    };
    struct Section
    {
        bool hasHeader = false; // false for the lines before the first header
        QString foldedName;
        std::vector<Line> lines;  // lines[0] is the header when hasHeader
        QHash<QString, int> keys; // folded key name -> line index of its first occurrence
        int lastKeyLine = -1;
    };

    // The folded name of a key line; false for lines that are not key lines.
    static bool parseKeyName(const QByteArray &bytes, bool windows1252, QString *folded);
    QString decode(const char *data, qsizetype size) const;
    void convertToUtf8();
    void rebuildSectionIndex();
    const Section *findSection(const QString &section) const;
    static QByteArray keyLine(const QByteArray &name, const QString &value);

    QByteArray bom_;
    bool windows1252_ = false;
    std::vector<Section> sections_;    // sections_[0]: lines before the first header
    QHash<QString, int> sectionIndex_; // folded name -> first section of that name
};

// Cached file access ------------------------------------------------------------------------

// The value of [section] key in the file, or defaultValue when the file, the section or the key
// is missing or the file cannot be read. Creates nothing.
QString profileReadString(const QString &path, const QString &section, const QString &key,
                          const QString &defaultValue);
// True when the file holds a section of that name (matched as the readers match it).
bool profileHasSection(const QString &path, const QString &section);
// Writes [section] key=value, creating the file (when its folder exists), the section and the
// key as needed. 1 on success; 0 when a name is refused, the file cannot be read or written.
// A failed write leaves the file as it was. *error (when given) is empty unless the failure
// was the file's: then it says why.
int profileWriteString(const QString &path, const QString &section, const QString &key,
                       const QString &value, QString *error = nullptr);
// Empties a section (its header stays). False when refused or on an I/O failure.
bool profileClearSection(const QString &path, const QString &section, QString *error = nullptr);
// Removes every section of that name, header and body, in one atomic rewrite; every other byte
// of the file is kept. Runs only after a successful read: false for a missing or unreadable file,
// a refused name or a failed write; true when the file holds no such section afterwards.
bool profileRemoveSection(const QString &path, const QString &section, QString *error = nullptr);
// The lines of the file as text (split at LF, one trailing CR removed, byte-order mark skipped,
// UTF-8 or Windows-1252 as above). False (and no lines) when the file is missing or unreadable.
bool profileReadLines(const QString &path, QStringList *lines);
// The names of the file's section headers in file order, as ProfileDocument::sectionNames gives
// them. False (and no names) when the file is missing or unreadable.
bool profileSectionNames(const QString &path, QStringList *names);
// The whole file as text (byte-order mark skipped, UTF-8 or Windows-1252). False when the file
// is missing, is not a regular file, is larger than any file of the program's own formats or
// cannot be read; *error then holds a short description.
bool readTextFile(const QString &path, QString *text, QString *error = nullptr);

// Many keys written to one file and saved once, with the same bytes as the same calls of
// profileWriteString would give. Reads through profileReadString during a batch see the file on
// disk, not the batch. Nothing is written unless commit() is called.
class ProfileBatch
{
public:
    enum class Start
    {
        FromFile, // the batch edits the current content of the file
        Empty     // the batch builds a new file that replaces the old one as a whole on commit
    };
    explicit ProfileBatch(const QString &path, Start start = Start::FromFile);
    ~ProfileBatch();
    ProfileBatch(const ProfileBatch &) = delete;
    ProfileBatch &operator=(const ProfileBatch &) = delete;

    // False when the existing file could not be read: every write then fails.
    bool isValid() const { return valid_; }
    bool write(const QString &section, const QString &key, const QString &value);
    bool clearSection(const QString &section);
    bool removeSection(const QString &section);
    const ProfileDocument &document() const { return document_; }
    // Saves the document (when it changed, or when it starts empty). False on any failure; the
    // file is then as it was and *error (when given) says why.
    bool commit(QString *error = nullptr);

private:
    QString path_;
    bool valid_ = false;
    bool changed_ = false;
    ProfileDocument document_;
};

// Drops every cached document (tests, or after the program replaced many files).
void profileCacheClear();

} // namespace platform
