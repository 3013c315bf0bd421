/*
 * Finds a font face through fontconfig and turns FreeType outlines of its glyphs into polygon and
 * curve records. `OutlineFont::open` decodes the family name, ranks the candidates, loads one face
 * and fixes scale, slant and emboldening in `Impl`. `outline` then serves a glyph from a one-entry
 * cache or has `loadGlyph` read it in font units, compute its metrics and hand its contours to
 * `writeContour`. That walks the points into an `OutlineWriter`, which applies slant and scale as
 * it writes. The cache and FreeType's glyph slot change during a call, so calls on one font must
 * not overlap.
 */
#include "platform/glyph/glyph_outline.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <mutex>
#include <strings.h>
#include <vector>

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H
#include FT_TRUETYPE_TABLES_H

namespace glyph {

namespace {

// Windows-1252 for 0x80..0x9F; the rest of the range maps to the same code point.
constexpr char16_t Cp1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// Strict decoder for NUL-terminated bytes. On false, `out` may hold the characters read so far, so
// the caller has to clear it. Each continuation byte adds six bits: E2 82 AC gives 0x2, then 0x82,
// then 0x20AC.
bool decodeUtf8(const unsigned char *s, std::u32string &out)
{
    out.clear();
    while (*s) {
        unsigned c = *s;
        int extra;
        char32_t cp;
        if (c < 0x80) {
            out.push_back(c);
            ++s;
            continue;
        } else if (c >= 0xC2 && c <= 0xDF) {
            // The range starts at C2 because C0 and C1 could only begin overlong forms of ASCII.
            extra = 1;
            cp = c & 0x1F;
        } else if (c >= 0xE0 && c <= 0xEF) {
            extra = 2;
            cp = c & 0x0F;
        } else if (c >= 0xF0 && c <= 0xF4) {
            extra = 3;
            cp = c & 0x07;
        } else {
            return false;
        }
        for (int k = 1; k <= extra; ++k) {
            // The terminating NUL fails this test too, so a sequence cut short by the end of the
            // string is rejected before anything past it is read.
            if ((s[k] & 0xC0) != 0x80)
                return false;
            cp = (cp << 6) | (s[k] & 0x3F);
        }
        // Overlong forms, surrogates and values past U+10FFFF are not UTF-8.
        if ((extra == 2 && cp < 0x800) || (extra == 3 && (cp < 0x10000 || cp > 0x10FFFF)) ||
            (cp >= 0xD800 && cp <= 0xDFFF))
            return false;
        out.push_back(cp);
        s += extra + 1;
    }
    return true;
}

// Does not check for surrogates or values past U+10FFFF; it relies on input from `decodeText`,
// which yields neither.
std::string encodeUtf8(const std::u32string &text)
{
    std::string out;
    for (char32_t c : text) {
        if (c < 0x80) {
            out.push_back(static_cast<char>(c));
        } else if (c < 0x800) {
            out.push_back(static_cast<char>(0xC0 | (c >> 6)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        } else if (c < 0x10000) {
            out.push_back(static_cast<char>(0xE0 | (c >> 12)));
            out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        } else {
            out.push_back(static_cast<char>(0xF0 | (c >> 18)));
            out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        }
    }
    return out;
}

// Destroys the pattern on every way out of `open`. A copy would share the pointer and destroy it
// twice, so instances must not be copied.
struct FcPatternOwner
{
    FcPattern *p = nullptr;
    ~FcPatternOwner()
    {
        if (p)
            FcPatternDestroy(p);
    }
};

// The patterns in the set belong to it, so pointers taken from `fonts` are good only while this
// owner lives.
struct FcFontSetOwner
{
    FcFontSet *s = nullptr;
    ~FcFontSetOwner()
    {
        if (s)
            FcFontSetDestroy(s);
    }
};

// Returns a copy of the first value, since fontconfig's string belongs to the pattern; a missing
// property gives an empty string.
std::string patternString(FcPattern *p, const char *object)
{
    FcChar8 *value = nullptr;
    if (FcPatternGetString(p, object, 0, &value) == FcResultMatch && value)
        return reinterpret_cast<const char *>(value);
    return {};
}

bool patternBool(FcPattern *p, const char *object, bool fallback)
{
    FcBool value;
    if (FcPatternGetBool(p, object, 0, &value) == FcResultMatch)
        return value != FcFalse;
    return fallback;
}

// Serialises outline pieces into the buffer layout described in the header.
class OutlineWriter
{
public:
    explicit OutlineWriter(double scale, double shear) : scale_(scale), shear_(shear) {}

    void startPolygon(FT_Vector start)
    {
        // An offset rather than a pointer, because the vector may reallocate as records are
        // appended.
        polygonStart_ = bytes_.size();
        put32(0); // byte count, patched in endPolygon
        put32(PolygonType);
        putPoint(start);
    }
    void curve(uint16_t type, const std::vector<FT_Vector> &points)
    {
        // Lets `writeContour` flush even when no points are pending.
        if (points.empty())
            return;
        put16(type);
        put16(static_cast<uint16_t>(points.size()));
        for (const FT_Vector &p : points)
            putPoint(p);
    }
    void endPolygon()
    {
        // The count includes the 16-byte header: a triangle takes that plus one line record of 4 +
        // 2 * 8 bytes, 36 in all, its third side being implicit.
        uint32_t count = static_cast<uint32_t>(bytes_.size() - polygonStart_);
        std::memcpy(bytes_.data() + polygonStart_, &count, 4);
    }
    std::vector<unsigned char> &bytes() { return bytes_; }

private:
    void put16(uint16_t v)
    {
        unsigned char b[2];
        std::memcpy(b, &v, 2);
        bytes_.insert(bytes_.end(), b, b + 2);
    }
    void put32(uint32_t v)
    {
        unsigned char b[4];
        std::memcpy(b, &v, 4);
        bytes_.insert(bytes_.end(), b, b + 4);
    }
    // Slant is applied in font units, before scaling. With shear 0.2 and scale 0.01 the point
    // (100, 500) becomes (2.0, 5.0), stored as 131072 and 327680.
    void putPoint(FT_Vector p)
    {
        double x = (static_cast<double>(p.x) + shear_ * static_cast<double>(p.y)) * scale_;
        double y = static_cast<double>(p.y) * scale_;
        put32(static_cast<uint32_t>(static_cast<int32_t>(std::lround(x * 65536.0))));
        put32(static_cast<uint32_t>(static_cast<int32_t>(std::lround(y * 65536.0))));
    }

    double scale_;
    double shear_;
    size_t polygonStart_ = 0;
    std::vector<unsigned char> bytes_;
};

// Integer division drops half units: 3 and 4 give 3.
FT_Vector midpoint(FT_Vector a, FT_Vector b)
{
    return FT_Vector{(a.x + b.x) / 2, (a.y + b.y) / 2};
}

// One contour of a FreeType outline: a polygon header and its line, quadratic and cubic records.
void writeContour(OutlineWriter &w, const FT_Outline &o, int first, int last)
{
    const int n = last - first + 1;
    // Indexes wrap around the contour, so the walk can begin at any point and run past the last
    // one back to the start.
    auto pt = [&](int k) { return o.points[first + ((k % n) + n) % n]; };
    auto tag = [&](int k) { return FT_CURVE_TAG(o.tags[first + ((k % n) + n) % n]); };

    int on = -1;
    for (int k = 0; k < n; ++k) {
        if (tag(k) == FT_CURVE_TAG_ON) {
            on = k;
            break;
        }
    }
    FT_Vector start;
    int begin; // first point walked after the start point
    if (on >= 0) {
        start = pt(on);
        begin = on + 1;
    } else {
        // Only control points: the curve passes through the midpoint of the last and first.
        start = midpoint(pt(n - 1), pt(0));
        begin = 0;
    }
    w.startPolygon(start);

    // Points gathered for the record being built; a type of 0 means that none is open.
    std::vector<FT_Vector> pending;
    uint16_t pendingType = 0;
    auto flush = [&]() {
        w.curve(pendingType, pending);
        pending.clear();
        pendingType = 0;
    };
    const int steps = on >= 0 ? n : n + 1; // the all-control contour ends on its start midpoint
    for (int k = 0; k < steps; ++k) {
        // With an on-curve start, the last step lands on the start point itself (`on + n` wraps to
        // `on`), so a final curve gets its end point.
        const bool closing = k == steps - 1;
        const int idx = begin + k;
        const char t = (on < 0 && closing) ? FT_CURVE_TAG_ON : tag(idx);
        const FT_Vector p = (on < 0 && closing) ? start : pt(idx);
        if (t == FT_CURVE_TAG_ON) {
            if (pendingType == CurveQuadratic || pendingType == CurveCubic) {
                // The on-curve point completes the record. A run of conic control points thus
                // becomes one quadratic record, while a cubic curve gets a record of its own.
                pending.push_back(p);
                flush();
            } else if (!closing) {
                // A closing straight line back to the start is implicit.
                pendingType = CurveLine;
                pending.push_back(p);
            }
        } else {
            const uint16_t type = t == FT_CURVE_TAG_CONIC ? CurveQuadratic : CurveCubic;
            // A change of type closes the open record, for example a line run followed by a curve;
            // further control points of the same type join it.
            if (pendingType != type)
                flush();
            pendingType = type;
            pending.push_back(p);
        }
    }
    // Only a line run can still be open here, because the closing step is an on-curve point and
    // ends any curve.
    flush();
    w.endPolygon();
}

std::once_flag fontconfigInit;

} // namespace

// All or nothing: one invalid sequence makes the whole string Windows-1252. In "caf" followed by
// E9, that byte announces two more that are not there, so the text is read again and ends in
// U+00E9. Null gives an empty string.
std::u32string decodeText(const char *bytes)
{
    std::u32string out;
    if (!bytes)
        return out;
    const auto *s = reinterpret_cast<const unsigned char *>(bytes);
    if (decodeUtf8(s, out))
        return out;
    out.clear();
    for (; *s; ++s)
        out.push_back(*s >= 0x80 && *s < 0xA0 ? char32_t(Cp1252High[*s - 0x80]) : char32_t(*s));
    return out;
}

struct OutlineFont::Impl
{
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    double scale = 1;    // output units per font unit
    double shear = 0;    // synthetic slant, x += shear * y
    FT_Pos strength = 0; // synthetic emboldening in font units
    // The last glyph served: callers ask for the size first, then for the outline.
    bool cached = false;
    // Meaningful only while `cached` is true; a `cachedSize` of -1 records a glyph that failed to
    // load.
    char32_t cachedCode = 0;
    long cachedSize = 0;
    GlyphMetrics cachedMetrics;
    std::vector<unsigned char> cachedBytes;
    ~Impl()
    {
        // The face goes first, since releasing the library also releases the faces opened from it.
        if (face)
            FT_Done_Face(face);
        if (library)
            FT_Done_FreeType(library);
    }
};

// Defined here because `unique_ptr<Impl>` needs the complete `Impl` to delete it.
OutlineFont::~OutlineFont() = default;

std::unique_ptr<OutlineFont> OutlineFont::open(const char *family, int cellHeight, bool italic,
                                               bool bold)
{
    std::call_once(fontconfigInit, [] { FcInit(); });
    // Face names hold at most 31 bytes, as the font description of the program's format.
    std::string name = family ? family : "";
    if (name.size() > 31)
        name.resize(31);
    // Fontconfig takes family names in UTF-8.
    name = encodeUtf8(decodeText(name.c_str()));

    FcPatternOwner pattern{FcPatternCreate()};
    if (!pattern.p)
        return nullptr;
    if (!name.empty())
        FcPatternAddString(pattern.p, FC_FAMILY, reinterpret_cast<const FcChar8 *>(name.c_str()));
    FcPatternAddInteger(pattern.p, FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    FcPatternAddInteger(pattern.p, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddBool(pattern.p, FC_SCALABLE, FcTrue);
    FcConfigSubstitute(nullptr, pattern.p, FcMatchPattern);
    FcDefaultSubstitute(pattern.p);
    FcResult result;
    // Trimming is off, so the search below can reach a TrueType face far down the ranked list.
    FcFontSetOwner sorted{FcFontSort(nullptr, pattern.p, FcFalse, nullptr, &result)};
    if (!sorted.s)
        return nullptr;

    // Best scalable candidate first; then, when it is not quadratic, the best quadratic face of
    // the same family (or of any family when the name was not found at all).
    FcPattern *best = nullptr;
    for (int i = 0; i < sorted.s->nfont && !best; ++i) {
        if (patternBool(sorted.s->fonts[i], FC_OUTLINE, false))
            best = sorted.s->fonts[i];
    }
    if (!best)
        return nullptr;
    FcPattern *chosen = best;
    if (patternString(best, FC_FONTFORMAT) != "TrueType") {
        const std::string bestFamily = patternString(best, FC_FAMILY);
        const bool nameFound = strcasecmp(bestFamily.c_str(), name.c_str()) == 0;
        for (int i = 0; i < sorted.s->nfont; ++i) {
            FcPattern *f = sorted.s->fonts[i];
            if (patternBool(f, FC_OUTLINE, false) &&
                patternString(f, FC_FONTFORMAT) == "TrueType" &&
                (!nameFound ||
                 strcasecmp(patternString(f, FC_FAMILY).c_str(), bestFamily.c_str()) == 0)) {
                chosen = f;
                break;
            }
        }
    }
    // Merges the request with the chosen font and applies the configuration's font rules, which
    // can supply the matrix and embolden values read below.
    FcPatternOwner prepared{FcFontRenderPrepare(nullptr, pattern.p, chosen)};
    FcPattern *face = prepared.p ? prepared.p : chosen;

    // From here on, an early return destroys the font and, through `Impl`, the FreeType handles
    // opened so far.
    std::unique_ptr<OutlineFont> font(new OutlineFont);
    font->impl_ = std::make_unique<Impl>();
    Impl &impl = *font->impl_;
    font->file_ = patternString(face, FC_FILE);
    font->family_ = patternString(face, FC_FAMILY);
    int index = 0;
    FcPatternGetInteger(face, FC_INDEX, 0, &index);
    if (FT_Init_FreeType(&impl.library) != 0)
        return nullptr;
    if (FT_New_Face(impl.library, font->file_.c_str(), index, &impl.face) != 0) {
        impl.face = nullptr;
        return nullptr;
    }
    if (!FT_IS_SCALABLE(impl.face) || impl.face->units_per_EM == 0)
        return nullptr;
    font->quadratic_ = patternString(face, FC_FONTFORMAT) == "TrueType";

    // The height asked for is a cell height (ascent + descent); the em size follows from the
    // face's own ascent and descent.
    double cell = 0;
    // FreeType marks an absent OS/2 table with version 0xFFFF.
    if (auto *os2 = static_cast<TT_OS2 *>(FT_Get_Sfnt_Table(impl.face, FT_SFNT_OS2));
        os2 && os2->version != 0xFFFF)
        cell = static_cast<double>(os2->usWinAscent) + os2->usWinDescent;
    // `descender` is normally negative, so subtracting it adds the depth below the base line.
    if (cell <= 0)
        cell = static_cast<double>(impl.face->ascender) - impl.face->descender;
    if (cell <= 0)
        cell = impl.face->units_per_EM;
    // With ascent 1900, descent 500 and a cell height of 24, the scale is 24 / 2400 = 0.01, and an
    // em of 2048 units comes out 20.48 high.
    impl.scale = cellHeight / cell;

    // Styles the face lacks are made up the way fontconfig asks for (slant, emboldening).
    if (FcMatrix *m = nullptr; FcPatternGetMatrix(face, FC_MATRIX, 0, &m) == FcResultMatch && m)
        impl.shear = m->xy;
    else if (italic) {
        // Slants only a face that is itself upright. A shear of 0.2 moves a point 1000 units up by
        // 200 to the right.
        int slant = FC_SLANT_ROMAN;
        FcPatternGetInteger(face, FC_SLANT, 0, &slant);
        if (slant == FC_SLANT_ROMAN)
            impl.shear = 0.2;
    }
    bool embolden = patternBool(face, FC_EMBOLDEN, false);
    if (!embolden && bold) {
        // A face that is already demibold or heavier is not thickened again; one without a stated
        // weight counts as regular.
        int weight = FC_WEIGHT_REGULAR;
        FcPatternGetInteger(face, FC_WEIGHT, 0, &weight);
        embolden = weight < FC_WEIGHT_DEMIBOLD;
    }
    if (embolden)
        impl.strength = impl.face->units_per_EM / 24;
    return font;
}

namespace {

// Loads one glyph: its metrics and its outline bytes. -1 when it cannot be loaded.
long loadGlyph(OutlineFont::Impl &impl, char32_t codePoint, GlyphMetrics &metrics,
               std::vector<unsigned char> &out)
{
    // A character the face lacks gives index 0, the missing-glyph shape, which is loaded like any
    // other.
    const FT_UInt index = FT_Get_Char_Index(impl.face, codePoint);
    // Unscaled loading keeps coordinates in font units, which the strength, shear and scale in
    // `Impl` assume.
    if (FT_Load_Glyph(impl.face, index, FT_LOAD_NO_SCALE | FT_LOAD_NO_BITMAP) != 0)
        return -1;
    FT_GlyphSlot slot = impl.face->glyph;
    if (slot->format != FT_GLYPH_FORMAT_OUTLINE)
        return -1;
    FT_Outline &o = slot->outline;
    if (impl.strength != 0 && o.n_points > 0)
        FT_Outline_EmboldenXY(&o, impl.strength, impl.strength);

    metrics = GlyphMetrics{};
    metrics.cellIncX = static_cast<int16_t>(
        std::lround(static_cast<double>(slot->metrics.horiAdvance + impl.strength) * impl.scale));
    out.clear();
    if (o.n_points == 0 || o.n_contours == 0)
        return 0; // a blank glyph: no outline, not an error

    // The control box also encloses off-curve points, so it may be larger than the ink.
    FT_BBox box;
    FT_Outline_Get_CBox(&o, &box);
    // A positive shear moves high points furthest right, so the left edge pairs with `yMin` and
    // the right edge with `yMax`; a negative one swaps them.
    const double xMin = (box.xMin + impl.shear * (impl.shear >= 0 ? box.yMin : box.yMax));
    const double xMax = (box.xMax + impl.shear * (impl.shear >= 0 ? box.yMax : box.yMin));
    // Edges round outward so the box covers the outline: 0.4 to 5.2 becomes 0 to 6.
    const int32_t left = static_cast<int32_t>(std::floor(xMin * impl.scale));
    const int32_t right = static_cast<int32_t>(std::ceil(xMax * impl.scale));
    const int32_t top = static_cast<int32_t>(std::ceil(box.yMax * impl.scale));
    const int32_t bottom = static_cast<int32_t>(std::floor(box.yMin * impl.scale));
    metrics.originX = left;
    metrics.originY = top;
    metrics.blackBoxX = static_cast<uint32_t>(std::max(right - left, 1));
    metrics.blackBoxY = static_cast<uint32_t>(std::max(top - bottom, 1));

    OutlineWriter writer(impl.scale, impl.shear);
    int first = 0;
    for (int c = 0; c < o.n_contours; ++c) {
        // FreeType stores the index of each contour's last point; the next contour starts right
        // after it, even when this one is skipped.
        const int last = o.contours[c];
        if (last >= first && last < o.n_points)
            writeContour(writer, o, first, last);
        first = last + 1;
    }
    out.swap(writer.bytes());
    return static_cast<long>(out.size());
}

} // namespace

long OutlineFont::outline(char32_t codePoint, GlyphMetrics &metrics, void *buffer,
                          size_t bufferSize)
{
    Impl &impl = *impl_;
    if (!impl.cached || impl.cachedCode != codePoint) {
        // Cleared first, so an exception while loading cannot leave the old code paired with
        // partly replaced data.
        impl.cached = false;
        impl.cachedSize = loadGlyph(impl, codePoint, impl.cachedMetrics, impl.cachedBytes);
        impl.cachedCode = codePoint;
        impl.cached = true;
    }
    if (impl.cachedSize < 0)
        return -1;
    metrics = impl.cachedMetrics;
    if (!buffer)
        return impl.cachedSize;
    // `metrics` is already filled when a short buffer is refused.
    if (bufferSize < impl.cachedBytes.size())
        return -1;
    std::memcpy(buffer, impl.cachedBytes.data(), impl.cachedBytes.size());
    return impl.cachedSize;
}

} // namespace glyph
