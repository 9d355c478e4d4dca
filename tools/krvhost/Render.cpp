// krvhost render and krvhost demo: frames rendered in order on the host thread, each written
// to a temporary file and renamed when complete.
#include <chrono>
#include <cmath>
#include <csignal>
#include <filesystem>
#include <fstream>

#include "testhost/OwnedWorld.h"
#include "testhost/TestPicture.h"
#include "tools/krvhost/Commands.h"
#include "tools/krvhost/FrameWriter.h"
#include "tools/krvhost/ImageIo.h"
#include "tools/krvhost/LayerServer.h"
#include "tools/krvhost/MaskGrammar.h"
#include "tools/krvhost/Parameters.h"
#include "tools/krvhost/RenderJob.h"
#include "tools/krvhost/Session.h"
#include "tools/krvhost/Sheet.h"
#include "tools/krvhost/StateFile.h"
#include "tools/krvhost/TemporaryFiles.h"
#include "tools/krvhost/ValueGrammar.h"

namespace krvhost {

namespace {

namespace fs = std::filesystem;

// Given to each sequence's server separately, so an input and a layer that are both sequences have
// 1 GiB each.
constexpr std::size_t kCacheBytes = std::size_t(1) << 30;

} // namespace

// A number that is missing or too large for int makes std::stoi throw; the handler sets the width
// to 0, so the range check below reports it with the same message as a side out of range.
Size ParseSize(const std::string& text)
{
    Size size;
    const std::size_t x = text.find('x');
    try {
        std::size_t used = 0;
        size.mWidth = std::stoi(text.substr(0, x), &used);
        size.mHeight = std::stoi(text.substr(x + 1));
    } catch (...) {
        size.mWidth = 0;
    }
    // The npos test is needed on its own: for "800" x + 1 wraps to 0, both sides parse as 800 and
    // would pass the range checks.
    if (x == std::string::npos || size.mWidth < 1 || size.mHeight < 1 || size.mWidth > kLargestSide ||
        size.mHeight > kLargestSide) {
        throw Failure{kExitUsage, "bad --size \"" + text + "\" (WxH, 1 to " + std::to_string(kLargestSide) + " a side)"};
    }
    return size;
}

// Draws the picture a row at a time as floats, reorders each pixel to RGBA and lets
// FrameFromFloats convert the whole buffer to the wanted format.
ModuleFrame PictureFrame(Size size, PF_PixelFormat format, bool reveal)
{
    // Each factor is widened before multiplying, since 30000 x 30000 x 4 floats is already 3.6
    // billion and beyond int32_t.
    std::vector<float> rgba(std::size_t(size.mWidth) * std::size_t(size.mHeight) * 4);
    std::vector<PF_PixelFloat> row(std::size_t(size.mWidth));
    for (int32_t y = 0; y < size.mHeight; ++y) {
        if (reveal) {
            testhost::RevealPictureRow(size.mWidth, size.mHeight, y, 0, size.mWidth, row.data());
        } else {
            testhost::TestPictureRow(size.mWidth, size.mHeight, y, 0, size.mWidth, row.data());
        }
        float* out = rgba.data() + std::size_t(y) * std::size_t(size.mWidth) * 4;
        for (const PF_PixelFloat& p : row) {
            *out++ = p.red;
            *out++ = p.green;
            *out++ = p.blue;
            *out++ = p.alpha;
        }
    }
    // Size and format are set before the conversion, because the frame is all that tells
    // FrameFromFloats what to produce.
    ModuleFrame frame;
    frame.mWidth = size.mWidth;
    frame.mHeight = size.mHeight;
    frame.mFormat = format;
    FrameFromFloats(rgba.data(), &frame);
    return frame;
}

namespace {


// Fills either the sequence members or mStill, and mOnDisk is set whenever mSequence is;
// ServeInput dereferences it on that promise. A malformed pattern is a usage failure, while files
// that are absent, unreadable or too large are input failures.
Input ProbeInput(const std::string& path)
{
    Input input;
    std::string error;
    if (!ParsePattern(path, &input.mPattern, &error)) {
        throw Failure{kExitUsage, error};
    }
    std::string first = path;
    if (input.mPattern.mHasPlaceholder) {
        input.mSequence = true;
        input.mOnDisk = FramesOnDisk(input.mPattern);
        if (!input.mOnDisk) {
            throw Failure{kExitInput, "no frames of " + path + " on disk"};
        }
        // The first frame on disk stands for the whole sequence: its size, sample type, frame rate
        // and pixel aspect are the facts the plan uses.
        first = input.mPattern.Name(input.mOnDisk->mFirst);
    } else {
        input.mStill = path;
    }
    if (!ProbeImage(first, &input.mFacts, &error)) {
        throw Failure{kExitInput, error};
    }
    if (input.mFacts.mWidth > kLargestSide || input.mFacts.mHeight > kLargestSide) {
        throw Failure{kExitInput, first + " is wider or taller than the suite's largest image (" +
                                      std::to_string(kLargestSide) + ")"};
    }
    return input;
}

// A still is read in full here, so a broken file fails before the first frame. A sequence is only
// described to its server, by pattern, range on disk, timeline and the probed size.
std::unique_ptr<LayerServer> ServeInput(const Input& input, PF_PixelFormat format, const Timeline& timeline)
{
    if (!input.mSequence) {
        ModuleFrame frame;
        ImageFacts facts;
        std::string error;
        if (!ReadImage(input.mStill, format, &frame, &facts, &error)) {
            throw Failure{kExitInput, error};
        }
        return std::make_unique<LayerServer>(std::move(frame));
    }
    return std::make_unique<LayerServer>(input.mPattern, *input.mOnDisk, timeline.First(), timeline.mRate, format,
                                         input.mFacts.mWidth, input.mFacts.mHeight, kCacheBytes);
}

// The bytes go to a temporary file first and reach the path only through Commit, so a failed write
// leaves a file already at that path as it was.
void WriteFileAtomically(const std::string& path, const std::string& bytes)
{
    TemporaryFile temporary(path);
    {
        // The inner block ends the stream's life, and so closes the file, before Commit is called.
        std::ofstream out(temporary.Path(), std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), std::streamsize(bytes.size()));
        // Flushing here brings out a write error, such as a full disk, that buffered output would
        // otherwise show only when the stream closes.
        if (!out.flush()) {
            out.close();
            throw Failure{kExitOutput, "cannot write " + path};
        }
    }
    if (!temporary.Commit()) {
        throw Failure{kExitOutput, "cannot write " + path};
    }
}

// The filter's identifier goes to the parser along with the bytes, so a state is checked against
// the filter that is to load it.
std::vector<char> ReadState(const std::string& path, int32_t filterId)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        throw Failure{kExitInput, "cannot read the state file " + path};
    }
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<char> flat;
    std::string error;
    if (!ParseStateFile(bytes, filterId, &flat, &error)) {
        // The parser's error has to read on after "is", as the rest of the sentence.
        throw Failure{kExitInput, path + " is " + error};
    }
    return flat;
}

