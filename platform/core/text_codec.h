#pragma once
// Decoding of text files: files this program writes are UTF-8; files made by the older Windows
// program are Windows-1252. Valid UTF-8 is read as UTF-8, anything else as Windows-1252, so
// ASCII content (every key, every number) reads the same either way.
#include <QByteArray>
#include <QString>

namespace platform {

// True when the bytes form valid UTF-8 (no overlong forms, no surrogates, nothing above U+10FFFF).
bool isValidUtf8(const char *data, qsizetype size);
inline bool isValidUtf8(const QByteArray &bytes)
{
    return isValidUtf8(bytes.constData(), bytes.size());
}

// Windows-1252 bytes to text (the five unassigned bytes map to the C1 controls of the same code).
QString decodeWindows1252(const char *data, qsizetype size);
inline QString decodeWindows1252(const QByteArray &bytes)
{
    return decodeWindows1252(bytes.constData(), bytes.size());
}

// Text to Windows-1252; characters the code page lacks become "?".
QByteArray encodeWindows1252(const QString &text);

// Length of a UTF-8 byte-order mark at the start of the bytes (3 or 0).
qsizetype utf8BomLength(const QByteArray &bytes);

// Whole file content to text: the byte-order mark is skipped, then UTF-8 when valid, else
// Windows-1252.
QString decodeFileText(const QByteArray &bytes);

} // namespace platform
