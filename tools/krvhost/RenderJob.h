// One render as krvhost runs it for render, sheet and demo: the plan made from the command
// line and checked before a module is loaded, and the frames rendered in order on the host
// thread, written to files on writer threads or kept in memory.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "tools/krvhost/Commands.h"
#include "tools/krvhost/ImageIo.h"
#include "tools/krvhost/Manifest.h"
#include "tools/krvhost/Parameters.h"
#include "tools/krvhost/TimeGrammar.h"

namespace krvhost {

// The built-in picture's size.
struct Size {
    int32_t mWidth = 1920;
    int32_t mHeight = 1080;
};

// Where the frames come from and the facts the timeline and depth follow.
struct Input {
    bool mSequence = false;
    FramePattern mPattern;
    std::optional<FrameRange> mOnDisk;
    ImageFacts mFacts;
    std::string mStill; // path of a single file
};

// Everything one render needs, parsed and checked before the module is loaded.
struct RenderPlan {
    std::optional<ManifestRow> mFilter;
    // Takes each frame (float RGBA) instead of the files, in order on a writer thread; for
    // sheets and benchmarks.
    std::function<void(OutputImage&&)> mSink;
    std::string mFolder;
    PF_PixelFormat mFormat = PF_PixelFormat_ARGB128;
    std::optional<Input> mInput;
    Size mPictureSize;
    Timeline mTimeline;
    std::vector<int64_t> mFrames;
    FramePattern mOutput;
    SampleType mOutType = SampleType::UInt8;
    int mChannels = 4;
    bool mPremultiplied = false;
    bool mWholeResult = false; // write the filter's whole result rectangle, not the layer's size
    PF_RationalScale mPixelAspect{1, 1};
};

// What a FILE argument names the second built-in picture by: the test picture turned by 180
// degrees and inverted, opaque, at the input's size.
inline constexpr const char* kRevealPictureName = "@reveal";

// The built-in test picture (or with `reveal` the second one) as a frame of the module's format.
ModuleFrame PictureFrame(Size size, PF_PixelFormat format, bool reveal = false);
// WxH, 1 to the suite's largest side; Failure (usage) otherwise.
Size ParseSize(const std::string& text);
RenderPlan MakePlan(const ParsedArgs& args, bool toFiles);
void Render(const RenderPlan& plan, const ParsedArgs& args, Report& report);

} // namespace krvhost
