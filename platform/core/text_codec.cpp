/*
 * Tells UTF-8 from Windows-1252 and converts between bytes and QString. decodeFileText skips a
 * leading byte-order mark, checks the rest with isValidUtf8 and falls back to decodeWindows1252 if
 * any sequence is malformed, so a text is decoded wholly in one encoding. Both Windows-1252
 * directions share one table of distinct values, so encoding what was decoded gives the same bytes
 * back.
 */
#include "platform/core/text_codec.h"

namespace platform {

namespace {

// Windows-1252 bytes 0x80..0x9F; the unassigned ones (81, 8D, 8F, 90, 9D) keep their C1 code.
constexpr char16_t kHighTable[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

} // namespace

bool isValidUtf8(const char *data, qsizetype size)
{
    const auto *p = reinterpret_cast<const unsigned char *>(data);
    qsizetype i = 0;
    while (i < size) {
        const unsigned char c = p[i];
        if (c < 0x80) {
            ++i;
            continue;
        }
        int extra;
        char32_t code;
        char32_t minimum;
        if ((c & 0xE0) == 0xC0) {
            extra = 1;
            code = c & 0x1F;
            minimum = 0x80;
        } else if ((c & 0xF0) == 0xE0) {
            extra = 2;
            code = c & 0x0F;
            minimum = 0x800;
        } else if ((c & 0xF8) == 0xF0) {
            extra = 3;
            code = c & 0x07;
            minimum = 0x10000;
        } else {
            return false;
        }
        // A sequence takes extra + 1 bytes; this keeps the loop below inside the buffer. E2 82 at
        // the very end has extra 2 and is refused.
        if (size - i <= extra)
            return false;
        for (int k = 1; k <= extra; ++k) {
            const unsigned char next = p[i + k];
            if ((next & 0xC0) != 0x80)
                return false;
            code = (code << 6) | (next & 0x3F);
        }
        // Refuses overlong forms, surrogates and codes past U+10FFFF: C0 80 yields 0, below the
        // two-byte minimum 0x80.
        if (code < minimum || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
            return false;
        i += extra + 1;
    }
    return true;
}

QString decodeWindows1252(const char *data, qsizetype size)
{
    QString text(size, Qt::Uninitialized);
    QChar *out = text.data();
    for (qsizetype i = 0; i < size; ++i) {
        const auto c = static_cast<unsigned char>(data[i]);
        out[i] = (c >= 0x80 && c < 0xA0) ? QChar(kHighTable[c - 0x80]) : QChar(char16_t(c));
    }
    return text;
}

QByteArray encodeWindows1252(const QString &text)
{
    QByteArray bytes;
    bytes.reserve(text.size());
    for (const QChar ch : text) {
        const char16_t u = ch.unicode();
        if (u < 0x80 || (u >= 0xA0 && u <= 0xFF)) {
            bytes.append(char(u));
            continue;
        }
        // Stays '?' without a table match, so a character stored as a surrogate pair becomes two.
        // U+20AC matches at k = 0 and gives byte 0x80.
        char found = '?';
        for (int k = 0; k < 32; ++k) {
            if (kHighTable[k] == u) {
                found = char(0x80 + k);
                break;
            }
        }
        bytes.append(found);
    }
    return bytes;
}

qsizetype utf8BomLength(const QByteArray &bytes)
{
    return bytes.startsWith("\xEF\xBB\xBF") ? 3 : 0;
}

QString decodeFileText(const QByteArray &bytes)
{
    const qsizetype skip = utf8BomLength(bytes);
    const char *data = bytes.constData() + skip;
    const qsizetype size = bytes.size() - skip;
    // Pure ASCII and empty content pass as UTF-8; both decoders would give the same text.
    if (isValidUtf8(data, size))
        return QString::fromUtf8(data, size);
    return decodeWindows1252(data, size);
}

} // namespace platform
