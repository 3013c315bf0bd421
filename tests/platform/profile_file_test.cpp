// Profile files: lookup, in-place writes, section removal and emptying, encodings, the cache and
// failures. Files are compared byte for byte: callers (and the older Windows program) read the
// raw file right after a write.
#include "platform/core/profile_file.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>

using namespace platform;

namespace {

class ProfileFileTest : public ::testing::Test
{
protected:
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
        const QString temporary = target + QStringLiteral(".new");
        QFile file(temporary);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ASSERT_EQ(file.write(bytes), bytes.size());
        file.close();
        ASSERT_EQ(::rename(QFile::encodeName(temporary).constData(),
                           QFile::encodeName(target).constData()),
                  0);
    }

    QByteArray bytes(const QString &path = QString()) const
    {
        QFile file(path.isEmpty() ? path_ : path);
        if (!file.open(QIODevice::ReadOnly))
            return QByteArray("<missing>");
        return file.readAll();
    }

    QTemporaryDir dir_;
    QString path_;
};

const QString kDefault = QStringLiteral("<default>");

struct LookupCase
{
    const char *what;
    QByteArray file;
    const char16_t *section;
    const char16_t *key;
    const char16_t *expected; // nullptr: the default comes back
};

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
        put(c.file);
        const QString got = profileReadString(path_, QString::fromUtf16(c.section),
                                              QString::fromUtf16(c.key), kDefault);
        if (QByteArray(c.what) == "values are returned whole")
            EXPECT_EQ(got, QString::fromLatin1(longValue)) << c.what;
        else
            EXPECT_EQ(got, c.expected ? QString::fromUtf16(c.expected) : kDefault) << c.what;
    }
}

struct WriteCase
{
    const char *what;
    QByteArray before; // "<missing>": no file
    std::function<bool(const QString &)> write;
    QByteArray after;
};

int write(const QString &path, const char *section, const char *key, const char *value)
{
    return profileWriteString(path, QString::fromUtf8(section), QString::fromUtf8(key),
                              QString::fromUtf8(value));
}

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
        {"a new key in a section without keys goes right after the header",
         "[A]\r\n; note\r\n[B]\r\n", [](const QString &p) { return write(p, "A", "x", "1") == 1; },
         "[A]\r\nx=1\r\n; note\r\n[B]\r\n"},
        {"a new section is appended, spelled as given, without a blank line", "[A]\r\nx=1\r\n\r\n",
         [](const QString &p) {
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
        QFile::remove(path_);
        if (c.before != "<missing>")
            put(c.before);
        EXPECT_TRUE(c.write(path_)) << c.what;
        EXPECT_EQ(bytes(), c.after) << c.what;
    }
}

TEST_F(ProfileFileTest, RemovingASectionKeepsEveryOtherByte)
{
    // Mixed line ends, a comment before the first header, a key whose value holds the header
    // text, sections of the name in two spellings, and an unterminated last line.
    put("; head\n[Keep]\nNote=[Matiere_PS]\nA=1\n[Matiere_PS]\r\nChauffeDecoupe=65.0\r\n\r\n"
        "[keep2]\r\nB=2\r\n[MATIERE_ps]\r\ny=2\r\n[Tail]\r\nc=3");
    EXPECT_TRUE(profileRemoveSection(path_, QStringLiteral("Matiere_PS")));
    EXPECT_EQ(bytes(), "; head\n[Keep]\nNote=[Matiere_PS]\nA=1\n[keep2]\r\nB=2\r\n[Tail]\r\nc=3");
    EXPECT_EQ(profileReadString(path_, QStringLiteral("Matiere_PS"),
                                QStringLiteral("ChauffeDecoupe"), kDefault),
              kDefault);

    // Nothing of that name: success, file untouched.
    const QByteArray before = bytes();
    EXPECT_TRUE(profileRemoveSection(path_, QStringLiteral("Absent")));
    EXPECT_EQ(bytes(), before);
}

TEST_F(ProfileFileTest, RemovingFromAMissingFileCreatesNothing)
{
    EXPECT_FALSE(profileRemoveSection(path_, QStringLiteral("S")));
    EXPECT_FALSE(QFile::exists(path_));
}

TEST_F(ProfileFileTest, EmptyingASectionKeepsItsHeader)
{
    put("[A]\r\nx=1\r\n; c\r\n\r\n[B]\r\ny=2\r\n");
    EXPECT_TRUE(profileClearSection(path_, QStringLiteral("a")));
    EXPECT_EQ(bytes(), "[A]\r\n[B]\r\ny=2\r\n");
    EXPECT_EQ(profileReadString(path_, QStringLiteral("A"), QStringLiteral("x"), kDefault),
              kDefault);
    // A key written afterwards goes under the kept header.
    EXPECT_EQ(write(path_, "A", "x", "2"), 1);
    EXPECT_EQ(bytes(), "[A]\r\nx=2\r\n[B]\r\ny=2\r\n");
}

} // namespace
