// Glyph outlines for text profiles: a face chosen through fontconfig, outlines read with FreeType
// and handed back in the byte layout of the classic native outline buffer, so that the geometry
// library walks one well-known format whatever the font technology underneath.
//
// Outline buffer (all little-endian, coordinates 16.16 fixed point as int32, y up, relative to the
// pen origin on the base line):
//
//   polygon header, 16 bytes:  uint32 byteCount (header + its curves), uint32 type = 24,
//                              int32 startX, int32 startY
//   curve record:              uint16 type (1 line, 2 quadratic B-spline, 3 cubic Bezier),
//                              uint16 pointCount, then pointCount pairs (int32 x, int32 y)
//
// A line record lists the points the pen goes through. A quadratic record lists control points
// and ends with an on-curve point; between two consecutive control points the curve passes
// through their midpoint. A cubic record lists (control, control, end) triples. Every polygon
// closes back to its start point; a closing straight line is left implicit.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace glyph {

inline constexpr uint32_t PolygonType = 24;
inline constexpr uint16_t CurveLine = 1;
inline constexpr uint16_t CurveQuadratic = 2;
inline constexpr uint16_t CurveCubic = 3;

// Metrics of one glyph in whole units of the requested cell height.
struct GlyphMetrics
{
    uint32_t blackBoxX = 0; // width of the ink box
    uint32_t blackBoxY = 0; // height of the ink box
    int32_t originX = 0;    // left of the ink box, from the pen origin
    int32_t originY = 0;    // top of the ink box, from the base line (y up)
    int16_t cellIncX = 0;   // advance of the pen to the next character
    int16_t cellIncY = 0;   // always 0 for horizontal text
};

// Decodes text bytes to code points: UTF-8 when the bytes are valid UTF-8, else Windows-1252.
std::u32string decodeText(const char *bytes);

class OutlineFont
{
public:
    // Opens the face that fontconfig matches for the family (cut to 31 bytes), preferring
    // quadratic (TrueType) outlines; an unknown family falls back to fontconfig's choice.
    // cellHeight is ascent + descent in output units. Returns null when no scalable face exists.
    static std::unique_ptr<OutlineFont> open(const char *family, int cellHeight, bool italic,
                                             bool bold);
    ~OutlineFont();
    OutlineFont(const OutlineFont &) = delete;
    OutlineFont &operator=(const OutlineFont &) = delete;

    // With buffer null: fills metrics and returns the size in bytes of the outline (0 for a blank
    // glyph). Otherwise writes the outline into buffer and returns its size. -1 when the glyph
    // cannot be loaded or the buffer is smaller than the outline.
    long outline(char32_t codePoint, GlyphMetrics &metrics, void *buffer, size_t bufferSize);

    const std::string &familyName() const { return family_; }
    const std::string &fontFile() const { return file_; }
    bool quadratic() const { return quadratic_; }

    struct Impl;

private:
    OutlineFont() = default;
    std::unique_ptr<Impl> impl_;
    std::string family_;
    std::string file_;
    bool quadratic_ = false;
};

} // namespace glyph