// Anything but SIGTERM counts as an interruption.
int StopExit() { return StopSignal().load() == SIGTERM ? kExitTerminated : kExitInterrupted; }

} // namespace

// Runs a checked plan through one session in a fixed order: time and layer settings, setup,
// parameters and extra layers, sequence data, the frames, the saved state and last the teardown.
// Faults leave as Failure, with the frame they concern noted in the report where there is one.
void Render(const RenderPlan& plan, const ParsedArgs& args, Report& report)
{
    Session session(plan.mFolder, plan.mFormat, *plan.mFilter);
    if (report.mDisplay != nullptr) {
        session.Host().Abort().SetListener(report.mDisplay);
    }
    std::unique_ptr<LayerServer> server =
        plan.mInput ? ServeInput(*plan.mInput, plan.mFormat, plan.mTimeline)
                    : std::make_unique<LayerServer>(PictureFrame(plan.mPictureSize, plan.mFormat));
    testhost::EffectSettings& settings = session.Effect().Settings();
    const FrameRate rate = plan.mTimeline.mRate;
    // Without a shot the planned frames serve as one, so the demo's single frame 0 has a total
    // time of one step.
    const FrameRange shot = plan.mTimeline.mShot.value_or(FrameRange{plan.mFrames.front(), plan.mFrames.back()});
    settings.mTimeScale = rate.mScale;
    settings.mTimeStep = rate.mStep;
    settings.mLocalTimeStep = rate.mStep;
    // The product is computed in 64 bits and capped: 100000 frames at a step of 30000 make
    // 3,000,000,000, more than int32_t holds.
    settings.mTotalTime = int32_t(std::min<int64_t>(shot.Count() * rate.mStep, INT32_MAX));
    settings.mWidth = server->Width();
    settings.mHeight = server->Height();
    settings.mPixelAspect = plan.mPixelAspect;
    // Parameter 0 is the layer the filter is applied to, which is why --layer refuses it further
    // down.
    session.Effect().Params().BindLayer(0, server->Source(plan.mPixelAspect));
    AddMasks(args, session.Effect().Masks());

    session.Setup();
    // A loaded state is an opened project: --set and --key are changes made to it afterwards,
    // so the supervised ones reach the filter with its stored sequence data in place (an older
    // record converts on such a change). A fresh layer takes them before its sequence setup.
    const bool fromState = args.Has("--load-state");
    if (!fromState) ApplyParameters(session, args, plan.mTimeline, report);
    // Holds the extra servers until the render ends, since the effect's parameters are bound to
    // their sources. Through unique_ptr each server keeps its address when the vector grows.
    std::vector<std::unique_ptr<LayerServer>> layers;
    for (const std::string& text : args.All("--layer")) {
        Assignment assignment;
        std::string error;
        if (!ParseSet(text, &assignment, &error)) {
            throw Failure{kExitUsage, "--layer: " + error};
        }
        const std::vector<ParamInfo> params = DescribeParams(session.Effect().Params());
        const int found = FindParam(params, assignment.mName, &error);
        // The negative test comes first, as found indexes params right after it. The message below
        // uses the same split: FindParam's own error for an unknown name, another for a parameter
        // of the wrong kind.
        if (found < 0 || params[size_t(found)].mDeclared.param_type != PF_Param_LAYER || found == 0) {
            throw Failure{kExitUsage, found < 0 ? error : "\"" + assignment.mName + "\" is not a layer parameter"};
        }
        if (assignment.mValue == kRevealPictureName) {
            // The second picture takes the input's size, so the two match pixel for pixel.
            layers.push_back(std::make_unique<LayerServer>(
                PictureFrame(Size{server->Width(), server->Height()}, plan.mFormat, true)));
        } else {
            // A layer file goes through the same probing as the input and shares its timeline, so
            // a sequence used as a layer is looked up with the same first frame and rate.
            layers.push_back(ServeInput(ProbeInput(assignment.mValue), plan.mFormat, plan.mTimeline));
        }
        // found is a position in the described list; the binding wants the parameter's own index.
        session.Effect().Params().BindLayer(params[size_t(found)].mIndex, layers.back()->Source(plan.mPixelAspect));
    }

    if (args.Has("--load-state")) {
        const std::vector<char> state = ReadState(args.Get("--load-state"), plan.mFilter->mId);
        const PF_Err err = session.Dispatcher().LoadSequence(state);
        // Marked before the result is checked, so the session knows of the sequence even when
        // loading failed. The fresh path below marks it only after success.
        session.MarkSequenceSetUp();
        try {
            session.Check(err, "loading the state");
        } catch (Failure& failure) {
            // The message stays but the exit code changes: a state the filter won't load counts as
            // bad input.
            throw Failure{kExitInput, failure.mMessage};
        }
        ApplyParameters(session, args, plan.mTimeline, report);
    } else {
        session.Check(session.Dispatcher().SequenceSetup(), "sequence setup");
        session.MarkSequenceSetUp();
    }

    // Frames finished before a failure or a stop stay: the writer completes them first.
    FrameWriter writer(plan.mSink);
    // Runs on a normal return and on a throw alike. It is declared after the writer and so
    // destroyed before it, while Drain and Written can still be called. The frames' names
    // therefore reach report.mFiles only as Render ends, and callers read the list after that.
    struct Collect {
        FrameWriter& mWriter;
        Report& mReport;
        ~Collect()
        {
            mWriter.Drain();
            for (const std::string& path : mWriter.Written()) mReport.mFiles.push_back(path);
        }
    } collect{writer, report};
    const int64_t count = int64_t(plan.mFrames.size());
    for (int64_t i = 0; i < count; ++i) {
        const int64_t number = plan.mFrames[size_t(i)];
        // Looked at before a frame begins, so the frame named in the message has not been started
        // and those before it are kept.
        if (StopFlag().load()) {
            report.mFailedFrame = number;
            throw Failure{StopExit(), "stopped before frame " + std::to_string(number)};
        }
        const auto started = std::chrono::steady_clock::now();
        if (report.mDisplay) report.mDisplay->StartFrame(i + 1, count);
        // Time counts from the shot's first frame, not from the first one rendered, so a frame
        // gets the same time whether it is rendered alone or with the whole shot.
        const int32_t time = int32_t(FrameTime(number, shot.mFirst, rate));
        session.SetTime(time);
        testhost::OwnedWorld output;
        const PF_Err err = session.Dispatcher().Render(time, &output);
        // Taken before the error check, so the filter's messages are reported even when the check
        // throws.
        for (const std::string& message : session.TakeMessages()) {
            report.Warn(message);
        }
        // Set before the checks that follow and cleared only once the frame is with the writer, so
        // a throw in between leaves the frame and the suite's error in the report.
        report.mFailedFrame = number;
        report.mSuiteError = err;
        session.Check(err, ("rendering frame " + std::to_string(number)).c_str());
        if (const std::optional<std::string> alert = report.mUi ? report.mUi->TakeAlertFrame() : std::nullopt) {
            // The suite drew its message into the frame: never written as a render.
            throw Failure{kExitFilter, plan.mFilter->mName + ": frame " + std::to_string(number) + " is an alert: " + *alert};
        }
        for (auto* layer : {server.get()}) {
            const std::string error = layer->TakeError();
            if (!error.empty()) throw Failure{kExitInput, error};
        }
        // Writing runs behind rendering, so an error found here comes from a frame submitted
        // earlier.
        if (const std::string error = writer.Error(); !error.empty()) {
            throw Failure{writer.ErrorExit(), error};
        }
        // With a sink there is no file and the name stays empty. The layer's size goes along
        // because the filter's result can have another one.
        FinishedFrame finished{std::move(output), server->Width(), server->Height(), {}, plan.mSink ? "" : plan.mOutput.Name(number), {}};
        finished.mImage.mType = plan.mOutType;
        finished.mImage.mChannels = plan.mChannels;
        finished.mImage.mPremultiplied = plan.mPremultiplied;
        finished.mWholeResult = plan.mWholeResult;
        // Covers rendering only; the time spent writing is not part of the estimate shown.
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
        if (ProgressDisplay* display = report.mDisplay) {
            // Captures by value, because the writer may call this after the loop has moved on to
            // the next frame.
            finished.mOnWritten = [display, i, count, seconds] { display->FinishFrame(i + 1, count, seconds); };
        }
        writer.Submit(std::move(finished));
        report.mFailedFrame.reset();
        report.mSuiteError = 0;
        // The returned messages are dropped on purpose: what the host logged during a good frame
        // must not be left over for the next one.
        session.Host().Log().TakeMessages();
    }
    // The check inside the loop can miss the last frames, so the error is asked for again once the
    // queue is empty. The drain also lets their FinishFrame calls arrive before Finish ends the
    // bar's line.
    writer.Drain();
    if (const std::string error = writer.Error(); !error.empty()) {
        throw Failure{writer.ErrorExit(), error};
    }
    if (report.mDisplay) report.mDisplay->Finish();

    if (args.Has("--save-state")) {
        std::vector<char> bytes;
        // Must come before the teardown, while the sequence still exists, and saves it as it
        // stands after the last frame.
        session.Check(session.Dispatcher().SaveSequence(&bytes), "saving the state");
        WriteFileAtomically(args.Get("--save-state"), FormatStateFile(plan.mFilter->mId, bytes));
        report.AddFile(args.Get("--save-state"));
    }
    const std::vector<std::string> problems = session.Teardown();
    for (const std::string& problem : problems) {
        report.Warn("host check: " + problem);
    }
    // The frames and the state are written by now, so --strict changes the outcome reported and
    // not the files.
    if (args.Has("--strict") && !problems.empty()) {
        throw Failure{kExitFilter, "the host noticed " + std::to_string(problems.size()) + " problem(s) (--strict)"};
    }
}

