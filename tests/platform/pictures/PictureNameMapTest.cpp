// The picture name map: decimal keys to single file names inside the resource folder.
#include <gtest/gtest.h>

#include "platform/pictures/PictureFiles.h"
#include "platform/pictures/PictureNameMap.h"

namespace picturetest {
namespace {

std::optional<PictureNameMap> Read(const std::string& text) { return ReadPictureNameMap(text.data(), text.size()); }

// A key is paired only with a string that comes directly after it. The integer after 7 uses up
// that key, so the stray string belongs to nothing, and a string nested in an array does not count
// for 9. When 8 appears twice the first name stays, and a name needs no extension.
TEST(PictureNameMap, KeysTakeTheStringThatFollowsThem) {
  const std::optional<PictureNameMap> map =
      Read("<?xml version=\"1.0\"?>\n<plist version=\"1.0\"><dict>"
           "<key>-3</key><string>minus.png</string>"
           "<key>7</key><integer>7</integer><string>stray.png</string>"
           "<key>8</key><string>first.png</string><key>8</key><string>second.png</string>"
           "<key>9</key><array><string>inner.png</string></array>"
           "<key>10</key><string>noextension</string>"
           "</dict></plist>");
  ASSERT_TRUE(map);
  EXPECT_EQ(PictureFileName(*map, -3), "minus.png");
  EXPECT_EQ(PictureFileName(*map, 7), std::nullopt);
  EXPECT_EQ(PictureFileName(*map, 8), "first.png");
  EXPECT_EQ(PictureFileName(*map, 9), std::nullopt);
  EXPECT_EQ(PictureFileName(*map, 10), "noextension");
  EXPECT_EQ(PictureFileName(*map, 11), std::nullopt);
}

TEST(PictureNameMap, NamesThatLeaveTheFolderAreRefused) {
  for (const std::string name : {"../secret.png", "a/b.png", "/etc/passwd", ".", "..", ""}) {
    // The map must still be readable with such a name in it; only the lookup of that number comes
    // back empty.
    const std::optional<PictureNameMap> map = Read(NameMapText({{"1", name}}));
    ASSERT_TRUE(map) << name;
    EXPECT_EQ(PictureFileName(*map, 1), std::nullopt) << name;
  }
}

TEST(PictureNameMap, UnreadableTextGivesNoMap) {
  // The text stops inside a closing tag, so even the entry that looks complete is not handed out.
  EXPECT_FALSE(Read("<plist><dict><key>1</key><string>a.png</str"));
  EXPECT_FALSE(ReadPictureNameMap(nullptr, 10));
  EXPECT_FALSE(LoadPictureNameMap("/nonexistent/map.plist"));
}

TEST(PictureNameMap, CommittedMapNamesThePicturesBesideIt) {
  const std::optional<PictureNameMap> map = LoadPictureNameMap((CommittedPictures() / kPictureNameMapFile).string());
  ASSERT_TRUE(map);
  for (int16_t number : {5129, 6111, 6112, 6114, 6115, 6118, 6119, 8050, 8051, 8052, 8053}) {
    const std::optional<std::string> name = PictureFileName(*map, number);
    // The lookup must succeed before the name is dereferenced below, since reading an empty
    // optional is undefined.
    ASSERT_TRUE(name) << number;
    EXPECT_TRUE(std::filesystem::is_regular_file(CommittedPictures() / *name)) << *name;
  }
}

}  // namespace
}  // namespace picturetest
