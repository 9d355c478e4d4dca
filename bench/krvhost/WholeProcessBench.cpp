// krvhost's whole process on 3840x2160 plates, "KRV Invert" at 16 threads, against oiiotool
// copying the same file, each run as a user runs it (a new process, the plate read from disk,
// the result written and renamed): a float OpenEXR (zip), a 16-bit TIFF (zip) and an 8-bit
// PNG. The invert itself takes a few milliseconds; what the ratio shows is the reading,
// converting and writing around it. Skipped where oiiotool is missing or the build does not
// serve the filter.
#include <OpenImageIO/imageio.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "ScratchFolder.h"
#include "support/CompareInterleaved.h"
#include "tools/krvhost/ImageHeader.h"

extern char** environ;

namespace {

constexpr int kWidth = 3840;
constexpr int kHeight = 2160;
constexpr const char* kFilter = "KRV Invert";

std::string Folder()
{
    static const std::string folder = krvhostbench::MakeScratchFolder("krvhost-process-bench");
    return folder;
}

// Runs the program (looked up in PATH) with its output thrown away; its exit status, -1 when it
// could not start or did not exit.
int Run(const std::vector<std::string>& args)
{
    std::vector<char*> argv;
    for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int started = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (started != 0) return -1;
    int status = 0;
    if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status);
}

// Ramps under a fine hash pattern, so the codecs meet neither flat areas nor pure noise, and
// an alpha between 0.5 and 1.
float Sample(int x, int y, int c)
{
    uint32_t h = uint32_t(x) * 0x9E3779B1u ^ uint32_t(y) * 0x85EBCA77u ^ uint32_t(c) * 0xC2B2AE3Du;
    h ^= h >> 15;
    h *= 0x2C1B3C6Du;
    h ^= h >> 12;
    const float grain = float(h & 255u) / 255.0f * 0.05f;
    switch (c) {
    case 0: return 0.9f * float(x) / float(kWidth - 1) + grain;
    case 1: return 0.9f * float(y) / float(kHeight - 1) + grain;
    case 2: return 0.45f * (1.0f + std::sin(float(x + y) * 0.01f)) + grain;
    default: return 0.5f + 0.5f * float(x) / float(kWidth - 1);
    }
}

// The plate in the file's type; OpenEXR's colour is premultiplied.
std::string WritePlate(const std::string& name, OIIO::TypeDesc type, const char* compression, bool premultiplied)
{
    std::vector<float> pixels(size_t(kWidth) * kHeight * 4);
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            float* p = &pixels[(size_t(y) * kWidth + size_t(x)) * 4];
            for (int c = 0; c < 4; ++c) p[c] = Sample(x, y, c);
            if (premultiplied) {
                for (int c = 0; c < 3; ++c) p[c] *= p[3];
            }
        }
    }
    const std::string file = Folder() + "/" + name;
    auto out = OIIO::ImageOutput::create(file);
    krvhost::ImageHeader header(kWidth, kHeight, 4, type);
    header.alpha_channel = 3;
    if (!premultiplied) header.attribute("oiio:UnassociatedAlpha", 1);
    if (compression != nullptr) header.attribute("compression", compression);
    if (!out || !out->open(file, header) || !out->write_image(OIIO::TypeDesc::FLOAT, pixels.data()) || !out->close()) {
        std::fprintf(stderr, "cannot write the plate %s\n", file.c_str());
        return {};
    }
    return file;
}

struct Plate {
    const char* mName;
    const char* mFile;
    OIIO::TypeDesc mType;
    const char* mCompression;
    bool mPremultiplied;
};

} // namespace

void RunWholeProcessBench()
{
    const std::string folder = Folder();
    if (Run({"oiiotool", "--version"}) != 0) {
        std::printf("skipped krvhost_invert_*_vs_oiiotool_copy: no oiiotool\n");
        return;
    }
    const Plate plates[] = {
        {"krvhost_invert_exr4k_t16_vs_oiiotool_copy", "plate.exr", OIIO::TypeDesc::FLOAT, "zip", true},
        {"krvhost_invert_tif16_4k_t16_vs_oiiotool_copy", "plate.tif", OIIO::TypeDesc::UINT16, "zip", false},
        {"krvhost_invert_png4k_t16_vs_oiiotool_copy", "plate.png", OIIO::TypeDesc::UINT8, nullptr, false},
    };
    for (const Plate& plate : plates) {
        const std::string in = WritePlate(plate.mFile, plate.mType, plate.mCompression, plate.mPremultiplied);
        const std::string ours = folder + "/ours_" + plate.mFile;
        const std::string reference = folder + "/reference_" + plate.mFile;
        const std::vector<std::string> krvhost = {KRVHOST_BINARY, "render", kFilter, in, "-o", ours, "--threads", "16",
                                                  "--quiet"};
        if (in.empty() || Run(krvhost) != 0) {
            std::printf("skipped %s: krvhost did not render %s\n", plate.mName, kFilter);
            continue;
        }
        krvbench::CompareInterleaved(plate.mName, [&] { Run(krvhost); }, [&] { Run({"oiiotool", in, "-o", reference}); },
                                     5);
    }
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
}
