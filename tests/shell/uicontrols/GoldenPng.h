// A recorded drawing written as NAME_<bits>.png into the build's golden folder (and the
// snapshots folder beside the test program), for a person to look at.
#pragma once

#include <filesystem>
#include <string>

#include "image/BuildPixel.h"
#include "testhost/DrawRecorder.h"

inline std::filesystem::path WriteGoldenPng(const testhost::DrawRecorder& recorder, const std::string& name,
                                            const PF_LRect& area, DRAWBOT_ColorRGBA background) {
  const std::string file = name + "_" + std::to_string(kBuildBitsPerPixel);
  const std::filesystem::path written = recorder.WritePng(file, area, background);
  const std::filesystem::path golden = std::filesystem::path(KRV_GOLDEN_DIR) / (file + ".png");
  std::filesystem::create_directories(golden.parent_path());
  std::filesystem::copy_file(written, golden, std::filesystem::copy_options::overwrite_existing);
  return golden;
}
