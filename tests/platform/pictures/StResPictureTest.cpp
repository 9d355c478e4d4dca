// The picture cache: one load per number, shared pictures, and pictures after the cache is
// gone.
#include <gtest/gtest.h>

#include "platform/pictures/PictureFixture.h"
#include "platform/pictures/PictureFolder.h"

namespace picturetest {
namespace {

using ResourcePicture = PictureFixture;

TEST_F(ResourcePicture, SecondObjectOfANumberSharesTheCachedPicture) {
  WriteNameMap({{"6111", "load.png"}});
  WritePicture("load.png", 5, 3);
  StResPicture first(6111);
  ASSERT_NE(first.GetImage(), nullptr);
  EXPECT_FALSE(first.GetRelease());
  // The file is not read again: a picture removed from the folder is still had.
  std::filesystem::remove(Folder() / "load.png");
  StResPicture second(6111);
  EXPECT_EQ(second.GetImage(), first.GetImage());
  EXPECT_FALSE(second.GetRelease());
  // The odd starting values show that all four sides are written, including the zero top and left.
  Rect bounds{9, 9, 9, 9};
  ASSERT_TRUE(second.GetPicBounds(bounds));
  EXPECT_EQ(bounds.top, 0);
  EXPECT_EQ(bounds.left, 0);
  EXPECT_EQ(bounds.bottom, 3);
  EXPECT_EQ(bounds.right, 5);
}

TEST_F(ResourcePicture, PictureOutlivesTheCacheAndOwnershipChanges) {
  WriteNameMap({{"-2", "minus.png"}});
  WritePicture("minus.png", 2, 2);
  StResPicture held(-2);
  ASSERT_NE(held.GetImage(), nullptr);
  // SetRelease returns the flag as it was before the call, hence false here although the flag is
  // now true.
  EXPECT_FALSE(held.SetRelease(true));  // a widget takes the picture over
  EXPECT_TRUE(held.GetRelease());
  StResPicture::DisposeCache();
  // The object keeps the image alive by itself: 2 x 2 pixels of 4 bytes are still readable after
  // the cache is gone.
  EXPECT_EQ(held.GetImage()->pixels.size(), 16u);

  // Without a cache every object loads and owns its own picture; the flag stays as it is.
  StResPicture own(-2);
  ASSERT_NE(own.GetImage(), nullptr);
  EXPECT_NE(own.GetImage(), held.GetImage());
  EXPECT_TRUE(own.GetRelease());
  // The returned true is again the former flag, and the request to clear it has no effect on a
  // picture the object owns alone.
  EXPECT_TRUE(own.SetRelease(false));
  EXPECT_TRUE(own.GetRelease());
  EXPECT_EQ(StResPicture::CachedImage(-2), nullptr);
}

TEST_F(ResourcePicture, MissingNumberFileOrMapGivesNoPicture) {
  // Each number fails at a different stage: 1 names a file that does not exist, 2 a name that
  // leaves the folder, 3 a file that does not decode, and 4 has no entry at all.
  WriteNameMap({{"1", "absent.png"}, {"2", "../escape.png"}, {"3", "broken.png"}});
  WriteFile(Folder() / "broken.png", std::string("\x89PNG\r\n\x1a\nnot really"));
  // A valid picture really exists at the escaping path, so number 2 can fail only because its name
  // is refused.
  WriteFile(Folder().parent_path() / "escape.png", EncodePng(1, 1, PNG_FORMAT_RGBA, {1, 2, 3, 4}));
  for (int16_t number : {1, 2, 3, 4}) {
    StResPicture picture(number);
    EXPECT_EQ(picture.GetImage(), nullptr) << number;
    Rect bounds{1, 2, 3, 4};
    EXPECT_FALSE(picture.GetPicBounds(bounds));
    // A failed call leaves the caller's rectangle alone.
    EXPECT_EQ(bounds.right, 4);
    EXPECT_EQ(StResPicture::CachedImage(number), nullptr);
  }
  // This file lies outside the test's own folder, so it is removed by hand.
  std::filesystem::remove(Folder().parent_path() / "escape.png");
  UseFolder((Folder() / "nothing here").string());
  StResPicture none(1);
  EXPECT_EQ(none.GetImage(), nullptr);
}

TEST_F(ResourcePicture, FailedLoadIsTriedAgain) {
  WriteNameMap({{"42", "late.png"}});
  // The map already names the file but the file is not there yet. This failure must not be
  // remembered, or the second object would find no picture either.
  EXPECT_EQ(StResPicture(42).GetImage(), nullptr);
  WritePicture("late.png", 1, 1);
  StResPicture later(42);
  ASSERT_NE(later.GetImage(), nullptr);
  EXPECT_EQ(StResPicture::CachedImage(42), later.GetImage());
}

TEST_F(ResourcePicture, PictureRectNeedsAPicture) {
  Rect bounds{5, 5, 5, 5};
  // Both pointers are needed: a null picture or a null rectangle gives -50, and the rectangle
  // keeps its old values.
  EXPECT_EQ(GetPictureRect(nullptr, &bounds), -50);
  EXPECT_EQ(bounds.bottom, 5);
  PictureImage image;
  image.width = 300;
  image.height = 6;
  EXPECT_EQ(GetPictureRect(&image, nullptr), -50);
  EXPECT_EQ(GetPictureRect(&image, &bounds), 0);
  EXPECT_EQ(bounds.right, 300);
  EXPECT_EQ(bounds.bottom, 6);
}

TEST_F(ResourcePicture, CommittedPicturesLoadAtTheirSizes) {
  // This replaces the folder set up by the fixture; the scope's destructor puts the earlier
  // environment value back after the test.
  UseFolder(CommittedPictures().string());
  for (int16_t number : {6111, 6112, 6114, 6115, 6118, 6119, 8050, 8051, 8052, 8053}) {
    StResPicture button(number);
    ASSERT_NE(button.GetImage(), nullptr) << number;
    EXPECT_EQ(button.GetImage()->width, 18);
    EXPECT_EQ(button.GetImage()->height, 14);
  }
  Rect separator{};
  ASSERT_TRUE(StResPicture(5129).GetPicBounds(separator));
  EXPECT_EQ(separator.right, 300);
  EXPECT_EQ(separator.bottom, 6);
}

TEST_F(ResourcePicture, BundleBesideTheBuiltModulesHoldsTheMap) {
  // The build stages the pictures beside the modules, in the 16-bit module's bundle.
  const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe");
  // The first parent_path drops the program's name and the next two climb two folders, so
  // /b/x/y/test gives /b.
  const std::filesystem::path buildFolder = exe.parent_path().parent_path().parent_path();
  const std::string staged = PictureResourcesIn(buildFolder.string());
  EXPECT_TRUE(std::filesystem::is_regular_file(std::filesystem::path(staged) / kPictureNameMapFile)) << staged;
  UseFolder("relative/is/ignored");
  // A relative folder must not be returned as it stands; finding another folder or none at all
  // both pass.
  EXPECT_NE(FindPictureResources(), std::optional<std::string>(std::string("relative/is/ignored")));
}

}  // namespace
}  // namespace picturetest
