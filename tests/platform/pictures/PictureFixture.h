#pragma once
// Each test gets its own resource folder (named by KRV_RESOURCE_DIR) and a fresh cache.
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "platform/pictures/PictureFiles.h"
#include "platform/pictures/PictureNameMap.h"
#include "platform/pictures/StResPicture.h"
#include "support/TempFolder.h"

namespace picturetest {

// Points KRV_RESOURCE_DIR at a folder of its own for its lifetime, with a fresh picture cache
// on the way in and out; for fixtures that already derive from another test class.
class PictureFolderScope {
 public:
  PictureFolderScope() {
    if (const char* value = std::getenv("KRV_RESOURCE_DIR")) mSaved = value;
    setenv("KRV_RESOURCE_DIR", mFolder.path().c_str(), 1);
    StResPicture::DisposeCache();
    StResPicture::CreateCache();
  }
  ~PictureFolderScope() {
    if (mSaved) setenv("KRV_RESOURCE_DIR", mSaved->c_str(), 1);
    else unsetenv("KRV_RESOURCE_DIR");
    StResPicture::DisposeCache();
    StResPicture::CreateCache();
  }
  PictureFolderScope(const PictureFolderScope&) = delete;
  PictureFolderScope& operator=(const PictureFolderScope&) = delete;

  std::filesystem::path Folder() const { return mFolder.path(); }

 private:
  krvtest::TempFolder mFolder;
  std::optional<std::string> mSaved;
};

class PictureFixture : public testing::Test {
 protected:
  void SetUp() override { mScope.emplace(); }
  void TearDown() override { mScope.reset(); }

  static void UseFolder(const std::string& folder) { setenv("KRV_RESOURCE_DIR", folder.c_str(), 1); }
  std::filesystem::path Folder() const { return mScope->Folder(); }

  void WriteNameMap(const std::vector<std::pair<std::string, std::string>>& entries) const {
    WriteFile(Folder() / kPictureNameMapFile, NameMapText(entries));
  }

  // A width x height picture whose pixel (x, y) is (x * 40, y * 40, 200, 255 - x), RGBA.
  void WritePicture(const std::string& name, uint32_t width, uint32_t height) const {
    std::vector<uint8_t> pixels(size_t{width} * height * 4);
    for (uint32_t y = 0; y < height; ++y) {
      for (uint32_t x = 0; x < width; ++x) {
        uint8_t* p = &pixels[(size_t{y} * width + x) * 4];
        p[0] = uint8_t(x * 40);
        p[1] = uint8_t(y * 40);
        p[2] = 200;
        p[3] = uint8_t(255 - x);
      }
    }
    WriteFile(Folder() / name, EncodePng(width, height, PNG_FORMAT_RGBA, pixels));
  }

 private:
  std::optional<PictureFolderScope> mScope;
};

}  // namespace picturetest