// Everything a render needs from the command line, checked before a module is loaded. With
// toFiles the frames go to the files -o names, else to the plan's sink as floats.
RenderPlan MakePlan(const ParsedArgs& args, bool toFiles)
{
    // Filled from general to particular: the filter, the input, the depth and timeline that follow
    // from the input, then the frames and the output that depend on those.
    RenderPlan plan;
    plan.mFolder = ModuleFolder(args.Get("--modules"));
    std::string error;
    if (toFiles && !ParsePattern(args.Get("-o"), &plan.mOutput, &error)) {
        throw Failure{kExitUsage, error};
    }
    if (args.Has("--time") && args.Has("--frames")) {
        throw Failure{kExitUsage, "give --time or --frames, not both"};
    }
    std::optional<SampleType> outType;
    if (args.Has("--out-type")) {
        SampleType type;
        if (!ParseSampleType(args.Get("--out-type"), &type)) {
            throw Failure{kExitUsage, "bad --out-type \"" + args.Get("--out-type") + "\" (uint8, uint16, half or float)"};
        }
        outType = type;
    }
    if (args.Has("--size")) {
        plan.mPictureSize = ParseSize(args.Get("--size"));
    }
    if (args.Has("--threads")) {
        const int threads = std::atoi(args.Get("--threads").c_str());
        // std::atoi gives 0 for text that isn't a number, so this range check rejects that too.
        if (threads < 1 || threads > 1024) {
            throw Failure{kExitUsage, "bad --threads \"" + args.Get("--threads") + "\" (1 to 1024)"};
        }
        // Replaces a value already in the environment, and is set here because the plan is made
        // before the module is loaded.
        setenv("KRV_MP_PROCESSORS", std::to_string(threads).c_str(), 1);
        // The image files' codecs keep to the suite's allowance.
        UseFileThreads(threads);
    }
    const Manifest manifest = LoadManifest(plan.mFolder);
    plan.mFilter = FindFilter(manifest, args.mPositional[0]);
    if (args.mPositional.size() > 1) {
        plan.mInput = ProbeInput(args.mPositional[1]);
    }
    // An explicit depth wins, then the one that suits the input's samples; the built-in picture is
    // rendered in float.
    plan.mFormat = args.Has("--depth") ? ParseDepth(args.Get("--depth"))
                   : plan.mInput     ? FormatForSamples(plan.mInput->mFacts.mType)
                                     : PF_PixelFormat_ARGB128;
    // A rate of 0 or less means the file states none, which the timeline is told as nullopt.
    const std::optional<double> fileFps =
        plan.mInput && plan.mInput->mFacts.mFramesPerSecond > 0 ? std::optional<double>(plan.mInput->mFacts.mFramesPerSecond) : std::nullopt;
    const bool sequence = plan.mInput && plan.mInput->mSequence;
    plan.mTimeline = ParseTimeline(args, fileFps, sequence ? plan.mInput->mOnDisk : std::nullopt);
    FrameRange frames;
    if (args.Has("--frames")) {
        if (!ParseFrameRange(args.Get("--frames"), &frames, &error)) {
            throw Failure{kExitUsage, "--frames: " + error};
        }
    } else if (args.Has("--time")) {
        // A time becomes a range of one frame, so the checks below treat it like --frames.
        const int64_t frame = FrameAt(ParseTimeArgument(args.Get("--time"), plan.mTimeline), plan.mTimeline.First(), plan.mTimeline.mRate);
        frames = {frame, frame};
    } else if (sequence) {
        // The frames on disk, or the whole shot given.
        frames = args.Has("--shot") ? *plan.mTimeline.mShot : *plan.mInput->mOnDisk;
    } else {
        // A still or the built-in picture looks the same at each time, so one frame is the
        // default.
        frames = {plan.mTimeline.First(), plan.mTimeline.First()};
    }
    // Both ends have to lie inside: with a shot of 1-48, frames 40-60 are refused because 60 is
    // past 48.
    if (plan.mTimeline.mShot && (frames.mFirst < plan.mTimeline.mShot->mFirst || frames.mLast > plan.mTimeline.mShot->mLast)) {
        // Without --shot the shot is the sequence on disk: a frame beyond it is missing input.
        if (sequence && !args.Has("--shot")) {
            throw Failure{kExitInput, "frames " + std::to_string(frames.mFirst) + "-" + std::to_string(frames.mLast) +
                                          " lie beyond the input's frames on disk " +
                                          std::to_string(plan.mTimeline.mShot->mFirst) + "-" +
                                          std::to_string(plan.mTimeline.mShot->mLast)};
        }
        throw Failure{kExitUsage, "frames " + std::to_string(frames.mFirst) + "-" + std::to_string(frames.mLast) +
                                      " lie outside the shot " + std::to_string(plan.mTimeline.mShot->mFirst) + "-" +
                                      std::to_string(plan.mTimeline.mShot->mLast)};
    }
    // With a fixed name each frame would replace the one before it.
    if (toFiles && frames.Count() > 1 && !plan.mOutput.mHasPlaceholder) {
        throw Failure{kExitUsage, "several frames need a frame placeholder in the output name (%04d or ####)"};
    }
    // Tested before the list is built, so a mistyped range can't fill memory. 1-100000 passes;
    // 0-100000 is one frame too many.
    if (frames.Count() > 100000) {
        throw Failure{kExitUsage, "at most 100000 frames in one run"};
    }
    for (int64_t f = frames.mFirst; f <= frames.mLast; ++f) {
        plan.mFrames.push_back(f);
    }
    // Frames asked for by number have to be there: with 5 missing from 1-10 on disk, --frames 4-6
    // stops here, before anything is rendered.
    if (plan.mInput && plan.mInput->mSequence && args.Has("--frames")) {
        for (int64_t f : plan.mFrames) {
            if (!fs::exists(plan.mInput->mPattern.Name(f))) {
                throw Failure{kExitInput, "frame " + std::to_string(f) + " of the input is missing: " + plan.mInput->mPattern.Name(f)};
            }
        }
    }
    plan.mWholeResult = args.Has("--whole-result");
    // The first frame's name is enough, since the names differ only in the number.
    if (toFiles && plan.mWholeResult) CheckWholeResultOutput(plan.mOutput.Name(plan.mFrames.front()));
    if (!toFiles) {
        plan.mOutType = SampleType::Float;
    } else {
        // A folder named as the output is an output fault, whatever its name's extension says.
        CheckFolder(plan.mOutput.Name(plan.mFrames.front()), "output");
        if (!ChooseOutput(plan.mOutput.Name(plan.mFrames.front()), plan.mFormat, outType, &plan.mOutType,
                          &plan.mChannels, &plan.mPremultiplied, &error)) {
            throw Failure{kExitUsage, error};
        }
    }
    // 0 stands for unknown and leaves the plan's square pixels, 1/1.
    double aspect = plan.mInput ? plan.mInput->mFacts.mPixelAspect : 0;
    if (args.Has("--pixel-aspect")) {
        try {
            aspect = std::stod(args.Get("--pixel-aspect"));
        } catch (...) {
            aspect = -1;
        }
        // Written as a negated range so that "nan", which std::stod accepts, fails as well; the -1
        // from the handler above fails the same way.
        if (!(aspect >= 0.1 && aspect <= 10)) {
            throw Failure{kExitUsage, "bad --pixel-aspect \"" + args.Get("--pixel-aspect") + "\" (0.1 to 10)"};
        }
    }
    if (aspect > 0) {
        // The ratio is kept in ten-thousandths: 1.4587 becomes 14587/10000.
        plan.mPixelAspect = {int32_t(std::lround(aspect * 10000)), 10000};
    }
    if (args.Has("--save-state")) {
        // Asked now, as the state is saved after the last frame and a bad path would otherwise
        // surface only when the rendering is done.
        CheckFolder(args.Get("--save-state"), "state file");
    }
    return plan;
}

