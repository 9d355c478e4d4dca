/*
 * Reads image files into module-format frames and writes rendered worlds out as image files,
 * converting samples, channel order and alpha on the way. Reading maps the file's channels to ARGB
 * and converts strips of rows as they are decoded. For output, ChooseOutput picks the sample type
 * and channels, a Convert function fills an OutputImage, and WriteImage encodes that to a
 * temporary file and renames it. ForRowBands splits the conversions among threads by the count
 * UseFileThreads sets, so that call comes before any work that should run in parallel.
 */
#include "tools/krvhost/ImageIo.h"

#include <malloc.h>
#include <sched.h>
#include <unistd.h>

#include <OpenImageIO/imageio.h>
#include <OpenImageIO/parallel.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <thread>

#include "tools/krvhost/ImageHeader.h"
#include "tools/krvhost/TemporaryFiles.h"

namespace krvhost {

namespace {

namespace fs = std::filesystem;
using OIIO::ImageInput;
using OIIO::ImageOutput;
using OIIO::TypeDesc;

std::string Lower(std::string text)
{
    // The parameter is unsigned char because std::tolower is undefined for the negative values
    // that non-ASCII bytes have where char is signed.
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return text;
}

std::string Extension(const std::string& path) { return Lower(fs::path(path).extension().string()); }

// The type a file is decoded as, which need not be its own: signed samples are read as unsigned
// ones, 32-bit integers are narrowed to 16 bits, and any format not listed, double included,
// becomes float.
SampleType TypeOf(const ImageHeader& header)
{
    if (header.format == TypeDesc::UINT8 || header.format == TypeDesc::INT8) {
        return SampleType::UInt8;
    }
    if (header.format == TypeDesc::UINT16 || header.format == TypeDesc::INT16 ||
        header.format == TypeDesc::UINT32 || header.format == TypeDesc::INT32) {
        return SampleType::UInt16;
    }
    return header.format == TypeDesc::HALF ? SampleType::Half : SampleType::Float;
}

void FillFacts(const ImageHeader& header, ImageFacts* facts)
{
    facts->mWidth = header.width;
    facts->mHeight = header.height;
    facts->mType = TypeOf(header);
    // 0 means that the file records no pixel aspect.
    facts->mPixelAspect = header.get_float_attribute("PixelAspectRatio", 0.0f);
    facts->mFramesPerSecond = 0;
    const OIIO::ParamValue* fps = header.find_attribute("FramesPerSecond");
    if (fps != nullptr) {
        // A rational is two integers: 30000 and 1001 give about 29.97. A zero denominator leaves
        // the rate at 0, the same as a file without the attribute.
        if (fps->type() == TypeDesc::TypeRational) {
            const int* r = static_cast<const int*>(fps->data());
            facts->mFramesPerSecond = r[1] != 0 ? double(r[0]) / double(r[1]) : 0;
        } else {
            facts->mFramesPerSecond = header.get_float_attribute("FramesPerSecond", 0.0f);
        }
    }
}

OpenedImage Open(const std::string& path, std::string* error)
{
    ImageHeader config;
    // Asks the reader to leave straight alpha as stored instead of premultiplying it, so integer
    // samples can go through the tables unchanged by alpha.
    config.attribute("oiio:UnassociatedAlpha", 1);
    OpenedImage opened = OpenImageFile(path, config);
    if (!opened.input) {
        *error = "cannot read " + path + ": " + opened.error;
    }
    return opened;
}

// Where R, G, B and A are among the file's channels (-1: absent); grey goes to all three.
void ChannelMap(const ImageHeader& header, int map[4])
{
    map[0] = map[1] = map[2] = map[3] = -1;
    static constexpr const char* kNames[4] = {"R", "G", "B", "A"};
    for (int c = 0; c < 4; ++c) {
        for (int i = 0; i < header.nchannels; ++i) {
            // channelnames may be shorter than nchannels, hence the size test. Where a name occurs
            // twice, the last one wins.
            if (header.channelnames.size() > size_t(i) && header.channelnames[size_t(i)] == kNames[c]) {
                map[c] = i;
            }
        }
    }
    // An alpha channel under another name is still found by the index the reader recorded.
    if (map[3] < 0 && header.alpha_channel >= 0) {
        map[3] = header.alpha_channel;
    }
    // With no R, any G or B found above is overridden: one channel maps to 0, 0, 0 without alpha,
    // two map to 0, 0, 0 with alpha 1, and four map to 0, 1, 2 with alpha 3, unless an alpha was
    // already found.
    if (map[0] < 0) {
        // Unnamed: grey, grey + alpha, or colour in order.
        map[0] = 0;
        map[1] = header.nchannels >= 3 ? 1 : 0;
        map[2] = header.nchannels >= 3 ? 2 : 0;
        if (map[3] < 0 && (header.nchannels == 2 || header.nchannels >= 4)) {
            map[3] = header.nchannels == 2 ? 1 : 3;
        }
    }
    // A file with R but no G or B repeats R there, so the three colour indices are valid from here
    // on; only alpha can stay -1.
    if (map[1] < 0) map[1] = map[0];
    if (map[2] < 0) map[2] = map[0];
}

// A float sample as a module channel. The integer forms clamp to 0 to 1 and round to the nearest
// step; the float form passes the value on, so colours below 0 and above 1 survive.
template <typename Dst>
Dst FromUnit(float v);
template <>
uint8_t FromUnit<uint8_t>(float v) { return uint8_t(std::lrint(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }
// The module's 16-bit white is PF_MAX_CHAN16 (32768), not 65535, so 0.5 becomes 16384.
template <>
uint16_t FromUnit<uint16_t>(float v) { return uint16_t(std::lrint(std::clamp(v, 0.0f, 1.0f) * float(PF_MAX_CHAN16))); }
template <>
float FromUnit<float>(float v) { return v; }

// Module channel of one file sample, through a table for integer samples.
template <typename Src, typename Dst>
struct SampleMap {
    std::vector<Dst> mTable;
    SampleMap()
    {
        // Floating-point samples have no table; operator() converts them directly.
        if constexpr (std::is_integral_v<Src>) {
            constexpr uint32_t kMax = std::numeric_limits<Src>::max();
            mTable.resize(kMax + 1);
            // v is wider than Src so that it can pass kMax and end the loop. The table has one
            // entry for each value of Src, 65536 for 16 bits, which rules out wider integer
            // samples.
            for (uint32_t v = 0; v <= kMax; ++v) {
                if constexpr (std::is_same_v<Src, uint16_t> && std::is_same_v<Dst, uint16_t>) {
                    mTable[v] = SuiteFromFile16(uint16_t(v));
                } else if constexpr (std::is_same_v<Src, uint8_t> && std::is_same_v<Dst, uint8_t>) {
                    mTable[v] = uint8_t(v);
                } else if constexpr (std::is_same_v<Dst, float>) {
                    mTable[v] = float(v) / float(kMax);
                } else {
                    // Exact integer rounding between the two whites.
                    constexpr uint32_t kDstMax = std::is_same_v<Dst, uint8_t> ? 255u : uint32_t(PF_MAX_CHAN16);
                    // Adding half the divisor rounds to nearest: a 16-bit 32768 becomes (32768 *
                    // 255 + 32767) / 65535 = 128 in 8 bits.
                    mTable[v] = Dst((uint64_t(v) * kDstMax + kMax / 2) / kMax);
                }
            }
        }
    }
    Dst operator()(Src v) const
    {
        if constexpr (std::is_integral_v<Src>) {
            return mTable[v];
        } else {
            return FromUnit<Dst>(v);
        }
    }
};

// count pixels of interleaved file samples into the module's ARGB pixels at dst.
template <typename Src, typename Dst>
void ConvertIn(const Src* src, int nchannels, const int map[4], bool premultiplied, std::size_t count, Dst* dst)
{
    // C++ makes this initialisation thread-safe: when several bands arrive first together, one
    // builds the table and the others wait.
    static const SampleMap<Src, Dst> kMap; // tables built once per pairing
    // The alpha given to files that have none: 255, PF_MAX_CHAN16 or 1, by the module's sample
    // type.
    constexpr Dst kOpaque = std::is_same_v<Dst, uint8_t> ? Dst(255)
                            : std::is_same_v<Dst, uint16_t> ? Dst(PF_MAX_CHAN16) : Dst(1);
    if constexpr (std::is_same_v<Src, uint8_t> && std::is_same_v<Dst, uint8_t>) {
        // Other channel orders and counts take the general loop below, which gives the same result
        // through the map.
        if (nchannels == 4 && map[0] == 0 && map[1] == 1 && map[2] == 2 && map[3] == 3) {
            // RGBA to ARGB of the same samples: a plain swizzle the compiler vectorises.
            for (std::size_t i = 0; i < count; ++i) {
                dst[4 * i] = src[4 * i + 3];
                dst[4 * i + 1] = src[4 * i];
                dst[4 * i + 2] = src[4 * i + 1];
                dst[4 * i + 3] = src[4 * i + 2];
            }
            return;
        }
    }
    for (std::size_t i = 0; i < count; ++i, src += nchannels, dst += 4) {
        if constexpr (std::is_floating_point_v<Src>) {
            // Divides the colour by alpha, as module pixels are straight: alpha 0.5 with red 0.25
            // gives red 0.5. Where alpha is 0 or less the colour becomes 0, which avoids the
            // division and drops any colour stored there.
            if (premultiplied) {
                const float a = map[3] >= 0 ? src[map[3]] : 1.0f;
                const float inverse = a > 0 ? 1.0f / a : 0.0f;
                dst[0] = FromUnit<Dst>(a);
                dst[1] = FromUnit<Dst>(src[map[0]] * inverse);
                dst[2] = FromUnit<Dst>(src[map[1]] * inverse);
                dst[3] = FromUnit<Dst>(src[map[2]] * inverse);
                continue;
            }
        }
        dst[0] = map[3] >= 0 ? kMap(src[map[3]]) : kOpaque;
        dst[1] = kMap(src[map[0]]);
        dst[2] = kMap(src[map[1]]);
        dst[3] = kMap(src[map[2]]);
    }
}

// Set by UseFileThreads. Until then it is 0, which ReadConverted and ForRowBands treat as a single
// thread.
std::atomic<int> gFileThreads{0};

// Rows [firstRow, firstRow + rows) of the frame from interleaved file samples.
template <typename Src>
void ConvertInto(const Src* src, int nchannels, const int map[4], bool premultiplied, int32_t firstRow, int32_t rows,
                 ModuleFrame* frame)
{
    const std::size_t width = std::size_t(frame->mWidth);
    // Each band writes its own rows of the frame and only reads the shared source, so the bands
    // need no lock.
    ForRowBands(frame->mWidth, rows, [&](int32_t first, int32_t last) {
        const Src* from = src + std::size_t(first) * width * std::size_t(nchannels);
        const std::size_t count = width * std::size_t(last - first);
        // The source counts rows from the strip's start, the destination from the frame's: row 5
        // of a strip with firstRow 64 lands on frame row 69.
        char* dst = frame->mPixels.data() + std::size_t(firstRow + first) * frame->RowBytes();
        switch (frame->mFormat) {
        case PF_PixelFormat_ARGB32: ConvertIn(from, nchannels, map, premultiplied, count, reinterpret_cast<uint8_t*>(dst)); break;
        case PF_PixelFormat_ARGB64: ConvertIn(from, nchannels, map, premultiplied, count, reinterpret_cast<uint16_t*>(dst)); break;
        default: ConvertIn(from, nchannels, map, premultiplied, count, reinterpret_cast<float*>(dst)); break;
        }
    });
}

// Reads the image in strips of rows and converts each soon after: a whole-image buffer beside
// the frame cost several per cent of the decoding time. A strip holds enough of the codec's
// chunks (16 or 32 rows in OpenEXR, a TIFF's strips) for every decoding thread to take some:
// a strip of one chunk decodes on one thread, which made a 4K OpenEXR read 5 times slower.
// Tiled files are read whole.
template <typename Src>
bool ReadConverted(ImageInput& input, const ImageHeader& header, TypeDesc type, const int map[4], bool premultiplied,
                   ModuleFrame* frame)
{
    // Used as a divisor below. ReadImage refuses a width or channel count below 1 before it comes
    // here.
    const std::size_t rowSamples = std::size_t(header.width) * std::size_t(header.nchannels);
    constexpr std::size_t kStripSamples = std::size_t(1) << 18;
    constexpr std::size_t kChunkRows = 32;
    const std::size_t threadRows = kChunkRows * std::size_t(std::max(gFileThreads.load(), 1));
    // At 1920 RGBA pixels a row holds 7680 samples, so kStripSamples makes 34 rows; with 8 threads
    // threadRows is 256 and wins. The image's height is the upper bound.
    const int32_t stripRows =
        header.tile_width != 0
            ? header.height
            : int32_t(std::min<std::size_t>(std::max<std::size_t>({1, kStripSamples / rowSamples, threadRows}),
                                            std::size_t(header.height)));
    std::vector<Src> strip(rowSamples * std::size_t(std::min(stripRows, header.height)));
    for (int32_t y = 0; y < header.height; y += stripRows) {
        const int32_t rows = std::min(stripRows, header.height - y);
        // File scanlines are numbered from header.y, the top of the data window, while y counts
        // the frame's rows from 0. Tiled files make a single pass, as their strip is the whole
        // height.
        const bool read = header.tile_width != 0
                              ? input.read_image(0, 0, 0, header.nchannels, type, strip.data())
                              : input.read_scanlines(0, 0, header.y + y, header.y + y + rows, 0, 0, header.nchannels,
                                                     type, strip.data());
        // Strips converted before the failure stay in the frame, so its contents are of no use
        // after a false.
        if (!read) {
            return false;
        }
        ConvertInto(strip.data(), header.nchannels, map, premultiplied, y, rows, frame);
    }
    return true;
}

// One module channel as a file sample.
template <typename Out>
Out ToFile(uint8_t v)
{
    // Multiplying by 257 is exact: 0 stays 0 and 255 becomes 65535.
    if constexpr (std::is_same_v<Out, uint8_t>) return v;
    else if constexpr (std::is_same_v<Out, uint16_t>) return uint16_t(v * 257u);
    else return float(v) / 255.0f;
}
template <typename Out>
Out ToFile(uint16_t v)
{
    // Integer outputs clip at white, since a larger value would wrap in 8 bits: 65535 would give
    // 510. The float output divides v itself and so keeps values above 1.
    const uint32_t c = std::min<uint32_t>(v, PF_MAX_CHAN16);
    if constexpr (std::is_same_v<Out, uint8_t>) return uint8_t((c * 255u + PF_MAX_CHAN16 / 2) / PF_MAX_CHAN16);
    else if constexpr (std::is_same_v<Out, uint16_t>) return FileFromSuite16(uint16_t(c));
    else return float(v) / float(PF_MAX_CHAN16);
}
template <typename Out>
Out ToFile(float v)
{
    // Rounding by adding a half and truncating, which the compiler vectorises (lrint is a call
    // per sample). The comparisons send NaN to 0, so the conversion is always in range.
    const float unit = v > 0.0f ? (v < 1.0f ? v : 1.0f) : 0.0f;
    // Only the integer outputs use the clamped value. Float returns v itself, so values outside 0
    // to 1, and NaN, reach the output buffer.
    if constexpr (std::is_same_v<Out, uint8_t>) return uint8_t(unit * 255.0f + 0.5f);
    else if constexpr (std::is_same_v<Out, uint16_t>) return uint16_t(unit * 65535.0f + 0.5f);
    else return v;
}

// The channel count is a constant so each loop compiles without a branch per pixel.
template <int channels, typename Mod, typename Out>
void ConvertRowOut(const Mod* __restrict src, int32_t count, bool premultiply, Out* __restrict dst)
{
    // Module pixels are ARGB and file pixels RGBA, so sample 0 goes last. The __restrict pointers
    // promise that source and destination do not overlap.
    for (int32_t x = 0; x < count; ++x, src += 4, dst += channels) {
        if constexpr (std::is_same_v<Out, float>) {
            const float a = ToFile<float>(src[0]);
            // Float is the one output that may be premultiplied: alpha 0.5 with red 0.8 stores red
            // 0.4. ConvertRowTo passes false for the integer types.
            const float k = premultiply ? a : 1.0f;
            dst[0] = ToFile<float>(src[1]) * k;
            dst[1] = ToFile<float>(src[2]) * k;
            dst[2] = ToFile<float>(src[3]) * k;
            if constexpr (channels == 4) dst[3] = a;
        } else {
            dst[0] = ToFile<Out>(src[1]);
            dst[1] = ToFile<Out>(src[2]);
            dst[2] = ToFile<Out>(src[3]);
            // With three channels alpha is dropped and the straight colour is written as it is,
            // not blended over a background.
            if constexpr (channels == 4) dst[3] = ToFile<Out>(src[0]);
        }
    }
}

template <int channels, typename Mod>
void ConvertRowTo(const Mod* src, int32_t count, const OutputImage& image, char* dst)
{
    switch (image.mType) {
    case SampleType::UInt8: ConvertRowOut<channels>(src, count, false, reinterpret_cast<uint8_t*>(dst)); break;
    case SampleType::UInt16: ConvertRowOut<channels>(src, count, false, reinterpret_cast<uint16_t*>(dst)); break;
    // Half comes here too: it is held as float until WriteImage encodes it.
    default: ConvertRowOut<channels>(src, count, image.mPremultiplied, reinterpret_cast<float*>(dst)); break;
    }
}

template <typename Mod>
void ConvertRow(const Mod* src, int32_t count, const OutputImage& image, char* dst)
{
    // mChannels must be 3 or 4: any other count would take the three-channel path, while the
    // buffer is sized by mChannels itself.
    if (image.mChannels == 4) {
        ConvertRowTo<4>(src, count, image, dst);
    } else {
        ConvertRowTo<3>(src, count, image, dst);
    }
}

std::size_t OutputSampleBytes(SampleType type)
{
    return type == SampleType::UInt8 ? 1 : type == SampleType::UInt16 ? 2 : 4; // half is encoded from float
}

// Sizes the image; its bytes are cleared only where the source leaves parts uncovered.
void PrepareOutput(int32_t width, int32_t height, bool covered, OutputImage* image)
{
    image->mWidth = width;
    image->mHeight = height;
    image->mData.resize(std::size_t(width) * std::size_t(height) * std::size_t(image->mChannels) *
                        OutputSampleBytes(image->mType));
    // resize does not reset bytes that were already there, so a reused image would show old pixels
    // in the uncovered parts. Pass covered as true only when the conversion writes every pixel.
    if (!covered) {
        std::fill(image->mData.begin(), image->mData.end(), char(0));
    }
}

// Copies the part of a module-format source that lies inside the output, the source's top-left
// at (left, top) of the output.
void ConvertRegion(const char* base, std::size_t rowbytes, PF_PixelFormat format, int32_t srcWidth,
                   int32_t srcHeight, int32_t left, int32_t top, OutputImage* image)
{
    const std::size_t pixelOut = std::size_t(image->mChannels) * OutputSampleBytes(image->mType);
    // Clips the source to the output. A source 100 wide at left -10 in an output 50 wide gives x0
    // = 0 and x1 = 50, and skip below is 10, so reading starts at source column 10.
    const int32_t x0 = std::max(0, left);
    const int32_t x1 = std::min(image->mWidth, left + srcWidth);
    const int32_t y0 = std::max(0, top);
    const int32_t y1 = std::min(image->mHeight, top + srcHeight);
    // Without overlap nothing is written, and the output keeps what PrepareOutput left in it.
    if (x1 <= x0 || y1 <= y0) {
        return;
    }
    // Bands count from 0, so y0 is added to reach output rows; each band writes rows of its own.
    ForRowBands(x1 - x0, y1 - y0, [&](int32_t first, int32_t last) {
        for (int32_t y = y0 + first; y < y0 + last; ++y) {
            // Rows are stepped by rowbytes and not by width, because a row may be padded beyond
            // its pixels.
            const char* row = base + std::size_t(y - top) * rowbytes;
            char* out = image->mData.data() + (std::size_t(y) * std::size_t(image->mWidth) + std::size_t(x0)) * pixelOut;
            const std::size_t skip = std::size_t(x0 - left);
            switch (format) {
            // The pointers count samples, four to a pixel, hence skip * 4.
            case PF_PixelFormat_ARGB32: ConvertRow(reinterpret_cast<const uint8_t*>(row) + skip * 4, x1 - x0, *image, out); break;
            case PF_PixelFormat_ARGB64: ConvertRow(reinterpret_cast<const uint16_t*>(row) + skip * 4, x1 - x0, *image, out); break;
            default: ConvertRow(reinterpret_cast<const float*>(row) + skip * 4, x1 - x0, *image, out); break;
            }
        }
    });
}

} // namespace

const char* SampleTypeName(SampleType type)
{
    switch (type) {
    case SampleType::UInt8: return "uint8";
    case SampleType::UInt16: return "uint16";
    case SampleType::Half: return "half";
    case SampleType::Float: return "float";
    }
    // Reached only by a value outside the enumeration.
    return "?";
}

// Accepts exactly the names SampleTypeName gives, case included, and leaves type untouched when
// none matches.
bool ParseSampleType(const std::string& text, SampleType* type)
{
    for (SampleType t : {SampleType::UInt8, SampleType::UInt16, SampleType::Half, SampleType::Float}) {
        if (text == SampleTypeName(t)) {
            *type = t;
            return true;
        }
    }
    return false;
}

// Half and float files share the float format, so values above 1 are kept.
PF_PixelFormat FormatForSamples(SampleType type)
{
    switch (type) {
    case SampleType::UInt8: return PF_PixelFormat_ARGB32;
    case SampleType::UInt16: return PF_PixelFormat_ARGB64;
    default: return PF_PixelFormat_ARGB128;
    }
}

uint16_t SuiteFromFile16(uint16_t value)
{
    // Rounds to nearest: 65535 becomes 32768, and 32768 becomes 16384. The largest sum, 65535 *
    // 32768 + 32767, still fits in 32 unsigned bits.
    return uint16_t((uint32_t(value) * PF_MAX_CHAN16 + 65535u / 2) / 65535u);
}

uint16_t FileFromSuite16(uint16_t value)
{
    // Values above PF_MAX_CHAN16 are clipped to white; 16384 becomes 32768. File steps are about
    // half the size of suite steps, so a suite value written this way and read by SuiteFromFile16
    // comes back unchanged.
    const uint32_t v = std::min<uint32_t>(value, PF_MAX_CHAN16);
    return uint16_t((v * 65535u + PF_MAX_CHAN16 / 2) / PF_MAX_CHAN16);
}

bool ProbeImage(const std::string& path, ImageFacts* facts, std::string* error)
{
    // Only the header is needed, so no pixels are decoded. facts is left untouched when the file
    // cannot be opened.
    const OpenedImage opened = Open(path, error);
    if (!opened.input) {
        return false;
    }
    FillFacts(opened.header, facts);
    opened.input->close();
    return true;
}

bool ReadImage(const std::string& path, PF_PixelFormat format, ModuleFrame* frame, ImageFacts* facts,
               std::string* error)
{
    const OpenedImage opened = Open(path, error);
    if (!opened.input) {
        return false;
    }
    ImageInput& input = *opened.input;
    const ImageHeader& header = opened.header;
    FillFacts(header, facts);
    // Checked before any pixel memory is sized from these numbers. facts is already filled, so the
    // caller has the size even when the image is refused.
    if (header.width <= 0 || header.height <= 0 || header.nchannels <= 0 || header.width > kLargestSide ||
        header.height > kLargestSide) {
        *error = path + " is " + std::to_string(header.width) + "x" + std::to_string(header.height) +
                 ": the suite's images hold 1 to " + std::to_string(kLargestSide) + " pixels a side";
        return false;
    }
    int map[4];
    ChannelMap(header, map);
    frame->mWidth = header.width;
    frame->mHeight = header.height;
    frame->mFormat = format;
    // Needs the size and format set above, which RowBytes works from.
    frame->mPixels.assign(frame->RowBytes() * std::size_t(header.height), 0);
    // OpenEXR files hold premultiplied colour by convention. The flag is passed only to the float
    // branch, the one where ConvertIn can divide by alpha.
    const bool premultiplied = std::string(input.format_name()) == "openexr";
    bool ok = false;
    switch (facts->mType) {
    // The template argument and the TypeDesc must name the same type: the reader fills the strip
    // as the one and ConvertIn reads it as the other.
    case SampleType::UInt8: ok = ReadConverted<uint8_t>(input, header, TypeDesc::UINT8, map, false, frame); break;
    case SampleType::UInt16: ok = ReadConverted<uint16_t>(input, header, TypeDesc::UINT16, map, false, frame); break;
    default: ok = ReadConverted<float>(input, header, TypeDesc::FLOAT, map, premultiplied, frame); break;
    }
    if (!ok) {
        *error = "cannot read " + path + ": " + input.geterror();
        return false;
    }
    return true;
}

bool RecordsLayerPlace(const std::string& path)
{
    const std::string ext = Extension(path);
    // Must agree with WriteImage, which stores the place as windows in .exr and as a text
    // attribute in other formats.
    return ext == ".png" || ext == ".tif" || ext == ".tiff" || ext == ".exr";
}

bool ChooseOutput(const std::string& path, PF_PixelFormat format, std::optional<SampleType> override,
                  SampleType* type, int* channels, bool* premultiplied, std::string* error)
{
    const std::string ext = Extension(path);
    std::vector<SampleType> allowed;
    SampleType chosen = SampleType::UInt8;
    // The sample type that matches the rendered format; each file format below keeps it or takes
    // the nearest it allows.
    const SampleType depth = format == PF_PixelFormat_ARGB32   ? SampleType::UInt8
                             : format == PF_PixelFormat_ARGB64 ? SampleType::UInt16
                                                               : SampleType::Float;
    *channels = 4;
    *premultiplied = false;
    if (ext == ".png") {
        allowed = {SampleType::UInt8, SampleType::UInt16};
        // No float is allowed here, so a float render takes the deeper integer type.
        chosen = depth == SampleType::Float ? SampleType::UInt16 : depth;
    } else if (ext == ".jpg" || ext == ".jpeg") {
        allowed = {SampleType::UInt8};
        *channels = 3;
    } else if (ext == ".exr") {
        allowed = {SampleType::Half, SampleType::Float};
        // Half has 11 significant bits, enough for each 8-bit value but not for each 16-bit one,
        // so 16-bit renders are written as float.
        chosen = depth == SampleType::UInt8 ? SampleType::Half : SampleType::Float;
        *premultiplied = true;
    } else if (ext == ".tif" || ext == ".tiff") {
        // No half: OpenImageIO writes a TIFF asked in half as float.
        allowed = {SampleType::UInt8, SampleType::UInt16, SampleType::Float};
        chosen = depth;
    } else if (ext == ".dpx") {
        allowed = {SampleType::UInt8, SampleType::UInt16};
        chosen = depth == SampleType::Float ? SampleType::UInt16 : depth;
    } else {
        *error = "unknown output format \"" + ext + "\" of " + path + " (.png, .tif, .exr, .dpx, .jpg)";
        // type is untouched here, but channels and premultiplied already hold their defaults.
        return false;
    }
    if (override) {
        if (std::find(allowed.begin(), allowed.end(), *override) == allowed.end()) {
            *error = std::string("--out-type ") + SampleTypeName(*override) + " does not fit " + ext + " (";
            for (std::size_t i = 0; i < allowed.size(); ++i) {
                *error += (i ? ", " : "") + std::string(SampleTypeName(allowed[i]));
            }
            *error += ")";
            return false;
        }
        // The override changes the sample type alone; channels and premultiplication still follow
        // the extension.
        chosen = *override;
    }
    *type = chosen;
    return true;
}

void ConvertFromWorld(const PF_LayerDef& world, const PF_LRect& rect, int32_t width, int32_t height,
                      OutputImage* image)
{
    // True when the world reaches past all four edges of the layer. With the rect at (-10, -10)
    // and a world of 120x120, a 100x100 layer is covered, as -10 + 120 = 110.
    const bool covered = world.data != nullptr && rect.left <= 0 && rect.top <= 0 && rect.left + world.width >= width &&
                         rect.top + world.height >= height;
    PrepareOutput(width, height, covered, image);
    // A world without data is never covered, so the image stays cleared to zero at the layer's
    // size.
    if (world.data != nullptr) {
        ConvertRegion(static_cast<const char*>(world.data), std::size_t(world.rowbytes), world.pixel_format,
                      world.width, world.height, rect.left, rect.top, image);
    }
}

void ConvertWholeResult(const PF_LayerDef& world, const PF_LRect& rect, int32_t width, int32_t height,
                        OutputImage* image)
{
    // An empty result still gives an image: a cleared one of the layer's size, with the layer at
    // its origin.
    if (world.data == nullptr || world.width <= 0 || world.height <= 0) {
        ConvertFromWorld(world, rect, width, height, image);
        image->mLayer = LayerPlace{0, 0, width, height};
        return;
    }
    // The image takes the world's own size, so the copy below covers it and no clearing is needed.
    PrepareOutput(world.width, world.height, true, image);
    ConvertRegion(static_cast<const char*>(world.data), std::size_t(world.rowbytes), world.pixel_format, world.width,
                  world.height, 0, 0, image);
    // The layer's origin as seen from the image, hence the signs: a rect starting at (-10, -5)
    // puts the layer at (10, 5).
    image->mLayer = LayerPlace{-rect.left, -rect.top, width, height};
}

void ConvertFromFrame(const ModuleFrame& frame, OutputImage* image)
{
    PrepareOutput(frame.mWidth, frame.mHeight, true, image);
    ConvertRegion(frame.mPixels.data(), frame.RowBytes(), frame.mFormat, frame.mWidth, frame.mHeight, 0, 0, image);
}

// The caller sets the frame's width, height and format first; rgba holds four floats a pixel, rows
// without padding, with straight alpha.
void FrameFromFloats(const float* rgba, ModuleFrame* frame)
{
    static const int kMap[4] = {0, 1, 2, 3};
    frame->mPixels.assign(frame->RowBytes() * std::size_t(frame->mHeight), 0);
    ConvertInto(rgba, 4, kMap, false, 0, frame->mHeight, frame);
}

// Calls band with half-open row ranges that together cover 0 to rows, possibly on several threads
// at once, so a band may write only to its own rows.
void ForRowBands(int32_t width, int32_t rows, const std::function<void(int32_t, int32_t)>& band)
{
    constexpr int64_t kBandPixels = int64_t(1) << 16;
    // At a width of 1920 a band is 65536 / 1920 = 34 rows. The inner max avoids dividing by zero,
    // the outer one gives very wide images a row per band.
    const int64_t bandRows = std::max<int64_t>(1, kBandPixels / std::max(width, 1));
    // Work of one band or less stays on the calling thread, sparing small images the cost of the
    // pool.
    if (gFileThreads.load() <= 1 || rows <= bandRows) {
        band(0, rows);
        return;
    }
    // Returns once the chunks are done, so capturing band by reference is sound.
    OIIO::parallel_for_chunked(0, rows, bandRows, [&band](int64_t first, int64_t last) { band(int32_t(first), int32_t(last)); });
}

int UseFileThreads(int threads)
{
    // Below 1 means to choose: the CPUs this process may run on, which can be fewer than the
    // machine has. hardware_concurrency may report 0, hence the max.
    if (threads < 1) {
        cpu_set_t set;
        CPU_ZERO(&set);
        threads = sched_getaffinity(0, sizeof set, &set) == 0 ? CPU_COUNT(&set) : int(std::thread::hardware_concurrency());
        threads = std::max(threads, 1);
    }
    OIIO::attribute("threads", threads);
    // OpenEXR has a thread pool of its own, set apart from OpenImageIO's.
    OIIO::attribute("exr_threads", threads);
    gFileThreads = threads;
    return threads;
}

// Lets a freed frame buffer be reused without fetching fresh pages from the kernel. The settings
// hold for the whole process: blocks above 32 MiB are still mapped separately, and up to 1 GiB of
// free heap top is kept.
void KeepFrameMemory()
{
    // Blocks up to the library's largest threshold come from the heap, and its free top is
    // kept; setting both also stops the library from moving them itself.
    mallopt(M_MMAP_THRESHOLD, 32 << 20);
    mallopt(M_TRIM_THRESHOLD, 1 << 30);
}

namespace {

// Tests only: a pause between writing a frame's temporary file and renaming it, so that a
// signal can be sent while the file is in flight.
std::chrono::milliseconds PauseBeforeRename()
{
    // Read once per process. Text that is not a number counts as 0, and the pause is at most a
    // minute.
    static const long pause = [] {
        const char* text = std::getenv("KRVHOST_TEST_PAUSE_BEFORE_RENAME_MS");
        return text != nullptr ? std::clamp(std::atol(text), 0L, 60000L) : 0L;
    }();
    return std::chrono::milliseconds(pause);
}

} // namespace

bool WriteImage(const std::string& path, const OutputImage& image, std::string* error)
{
    // Declared before output, so on an early return the encoder is destroyed first and the
    // temporary file's object after it.
    TemporaryFile temporary(path);
    // The final path picks the encoder by its extension; the temporary name is used only to open
    // the file.
    auto output = ImageOutput::create(path);
    if (!output) {
        *error = "cannot write " + path + ": " + OIIO::geterror();
        return false;
    }
    const TypeDesc fileType = image.mType == SampleType::UInt8    ? TypeDesc::UINT8
                              : image.mType == SampleType::UInt16 ? TypeDesc::UINT16
                              : image.mType == SampleType::Half   ? TypeDesc::HALF
                                                                  : TypeDesc::FLOAT;
    // Describes mData and not the file: half images are held as floats, and write_image converts
    // them.
    const TypeDesc bufferType = image.mType == SampleType::Half ? TypeDesc::FLOAT : fileType;
    ImageHeader header(image.mWidth, image.mHeight, image.mChannels, fileType);
    if (image.mChannels == 4) {
        header.alpha_channel = 3;
        if (!image.mPremultiplied) {
            // Without this OpenImageIO takes the colour as premultiplied and would divide it by
            // alpha for formats that store it straight, such as PNG.
            header.attribute("oiio:UnassociatedAlpha", 1);
        }
    }
    if (image.mLayer) {
        if (Extension(path) == ".exr") {
            // The data window is the result in the layer's coordinates, the display window the layer.
            header.x = -image.mLayer->mX;
            header.y = -image.mLayer->mY;
            // With the layer at (10, 5) in the image, the data window starts at (-10, -5) and the
            // display window is the layer from (0, 0).
            header.full_x = 0;
            header.full_y = 0;
            header.full_width = image.mLayer->mWidth;
            header.full_height = image.mLayer->mHeight;
        } else {
            // Formats without such windows carry the layer's origin as text, the entry's prefix
            // followed by "10,5".
            header.attribute("ImageDescription", std::string(kLayerOriginEntry) + std::to_string(image.mLayer->mX) +
                                                        "," + std::to_string(image.mLayer->mY));
        }
    }
    bool ok = output->open(temporary.Path(), header) && output->write_image(bufferType, image.mData.data());
    // close comes first in the expression so that it runs even after a failed write. Encoders may
    // write their last data there, so its failure counts too.
    ok = output->close() && ok;
    if (!ok) {
        *error = "cannot write " + path + ": " + output->geterror();
        return false;
    }
    std::this_thread::sleep_for(PauseBeforeRename());
    // The file gets its final name only now, complete and closed, so a failure before this never
    // leaves a partial image at path.
    if (!temporary.Commit()) {
        *error = "cannot write " + path + ": " + std::strerror(errno);
        return false;
    }
    return true;
}

} // namespace krvhost
