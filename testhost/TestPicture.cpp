/*
 * Computes every pixel directly from its coordinates and the picture size, with no stored image,
 * so single pixels, rows and rectangles agree. The top 45% of the height holds the bars and the
 * next 15% the ramps; the rest is split by width into disc, transparent area and text. The second
 * picture is derived from the first pixel by pixel. The layer source wraps the same functions in
 * callbacks that capture the size by value.
 */
#include "testhost/TestPicture.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "testhost/WorldPixels.h"

namespace testhost {

namespace {

// 3x5 glyphs, one row of three bits per entry, top row first.
struct Glyph {
    char mChar;
    // The highest of the three bits is the left pixel: 6 is binary 110 and inks the left and
    // middle columns.
    uint8_t mRows[5];
};
constexpr Glyph kGlyphs[] = {
    {'0', {7, 5, 5, 5, 7}}, {'1', {2, 6, 2, 2, 7}}, {'2', {7, 1, 7, 4, 7}}, {'3', {7, 1, 7, 1, 7}},
    {'4', {5, 5, 7, 1, 1}}, {'5', {7, 4, 7, 1, 7}}, {'6', {7, 4, 7, 5, 7}}, {'7', {7, 1, 1, 2, 2}},
    {'8', {7, 5, 7, 5, 7}}, {'9', {7, 5, 7, 1, 7}}, {'K', {5, 5, 6, 5, 5}}, {'R', {6, 5, 6, 5, 5}},
    {'V', {5, 5, 5, 5, 2}},
};
constexpr char kText[] = "KRV7 0123456789 ";
constexpr int32_t kCellWidth = 4; // glyph plus one pixel of space
constexpr int32_t kCellHeight = 7;

// Expects coordinates that are not negative. Each character has a cell of 4x7 pixels whose rows 0
// and 6 and column 3 stay blank, which separates lines and letters.
bool TextInk(int32_t x, int32_t y)
{
    const int32_t row = y % kCellHeight;
    const int32_t column = x % kCellWidth;
    if (row < 1 || row > 5 || column > 2) {
        return false;
    }
    const int32_t line = y / kCellHeight;
    // Each line starts one character further into the text, which repeats after its 16 characters;
    // the subtraction leaves out the terminating null. At x = 4, y = 7 the cell is 1 and the line
    // is 1, so index 2 gives 'V'.
    const char c = kText[(x / kCellWidth + line) % (sizeof kText - 1)];
    for (const Glyph& glyph : kGlyphs) {
        if (glyph.mChar == c) {
            return (glyph.mRows[row - 1] >> (2 - column)) & 1;
        }
    }
    // The space has no glyph and ends up here as blank.
    return false;
}

float SmoothStep(float edge0, float edge1, float x)
{
    // The edges must differ, since their distance is the divisor.
    const float t = std::clamp((x - edge0) / (edge1 - edge0), 0.0f, 1.0f);
    return t * t * (3 - 2 * t);
}

} // namespace

PF_PixelFloat TestPicturePixel(int32_t width, int32_t height, int32_t x, int32_t y)
{
    const float fx = (x + 0.5f) / float(width);
    const float fy = (y + 0.5f) / float(height);
    if (fy < 0.45f) {
        // 75% colour bars: white, yellow, cyan, green, magenta, red, blue.
        static constexpr float kBars[7][3] = {{1, 1, 1}, {1, 1, 0}, {0, 1, 1}, {0, 1, 0},
                                              {1, 0, 1}, {1, 0, 0}, {0, 0, 1}};
        // For width 700 and x = 100, fx * 7 is about 1.005, which selects bar 1, yellow. The clamp
        // keeps the index inside the table for an x outside the picture.
        const int bar = std::clamp(int(std::floor(fx * 7)), 0, 6);
        return {1.0f, 0.75f * kBars[bar][0], 0.75f * kBars[bar][1], 0.75f * kBars[bar][2]};
    }
    if (fy < 0.6f) {
        // Ramps from 0 to 1: red, green, blue, grey.
        const float ramp = width > 1 ? float(x) / float(width - 1) : 0.0f;
        // At fy = 0.5 the quotient is about 1.33, so strip 1, the green ramp, is drawn.
        const int strip = std::clamp(int((fy - 0.45f) / 0.15f * 4), 0, 3);
        return {1.0f, strip == 0 || strip == 3 ? ramp : 0.0f, strip == 1 || strip == 3 ? ramp : 0.0f,
                strip == 2 || strip == 3 ? ramp : 0.0f};
    }
    if (fx < 0.5f) {
        // An orange disc whose alpha falls off softly; its colour stays under zero alpha.
        const float band = 0.4f * height;
        const float cx = 0.25f * width;
        const float cy = 0.8f * height;
        const float d = std::hypot(x + 0.5f - cx, y + 0.5f - cy);
        // Radius and softness depend on the height alone, so the disc stays round at any aspect
        // ratio. At height 1000 the band is 400, the radius 120 and the softness 60: alpha falls
        // from 1 at distance 60 to 0 at 180.
        const float radius = 0.3f * band;
        const float soft = 0.15f * band;
        return {1.0f - SmoothStep(radius - soft, radius + soft, d), 1.0f, 0.5f, 0.1f};
    }
    if (fx < 0.75f) {
        return {0.0f, 0.2f, 0.4f, 0.8f}; // transparent, colour under it
    }
    const int32_t tx = x - int32_t(0.75f * width);
    const int32_t ty = y - int32_t(0.6f * height);
    // Offsets are held at 0 because the remainder of a negative number is not positive in C++,
    // which would upset the cell arithmetic in TextInk.
    const float ink = TextInk(std::max(tx, 0), std::max(ty, 0)) ? 0.0f : 1.0f;
    return {1.0f, ink, ink, ink};
}

void TestPictureRow(int32_t width, int32_t height, int32_t y, int32_t x, int32_t count,
                    PF_PixelFloat* pixels)
{
    for (int32_t i = 0; i < count; ++i) {
        pixels[i] = TestPicturePixel(width, height, x + i, y);
    }
}

PF_PixelFloat RevealPicturePixel(int32_t width, int32_t height, int32_t x, int32_t y)
{
    // Colour is not multiplied by alpha, so the transparent area's hidden (0.2, 0.4, 0.8) becomes
    // a visible (0.8, 0.6, 0.2).
    const PF_PixelFloat p = TestPicturePixel(width, height, width - 1 - x, height - 1 - y);
    return {1.0f, 1.0f - p.red, 1.0f - p.green, 1.0f - p.blue};
}

void RevealPictureRow(int32_t width, int32_t height, int32_t y, int32_t x, int32_t count,
                      PF_PixelFloat* pixels)
{
    for (int32_t i = 0; i < count; ++i) {
        pixels[i] = RevealPicturePixel(width, height, x + i, y);
    }
}

LayerSource TestPictureLayer(int32_t width, int32_t height)
{
    LayerSource layer;
    layer.mWidth = width;
    layer.mHeight = height;
    layer.mPixel = [width, height](int32_t, int32_t x, int32_t y) {
        return TestPicturePixel(width, height, x, y);
    };
    // The rectangle supplies only the origin; the world's own size decides how much is filled. One
    // row buffer is reused for all rows, and WriteRow converts it to the world's pixel format.
    layer.mFill = [width, height](int32_t, const PF_LRect& rect, PF_LayerDef& world) {
        std::vector<PF_PixelFloat> row(size_t(std::max(world.width, 0)));
        for (int32_t y = 0; y < world.height; ++y) {
            TestPictureRow(width, height, rect.top + y, rect.left, world.width, row.data());
            WriteRow(world, 0, y, row.data(), world.width);
        }
    };
    return layer;
}

} // namespace testhost