void RunRender(const ParsedArgs& args, Report& report)
{
    if (!args.Has("-o")) {
        throw Failure{kExitUsage, "render needs -o OUTPUT; see krvhost render --help"};
    }
    const RenderPlan plan = MakePlan(args, true);
    // Has to return before the JSON is built, because the list of written files is completed as
    // Render ends.
    Render(plan, args, report);
    JsonWriter json;
    json.BeginObject().Key("filter").String(plan.mFilter->mName).Key("frames").BeginArray();
    for (int64_t f : plan.mFrames) json.Int(f);
    json.EndArray().Key("files").Strings(report.mFiles).EndObject();
    report.mResult = json;
}

// Renders frame 0 of the built-in picture through each served filter into one folder, and adds a
// sheet where the filter has a sheet file. A Failure from one filter ends the whole run; the files
// made before it stay.
void RunDemo(const ParsedArgs& args, Report& report)
{
    const std::string folder = ModuleFolder(args.Get("--modules"));
    const std::string out = args.Get("-o", "demo");
    std::error_code ec;
    fs::create_directories(out, ec);
    // The error code is not looked at: what matters is that the folder is there, whether just made
    // or already present.
    if (!fs::is_directory(out)) {
        throw Failure{kExitOutput, "cannot make the folder " + out};
    }
    const Manifest manifest = LoadManifest(folder);
    const std::vector<ServedFilter> served = ProbeServed(folder);
    const std::optional<Size> pictureSize =
        args.Has("--size") ? std::optional<Size>(ParseSize(args.Get("--size"))) : std::nullopt;
    for (const ServedFilter& filter : served) {
        RenderPlan plan;
        plan.mFolder = folder;
        if (pictureSize) plan.mPictureSize = *pictureSize;
        // Relies on the manifest having a row for each served filter.
        plan.mFilter = *manifest.Find(filter.mId);
        plan.mFrames = {0};
        // An obsolete twin shares its current filter's display name and sheet: its own file
        // carries its identifier, and the sheet is the current filter's alone.
        const bool twin = plan.mFilter->mTwin != 0;
        // A twin with identifier 12 gets its current filter's stem followed by "_12", so neither
        // overwrites the other's picture.
        const std::string stem = FileStem(plan.mFilter->mName) + (twin ? "_" + std::to_string(filter.mId) : "");
        // The whole path goes into the prefix, as a single frame needs no number in its name.
        plan.mOutput.mPrefix = (fs::path(out) / (stem + ".png")).string();
        plan.mOutType = SampleType::UInt16;
        // The sheet file's option lines (a second layer, say) apply to the default render too.
        const std::string sheetFile = twin ? std::string() : SheetFileFor(plan.mFilter->mName);
        std::vector<Cell> cells;
        std::vector<std::string> switches;
        if (!sheetFile.empty()) {
            std::string error;
            std::ifstream in(sheetFile, std::ios::binary);
            const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            // Parsed before the render, which needs the switches; the cells wait for the sheet
            // further down.
            if (!ParseCells(text, &cells, &error, &switches)) {
                throw Failure{kExitUsage, sheetFile + ": " + error};
            }
        }
        // Starts from empty arguments, so the sheet file's switches are the only options this
        // render sees.
        Render(plan, WithSwitches(ParsedArgs{}, switches), report);
        if (!sheetFile.empty() && !args.Has("--no-sheets")) {
            ParsedArgs sheetArgs;
            // Chosen by identifier, because a twin shares the display name.
            sheetArgs.mPositional = {std::to_string(filter.mId)};
            sheetArgs.mValues["--modules"] = {folder};
            RenderSheet(WithSwitches(sheetArgs, switches), cells, {PF_PixelFormat_ARGB32, PF_PixelFormat_ARGB64, PF_PixelFormat_ARGB128},
                        Size{320, 180}, (fs::path(out) / (FileStem(plan.mFilter->mName) + "_sheet.png")).string(), report);
        }
    }
    JsonWriter json;
    json.BeginObject().Key("folder").String(out).Key("served").Int(int64_t(served.size()));
    json.Key("files").Strings(report.mFiles).EndObject();
    report.mResult = json;
    std::string text = "krvhost demo: " + fs::absolute(out).string() + "\n";
    if (served.empty()) {
        text += "no filter is served by this build yet: nothing to render\n";
    }
    for (const std::string& file : report.mFiles) {
        text += "  " + file + "\n";
    }
    report.Print(text);
}

// Checks without creating anything. For a bare name such as "out.png" the parent path is empty,
// meaning the current folder, and passes.
void CheckFolder(const std::string& path, const char* what)
{
    if (fs::is_directory(path)) {
        throw Failure{kExitOutput, std::string("the ") + what + " " + path + " is a folder"};
    }
    const fs::path folder = fs::path(path).parent_path();
    if (!folder.empty() && !fs::is_directory(folder)) {
        throw Failure{kExitOutput, std::string("the folder of the ") + what + " " + path + " does not exist"};
    }
}

// Judged from the path alone, so an unsuitable output is refused while the plan is made.
void CheckWholeResultOutput(const std::string& path)
{
    if (!RecordsLayerPlace(path)) {
        throw Failure{kExitUsage, "--whole-result needs an output that records the layer's place (.png, .tif or .exr)"};
    }
}

} // namespace krvhost
