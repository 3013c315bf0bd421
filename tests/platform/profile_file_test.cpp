// Profile files: lookup, in-place writes, section removal and emptying, encodings, the cache and
// failures. Files are compared byte for byte: callers (and the older Windows program) read the
// raw file right after a write.
#include "platform/core/profile_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <random>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>

using namespace platform;
using namespace std::string_view_literals;

namespace {

// Each test gets its own fixture, and so a fresh temporary folder and a path_ inside it, so links,
// FIFOs and cached files of one test do not reach the next. The usual path is put() to lay down
// exact bytes, a call to the profile functions on path_, then bytes() to compare what is on the
// disk.
class ProfileFileTest : public ::testing::Test
{
protected:
    // Only the name of the file is set; nothing is created. Tests on missing files rely on that,
    // and the others must call put() first.
    void SetUp() override
    {
        ASSERT_TRUE(dir_.isValid());
        path_ = dir_.filePath(QStringLiteral("Tarvelo.ini"));
    }

    // Replaces the file as an editor does (new file renamed over the old one), so every put is
    // a change the cache must see, even at the same size within one timestamp tick.
    void put(const QByteArray &bytes, const QString &path = QString())
    {
        const QString target = path.isEmpty() ? path_ : path;
        // The new file lies in the same folder as the target, so the rename stays on one file
        // system, where it replaces the target in one step.
        const QString temporary = target + QStringLiteral(".new");
        QFile file(temporary);
        // A failed ASSERT leaves put() only, not the calling test, which goes on with whatever
        // file was there before.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ASSERT_EQ(file.write(bytes), bytes.size());
        // Closing flushes the buffered bytes, so the file is complete at the moment it takes the
        // target's name.
        file.close();
        ASSERT_EQ(::rename(QFile::encodeName(temporary).constData(),
                           QFile::encodeName(target).constData()),
                  0);
    }

    // Reads without text translation, so CR LF and LF stay distinct. A file that cannot be opened
    // gives the "<missing>" marker, which keeps it apart from an empty file.
    QByteArray bytes(const QString &path = QString()) const
    {
        QFile file(path.isEmpty() ? path_ : path);
        if (!file.open(QIODevice::ReadOnly))
            return QByteArray("<missing>");
        return file.readAll();
    }

