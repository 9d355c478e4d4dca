#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "image/DepthTestSupport.h"
#include "image/PixWorld.h"
#include "pixelops/channel/EdgePadding.h"
#include "pixelops/channel/SInt32Buffer.h"

// Padded rows: the margins of each rule, margins wider than the row, the constant pixel and
// the column form.
namespace {

double Unit(PixelTraits<Pix>::Channel c) { return double(c) / double(kBuildWhiteLevel); }

// The row a, b, c (as 1, 2, 3) padded by margin under a rule, written as letters ('.' for 9).
template <typename E>
std::string Padded(ig2EdgeType edge, int margin) {
  const E source[3] = {E(1), E(2), E(3)};
  std::vector<E> buffer(size_t(3 + 2 * margin), E(9));
  ig2iPadRow(3, source, margin, buffer.data(), edge, E(9));
  std::string out;
  for (E v : buffer) out += v == E(9) ? '.' : char('a' + int(v) - 1);
  return out;
}

TEST(EdgePadding, RulesOnAThreeValueRow) {
  struct Case {
    ig2EdgeType edge;
    int margin;
    const char* expected;
  };
  const Case cases[] = {
      {kEdgeMirror, 2, "baabccb"},
      {kEdgeReplicate, 2, "aaabccc"},
      {kEdgeWrap, 2, "bcabcab"},
      {kEdgeConstant, 2, "..abc.."},
      {kEdgeMirror, 0, "abc"},
      // Margins wider than the row keep folding or repeating it.
      {kEdgeMirror, 5, "bccbaabccbaab"},
      {kEdgeWrap, 5, "bcabcabcabcab"},
      {kEdgeReplicate, 4, "aaaaabccccc"},
      {kEdgeMirror, 9, "cbaabccbaabccbaabccba"},
      // An unknown rule leaves the margins as they were.
      {ig2EdgeType(7), 2, "..abc.."},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Padded<float>(c.edge, c.margin), c.expected) << c.edge << " " << c.margin;
    EXPECT_EQ(Padded<int32_t>(c.edge, c.margin), c.expected) << c.edge << " " << c.margin;
  }
}

TEST(EdgePadding, PixelRowsConstantAndNullSource) {
  const Pix a = MakePix<Pix>(1, 0.2, 0.4, 0.6), b = MakePix<Pix>(0.5, 0.8, 0.6, 0.4);
  const Pix fill = MakePix<Pix>(0.25, 0.5, 0.75, 1.0);
  const Pix row[2] = {a, b};
  Pix buffer[6];
  ig2iPadRow(2, row, 2, buffer, kEdgeConstant, fill);
  for (int i : {0, 1, 4, 5}) {
    EXPECT_EQ(buffer[i].alpha, fill.alpha);
    EXPECT_EQ(buffer[i].red, fill.red);
    EXPECT_EQ(buffer[i].green, fill.green);
    EXPECT_EQ(buffer[i].blue, fill.blue);
  }
  // Without a source the margins come from what the middle already holds.
  float values[7] = {0, 0, 4, 5, 6, 0, 0};
  ig2iPadRow(3, nullptr, 2, values, kEdgeReplicate, 0.0f);
  EXPECT_EQ(std::vector<float>(values, values + 7), (std::vector<float>{4, 4, 4, 5, 6, 6, 6}));
}

TEST(EdgePadding, ColumnOfStoredRowsClippedToTheImage) {
  PixWorld image(3, 2);
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 3; ++x) image.Line(y).pixels[x] = MakePix<Pix>(1, 0.1 * (y + 1), 0.2 * x, 0);
  Pix buffer[8] = {};
  ig2iPadColumn(2, &image, 1, 3, buffer, kEdgeMirror, Pix{});
  const float expected[8] = {0.2f, 0.2f, 0.1f, 0.1f, 0.2f, 0.2f, 0.1f, 0.1f};
  for (int i = 0; i < 8; ++i) EXPECT_NEAR(Unit(buffer[i].red), expected[i], 0.01) << i;
  // A count past the image's rows or a column outside it reads nothing beyond the image.
  Pix wide[10] = {};
  ig2iPadColumn(6, &image, 1, 2, wide, kEdgeReplicate, Pix{});
  EXPECT_NEAR(Unit(wide[3].red), 0.2, 0.01);
  ig2iPadColumn(2, &image, 5, 1, buffer, kEdgeReplicate, Pix{});
}

}  // namespace

namespace {

// The integer row buffer pads like the others; initialising it again replaces its array.
TEST(EdgePadding, IntegerRowBuffer) {
  SInt32Buffer row;
  EXPECT_EQ(row.Count(), 0);
  EXPECT_EQ(row.Data(), nullptr);
  row.Initialize(4);
  row.Initialize(7);
  EXPECT_EQ(row.Count(), 7);
  const int32_t values[3] = {10, 20, 30};
  ig2iPadRow(3, values, 2, row.Data(), kEdgeReplicate, 0);
  EXPECT_EQ(std::vector<int32_t>(row.Data(), row.Data() + 7), (std::vector<int32_t>{10, 10, 10, 20, 30, 30, 30}));
  row.Initialize(-1);
  EXPECT_EQ(row.Count(), 0);
}

}  // namespace
