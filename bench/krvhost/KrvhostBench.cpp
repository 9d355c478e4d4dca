// krvhost's image layer on a 1920x1080 8-bit RGBA PNG (ramps and an alpha ramp): read into an
// 8-bit module frame and written back to PNG, against OpenImageIO's read_image and
// write_image of the same image with the same hint and compression, one frame at a time. The
// codec dominates; the ratio shows what krvhost's conversions and temporary file add. The two
// are timed in alternation: measured one after the other, a change of load on the shared
// machine swung the ratio from 1.03 to 1.21. The process keeps freed memory as krvhost does:
// without it our second frame-sized buffer (the module's frame beside the encoder's) was
// faulted in afresh each round, which a loaded machine made cost a tenth more.
#include <benchmark/benchmark.h>

#include <OpenImageIO/imageio.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <vector>

#include "ScratchFolder.h"
#include "support/CompareInterleaved.h"
#include "tools/krvhost/ImageHeader.h"
#include "tools/krvhost/ImageIo.h"

namespace {

constexpr int kWidth = 1920;
constexpr int kHeight = 1080;

std::string Folder()
{
    static const std::string folder = krvhostbench::MakeScratchFolder("krvhost-bench");
    return folder;
}

std::string Source()
{
    static const std::string path = [] {
        std::vector<uint8_t> pixels(size_t(kWidth) * kHeight * 4);
        for (int y = 0; y < kHeight; ++y) {
            for (int x = 0; x < kWidth; ++x) {
                uint8_t* p = &pixels[(size_t(y) * kWidth + size_t(x)) * 4];
                p[0] = uint8_t(x * 255 / (kWidth - 1));
                p[1] = uint8_t(y * 255 / (kHeight - 1));
                p[2] = uint8_t((x + y) & 255);
                p[3] = uint8_t(x * 255 / (kWidth - 1));
            }
        }
        const std::string file = Folder() + "/source.png";
        auto out = OIIO::ImageOutput::create(file);
        krvhost::ImageHeader header(kWidth, kHeight, 4, OIIO::TypeDesc::UINT8);
        header.attribute("oiio:UnassociatedAlpha", 1);
        out->open(file, header);
        out->write_image(OIIO::TypeDesc::UINT8, pixels.data());
        out->close();
        return file;
    }();
    return path;
}

void Ours()
{
    krvhost::ModuleFrame frame;
    krvhost::ImageFacts facts;
    std::string error;
    krvhost::ReadImage(Source(), PF_PixelFormat_ARGB32, &frame, &facts, &error);
    krvhost::OutputImage image;
    image.mType = krvhost::SampleType::UInt8;
    krvhost::ConvertFromFrame(frame, &image);
    krvhost::WriteImage(Folder() + "/ours.png", image, &error);
}

void Reference()
{
    krvhost::ImageHeader config;
    config.attribute("oiio:UnassociatedAlpha", 1);
    auto in = OIIO::ImageInput::open(Source(), &config);
    std::vector<uint8_t> pixels(size_t(kWidth) * kHeight * 4);
    in->read_image(0, 0, 0, 4, OIIO::TypeDesc::UINT8, pixels.data());
    in->close();
    const std::string file = Folder() + "/reference.png";
    auto out = OIIO::ImageOutput::create(file);
    krvhost::ImageHeader header(kWidth, kHeight, 4, OIIO::TypeDesc::UINT8);
    header.alpha_channel = 3;
    header.attribute("oiio:UnassociatedAlpha", 1);
    out->open(file, header);
    out->write_image(OIIO::TypeDesc::UINT8, pixels.data());
    out->close();
}

void BM_KrvhostPngIo(benchmark::State& state)
{
    for (auto _ : state) Ours();
}
void BM_OiioPngIo(benchmark::State& state)
{
    for (auto _ : state) Reference();
}
BENCHMARK(BM_KrvhostPngIo)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OiioPngIo)->Unit(benchmark::kMillisecond);

} // namespace

void RunSequenceBench();
void RunWholeProcessBench();

int main(int argc, char** argv)
{
    krvhost::KeepFrameMemory(); // as krvhost starts
    auto ours = [] { Ours(); };
    auto reference = [] { Reference(); };
    krvbench::CompareInterleaved("krvhost_png_io_1080p_vs_oiio", ours, reference, 9);
    RunSequenceBench();
    RunWholeProcessBench();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    std::error_code ec;
    std::filesystem::remove_all(Folder(), ec);
    return 0;
}
