// Messages drawn into images: the placement table against measured boxes, whole-pixel
// coverage in every depth, the fixed-look wrappers, and PNG snapshots for a person to look at.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "image/PixWorld.h"
#include "image/PixelTraits.h"
#include "image/text/PngSnapshot.h"
#include "image/text/RenderMessage.h"
#include "image/text/UTextMessage.h"

namespace {

// A Pascal string: the first byte, 11, is the length of "Arial Black". The literal is in two
// pieces because the A would otherwise be read as a further hex digit of the escape.
const unsigned char kBlack[] = "\x0b" "Arial Black";
const std::string kDepth = std::to_string(kBuildBitsPerPixel);

struct Ink {
  // The start values let the first inked pixel win each min and max. With no ink, top and left
  // stay huge and bottom and right stay -1, so check count before using the box.
  int top = 1 << 30, left = 1 << 30, bottom = -1, right = -1;  // bottom/right exclusive
  int count = 0;
  bool partial = false;
};

bool Same(const Pix& a, const Pix& b) { return std::memcmp(&a, &b, sizeof(Pix)) == 0; }

// Every pixel that differs from the background must be exactly the drawn colour.
Ink FindInk(const PixWorld& world, const Pix& background, const Pix& colour) {
  Ink ink;
  for (int y = 0; y < world.GetHeight(); ++y) {
    const Pix* row = world.Line(y).pixels;
    for (int x = 0; x < world.GetWidth(); ++x) {
      if (Same(row[x], background)) continue;
      // A pixel of a third colour, such as a blended edge, sets the flag for good.
      if (!Same(row[x], colour)) ink.partial = true;
      ++ink.count;
      ink.top = std::min(ink.top, y);
      ink.left = std::min(ink.left, x);
      ink.bottom = std::max(ink.bottom, y + 1);
      ink.right = std::max(ink.right, x + 1);
    }
  }
  return ink;
}

PixWorld BlackWorld(int w, int h) {
  PixWorld world(w, h);
  world.Fill(world.Box(), Pix::Black);
  return world;
}

UTextMessage::MessageStyle Style(float size, int placement) {
  UTextMessage::MessageStyle style;
  style.fontName = kBlack;
  style.size = size;
  style.placement = placement;
  return style;
}

TEST(TextMessage, EveryPlacementPutsTheMeasuredBoxWhereTheTableSays) {
  const int W = 400, H = 300, m = W / 40;
  // Points go in row first, then column, so r is measured against the height and c against the
  // width.
  const float r = 150, c = 200;
  const char* text = "Kervala\nfield";
  for (int position = 0; position <= 18; ++position) {
    PixWorld world = BlackWorld(W, H);
    const auto style = Style(20, position);
    TextBoxPlacement box;
    int32_t w = 0, h = 0;
    // 13 is the length of the text with its newline: 7 + 1 + 5.
    ASSERT_TRUE(UTextMessage::MeasureMessage(world, 13, text, &style, Vector2{r, c}, box, w, h));
    ASSERT_GT(w, 0);
    ASSERT_GT(h, 0);
    const int cx = (W - w) / 2, cy = (H - h) / 2;
    // Positions without a case, 0 and 18, keep the centred box. The margin m is 10 in both
    // directions, and w / 2 rounds down: at position 13 a box 101 wide starts at 200 - 50 = 150.
    // Positions 15 and 16 end 10 pixels left of the point.
    int x = cx, y = cy;
    switch (position) {
      case 1: case 7: x = m; break;
      case 2: case 8: x = W - w - m; break;
      case 3: case 5: y = m; break;
      case 4: case 6: y = H - h - m; break;
      case 9: x = m; y = m; break;
      case 10: y = m; break;
      case 11: x = m; y = H - h - m; break;
      case 12: x = W - w - m; y = H - h - m; break;
      case 13: x = int(c) - w / 2; y = int(r) - h / 2; break;
      case 14: x = int(c); y = int(r); break;
      case 15: x = int(c) - w - m; y = int(r) - h; break;
      case 16: x = int(c) - w - m; y = int(r) - h / 2; break;
      case 17: x = int(c) - w / 2; y = int(r) - h; break;
      default: break;
    }
    EXPECT_EQ(box.left, x) << "position " << position;
    EXPECT_EQ(box.top, y) << "position " << position;

    UTextMessage::RenderMessage(world, Pix32::White, 13, text, &style, Vector2{r, c});
    const Ink ink = FindInk(world, Pix::Black, Pix::White);
    ASSERT_GT(ink.count, 0) << "position " << position;
    EXPECT_FALSE(ink.partial) << "position " << position;
    EXPECT_GE(ink.left, x);
    EXPECT_GE(ink.top, y);
    EXPECT_LE(ink.right, x + w);
    EXPECT_LE(ink.bottom, y + h);
  }
}

TEST(TextMessage, PositionFourEndsTenRowsAboveTheBottomOfA400By300Image) {
  PixWorld world = BlackWorld(400, 300);
  const auto style = Style(24, 4);
  TextBoxPlacement box;
  int32_t w = 0, h = 0;
  ASSERT_TRUE(UTextMessage::MeasureMessage(world, 5, "Hello", &style, Vector2{}, box, w, h));
  // The margin comes from the width, 400 / 40 = 10, even for the vertical distance: 300 - 10 =
  // 290.
  EXPECT_EQ(box.top + h, 290);
  UTextMessage::RenderMessage(world, Pix32::White, 5, "Hello", &style, Vector2{});
  const Ink ink = FindInk(world, Pix::Black, Pix::White);
  EXPECT_LE(ink.bottom, 290);
  EXPECT_GT(ink.bottom, 290 - h);
  EXPECT_FALSE(ink.partial);
  // The depth in the name keeps builds of different pixel depths from overwriting one another's
  // picture.
  snapshot::Write(world, "position4_400x300_" + kDepth);
}

TEST(TextMessage, TheOriginalFacesMapToDejaVu) {
  EXPECT_NE(FindFontFile("Arial Black").find("DejaVuSans-Bold"), std::string::npos);
  EXPECT_NE(FindFontFile(nullptr).find("DejaVuSans-Bold"), std::string::npos);
  EXPECT_NE(FindFontFile("Arial").find("DejaVuSans.ttf"), std::string::npos);
  EXPECT_FALSE(FindFontFile("No Such Face At All").empty());  // a substitute
}

TEST(TextMessage, NarrowImagesHaveNoMargin) {
  // 39 / 40 is 0 in integer division, so position 9 sits right in the corner; a width of 40 would
  // give a margin of 1.
  PixWorld world = BlackWorld(39, 60);
  const auto style = Style(8, 9);
  TextBoxPlacement box;
  int32_t w = 0, h = 0;
  ASSERT_TRUE(UTextMessage::MeasureMessage(world, 1, "i", &style, Vector2{}, box, w, h));
  EXPECT_EQ(box.left, 0);
  EXPECT_EQ(box.top, 0);
}

TEST(TextMessage, MissingArgumentsChangeNoPixel) {
  PixWorld world = BlackWorld(50, 40);
  const auto style = Style(12, 0);
  // In turn a null style, a null text and a length of 0; after the three calls the image must
  // still be black.
  UTextMessage::RenderMessage(world, Pix32::White, 2, "Hi", nullptr, Vector2{});
  UTextMessage::RenderMessage(world, Pix32::White, 2, nullptr, &style, Vector2{});
  UTextMessage::RenderMessage(world, Pix32::White, 0, "Hi", &style, Vector2{});
  EXPECT_EQ(FindInk(world, Pix::Black, Pix::White).count, 0);
  PixWorld empty;
  // No expectation follows: getting back from a world without pixels is the check.
  UTextMessage::RenderMessage(empty, Pix32::White, 2, "Hi", &style, Vector2{});
}

TEST(TextMessage, TheFixedLookSizesFromTheImage) {
  // Divisor 10 on a 720-pixel-wide image: size 48.
  PixWorld viaWrapper = BlackWorld(720, 200);
  PixWorld direct = BlackWorld(720, 200);
  RenderMessage(viaWrapper, "Size", 10.0f, 255, kMessageCentre, Vector2{});
  // 720 / 10 is 72, and the expected size 48 is two thirds of that.
  const auto style = Style(48, 0);
  UTextMessage::RenderMessage(direct, Pix32::White, 4, "Size", &style, Vector2{});
  const Ink a = FindInk(viaWrapper, Pix::Black, Pix::White);
  const Ink b = FindInk(direct, Pix::Black, Pix::White);
  EXPECT_GT(a.count, 0);
  EXPECT_EQ(a.count, b.count);
  EXPECT_EQ(a.top, b.top);
  EXPECT_EQ(a.left, b.left);
}

TEST(TextMessage, WorldMessageWithoutTitleDrawsOnlyTheMessage) {
  InstallTextMessageService();
  PixWorld world = BlackWorld(240, 240);
  PixWorld expected = BlackWorld(240, 240);
  char message[] = "Missing file";
  world.RenderMessage(nullptr, message);
  auto style = Style(10, 4);  // H / 24
  // The first value is alpha, so the message is white at 192/255 and blends with the black.
  const Pix32 colour{{192, 255, 255, 255}};
  UTextMessage::RenderMessage(expected, colour, 12, message, &style, Vector2{});
  for (int y = 0; y < 240; ++y) {
    ASSERT_EQ(std::memcmp(world.Line(y).pixels, expected.Line(y).pixels, 240 * sizeof(Pix)), 0) << "row " << y;
  }
  // Two blank images would also match row for row, so this makes sure something was drawn. The
  // colour passed in affects just the partial flag, which is not read here.
  EXPECT_GT(FindInk(expected, Pix::Black, Pix::Black).count, 0);
}

TEST(TextMessage, TranslucentColourCompositesOver) {
  PixWorld world = BlackWorld(120, 60);
  const auto style = Style(30, 0);
  UTextMessage::RenderMessage(world, Pix32{{128, 255, 255, 255}}, 1, "H", &style, Vector2{});
  // White at 128/255 over opaque black: opaque, colour 128/255 of white.
  const float expected = 128.0f / 255.0f;
  int drawn = 0;
  for (int y = 0; y < 60; ++y) {
    for (int x = 0; x < 120; ++x) {
      const Pix p = world.Line(y).pixels[x];
      if (Same(p, Pix::Black)) continue;
      ++drawn;
      const float white = static_cast<float>(PixelTraits<Pix>::kWhite);
      EXPECT_NEAR(p.alpha / white, 1.0f, 1e-6);
      // The blended value may not fall on a level of the build's depth, so one step of 1 / white
      // is allowed for rounding.
      EXPECT_NEAR(p.red / white, expected, 1.0f / white + 1e-6);
    }
  }
  // Guards against a loop that skipped the whole image as background and so tested nothing.
  EXPECT_GT(drawn, 0);
}

}  // namespace
