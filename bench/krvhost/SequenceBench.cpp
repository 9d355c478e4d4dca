// krvhost's sequence loop against bare renders: 100 frames of "KRV Channel Blur" in the float
// module on the built-in 1920x1080 picture held in memory (parameter checkouts, key frames,
// layer serving, sequence data, progress lines to a non-terminal, output conversion; no file
// encoding), per frame, against Dispatcher::Render of the same frame with the picture served
// by copying prepared rows. Skipped while the build does not serve the filter.
#include <cstdio>
#include <cstdlib>

#include "support/CompareInterleaved.h"
#include "testhost/OwnedWorld.h"
#include "tools/krvhost/LayerServer.h"
#include "tools/krvhost/Parameters.h"
#include "tools/krvhost/RenderJob.h"
#include "tools/krvhost/Session.h"

namespace {

using namespace krvhost;

constexpr int kFrames = 100;
constexpr const char* kFilter = "KRV Channel Blur";

} // namespace

void RunSequenceBench()
{
    setenv("KRV_MP_PROCESSORS", "16", 1);
    const std::string folder = ModuleFolder("");
    const Manifest manifest = LoadManifest(folder);
    const ManifestRow& row = FindFilter(manifest, kFilter);
    bool served = false;
    for (const ServedFilter& filter : ProbeServed(folder)) {
        served = served || filter.mId == row.mId;
    }
    if (!served) {
        std::printf("skipped krvhost_sequence_1080p_per_frame_vs_single_render: %s is not served by this build\n", kFilter);
        return;
    }
    ParsedArgs args;
    args.mPositional = {kFilter};
    args.mValues["--frames"] = {"1-" + std::to_string(kFrames)};
    args.mValues["--set"] = {"Blur Type=Gaussian"};
    for (const char* channel : {"Red", "Green", "Blue", "Alpha"}) {
        for (const char* direction : {"Horizontal", "Vertical"}) {
            args.mValues["--set"].push_back(std::string(channel) + " " + direction + "=30");
        }
    }
    std::FILE* log = std::fopen("/dev/null", "w");
    auto ours = [&] {
        Report report;
        ProgressDisplay display(ProgressDisplay::Mode::Lines, log);
        report.mDisplay = &display;
        report.mQuiet = true;
        RenderPlan plan = MakePlan(args, false);
        plan.mSink = [](OutputImage&&) {};
        Render(plan, args, report);
    };

    Session session(folder, PF_PixelFormat_ARGB128, row);
    LayerServer picture(PictureFrame(Size{}, PF_PixelFormat_ARGB128));
    session.Effect().Settings().mWidth = picture.Width();
    session.Effect().Settings().mHeight = picture.Height();
    session.Effect().Params().BindLayer(0, picture.Source({1, 1}));
    session.Setup();
    Report quiet;
    quiet.mQuiet = true;
    ApplyParameters(session, args, Timeline{}, quiet);
    session.Check(session.Dispatcher().SequenceSetup(), "sequence setup");
    session.MarkSequenceSetUp();
    auto reference = [&] {
        for (int i = 0; i < kFrames; ++i) {
            testhost::OwnedWorld output;
            session.Dispatcher().Render(i * 100, &output);
        }
    };
    krvbench::CompareInterleaved("krvhost_sequence_1080p_per_frame_vs_single_render", ours, reference, 3);
    std::fclose(log);
}
