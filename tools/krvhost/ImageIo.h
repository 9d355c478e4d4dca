// Image files through OpenImageIO, to and from the module's pixel format. Pixels reach the
// suite straight (unassociated): PNG and TIFF are read and written with OpenImageIO's
// unassociated-alpha hint, OpenEXR's premultiplied colour is divided by alpha on read and
// multiplied on write. The suite's 16-bit white is 32768, a file's 65535. No colour
// management: values pass as stored.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "aesdk/pf_world.h"

namespace krvhost {

enum class SampleType { UInt8, UInt16, Half, Float };
const char* SampleTypeName(SampleType type);
bool ParseSampleType(const std::string& text, SampleType* type);

// The largest side the suite's images hold.
inline constexpr int32_t kLargestSide = 16383;

// A frame in the module's format, rows packed top first, ARGB.
struct ModuleFrame {
    int32_t mWidth = 0;
    int32_t mHeight = 0;
    PF_PixelFormat mFormat = PF_PixelFormat_ARGB128;
    std::vector<char> mPixels;
    std::size_t RowBytes() const { return std::size_t(mWidth) * PF_PixelFormatBytes(mFormat); }
};

struct ImageFacts {
    int32_t mWidth = 0;
    int32_t mHeight = 0;
    SampleType mType = SampleType::UInt8;
    double mPixelAspect = 0; // 0: not stored
    double mFramesPerSecond = 0;
};

// The module depth a file's samples call for: uint8 → 8-bit, uint16 → 16-bit, else float.
PF_PixelFormat FormatForSamples(SampleType type);

bool ProbeImage(const std::string& path, ImageFacts* facts, std::string* error);
bool ReadImage(const std::string& path, PF_PixelFormat format, ModuleFrame* frame,
               ImageFacts* facts, std::string* error);

// The 16-bit mapping, rounded both ways: 65535 ↔ 32768.
uint16_t SuiteFromFile16(uint16_t value);
uint16_t FileFromSuite16(uint16_t value);

// Leaves the elements a vector grows by unset: frame buffers are written whole right after.
template <typename T>
struct UninitializedAllocator : std::allocator<T> {
    template <typename U>
    struct rebind {
        using other = UninitializedAllocator<U>;
    };
    UninitializedAllocator() = default;
    template <typename U>
    UninitializedAllocator(const UninitializedAllocator<U>&) noexcept {}
    template <typename U>
    void construct(U* place) noexcept { ::new (static_cast<void*>(place)) U; }
    template <typename U, typename... Args>
    void construct(U* place, Args&&... args) { ::new (static_cast<void*>(place)) U(std::forward<Args>(args)...); }
};

// Where the layer lies in an image of a filter's whole result: its top-left in the image's
// pixels and its size.
struct LayerPlace {
    int32_t mX = 0;
    int32_t mY = 0;
    int32_t mWidth = 0;
    int32_t mHeight = 0;
};

// Interleaved file samples, ready for the encoder.
struct OutputImage {
    int32_t mWidth = 0;
    int32_t mHeight = 0;
    int mChannels = 4;
    SampleType mType = SampleType::UInt8;
    bool mPremultiplied = false;
    // Set for a whole result: the file records it (OpenEXR: the data window at the result's
    // place, the display window the layer; PNG and TIFF: kLayerOriginEntry in the description).
    std::optional<LayerPlace> mLayer;
    std::vector<char, UninitializedAllocator<char>> mData;
};

// The text entry of PNG and TIFF whole results, followed by "X,Y".
inline constexpr const char* kLayerOriginEntry = "krvhost:layer-origin=";

// The formats that record a whole result's layer place.
bool RecordsLayerPlace(const std::string& path);

// The type a file of path's format gets from a module of format: the module's depth where the
// format holds it, or the override. False with the formats' choices if the format cannot.
bool ChooseOutput(const std::string& path, PF_PixelFormat format, std::optional<SampleType> override,
                  SampleType* type, int* channels, bool* premultiplied, std::string* error);

// The layer-sized image of a rendered world that sits at rect in layer coordinates: pixels
// outside the layer dropped, parts the world does not cover transparent; integer types clamp.
void ConvertFromWorld(const PF_LayerDef& world, const PF_LRect& rect, int32_t width, int32_t height,
                      OutputImage* image);
// The whole rendered world, the layer's place in it recorded; a world without pixels (an empty
// result) gives the layer-sized transparent image at its place.
void ConvertWholeResult(const PF_LayerDef& world, const PF_LRect& rect, int32_t width, int32_t height,
                        OutputImage* image);
// Same as ConvertFromWorld for a frame in the module's format.
void ConvertFromFrame(const ModuleFrame& frame, OutputImage* image);
// Fills frame (sized and formatted already) from interleaved float RGBA straight samples.
void FrameFromFloats(const float* rgba, ModuleFrame* frame);

// The threads OpenImageIO decodes and encodes files with, its own pool and OpenEXR's, and
// that reading sizes its strips for; threads < 1 means the processors this process may run
// on. Answers the count taken.
int UseFileThreads(int threads);

// Runs band(first, last) over rows [0, rows) of an image width pixels wide: in bands on those
// threads where the image is large (on one thread, converting a 4K float frame took a tenth of
// the time its codec took on sixteen), else at once.
void ForRowBands(int32_t width, int32_t rows, const std::function<void(int32_t, int32_t)>& band);

// Frames are allocated and freed whole, one after another. With the C library's defaults the
// memory of each goes back to the system when freed and is faulted in again, zeroed, for the
// next: a tenth of a 1080p PNG round trip on a loaded machine. Keeps freed memory for reuse;
// called once at the start, before frames are allocated.
void KeepFrameMemory();

// Encodes to a temporary file beside path and renames it to path when complete.
bool WriteImage(const std::string& path, const OutputImage& image, std::string* error);

} // namespace krvhost
