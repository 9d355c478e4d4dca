// The row reads against the table read written out directly: each channel through its own
// table (Gamma-Pedestal-Gain, Color Offset) and the ramp at each pixel's luminance (Tint, Toner).
// Rows of every length around the vector width, awkward channels (NaN, infinities, signed
// zeros, the ends of the table), the pixels handed elsewhere, the mix toward the source, in
// place or not, must give identical bits.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "filters/color/LookupReadReference.h"
#include "filters/color/common/ColorLookupRows.h"

#if defined(KRV_BUILD_FLOAT)

namespace {

using colortest::Bits;
using colortest::DirectRead;

struct Tables {
  std::vector<float> red = colortest::Curve(0.2f), green = colortest::Curve(1.1f), blue = colortest::Curve(2.3f);
};

Pix ColoursReference(const Tables& t, const Pix& in) {
  return Pix{{in.alpha, DirectRead(t.red, in.red), DirectRead(t.green, in.green), DirectRead(t.blue, in.blue)}};
}

Pix Reference(const Tables& t, const Pix& in, bool mix, float keep) {
  const float y = 0.3f * in.red + 0.59f * in.green + 0.11f * in.blue;
  Pix out{{in.alpha, DirectRead(t.red, y), DirectRead(t.green, y), DirectRead(t.blue, y)}};
  if (mix) {
    out.red = out.red + (in.red - out.red) * keep;
    out.green = out.green + (in.green - out.green) * keep;
    out.blue = out.blue + (in.blue - out.blue) * keep;
  }
  return out;
}

// Pixels whose channels and luminances cover the awkward inputs, greys among them.
std::vector<Pix> Pixels() {
  const std::vector<float> v = colortest::AwkwardInputs(20000);
  std::vector<Pix> pixels;
  for (size_t n = 0; n < v.size(); ++n) {
    pixels.push_back(Pix{{0.25f + float(n % 4), v[n], v[(n * 7 + 3) % v.size()], v[(n * 13 + 5) % v.size()]}});
    pixels.push_back(Pix{{1.0f, v[n], v[n], v[n]}});
  }
  return pixels;
}

void ExpectSameBits(const Pix& got, const Pix& want, size_t n) {
  ASSERT_EQ(Bits(got.alpha), Bits(want.alpha)) << n;
  ASSERT_EQ(Bits(got.red), Bits(want.red)) << n;
  ASSERT_EQ(Bits(got.green), Bits(want.green)) << n;
  ASSERT_EQ(Bits(got.blue), Bits(want.blue)) << n;
}

// Row lengths that end in the scalar tail at every offset, then the whole list.
std::vector<long> Widths(size_t all) {
  std::vector<long> widths;
  for (long w = 0; w <= 19; ++w) widths.push_back(w);
  widths.push_back(long(all));
  return widths;
}

// Rows of each width taken from along the pixels.
template <typename Check>
void ForEachRow(const std::vector<Pix>& pixels, Check&& check) {
  for (long width : Widths(pixels.size())) {
    for (size_t start = 0; start + size_t(width) <= pixels.size(); start += size_t(std::max(width, 1L)) * 97) {
      check(start, width);
      if (width == long(pixels.size())) break;
    }
  }
}

bool Inside(const Pix& p) {
  auto in = [](float v) { return v >= 0.0f && v <= 1.0f; };
  return in(p.red) && in(p.green) && in(p.blue);
}

}  // namespace

TEST(ColorLookupRows, ColoursOfEveryRowMatchTheDirectRead) {
  const Tables t;
  const std::vector<Pix> pixels = Pixels();
  ForEachRow(pixels, [&](size_t start, long width) {
    std::vector<Pix> out(static_cast<size_t>(width));
    colorlut::ReadColoursRow(t.red.data(), t.green.data(), t.blue.data(), pixels.data() + start, out.data(), width);
    for (size_t n = 0; n < out.size(); ++n) ExpectSameBits(out[n], ColoursReference(t, pixels[start + n]), start + n);
  });
  std::vector<Pix> row = pixels;
  colorlut::ReadColoursRow(t.red.data(), t.green.data(), t.blue.data(), row.data(), row.data(), long(row.size()));
  for (size_t n = 0; n < row.size(); ++n) ExpectSameBits(row[n], ColoursReference(t, pixels[n]), n);
}

TEST(ColorLookupRows, PixelsOutsideTheTablesAreHandedOverAndTheOthersRead) {
  const Tables t;
  const std::vector<Pix> pixels = Pixels();
  struct Handed {
    mutable size_t count = 0;
  } handed;
  // Marks the pixel with its own red, so a pixel read from the tables instead shows.
  auto outside = [](const void* context, const Pix& in, Pix& out) {
    ++static_cast<const Handed*>(context)->count;
    out = Pix{{-7.0f, in.red, -8.0f, -9.0f}};
  };
  ForEachRow(pixels, [&](size_t start, long width) {
    std::vector<Pix> out(static_cast<size_t>(width));
    handed.count = 0;
    colorlut::ReadColoursRow(t.red.data(), t.green.data(), t.blue.data(), pixels.data() + start, out.data(), width,
                             outside, &handed);
    size_t outsiders = 0;
    for (size_t n = 0; n < out.size(); ++n) {
      const Pix& in = pixels[start + n];
      outsiders += !Inside(in);
      ExpectSameBits(out[n], Inside(in) ? ColoursReference(t, in) : Pix{{-7.0f, in.red, -8.0f, -9.0f}}, start + n);
    }
    ASSERT_EQ(handed.count, outsiders);
  });
}

TEST(ColorLookupRows, RampRowsOfEveryLengthMatchTheDirectRead) {
  const Tables t;
  const std::vector<Pix> pixels = Pixels();
  struct Case {
    bool mix;
    float keep;
  };
  for (const Case c : {Case{false, 0.0f}, Case{true, 0.37f}, Case{true, 1.0f}}) {
    SCOPED_TRACE(testing::Message() << "mix " << c.mix << " keep " << c.keep);
    ForEachRow(pixels, [&](size_t start, long width) {
      std::vector<Pix> out(static_cast<size_t>(width));
      colorlut::ReadRampRow(t.red.data(), t.green.data(), t.blue.data(), pixels.data() + start, out.data(), width,
                            c.mix, c.keep);
      for (size_t n = 0; n < out.size(); ++n)
        ExpectSameBits(out[n], Reference(t, pixels[start + n], c.mix, c.keep), start + n);
    });
  }
}

TEST(ColorLookupRows, InPlaceRampRowMatchesTheDirectRead) {
  const Tables t;
  const std::vector<Pix> pixels = Pixels();
  std::vector<Pix> row = pixels;
  colorlut::ReadRampRow(t.red.data(), t.green.data(), t.blue.data(), row.data(), row.data(), long(row.size()), true,
                        0.5f);
  for (size_t n = 0; n < row.size(); ++n) ExpectSameBits(row[n], Reference(t, pixels[n], true, 0.5f), n);
}

TEST(ColorLookupRows, OneRampPixelMatchesTheDirectRead) {
  const Tables t;
  for (const Pix& in : Pixels()) {
    Pix out;
    colorlut::ReadRamp(t.red.data(), t.green.data(), t.blue.data(), in, out, true, 0.25f);
    ExpectSameBits(out, Reference(t, in, true, 0.25f), 0);
  }
}

#endif