    // Deletes the folder and its contents when the fixture goes away.
    QTemporaryDir dir_;
    QString path_;
};

// A text that the test files do not hold. Getting it back proves that nothing was found, which an
// empty default could not: "k=" is found and gives an empty value.
const QString kDefault = QStringLiteral("<default>");

// One file and one lookup in it. The names are NUL-terminated pointers, so they cannot hold a NUL
// themselves; the file is a byte array and can.
struct LookupCase
{
    const char *what;
    QByteArray file;
    const char16_t *section;
    const char16_t *key;
    const char16_t *expected; // nullptr: the default comes back
};

// Both sides of a lookup are trimmed and compared without case, while the inside of a value stays
// as it is: " \tKey \t=\t v w \t" gives "v w". A header's name runs from the opening bracket to
// the last closing one, so "[S] trailing ] x" is named "S] trailing" and would not be found as
// "S".
TEST_F(ProfileFileTest, LookupFollowsTheFileRules)
{
    const QByteArray longValue(300, 'a');
    const LookupCase cases[] = {
        {"section and key match without regard to case", "[Parametres]\r\nLangue=francais\r\n",
         u"PARAMETRES", u"langue", u"francais"},
        {"an empty value is not the default", "[S]\r\nk=\r\n", u"S", u"k", u""},
        {"a missing key gives the default", "[S]\r\nk=1\r\n", u"S", u"other", nullptr},
        {"a missing section gives the default", "[S]\r\nk=1\r\n", u"T", u"k", nullptr},
        {"names and value are trimmed of blanks and tabs", "[ S \t]\r\n \tKey \t=\t v w \t\r\n",
         u"s", u"key", u"v w"},
        {"caller's names are trimmed too", "[S]\r\nk=1\r\n", u" S ", u"\tk ", u"1"},
        {"one pair of matching quotes is removed", "[S]\r\nk=\"  a b \"\r\n", u"S", u"k",
         u"  a b "},
        {"single quotes too", "[S]\r\nk='x'\r\n", u"S", u"k", u"x"},
        {"unmatched quotes stay", "[S]\r\nk=\"x'\r\n", u"S", u"k", u"\"x'"},
        {"a lone quote stays", "[S]\r\nk=\"\r\n", u"S", u"k", u"\""},
        {"a pair of quotes alone is an empty value", "[S]\r\nk=\"\"\r\n", u"S", u"k", u""},
        {"so is a pair of single quotes", "[S]\r\nk=''\r\n", u"S", u"k", u""},
        {"a NUL ends the value", QByteArray("[S]\r\nk=ab\0cd\r\n", 13), u"S", u"k", u"ab"},
        {"the value is cut at the first = only", "[S]\r\nk=a=b\r\n", u"S", u"k", u"a=b"},
        {"the first section of a name wins", "[S]\r\nk=1\r\n[s]\r\nk=2\r\nj=3\r\n", u"S", u"k",
         u"1"},
        {"keys of a later duplicate section are not seen", "[S]\r\nk=1\r\n[s]\r\nj=3\r\n", u"S",
         u"j", nullptr},
        {"the first key of a name wins", "[S]\r\nk=1\r\nK=2\r\n", u"S", u"k", u"1"},
        {"lines before the first header are not keys", "k=0\r\n[S]\r\nj=1\r\n", u"", u"k", nullptr},
        {"comment lines are not keys", "[S]\r\n;k=1\r\n  ; k=2\r\n", u"S", u"k", nullptr},
        {"the name ends at the last ]", "[S] trailing ] x\r\nk=1\r\n", u"S] trailing", u"k", u"1"},
        {"a header without ] runs to the end of the line", "[S\r\nk=1\r\n", u"S", u"k", u"1"},
        {"LF-only line ends", "[S]\nk=1\nj=2\n", u"S", u"j", u"2"},
        {"a CR before LF is not part of the value", "[S]\r\nk=1\r\n", u"S", u"k", u"1"},
        {"a byte-order mark does not hide the first header", "\xEF\xBB\xBF[S]\r\nk=1\r\n", u"S",
         u"k", u"1"},
        {"the last line needs no line break", "[S]\r\nk=1", u"S", u"k", u"1"},
        {"values are returned whole", "[S]\r\nk=" + longValue + "\r\n", u"S", u"k", nullptr},
    };
    for (const LookupCase &c : cases) {
        // The cases share one path, so each round also needs the cache to drop the content of the
        // round before.
        put(c.file);
        const QString got = profileReadString(path_, QString::fromUtf16(c.section),
                                              QString::fromUtf16(c.key), kDefault);
        // The expected text here is built at run time, so it does not fit the table's literal
        // pointers. The case is recognised by its description: changing that text in the table
        // means changing it here too, or the nullptr would be read as "expect the default".
        if (QByteArray(c.what) == "values are returned whole")
            EXPECT_EQ(got, QString::fromLatin1(longValue)) << c.what;
        else
            EXPECT_EQ(got, c.expected ? QString::fromUtf16(c.expected) : kDefault) << c.what;
    }
}

// A file before, one or more writes, and the exact bytes after. The writes are a function so that
// a case can chain several calls and report one result.
struct WriteCase
{
    const char *what;
    QByteArray before; // "<missing>": no file
    std::function<bool(const QString &)> write;
    QByteArray after;
};

// Shortens the write calls below and passes on the result, 1 for success and 0 for failure. The
// texts are UTF-8 and end at the first NUL, so names holding a NUL have to go through text()
// instead.
int write(const QString &path, const char *section, const char *key, const char *value)
{
    return profileWriteString(path, QString::fromUtf8(section), QString::fromUtf8(key),
                              QString::fromUtf8(value));
}

// The caller's spelling serves to find a line, not to rewrite it: writing "langue" over "LANGUE =
// english" gives "LANGUE=francais", with the file's own key name and without the blanks around
// "=". Writing a value that is already there must not even normalise the line end, so "x=1"
// followed by a lone LF stays so.
TEST_F(ProfileFileTest, WritesChangeOnlyTheirLine)
{
    const WriteCase cases[] = {
        {"a missing file is created with the section and the key", "<missing>",
         [](const QString &p) { return write(p, "Fichiers", "DernierProjet", "/a/b.zpj") == 1; },
         "[Fichiers]\r\nDernierProjet=/a/b.zpj\r\n"},
        {"an existing key is replaced in place, keeping the file's spelling",
         "[Parametres]\r\nLANGUE = english\r\nMode=Normal\r\n",
         [](const QString &p) { return write(p, "parametres", "langue", "francais") == 1; },
         "[Parametres]\r\nLANGUE=francais\r\nMode=Normal\r\n"},
        {"a new key goes after the last key line of its section",
         "[A]\r\nx=1\r\n; note\r\n\r\n[B]\r\ny=2\r\n",
         [](const QString &p) { return write(p, "a", "Z", "3") == 1; },
         "[A]\r\nx=1\r\nZ=3\r\n; note\r\n\r\n[B]\r\ny=2\r\n"},
        {"a comment holding \"=\" is a comment: a new key goes before it",
         "[A]\r\nx=1\r\n; y=2\r\n[B]\r\n",
         [](const QString &p) { return write(p, "A", "z", "3") == 1; },
         "[A]\r\nx=1\r\nz=3\r\n; y=2\r\n[B]\r\n"},
        {"a new key in a section without keys goes right after the header",
         "[A]\r\n; note\r\n[B]\r\n", [](const QString &p) { return write(p, "A", "x", "1") == 1; },
         "[A]\r\nx=1\r\n; note\r\n[B]\r\n"},
        {"a new section is appended, spelled as given, without a blank line", "[A]\r\nx=1\r\n\r\n",
         [](const QString &p) {
             // The name reaches the file as UTF-8, so "è" shows as the bytes C3 A8 in the expected
             // header. The blank line at the end of [A] stays before the new section.
             return write(p, "Matiere_Polystyrène", "SaigneeExpert", "1.0") == 1;
         },
         "[A]\r\nx=1\r\n\r\n[Matiere_Polystyr\xC3\xA8ne]\r\nSaigneeExpert=1.0\r\n"},
        {"a line break is added when the file lacks a final one", "[A]\r\nx=1",
         [](const QString &p) { return write(p, "B", "y", "2") == 1; },
         "[A]\r\nx=1\r\n[B]\r\ny=2\r\n"},
        {"a key added after an unterminated last line gets its own line", "[A]\r\nx=1",
         [](const QString &p) { return write(p, "A", "y", "2") == 1; }, "[A]\r\nx=1\r\ny=2\r\n"},
        {"an LF file keeps its other lines; written lines end with CR LF",
         "; made on Linux\n[A]\nx=1\ny=2\n",
         [](const QString &p) {
             // The second write starts from the mixed file left by the first. The replaced x and
             // the added z end with CR LF, while the y line between them keeps its LF.
             return write(p, "A", "x", "5") == 1 && write(p, "A", "z", "6") == 1;
         },
         "; made on Linux\n[A]\nx=5\r\ny=2\nz=6\r\n"},
        {"the byte-order mark is kept", "\xEF\xBB\xBF[A]\r\nx=1\r\n",
         [](const QString &p) { return write(p, "A", "x", "2") == 1; },
         "\xEF\xBB\xBF[A]\r\nx=2\r\n"},
        {"an empty value is written as key=", "[A]\r\nx=1\r\n",
         [](const QString &p) { return write(p, "A", "x", "") == 1; }, "[A]\r\nx=\r\n"},
        {"writing the same value leaves the bytes alone", "[A]\r\nx=1\n",
         [](const QString &p) { return write(p, "A", "x", "1") == 1; }, "[A]\r\nx=1\n"},
        {"an empty file gets its first section", "",
         [](const QString &p) { return write(p, "A", "x", "1") == 1; }, "[A]\r\nx=1\r\n"},
    };
    for (const WriteCase &c : cases) {
        // Clears what the previous case left, so that a "<missing>" case really starts without a
        // file.
        QFile::remove(path_);
        // An empty "before" still goes through put() and makes a file of zero bytes; only the
        // marker means no file at all.
        if (c.before != "<missing>")
            put(c.before);
        EXPECT_TRUE(c.write(path_)) << c.what;
        EXPECT_EQ(bytes(), c.after) << c.what;
    }
}

TEST_F(ProfileFileTest, ALinkedFileIsWrittenThroughItsLink)
{
    // A settings file kept elsewhere and linked into the data folder stays linked: the atomic
    // rewrite replaces the file the link points to, not the link.
    const QString real = dir_.filePath(QStringLiteral("real.ini"));
    // The bytes go to the real file by name. A put() on path_ would rename a regular file over the
    // link and undo the set-up.
    put("[S]\r\nk=1\r\n", real);
    ASSERT_EQ(::symlink(QFile::encodeName(real).constData(), QFile::encodeName(path_).constData()),
              0);
    EXPECT_EQ(write(path_, "S", "k", "2"), 1);
    // This looks at the name itself, not at what it leads to: a rename over path_ would have left
    // a regular file here.
    EXPECT_TRUE(QFileInfo(path_).isSymLink());
    EXPECT_EQ(bytes(real), "[S]\r\nk=2\r\n");
}

TEST_F(ProfileFileTest, RemovingASectionKeepsEveryOtherByte)
{
    // Mixed line ends, a comment before the first header, a key whose value holds the header
    // text, sections of the name in two spellings, and an unterminated last line.
    put("; head\n[Keep]\nNote=[Matiere_PS]\nA=1\n[Matiere_PS]\r\nChauffeDecoupe=65.0\r\n\r\n"
        "[keep2]\r\nB=2\r\n[MATIERE_ps]\r\ny=2\r\n[Tail]\r\nc=3");
    // Removal takes both spellings, [Matiere_PS] and [MATIERE_ps], although a lookup sees only the
    // first. Were the second left behind, it would become the first of its name and its keys would
    // come to light. "Note=[Matiere_PS]" stays because the bracket does not begin the line.
    EXPECT_TRUE(profileRemoveSection(path_, QStringLiteral("Matiere_PS")));
    EXPECT_EQ(bytes(), "; head\n[Keep]\nNote=[Matiere_PS]\nA=1\n[keep2]\r\nB=2\r\n[Tail]\r\nc=3");
    EXPECT_EQ(profileReadString(path_, QStringLiteral("Matiere_PS"),
                                QStringLiteral("ChauffeDecoupe"), kDefault),
              kDefault);

    // Nothing of that name: success, file untouched.
    const QByteArray before = bytes();
    // The section is already gone, so there is nothing to fail. Only a file that cannot be read or
    // a forbidden name makes removal return false.
    EXPECT_TRUE(profileRemoveSection(path_, QStringLiteral("Absent")));
    EXPECT_EQ(bytes(), before);
}

TEST_F(ProfileFileTest, RemovingFromAMissingFileCreatesNothing)
{
    // Unlike a section absent from an existing file, a missing file counts as a failure.
    EXPECT_FALSE(profileRemoveSection(path_, QStringLiteral("S")));
    EXPECT_FALSE(QFile::exists(path_));
}

TEST_F(ProfileFileTest, EmptyingASectionKeepsItsHeader)
{
    put("[A]\r\nx=1\r\n; c\r\n\r\n[B]\r\ny=2\r\n");
    // Everything between the header and the next one goes: the key, the comment and the blank
    // line. Only the header line stays.
    EXPECT_TRUE(profileClearSection(path_, QStringLiteral("a")));
    EXPECT_EQ(bytes(), "[A]\r\n[B]\r\ny=2\r\n");
    EXPECT_EQ(profileReadString(path_, QStringLiteral("A"), QStringLiteral("x"), kDefault),
              kDefault);
    // A key written afterwards goes under the kept header.
    EXPECT_EQ(write(path_, "A", "x", "2"), 1);
    // No key line is left in [A], so the new key goes straight below the header instead of into a
    // new section at the end of the file.
    EXPECT_EQ(bytes(), "[A]\r\nx=2\r\n[B]\r\ny=2\r\n");
}

TEST_F(ProfileFileTest, Windows1252FileIsReadAndRewrittenAsUtf8)
{
    // Made by the older Windows program: "è", "é" and "€" in Windows-1252.
    put("[Matiere_Polystyr\xE8ne]\r\nNom=caf\xE9 \x80\r\n");
    // The byte E8 followed by "n" is not valid UTF-8, so the file can only be read with the older
    // encoding. The lookup still ignores case in the decoded name.
    EXPECT_EQ(profileReadString(path_, QStringLiteral("matiere_polystyrène"), QStringLiteral("Nom"),
                                kDefault),
              QStringLiteral("café €"));
    // The write only adds x, yet the header and the Nom line change bytes too: E9 becomes C3 A9
    // and 80 becomes E2 82 AC. Adding UTF-8 text beside untouched old bytes would leave a file
    // that no single encoding reads correctly.
    EXPECT_EQ(write(path_, "Matiere_Polystyrène", "x", "1"), 1);
    // One encoding per file: the old lines are re-encoded with the same text.
    EXPECT_EQ(bytes(), "[Matiere_Polystyr\xC3\xA8ne]\r\nNom=caf\xC3\xA9 \xE2\x82\xAC\r\nx=1\r\n");
    EXPECT_EQ(profileReadString(path_, QStringLiteral("Matiere_Polystyrène"), QStringLiteral("Nom"),
                                kDefault),
              QStringLiteral("café €"));
}

// Views carry their length, so a name can hold a NUL: u"a\0b"sv has three characters, where a
// plain pointer would end after the first.
struct RefusedCase
{
    const char *what;
    std::u16string_view section;
    std::u16string_view key;
    std::u16string_view value;
};

// Passes the length along. Without it the conversion would stop at the NUL, and "Matiere_a\0b"
// would be tested as the acceptable name "Matiere_a".
QString text(std::u16string_view view)
{
    return QString::fromUtf16(view.data(), qsizetype(view.size()));
}

TEST_F(ProfileFileTest, NamesThatWouldBreakTheFileAreRefused)
{
    // Regression guard: NUL was let through once, because the list of forbidden characters was
    // itself a NUL-terminated string.
    const RefusedCase cases[] = {
        {"[ in a section", u"Matiere_[x"sv, u"k"sv, u"v"sv},
        {"] in a section", u"Matiere_x]"sv, u"k"sv, u"v"sv},
        {"= in a section", u"Matiere_a=b"sv, u"k"sv, u"v"sv},
        {"CR in a section", u"Matiere_a\rb"sv, u"k"sv, u"v"sv},
        {"LF in a section", u"Matiere_a\nb"sv, u"k"sv, u"v"sv},
        {"NUL in a section", u"Matiere_a\0b"sv, u"k"sv, u"v"sv},
        {"= in a key", u"S"sv, u"a=b"sv, u"v"sv},
        {"CR in a key", u"S"sv, u"a\rb"sv, u"v"sv},
        {"LF in a key", u"S"sv, u"a\nb"sv, u"v"sv},
        {"NUL in a key", u"S"sv, u"a\0b"sv, u"v"sv},
        {"CR in a value", u"S"sv, u"k"sv, u"a\rb"sv},
        {"LF in a value", u"S"sv, u"k"sv, u"a\nb"sv},
    };
    const QByteArray before = "[S]\r\nk=1\r\n";
    // In each case one part is bad and the other two are acceptable, so the refusal can only come
    // from that part.
    for (const RefusedCase &c : cases) {
        put(before);
        EXPECT_EQ(profileWriteString(path_, text(c.section), text(c.key), text(c.value)), 0)
            << c.what;
        EXPECT_EQ(bytes(), before) << c.what;

        // A refused write does not spoil the batch. It stays usable, and committing it with
        // nothing accepted succeeds and leaves the bytes as they were.
        ProfileBatch batch(path_);
        EXPECT_FALSE(batch.write(text(c.section), text(c.key), text(c.value))) << c.what;
        EXPECT_TRUE(batch.commit()) << c.what;
        EXPECT_EQ(bytes(), before) << c.what;
    }
    // A forbidden name is an error here, whereas an acceptable name that is merely absent counts
    // as success for removal.
    EXPECT_FALSE(profileRemoveSection(path_, QStringLiteral("a]b")));
    EXPECT_FALSE(profileClearSection(path_, QStringLiteral("a[b")));
    EXPECT_EQ(bytes(), before);

    // Its positive twin: the characters users do type are accepted.
    EXPECT_EQ(profileWriteString(path_, QStringLiteral("Matiere_Dépron 6mm (bleu); #2"),
                                 QStringLiteral("Saignée"), QStringLiteral("a=b;c\"d")),
              1);
    // The value comes back whole because the line is split at its first "=" only, a ";" starts a
    // comment only at the beginning of a line, and a lone quote has no partner to be removed with.
    EXPECT_EQ(profileReadString(path_, QStringLiteral("matiere_dépron 6mm (bleu); #2"),
                                QStringLiteral("saignée"), kDefault),
              QStringLiteral("a=b;c\"d"));
}

TEST_F(ProfileFileTest, MissingFileOrFolder)
{
    // A read creates nothing.
    EXPECT_EQ(profileReadString(path_, QStringLiteral("S"), QStringLiteral("k"), kDefault),
              kDefault);
    EXPECT_FALSE(QFile::exists(path_));
    // A write into a folder that does not exist fails and creates nothing.
    const QString deep = dir_.filePath(QStringLiteral("absent/Tarvelo.ini"));
    EXPECT_EQ(
        profileWriteString(deep, QStringLiteral("S"), QStringLiteral("k"), QStringLiteral("v")), 0);
    // The missing parent folder must not be created on the way either.
    EXPECT_FALSE(QFileInfo::exists(dir_.filePath(QStringLiteral("absent"))));
    // A missing file is a valid start for a batch, even in a missing folder. Writes are taken in
    // memory and the failure shows only at commit(), so a caller that ignores its result loses the
    // data unnoticed.
    ProfileBatch batch(deep);
    EXPECT_TRUE(batch.write(QStringLiteral("S"), QStringLiteral("k"), QStringLiteral("v")));
    EXPECT_FALSE(batch.commit());
}

// Runs the calls that could rewrite a file on a path that exists but cannot be read. Each must
// fail, and the read must give the default. The caller checks afterwards that the file itself is
// unchanged.
void expectNoRewrite(const QString &path, const char *what)
{
    EXPECT_EQ(profileReadString(path, QStringLiteral("S"), QStringLiteral("k"), kDefault), kDefault)
        << what;
    EXPECT_EQ(
        profileWriteString(path, QStringLiteral("S"), QStringLiteral("j"), QStringLiteral("2")), 0)
        << what;
    EXPECT_FALSE(profileClearSection(path, QStringLiteral("S"))) << what;
    EXPECT_FALSE(profileRemoveSection(path, QStringLiteral("S"))) << what;
    ProfileBatch batch(path);
    // Here the batch is invalid from the start, unlike one on a missing file. Taking it for empty
    // would let commit() replace content that was never read.
    EXPECT_FALSE(batch.isValid()) << what;
    EXPECT_FALSE(batch.write(QStringLiteral("S"), QStringLiteral("j"), QStringLiteral("2")))
        << what;
    // Fails although no write was accepted: an invalid batch has nothing it may put in the file's
    // place, while a valid one without changes commits successfully.
    EXPECT_FALSE(batch.commit()) << what;
}

TEST_F(ProfileFileTest, AFileThatCannotBeReadIsNeverRewritten)
{
    // A read that fails must not be taken for an empty file: rewriting it would lose every key.
    // A link loop fails for every user, root included.
    const QString loop = dir_.filePath(QStringLiteral("loop.ini"));
    const QString other = dir_.filePath(QStringLiteral("other.ini"));
    // A link may point to a name that does not exist yet, so the loop is closed by the second
    // link, which leads back to this one.
    ASSERT_EQ(::symlink(QFile::encodeName(other).constData(), QFile::encodeName(loop).constData()),
              0);
    ASSERT_EQ(::symlink(QFile::encodeName(loop).constData(), QFile::encodeName(other).constData()),
              0);
    expectNoRewrite(loop, "link loop");
    // The link still leads to its partner, so no regular file was renamed over it.
    EXPECT_EQ(QFileInfo(loop).symLinkTarget(), other);

    // Root reads files whatever their mode, so the second half would prove nothing. The link loop
    // has already been checked by now.
    if (::geteuid() == 0)
        GTEST_SKIP() << "permissions do not stop root";
    const QByteArray before = "[S]\r\nk=1\r\n";
    put(before);
    ASSERT_EQ(::chmod(QFile::encodeName(path_).constData(), 0), 0);
    expectNoRewrite(path_, "no read permission");
    // The permission comes back before bytes(), which would otherwise report the file as missing.
    ASSERT_EQ(::chmod(QFile::encodeName(path_).constData(), 0600), 0);
    EXPECT_EQ(bytes(), before);
}

TEST_F(ProfileFileTest, NonRegularFilesAreFailuresNotHangs)
{
    // A folder or a FIFO in place of the file: reads give the default (a FIFO would block a
    // plain read), writes fail and leave them alone.
    const QString folder = dir_.filePath(QStringLiteral("folder.ini"));
    ASSERT_TRUE(QDir().mkdir(folder));
    const QString fifo = dir_.filePath(QStringLiteral("fifo.ini"));
    // Opening a FIFO for reading normally waits for a writer, and none comes here. If the type
    // check were lost, this test would hang rather than report a failure.
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    for (const QString &path : {folder, fifo}) {
        EXPECT_EQ(profileReadString(path, QStringLiteral("S"), QStringLiteral("k"), kDefault),
                  kDefault);
        EXPECT_EQ(
            profileWriteString(path, QStringLiteral("S"), QStringLiteral("k"), QStringLiteral("v")),
            0);
        QStringList lines;
        EXPECT_FALSE(profileReadLines(path, &lines));
        QString text;
        EXPECT_FALSE(readTextFile(path, &text));
    }
    EXPECT_TRUE(QFileInfo(folder).isDir());
    // The type is read with stat because opening the FIFO could block. A rewrite by rename would
    // have left a regular file under this name.
    struct stat st;
    ASSERT_EQ(::stat(QFile::encodeName(fifo).constData(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
}

TEST_F(ProfileFileTest, TheCacheSeesChangesMadeOutside)
{
    put("[S]\r\nk=1\r\n");
    // This first read fills the cache that the following steps must see through.
    EXPECT_EQ(profileReadString(path_, QStringLiteral("S"), QStringLiteral("k"), kDefault),
              QStringLiteral("1"));

    // Rewritten in place with another size.
    {
        // Written directly and not through put(), so it remains the same file under the same name.
        // Its size goes from 10 to 11 bytes.
        QFile file(path_);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write("[S]\r\nk=22\r\n");
    }
    EXPECT_EQ(profileReadString(path_, QStringLiteral("S"), QStringLiteral("k"), kDefault),
              QStringLiteral("22"));

    // Replaced by another file of the same size.
    put("[S]\r\nk=33\r\n");
    // Both versions hold 11 bytes, so the size cannot tell them apart.
    EXPECT_EQ(profileReadString(path_, QStringLiteral("S"), QStringLiteral("k"), kDefault),
              QStringLiteral("33"));

    // A write after an outside change builds on the new content, not on the cached one.
    put("[S]\r\nk=44\r\nnew=1\r\n");
    EXPECT_EQ(write(path_, "S", "j", "5"), 1);
    // From stale content the write would have brought back k=33 and lost the line "new=1".
    EXPECT_EQ(bytes(), "[S]\r\nk=44\r\nnew=1\r\nj=5\r\n");

    // Deleted outside: the default again.
    QFile::remove(path_);
    EXPECT_EQ(profileReadString(path_, QStringLiteral("S"), QStringLiteral("k"), kDefault),
              kDefault);
}

// The same operations run on two copies of one file: one is rewritten at each call, the other
// changes in memory and is written once at the commit. The results are compared call by call and
// the bytes at the end.
TEST_F(ProfileFileTest, ABatchGivesTheBytesOfKeyByKeyWrites)
{
    const QByteArray start = "; settings\n[Parametres]\nLangue=francais\n\n[Machine_A1]\r\n"
                             "CourseX=980\r\n[Fichiers]\r\nDernierRepertoire=/x/";
    // Key and value are left empty for the kinds that act on a whole section.
    struct Op
    {
        enum
        {
            Write,
            Clear,
            Remove
        } kind;
        const char *section;
        const char *key;
        const char *value;
    };
    // The order matters: CourseY is written after its section was emptied and must land under the
    // kept header, and Parametres is removed after it was written to. "Bad]" is there to be
    // refused by both ways without disturbing the operations after it.
    const Op ops[] = {
        {Op::Write, "Parametres", "langue", "deutsch"},
        {Op::Write, "Parametres", "CoeffNett", "3000"},
        {Op::Write, "Fichiers", "DernierProjet", "/x/p.zpj"},
        {Op::Clear, "Machine_A1", "", ""},
        {Op::Write, "Machine_A1", "CourseY", "510"},
        {Op::Write, "Matiere_Par defaut", "ChauffeDecoupe", "65.0"},
        {Op::Write, "Bad]", "k", "v"},
        {Op::Remove, "Parametres", "", ""},
        {Op::Write, "Sequence1", "1", "0.000000:25.000000:0"},
    };
    const QString keyByKey = dir_.filePath(QStringLiteral("a.ini"));
    const QString batched = dir_.filePath(QStringLiteral("b.ini"));
    put(start, keyByKey);
    put(start, batched);
    ProfileBatch batch(batched);
    ASSERT_TRUE(batch.isValid());
    for (const Op &op : ops) {
        const QString section = QString::fromUtf8(op.section);
        const QString key = QString::fromUtf8(op.key);
        const QString value = QString::fromUtf8(op.value);
        switch (op.kind) {
        case Op::Write:
            // Only agreement is asked for, not success, since both must refuse "Bad]".
            EXPECT_EQ(profileWriteString(keyByKey, section, key, value) == 1,
                      batch.write(section, key, value));
            break;
        case Op::Clear:
            EXPECT_EQ(profileClearSection(keyByKey, section), batch.clearSection(section));
            break;
        case Op::Remove:
            EXPECT_EQ(profileRemoveSection(keyByKey, section), batch.removeSection(section));
            break;
        }
    }
    // Nothing reaches the disk before the commit.
    EXPECT_EQ(bytes(batched), start);
    ASSERT_TRUE(batch.commit());
    EXPECT_EQ(bytes(batched), bytes(keyByKey));
    EXPECT_EQ(
        profileReadString(batched, QStringLiteral("sequence1"), QStringLiteral("1"), kDefault),
        QStringLiteral("0.000000:25.000000:0"));
}

TEST_F(ProfileFileTest, AnEmptyBatchReplacesTheWholeFile)
{
    put("[Sequence1]\r\nNombrePoints=3\r\n[Sequence2]\r\nNombrePoints=4\r\n");
    // Starting empty means the old sections are not carried over: Sequence1 and Sequence2 vanish
    // at the commit instead of mixing with the new content.
    ProfileBatch batch(path_, ProfileBatch::Start::Empty);
    batch.write(QStringLiteral("ParametresSequences"), QStringLiteral("NombreSequences"),
                QStringLiteral("0"));
    ASSERT_TRUE(batch.commit());
    EXPECT_EQ(bytes(), "[ParametresSequences]\r\nNombreSequences=0\r\n");
    EXPECT_EQ(profileReadString(path_, QStringLiteral("Sequence1"), QStringLiteral("NombrePoints"),
                                kDefault),
              kDefault);
}

TEST(ProfileDocument, AnyBytesRoundTripAndWritesReadBack)
{
    // Random files built from the characters that matter to the parser (brackets, "=", ";",
    // quotes, CR, LF, NUL, blanks, a Windows-1252 byte and a UTF-8 sequence): parsing and
    // writing back must give the same bytes, and a key written must read back while every other
    // key keeps its value.
    const std::string_view pieces[] = {"[",  "]", "=", ";", "\"", "\r",   "\n",       "\r\n", " ",
                                       "\t", "a", "B", "k", "S",  "\xE9", "\xC3\xA9", "\0"sv};
    // The fixed seed gives the same files on each run, so a failure can be repeated; the messages
    // also print the bytes in hex.
    std::mt19937 random(20260417);
    for (int round = 0; round < 2000; ++round) {
        // Rounds 0, 7, 14 and so on start with a byte-order mark.
        QByteArray bytes = round % 7 == 0 ? QByteArray("\xEF\xBB\xBF") : QByteArray();
        // From 0 to 59 pieces, so empty files occur too.
        const int length = int(random() % 60);
        for (int i = 0; i < length; ++i) {
            const std::string_view piece = pieces[random() % std::size(pieces)];
            bytes.append(piece.data(), qsizetype(piece.size()));
        }
        ProfileDocument doc = ProfileDocument::fromBytes(bytes);
        ASSERT_EQ(doc.toBytes(), bytes) << bytes.toHex().toStdString();

        // The names use the same letters as the pieces, so random files do contain them now and
        // then. The three differ even without regard to case, so one write concerns exactly one of
        // the nine pairs.
        const QString sections[] = {QStringLiteral("S"), QStringLiteral("a"), QStringLiteral("B")};
        const QString keys[] = {QStringLiteral("k"), QStringLiteral("a"), QStringLiteral("B")};
        // Absent keys are recorded as well, with the default as their value, so a write that made
        // one of them appear would be noticed.
        QMap<QPair<QString, QString>, QString> before;
        for (const QString &section : sections) {
            for (const QString &key : keys)
                before.insert({section, key}, doc.value(section, key, kDefault));
        }
        const QString section = sections[random() % 3];
        const QString key = keys[random() % 3];
        ASSERT_TRUE(doc.setValue(section, key, QStringLiteral("vé")));
        // Parsed again from the bytes, so the checks see what a later reader of the file would see
        // and not the state held in memory. Values are compared rather than bytes, because writing
        // "é" may re-encode the other lines.
        const ProfileDocument reread = ProfileDocument::fromBytes(doc.toBytes());
        EXPECT_EQ(reread.value(section, key, kDefault), QStringLiteral("vé"))
            << bytes.toHex().toStdString();
        for (auto it = before.cbegin(); it != before.cend(); ++it) {
            if (it.key() != qMakePair(section, key)) {
                EXPECT_EQ(reread.value(it.key().first, it.key().second, kDefault), it.value())
                    << bytes.toHex().toStdString();
            }
        }
    }
}

// The lines come back decoded, without the byte-order mark and without their line break. A final
// line break adds no empty line: "[a]" CR LF "[Machine_B2]" gives two lines, and so would the same
// text with a break at its end.
TEST_F(ProfileFileTest, RawLinesForListBuilders)
{
    struct Case
    {
        const char *what;
        QByteArray file;
        QStringList lines;
    };
    const Case cases[] = {
        {"CR LF", "[Matiere_PS]\r\nA=1\r\n", {"[Matiere_PS]", "A=1"}},
        {"edited on Linux",
         "[Matiere_PS]\nA=1\n[Machine_A1]\n",
         {"[Matiere_PS]", "A=1", "[Machine_A1]"}},
        {"byte-order mark", "\xEF\xBB\xBF[Machine_A1]\r\n", {"[Machine_A1]"}},
        {"last line without break", "[a]\r\n[Machine_B2]", {"[a]", "[Machine_B2]"}},
        {"only one CR is taken", "x\r\r\n", {"x\r"}},
        {"Windows-1252", "[Matiere_Poly\xE8]\r\n", {QStringLiteral("[Matiere_Polyè]")}},
        {"empty file", "", {}},
    };
    for (const Case &c : cases) {
        put(c.file);
        QStringList lines;
        EXPECT_TRUE(profileReadLines(path_, &lines)) << c.what;
        EXPECT_EQ(lines, c.lines) << c.what;
    }
    QFile::remove(path_);
    // The stale entry proves that a failed read empties the list, so a caller cannot take old
    // lines for the file's.
    QStringList lines{"stale"};
    EXPECT_FALSE(profileReadLines(path_, &lines));
    EXPECT_TRUE(lines.isEmpty());
}

TEST_F(ProfileFileTest, WholeFileText)
{
    // The literal is split because a hex escape takes in every hex digit that follows: "\xBFa"
    // would be read as one number.
    put("\xEF\xBB\xBF"
        "a\r\nb\xC3\xA9");
    QString text;
    ASSERT_TRUE(readTextFile(path_, &text));
    // The byte-order mark is dropped but CR LF stays, so the text keeps the file's own line ends.
    EXPECT_EQ(text, QStringLiteral("a\r\nbé"));
    // E9 at the end of the file is an incomplete UTF-8 sequence, so this text is read as
    // Windows-1252.
    put("caf\xE9");
    ASSERT_TRUE(readTextFile(path_, &text));
    EXPECT_EQ(text, QStringLiteral("café"));
    QFile::remove(path_);
    QString error;
    // The text still holds "café" from the read before, so the failure must clear it as well as
    // give a reason.
    EXPECT_FALSE(readTextFile(path_, &text, &error));
    EXPECT_TRUE(text.isEmpty());
    EXPECT_FALSE(error.isEmpty());
}

} // namespace
