/*
 * Reads and writes pixels of 8-bit, 16-bit and float worlds as float channels with white at 1.0.
 * Both directions find the pixel through PixelAddress, whose null answer for a missing pixel turns
 * the call into a false result with no memory touched. WriteRow clips its range horizontally and
 * leaves the check of the row to WritePixel.
 */
#include "testhost/WorldPixels.h"

#include <algorithm>
#include <cmath>

namespace testhost {

namespace {

char* PixelAddress(const PF_LayerDef& world, int32_t x, int32_t y)
{
    const int32_t bytes = PF_PixelFormatBytes(world.pixel_format);
    if (world.data == nullptr || bytes == 0 || x < 0 || y < 0 || x >= world.width ||
        y >= world.height) {
        return nullptr;
    }
    // Steps by rowbytes, since rows may be padded beyond their pixels. The 64-bit product matters
    // for large worlds: row 3000 at 1,000,000 bytes per row is already beyond int32_t.
    return static_cast<char*>(world.data) + int64_t(y) * world.rowbytes + int64_t(x) * bytes;
}

template <typename Channel>
Channel ToChannel(float value, float white)
{
    // NaN passes std::clamp unchanged; it is stored as 0 like any value below the range.
    const float inRange = value > 0.0f ? std::min(value, 1.0f) : 0.0f;
    // In the default rounding mode a tie goes to the even number: 0.5 with a white of 255 gives
    // 127.5, stored as 128.
    const float scaled = std::nearbyint(inRange * white);
    return static_cast<Channel>(scaled);
}

} // namespace

bool ReadPixel(const PF_LayerDef& world, int32_t x, int32_t y, PF_PixelFloat* pixel)
{
    const char* address = PixelAddress(world, x, y);
    if (address == nullptr || pixel == nullptr) {
        return false;
    }
    switch (world.pixel_format) {
    case PF_PixelFormat_ARGB32: {
        const auto* p = reinterpret_cast<const PF_Pixel*>(address);
        const float w = PF_MAX_CHAN8;
        *pixel = {p->alpha / w, p->red / w, p->green / w, p->blue / w};
        return true;
    }
    case PF_PixelFormat_ARGB64: {
        const auto* p = reinterpret_cast<const PF_Pixel16*>(address);
        const float w = PF_MAX_CHAN16;
        *pixel = {p->alpha / w, p->red / w, p->green / w, p->blue / w};
        return true;
    }
    default:
        *pixel = *reinterpret_cast<const PF_PixelFloat*>(address);
        return true;
    }
}

bool WritePixel(PF_LayerDef& world, int32_t x, int32_t y, const PF_PixelFloat& pixel)
{
    char* address = PixelAddress(world, x, y);
    if (address == nullptr) {
        return false;
    }
    switch (world.pixel_format) {
    case PF_PixelFormat_ARGB32: {
        const float w = PF_MAX_CHAN8;
        *reinterpret_cast<PF_Pixel*>(address) = {
            ToChannel<uint8_t>(pixel.alpha, w), ToChannel<uint8_t>(pixel.red, w),
            ToChannel<uint8_t>(pixel.green, w), ToChannel<uint8_t>(pixel.blue, w)};
        return true;
    }
    case PF_PixelFormat_ARGB64: {
        const float w = PF_MAX_CHAN16;
        *reinterpret_cast<PF_Pixel16*>(address) = {
            ToChannel<uint16_t>(pixel.alpha, w), ToChannel<uint16_t>(pixel.red, w),
            ToChannel<uint16_t>(pixel.green, w), ToChannel<uint16_t>(pixel.blue, w)};
        return true;
    }
    // Float pixels are stored as they are, so negative values, values above white and NaN survive
    // here, unlike in the integer formats.
    default:
        *reinterpret_cast<PF_PixelFloat*>(address) = pixel;
        return true;
    }
}

void WriteRow(PF_LayerDef& world, int32_t x, int32_t y, const PF_PixelFloat* pixels, int32_t count)
{
    // The source index still counts from the unclipped x: with x = -2 and count = 5, columns 0 to
    // 2 receive pixels[2] to pixels[4].
    const int32_t begin = std::max(x, 0);
    const int32_t end = std::min(x + count, world.width);
    for (int32_t i = begin; i < end; ++i) {
        WritePixel(world, i, y, pixels[i - x]);
    }
}

} // namespace testhost
