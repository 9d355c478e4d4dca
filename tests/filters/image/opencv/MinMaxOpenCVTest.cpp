// The float MinMax renderer against OpenCV's rectangle morphology with repeated edges, exactly,
// on images of the levels its histograms keep.
#include <gtest/gtest.h>

#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

#include <cmath>
#include <cstring>
#include <random>

#include "filters/image/minmax/MinMaxParamIDs.h"
#include "filters/image/minmax/MinMaxRenderer.h"
#include "image/PixWorld.h"
#include "params/KeyFrame.h"
#include "params/ParamsTestHost.h"

namespace {

using namespace MinMaxFilterNS;

// Multiples of 1/4096 in 0..1.
PixWorld RandomLevels(int w, int h, unsigned seed) {
  PixWorld image(w, h);
  std::mt19937 rng(seed);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      PixFloat& p = image.Line(y).pixels[x];
      // The remainder runs from 0 to 4096, so 1.0 can occur. Dividing by a power of two is exact,
      // so each sample already sits on a histogram level and the comparison can be bitwise.
      for (float* c : {&p.alpha, &p.red, &p.green, &p.blue}) *c = float(rng() % 4097) / 4096.0f;
    }
  return image;
}

// A header over the image's own pixels, not a copy: writes through it land in the PixWorld, const
// or not, and the image must outlive it. The row bytes are the step, so rows with padding are
// still found.
cv::Mat View(const PixWorld& image) {
  return cv::Mat(int(image.GetHeight()), int(image.GetWidth()), CV_32FC4, image.GetBaseAddress(),
                 size_t(image.GetRowBytes()));
}

PixWorld Render(const PixWorld& source, int channel, int operation, float h, float v) {
  ParamsTestHost host;
  KeyFrame key(&host);
  key.SetParamValue(kChannelID, ParameterValue::FromInt(channel));
  key.SetParamValue(kOperationID, ParameterValue::FromInt(operation));
  key.SetParamValue(kSmootherInterpolationID, ParameterValue::FromInt(0));
  PixWorld dest(int(source.GetWidth()), int(source.GetHeight()));
  MinMaxRenderer(&host, key, source, dest, h, v).Render();
  return dest;
}

// OpenCV's result on all four channels, then the channels "Channel" leaves alone put back.
PixWorld Reference(const PixWorld& source, int channel, int operation, int ww, int wh) {
  PixWorld out(int(source.GetWidth()), int(source.GetHeight()));
  // out has the size and type OpenCV needs for the result, so the calls below write into its
  // pixels; otherwise cv::Mat would allocate a new buffer and out would not be filled.
  cv::Mat in = View(source), result = View(out);
  const cv::Mat rect = cv::getStructuringElement(cv::MORPH_RECT, cv::Size(ww, wh));
  // (-1, -1) puts the anchor at the centre of the rectangle, and odd sizes make that a real pixel.
  // BORDER_REPLICATE has to be named in each call, as OpenCV's default morphology border does not
  // repeat the edges.
  const cv::Point anchor(-1, -1);
  switch (operation) {
    case kOperationMinimum: cv::erode(in, result, rect, anchor, 1, cv::BORDER_REPLICATE); break;
    case kOperationMaximum: cv::dilate(in, result, rect, anchor, 1, cv::BORDER_REPLICATE); break;
    case kOperationMinThenMax: cv::morphologyEx(in, result, cv::MORPH_OPEN, rect, anchor, 1, cv::BORDER_REPLICATE); break;
    default: cv::morphologyEx(in, result, cv::MORPH_CLOSE, rect, anchor, 1, cv::BORDER_REPLICATE); break;
  }
  const bool rgb = channel == kChannelRGB || channel == kChannelRGBA;
  // In the order alpha, red, green, blue. For kChannelRed, alpha, green and blue are put back and
  // red keeps OpenCV's result; for kChannelRGB only alpha is put back.
  const bool keep[4] = {channel != kChannelRGBA && channel != kChannelAlpha, !(rgb || channel == kChannelRed),
                        !(rgb || channel == kChannelGreen), !(rgb || channel == kChannelBlue)};
  for (int y = 0; y < int(out.GetHeight()); ++y)
    for (int x = 0; x < int(out.GetWidth()); ++x) {
      const PixFloat& s = source.Line(y).pixels[x];
      PixFloat& d = out.Line(y).pixels[x];
      if (keep[0]) d.alpha = s.alpha;
      if (keep[1]) d.red = s.red;
      if (keep[2]) d.green = s.green;
      if (keep[3]) d.blue = s.blue;
    }
  return out;
}

