/*
 * Keeps files of "[section]" headers and "key=value" lines as raw lines grouped by section, with
 * folded-name indexes for lookup, so lines that are not edited keep their text, order and endings.
 * The free functions get a document through acquire, which reuses a cached one while the file's
 * stamp is unchanged, and store changes through save. Both run with cacheMutex held; it is not
 * recursive, so a function that locks it must not be called by one that holds it. ProfileBatch
 * edits a copy of its own and writes the file once, at commit.
 */
#include "platform/core/profile_file.h"

#include "platform/core/files.h"
#include "platform/core/text_codec.h"

#include <QFile>

#include <cerrno>
#include <mutex>
#include <string_view>
#include <sys/stat.h>

namespace platform {

using namespace std::string_view_literals;

namespace {

bool isBlank(char c)
{
    return c == ' ' || c == '\t';
}

// [begin, end) without leading and trailing blanks and tabs.
void trimRange(const char *&begin, const char *&end)
{
    while (begin < end && isBlank(*begin))
        ++begin;
    while (end > begin && isBlank(end[-1]))
        --end;
}

// Trims the same two characters as trimRange, so names from callers and names from the file lose
// the same blanks. QString::trimmed would also take other white space, and the two could stop
// matching.
QString trimmedName(const QString &name)
{
    qsizetype begin = 0;
    qsizetype end = name.size();
    while (begin < end && (name[begin] == u' ' || name[begin] == u'\t'))
        ++begin;
    while (end > begin && (name[end - 1] == u' ' || name[end - 1] == u'\t'))
        --end;
    return name.mid(begin, end - begin);
}

// The form in which names are looked up: " Wing " and "WING" both give "wing". The indexes hold
// folded names, so a lookup with a raw name would miss.
QString foldedName(const QString &name)
{
    return trimmedName(name).toCaseFolded();
}

// The name of a header line: the text between the "[" that starts the line (after blanks and
// tabs) and the last "]", trimmed; the whole rest of the line when it has no "]". False for a
// line that is not a header.
bool headerName(const QByteArray &line, const char **nameBegin, const char **nameEnd)
{
    // "  [ Wing ] note" gives "Wing", "[a]b]" gives "a]b" and "[Wing" gives "Wing". The two
    // results point into the line's own bytes and hold only while those are unchanged.
    const char *first = line.constData();
    const char *end = first + line.size();
    while (first < end && isBlank(*first))
        ++first;
    if (first == end || *first != '[')
        return false;
    const char *begin = first + 1;
    const char *last = end;
    // p stands one past the character it tests, so the backward search never steps before begin.
    // Without a "]", last stays at the end of the line.
    for (const char *p = end; p > begin; --p) {
        if (p[-1] == ']') {
            last = p - 1;
            break;
        }
    }
    trimRange(begin, last);
    *nameBegin = begin;
    *nameEnd = last;
    return true;
}

// The forbidden characters are listed with their count: NUL is one of them, so the list cannot
// be a NUL-terminated string.
bool containsAny(const QString &text, std::u16string_view forbidden)
{
    for (const QChar ch : text) {
        if (forbidden.find(ch.unicode()) != std::u16string_view::npos)
            return true;
    }
    return false;
}

} // namespace

bool isValidProfileSection(const QString &section)
{
    // The name becomes a header line: a line break would split it in two, and a bracket could
    // change where headerName ends the name.
    return !containsAny(section, u"[]=\r\n\0"sv);
}

bool isValidProfileKey(const QString &key)
{
    // A key line is split at its first "=", so one inside the key would cut the name short.
    return !containsAny(key, u"=\r\n\0"sv);
}

bool isValidProfileValue(const QString &value)
{
    // "=" is allowed here, since only the first one on a line splits it: "a=b=c" is key "a" with
    // value "b=c".
    return !containsAny(value, u"\r\n"sv);
}

// ProfileDocument ---------------------------------------------------------------------------

ProfileDocument::ProfileDocument()
{
    // Section 0 holds the lines before the first header. It has no header, never enters the index
    // and is never removed, so fromBytes can use sections_.back() without a test.
    sections_.emplace_back();
}

QString ProfileDocument::decode(const char *data, qsizetype size) const
{
    // The flag speaks for every line of the document, so bytes and flag have to change together,
    // as in convertToUtf8.
    return windows1252_ ? decodeWindows1252(data, size) : QString::fromUtf8(data, size);
}

bool ProfileDocument::parseKeyName(const QByteArray &bytes, bool windows1252, QString *folded)
{
    // Blank lines, lines whose first non-blank character is ";" and lines without "=" are not
    // keys. "=5" is a key with an empty name. value() and setValue rely on every indexed line
    // holding an "=".
    const char *begin = bytes.constData();
    const char *end = begin + bytes.size();
    const char *first = begin;
    while (first < end && isBlank(*first))
        ++first;
    if (first == end || *first == ';')
        return false;
    const char *equals = static_cast<const char *>(memchr(first, '=', end - first));
    if (!equals)
        return false;
    const char *nameEnd = equals;
    trimRange(first, nameEnd);
    const QString name = windows1252 ? decodeWindows1252(first, nameEnd - first)
                                     : QString::fromUtf8(first, nameEnd - first);
    *folded = name.toCaseFolded();
    return true;
}

ProfileDocument ProfileDocument::fromBytes(const QByteArray &bytes)
{
    ProfileDocument doc;
    const qsizetype bomLength = utf8BomLength(bytes);
    // Kept apart so that the first line is parsed without it and toBytes can put it back.
    doc.bom_ = bytes.left(bomLength);
    const char *data = bytes.constData() + bomLength;
    const qsizetype size = bytes.size() - bomLength;
    // The encoding is decided once for the whole file: a single invalid sequence makes all of it
    // Windows-1252. Plain ASCII is valid UTF-8 and so counts as such.
    doc.windows1252_ = !isValidUtf8(data, size);

    qsizetype start = 0;
    // "[A]\r\nx=1" gives the line "[A]" ending in CrLf and the line "x=1" with no ending. A final
    // line break adds no empty line after it, and an empty file gives no lines at all.
    while (start < size) {
        const char *lineStart = data + start;
        const char *newline = static_cast<const char *>(memchr(lineStart, '\n', size - start));
        Line line;
        qsizetype next;
        if (newline) {
            const char *contentEnd = newline;
            // Only a "\r" right before the "\n" belongs to the ending; any other stays in the
            // line's bytes and is written back with them.
            if (contentEnd > lineStart && contentEnd[-1] == '\r') {
                --contentEnd;
                line.end = LineEnd::CrLf;
            } else {
                line.end = LineEnd::Lf;
            }
            line.bytes = QByteArray(lineStart, contentEnd - lineStart);
            next = (newline - data) + 1;
        } else {
            line.bytes = QByteArray(lineStart, size - start);
            next = size;
        }
        start = next;

        const char *nameBegin = nullptr;
        const char *nameEnd = nullptr;
        // A repeated name still opens a section of its own, so the file keeps its layout; the
        // index leads to the first one only.
        if (headerName(line.bytes, &nameBegin, &nameEnd)) {
            Section section;
            section.hasHeader = true;
            section.foldedName = doc.decode(nameBegin, nameEnd - nameBegin).toCaseFolded();
            section.lines.push_back(std::move(line));
            doc.sections_.push_back(std::move(section));
            continue;
        }
        Section &current = doc.sections_.back();
        current.lines.push_back(std::move(line));
        QString name;
        // Lines before the first header are kept but not indexed, as no section name could lead to
        // them.
        if (current.hasHeader &&
            parseKeyName(current.lines.back().bytes, doc.windows1252_, &name)) {
            const int index = int(current.lines.size()) - 1;
            if (!current.keys.contains(name))
                current.keys.insert(name, index);
            current.lastKeyLine = index;
        }
    }
    doc.rebuildSectionIndex();
    return doc;
}

void ProfileDocument::rebuildSectionIndex()
{
    // The index holds positions in sections_, so it has to be rebuilt whenever a section is taken
    // out. Of sections with the same name the first wins.
    sectionIndex_.clear();
    for (int i = 0; i < int(sections_.size()); ++i) {
        const Section &section = sections_[i];
        if (section.hasHeader && !sectionIndex_.contains(section.foldedName))
            sectionIndex_.insert(section.foldedName, i);
    }
}

QByteArray ProfileDocument::toBytes() const
{
    // Two bytes is the longest line ending, so this is an upper bound and the appends below need
    // no further allocation.
    qsizetype total = bom_.size();
    for (const Section &section : sections_) {
        for (const Line &line : section.lines)
            total += line.bytes.size() + 2;
    }
    QByteArray out;
    out.reserve(total);
    out.append(bom_);
    for (const Section &section : sections_) {
        for (const Line &line : section.lines) {
            out.append(line.bytes);
            if (line.end == LineEnd::CrLf)
                out.append("\r\n", 2);
            else if (line.end == LineEnd::Lf)
                out.append('\n');
        }
    }
    return out;
}

const ProfileDocument::Section *ProfileDocument::findSection(const QString &section) const
{
    // The result points into sections_ and must not be kept once sections are added or removed.
    const auto it = sectionIndex_.constFind(foldedName(section));
    return it == sectionIndex_.cend() ? nullptr : &sections_[it.value()];
}

bool ProfileDocument::hasSection(const QString &section) const
{
    return findSection(section) != nullptr;
}

bool ProfileDocument::value(const QString &section, const QString &key, QString *value) const
{
    const Section *found = findSection(section);
    if (!found)
        return false;
    const auto it = found->keys.constFind(foldedName(key));
    if (it == found->keys.cend())
        return false;
    const QByteArray &bytes = found->lines[it.value()].bytes;
    const char *begin = bytes.constData();
    const char *end = begin + bytes.size();
    // The search cannot fail, since only lines with an "=" are in keys.
    begin = static_cast<const char *>(memchr(begin, '=', end - begin)) + 1;
    // The value ends at the first NUL. Cutting comes before trimming, so blanks just ahead of the
    // NUL go too.
    if (const void *nul = memchr(begin, '\0', end - begin))
        end = static_cast<const char *>(nul);
    trimRange(begin, end);
    // One matching pair of quotes is taken off, after the trimming, so blanks inside the quotes
    // survive. The length test keeps a lone quote from being matched with itself.
    if (end - begin >= 2 && (*begin == '"' || *begin == '\'') && end[-1] == *begin) {
        ++begin;
        --end;
    }
    if (value)
        *value = decode(begin, end - begin);
    return true;
}

QString ProfileDocument::value(const QString &section, const QString &key,
                               const QString &defaultValue) const
{
    // The default stands in only for a missing section or key; a key with nothing after its "="
    // gives the empty string.
    QString found;
    return value(section, key, &found) ? found : defaultValue;
}

QByteArray ProfileDocument::keyLine(const QByteArray &name, const QString &value)
{
    // The value is written as given, with no quotes added, and in UTF-8, so the document must have
    // been converted first.
    QByteArray line = name;
    line.append('=');
    line.append(value.toUtf8());
    return line;
}

void ProfileDocument::convertToUtf8()
{
    // Without this test a second call would decode UTF-8 bytes as Windows-1252 and garble them.
    // Lines keep their number and order and folded names are already decoded text, so the indexes
    // stay valid.
    if (!windows1252_)
        return;
    for (Section &section : sections_) {
        for (Line &line : section.lines)
            line.bytes = decodeWindows1252(line.bytes).toUtf8();
    }
    windows1252_ = false;
}

bool ProfileDocument::setValue(const QString &section, const QString &key, const QString &value,
                               bool *changed)
{
    if (changed)
        *changed = false;
    // All three are checked before anything is touched, so a refused call leaves the document as
    // it was.
    if (!isValidProfileSection(section) || !isValidProfileKey(key) || !isValidProfileValue(value))
        return false;

    const auto sectionIt = sectionIndex_.constFind(foldedName(section));
    if (sectionIt != sectionIndex_.cend()) {
        Section &target = sections_[sectionIt.value()];
        const auto keyIt = target.keys.constFind(foldedName(key));
        if (keyIt != target.keys.cend()) {
            // Replace in place, keeping the file's spelling of the name.
            Line &line = target.lines[keyIt.value()];
            const char *begin = line.bytes.constData();
            const char *nameEnd = static_cast<const char *>(memchr(begin, '=', line.bytes.size()));
            trimRange(begin, nameEnd);
            // Both texts are decoded before convertToUtf8, which replaces the line's bytes and
            // leaves begin and nameEnd pointing at the old ones.
            const QString name = decode(begin, nameEnd - begin);
            const QString current = decode(line.bytes.constData(), line.bytes.size());
            // The whole line is compared with the form it would be written in. Setting Span to 5
            // leaves "Span=5" alone, but "Span = 5" is rewritten as "Span=5" and reported as a
            // change.
            if (current == name + u'=' + value)
                return true;
            convertToUtf8();
            line.bytes = keyLine(name.toUtf8(), value);
            line.end = LineEnd::CrLf;
            if (changed)
                *changed = true;
            return true;
        }
        // A new key goes after the last key line of its section (after the header when the
        // section has none), before any trailing blank or comment lines.
        convertToUtf8();
        const int at = target.lastKeyLine >= 0 ? target.lastKeyLine + 1 : 1;
        // Without a line break here the new key would run on from the previous line.
        if (target.lines[at - 1].end == LineEnd::None)
            target.lines[at - 1].end = LineEnd::CrLf;
        target.lines.insert(target.lines.begin() + at,
                            Line{keyLine(key.toUtf8(), value), LineEnd::CrLf});
        target.keys.insert(foldedName(key), at);
        target.lastKeyLine = at;
        if (changed)
            *changed = true;
        return true;
    }

    // A new section at the end of the file, after a line break when the file lacks a final one.
    convertToUtf8();
    // Section 0 may have no lines, so the search goes back to the last section that has some. An
    // empty document needs no line break.
    for (auto it = sections_.rbegin(); it != sections_.rend(); ++it) {
        if (!it->lines.empty()) {
            if (it->lines.back().end == LineEnd::None)
                it->lines.back().end = LineEnd::CrLf;
            break;
        }
    }
    Section added;
    added.hasHeader = true;
    added.foldedName = foldedName(section);
    QByteArray header = "[";
    header.append(section.toUtf8());
    header.append(']');
    added.lines.push_back(Line{header, LineEnd::CrLf});
    added.lines.push_back(Line{keyLine(key.toUtf8(), value), LineEnd::CrLf});
    // The same positions that fromBytes would give: the header at 0, the first key at 1.
    added.keys.insert(foldedName(key), 1);
    added.lastKeyLine = 1;
    sections_.push_back(std::move(added));
    sectionIndex_.insert(foldedName(section), int(sections_.size()) - 1);
    if (changed)
        *changed = true;
    return true;
}

bool ProfileDocument::clearSection(const QString &section, bool *changed)
{
    if (changed)
        *changed = false;
    if (!isValidProfileSection(section))
        return false;
    const auto it = sectionIndex_.constFind(foldedName(section));
    // A section that does not exist counts as cleared: the call succeeds and reports no change.
    if (it == sectionIndex_.cend())
        return true;
    Section &target = sections_[it.value()];
    if (target.lines.size() <= 1)
        return true;
    // The header stays and everything below it goes, comments included. Later sections of the same
    // name are left alone, and the encoding does not change.
    target.lines.resize(1);
    target.keys.clear();
    target.lastKeyLine = -1;
    if (changed)
        *changed = true;
    return true;
}

bool ProfileDocument::removeSection(const QString &section, bool *changed)
{
    if (changed)
        *changed = false;
    if (!isValidProfileSection(section))
        return false;
    const QString folded = foldedName(section);
    const auto before = sections_.size();
    // Unlike clearSection, this takes every section of that name, each with its header. The
    // positions after them shift, hence the rebuilt index.
    std::erase_if(sections_,
                  [&](const Section &s) { return s.hasHeader && s.foldedName == folded; });
    if (sections_.size() != before) {
        rebuildSectionIndex();
        if (changed)
            *changed = true;
    }
    return true;
}

QStringList ProfileDocument::sectionNames() const
{
    QStringList names;
    for (const Section &section : sections_) {
        // The section stores only the folded name, so the file's own spelling is parsed again from
        // the header line. Repeated names appear as often as in the file.
        const char *nameBegin = nullptr;
        const char *nameEnd = nullptr;
        if (section.hasHeader && headerName(section.lines[0].bytes, &nameBegin, &nameEnd))
            names.append(decode(nameBegin, nameEnd - nameBegin));
    }
    return names;
}

QStringList ProfileDocument::lines() const
{
    QStringList out;
    for (const Section &section : sections_) {
        for (const Line &line : section.lines) {
            qsizetype size = line.bytes.size();
            // A "\r" at the very end of the file has no "\n" to pair with and stayed in the bytes;
            // it is left out of the text here.
            if (line.end == LineEnd::None && size > 0 && line.bytes[size - 1] == '\r')
                --size;
            out.append(decode(line.bytes.constData(), size));
        }
    }
    return out;
}

// Cache and file access ---------------------------------------------------------------------

namespace {

// Tells whether a file changed without reading it. Replacing it by a rename normally shows in the
// inode, and an edit that puts the modification time back still moves the change time.
struct Stamp
{
    qint64 size = 0;
    qint64 modifiedSeconds = 0;
    qint64 modifiedNanoseconds = 0;
    qint64 changedSeconds = 0;
    qint64 changedNanoseconds = 0;
    quint64 inode = 0;
    quint64 device = 0;
    bool operator==(const Stamp &) const = default;
};

enum class Presence
{
    Present,
    Missing,
    Failed
};

// Only regular files are profile files: a folder, a FIFO or a device is a failure (reading a
// FIFO would block the program).
Presence statPath(const QString &path, Stamp *stamp)
{
    if (path.isEmpty())
        return Presence::Failed;
    struct stat st;
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return (errno == ENOENT || errno == ENOTDIR) ? Presence::Missing : Presence::Failed;
    if (!S_ISREG(st.st_mode))
        return Presence::Failed;
    stamp->size = st.st_size;
    stamp->modifiedSeconds = st.st_mtim.tv_sec;
    stamp->modifiedNanoseconds = st.st_mtim.tv_nsec;
    stamp->changedSeconds = st.st_ctim.tv_sec;
    stamp->changedNanoseconds = st.st_ctim.tv_nsec;
    stamp->inode = st.st_ino;
    stamp->device = st.st_dev;
    return Presence::Present;
}

struct CacheEntry
{
    Stamp stamp;
    std::shared_ptr<ProfileDocument> document;
};

// Enough for the settings file, a project and a few wing profiles open at once.
constexpr int kCacheCapacity = 16;

// Guards the documents in the cache as well as the map itself, since profileWriteString edits a
// cached document in place.
std::mutex cacheMutex;
QHash<QString, CacheEntry> &cache()
{
    // Built at the first call, so it is ready even for a call made while other static objects are
    // being set up.
    static QHash<QString, CacheEntry> entries;
    return entries;
}

// The document of the file (an empty one for a missing file). Call with cacheMutex held.
Presence acquire(const QString &path, std::shared_ptr<ProfileDocument> *document)
{
    // On Failed *document is left untouched, so callers must test the result before using it. On
    // Missing they get an empty document, from which a write can create the file.
    Stamp stamp;
    const Presence presence = statPath(path, &stamp);
    if (presence != Presence::Present) {
        cache().remove(path);
        if (presence == Presence::Missing)
            *document = std::make_shared<ProfileDocument>();
        return presence;
    }
    const auto it = cache().constFind(path);
    // The caller shares the cached object rather than a copy: whoever changes it must go on to
    // save, which stores it again or drops it.
    if (it != cache().cend() && it->stamp == stamp) {
        *document = it->document;
        return Presence::Present;
    }
    QByteArray bytes;
    switch (readRegularFile(path, &bytes)) {
    case ReadResult::Ok:
        break;
    case ReadResult::Missing:
        // Removed between the two looks: as missing.
        *document = std::make_shared<ProfileDocument>();
        return Presence::Missing;
    default:
        return Presence::Failed;
    }
    *document = std::make_shared<ProfileDocument>(ProfileDocument::fromBytes(bytes));
    // The document is cached only if the stamp is the same before and after the read and the size
    // agrees. A file changed meanwhile is still returned, but the next access reads it again.
    Stamp after;
    if (statPath(path, &after) == Presence::Present && after == stamp &&
        bytes.size() == stamp.size) {
        // A full cache is emptied as a whole. Documents in use live on through their shared
        // pointers.
        if (cache().size() >= kCacheCapacity)
            cache().clear();
        cache().insert(path, CacheEntry{stamp, *document});
    }
    return Presence::Present;
}

// Writes the document atomically. Call with cacheMutex held.
bool save(const QString &path, const std::shared_ptr<ProfileDocument> &document, QString *error)
{
    if (!writeFileAtomically(path, document->toBytes(), error)) {
        // The cached document may already hold the change while the file does not, and the file's
        // old stamp would still match. Dropping the entry makes the next access read what is
        // really on disk.
        cache().remove(path);
        return false;
    }
    // The stamp is taken after the write, because the rename has put a new file at the path.
    Stamp stamp;
    if (statPath(path, &stamp) == Presence::Present) {
        // A path that is already cached takes no extra place, so the other entries can stay.
        if (cache().size() >= kCacheCapacity && !cache().contains(path))
            cache().clear();
        cache().insert(path, CacheEntry{stamp, document});
    } else {
        cache().remove(path);
    }
    return true;
}

} // namespace

QString profileReadString(const QString &path, const QString &section, const QString &key,
                          const QString &defaultValue)
{
    std::lock_guard lock(cacheMutex);
    std::shared_ptr<ProfileDocument> document;
    if (acquire(path, &document) != Presence::Present)
        return defaultValue;
    return document->value(section, key, defaultValue);
}

bool profileHasSection(const QString &path, const QString &section)
{
    std::lock_guard lock(cacheMutex);
    std::shared_ptr<ProfileDocument> document;
    return acquire(path, &document) == Presence::Present && document->hasSection(section);
}

int profileWriteString(const QString &path, const QString &section, const QString &key,
                       const QString &value, QString *error)
{
    if (error)
        error->clear();
    if (!isValidProfileSection(section) || !isValidProfileKey(key) || !isValidProfileValue(value))
        return 0;
    std::lock_guard lock(cacheMutex);
    std::shared_ptr<ProfileDocument> document;
    // Only Failed stops the write. A missing file goes on with an empty document and is created by
    // the save.
    if (acquire(path, &document) == Presence::Failed)
        return 0;
    bool changed = false;
    if (!document->setValue(section, key, value, &changed))
        return 0;
    // A value already in place counts as success and the file is not written, so its times and its
    // encoding stay as they are.
    if (!changed)
        return 1;
    return save(path, document, error) ? 1 : 0;
}

bool profileClearSection(const QString &path, const QString &section, QString *error)
{
    if (error)
        error->clear();
    if (!isValidProfileSection(section))
        return false;
    std::lock_guard lock(cacheMutex);
    std::shared_ptr<ProfileDocument> document;
    const Presence presence = acquire(path, &document);
    if (presence == Presence::Failed)
        return false;
    // With no file there is nothing to clear, which counts as success; profileRemoveSection
    // returns false in the same case.
    if (presence == Presence::Missing)
        return true;
    bool changed = false;
    document->clearSection(section, &changed);
    // save is reached only if something changed, so clearing a section that is missing or already
    // bare writes nothing.
    return !changed || save(path, document, error);
}

bool profileRemoveSection(const QString &path, const QString &section, QString *error)
{
    if (error)
        error->clear();
    if (!isValidProfileSection(section))
        return false;
    std::lock_guard lock(cacheMutex);
    std::shared_ptr<ProfileDocument> document;
    if (acquire(path, &document) != Presence::Present)
        return false;
    bool changed = false;
    document->removeSection(section, &changed);
    return !changed || save(path, document, error);
}

namespace {

// A list read from the file's document: emptied first, false when the file cannot be read.
bool readList(const QString &path, QStringList *list, QStringList (ProfileDocument::*read)() const)
{
    // The member function to run is a parameter, so locking and loading are written once for both
    // callers.
    list->clear();
    std::lock_guard lock(cacheMutex);
    std::shared_ptr<ProfileDocument> document;
    if (acquire(path, &document) != Presence::Present)
        return false;
    *list = (document.get()->*read)();
    return true;
}

} // namespace

bool profileReadLines(const QString &path, QStringList *lines)
{
    return readList(path, lines, &ProfileDocument::lines);
}

bool profileSectionNames(const QString &path, QStringList *names)
{
    return readList(path, names, &ProfileDocument::sectionNames);
}

bool readTextFile(const QString &path, QString *text, QString *error)
{
    text->clear();
    QByteArray bytes;
    // Reads straight from the disk, without the cache or its mutex.
    if (readRegularFile(path, &bytes, kMaxOwnFileBytes, error) != ReadResult::Ok)
        return false;
    *text = decodeFileText(bytes);
    return true;
}

void profileCacheClear()
{
    std::lock_guard lock(cacheMutex);
    cache().clear();
}

// ProfileBatch ------------------------------------------------------------------------------

ProfileBatch::ProfileBatch(const QString &path, Start start) : path_(path)
{
    // The file is not read at all. changed_ starts as true so that commit replaces the file even
    // when nothing was written to the batch.
    if (start == Start::Empty) {
        valid_ = true;
        changed_ = true;
        return;
    }
    std::lock_guard lock(cacheMutex);
    std::shared_ptr<ProfileDocument> document;
    // A missing file is a valid start with an empty document. After Failed, every later call on
    // the batch returns false, so a file that could not be read is not overwritten.
    valid_ = acquire(path, &document) != Presence::Failed;
    // A copy, so the batch's edits stay out of the cached document until commit.
    if (valid_)
        document_ = *document;
}

ProfileBatch::~ProfileBatch() = default;

bool ProfileBatch::write(const QString &section, const QString &key, const QString &value)
{
    bool changed = false;
    if (!valid_ || !document_.setValue(section, key, value, &changed))
        return false;
    // Once set, the flag stays set until a commit succeeds; a later call that changes nothing must
    // not hide an earlier change.
    changed_ = changed_ || changed;
    return true;
}

bool ProfileBatch::clearSection(const QString &section)
{
    bool changed = false;
    if (!valid_ || !document_.clearSection(section, &changed))
        return false;
    changed_ = changed_ || changed;
    return true;
}

bool ProfileBatch::removeSection(const QString &section)
{
    bool changed = false;
    if (!valid_ || !document_.removeSection(section, &changed))
        return false;
    changed_ = changed_ || changed;
    return true;
}

bool ProfileBatch::commit(QString *error)
{
    if (error)
        error->clear();
    if (!valid_)
        return false;
    if (!changed_)
        return true;
    // The lock is held only for the save, not for the life of the batch. What is written is the
    // document taken at construction plus the batch's edits; the file is not read again here.
    std::lock_guard lock(cacheMutex);
    // save puts the document it is given into the cache, so it gets a fresh copy; otherwise later
    // edits to the batch would show up in other reads before being committed.
    if (!save(path_, std::make_shared<ProfileDocument>(document_), error))
        return false;
    // Cleared only after a successful save, so a failed commit can be tried again.
    changed_ = false;
    return true;
}

} // namespace platform