// Counts pixels, not samples, and compares bytes, so 0.0 and -0.0 differ. b must be at least as
// large as a.
int Differences(const PixWorld& a, const PixWorld& b) {
  int n = 0;
  for (int y = 0; y < int(a.GetHeight()); ++y)
    for (int x = 0; x < int(a.GetWidth()); ++x)
      n += std::memcmp(&a.Line(y).pixels[x], &b.Line(y).pixels[x], sizeof(PixFloat)) != 0;
  return n;
}

TEST(MinMaxOpenCV, MorphologyWithRectanglesEqualsOpenCV) {
  const PixWorld source = RandomLevels(37, 23, 17);
  struct Window {
    int w, h;
  };
  // Up to 31 x 17, and windows wider or taller than the image (held to its odd extent).
  const Window windows[] = {{1, 3}, {3, 1}, {3, 3}, {5, 7}, {9, 3}, {17, 17}, {31, 17}, {37, 1}, {1, 23}, {37, 23}};
  for (int channel = 0; channel < 6; ++channel)
    for (int operation = 0; operation < 4; ++operation)
      for (const Window& win : windows) {
        const PixWorld got = Render(source, channel, operation, float(win.w / 2), float(win.h / 2));
        EXPECT_EQ(Differences(got, Reference(source, channel, operation, win.w, win.h)), 0)
            << "channel " << channel << " operation " << operation << " " << win.w << "x" << win.h;
      }
  // A radius beyond the image: its window is the image's odd extent, 37 x 23 (23 x 23 for 22 rows).
  const PixWorld even = RandomLevels(37, 22, 3);
  // Radius 60 asks for 121 pixels; the renderer has to hold that to 37 across and 22 | 1 = 23
  // down, the window the reference is given.
  for (int operation = 0; operation < 4; ++operation)
    EXPECT_EQ(Differences(Render(even, kChannelRGBA, operation, 60.0f, 60.0f),
                          Reference(even, kChannelRGBA, operation, 37, 23)), 0)
        << operation;
}

// A bright rectangle larger than the window, on random darker ground: the opening gives it back.
TEST(MinMaxOpenCV, OpeningReturnsALargeBrightRectangle) {
  PixWorld source = RandomLevels(37, 23, 23);
  // The rectangle is 24 x 15, larger than the 7 x 5 window. Outside it the level is halved and
  // rounded down, 3001 / 4096 to 1500 / 4096, so the ground stays at or below 0.5.
  for (int y = 0; y < 23; ++y)
    for (int x = 0; x < 37; ++x) {
      PixFloat& p = source.Line(y).pixels[x];
      // Darker ground, still on the 1/4096 levels.
      p.red = p.green = p.blue = x >= 6 && x < 30 && y >= 5 && y < 20 ? 1.0f : std::floor(p.red * 2048.0f) / 4096.0f;
    }
  const PixWorld got = Render(source, kChannelRGB, kOperationMinThenMax, 3.0f, 2.0f);
  EXPECT_EQ(Differences(got, Reference(source, kChannelRGB, kOperationMinThenMax, 7, 5)), 0);
  // Each pixel of the rectangle lies in some 7 x 5 window made only of 1.0, so the opening must
  // return exactly 1.0 there.
  for (int y = 5; y < 20; ++y)
    for (int x = 6; x < 30; ++x) EXPECT_EQ(got.Line(y).pixels[x].red, 1.0f) << x << "," << y;
}

}  // namespace
