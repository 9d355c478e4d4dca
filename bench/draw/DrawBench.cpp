// 100,000 random short lines and 100,000 random small triangles drawn into a 3840 x 2160
// 8-bit image, ours against cv::line and cv::fillConvexPoly with anti-aliasing, both placing
// end points with 8 fractional bits, one thread each.

#include <opencv2/imgproc.hpp>

#include <cmath>
#include <cstdio>
#include <random>
#include <vector>

#include "draw/raster/Drawing.h"
#include "support/CompareInterleaved.h"

namespace {

// Both sides draw the same shapes, built from fixed seeds before the comparison that uses them.
// OpenCV takes the 24.8 integers as they are, while ours gets them turned back into pixels inside
// its own loop, so that conversion counts towards our time. Each side draws over its own image
// again and again without clearing it.
constexpr int kWidth = 3840, kHeight = 2160, kShapes = 100000;

struct Segment {
  cv::Point a, b;  // 24.8 fixed point
};

std::vector<Segment> RandomSegments() {
  std::mt19937 rng(7);
  std::uniform_real_distribution<double> x(0, kWidth), y(0, kHeight), len(1, 50), angle(0, 6.2831853);
  std::vector<Segment> s(kShapes);
  for (Segment& g : s) {
    // The order of these draws fixes the shapes: swapping two of them gives other segments from
    // the same seed.
    const double x0 = x(rng), y0 = y(rng), l = len(rng), a = angle(rng);
    g.a = cv::Point(int(x0 * 256), int(y0 * 256));
    // The end can lie up to 50 pixels outside the image, even at negative coordinates.
    g.b = cv::Point(int((x0 + l * std::cos(a)) * 256), int((y0 + l * std::sin(a)) * 256));
  }
  return s;
}

std::vector<std::array<cv::Point, 3>> RandomTriangles() {
  std::mt19937 rng(8);
  std::uniform_real_distribution<double> x(0, kWidth), y(0, kHeight), off(-15, 15);
  std::vector<std::array<cv::Point, 3>> t(kShapes);
  for (auto& tri : t) {
    const double x0 = x(rng), y0 = y(rng);
    // Corners scatter independently within 15 pixels of the centre, so either winding and very
    // thin triangles occur.
    for (cv::Point& p : tri) p = cv::Point(int((x0 + off(rng)) * 256), int((y0 + off(rng)) * 256));
  }
  return t;
}

// Dividing by 256 is exact in double: 10.5 is stored as 2688 and comes back as 10.5.
FX_D_2DPoint ToPixels(const cv::Point& p) { return FX_D_2DPoint{p.x / 256.0, p.y / 256.0}; }

}  // namespace

int main() {
  PixWorld ours(kWidth, kHeight);
  cv::Mat ref(kHeight, kWidth, CV_8UC4, cv::Scalar(255, 90, 90, 90));
  ours.Fill(ours.Box(), Pix32{{255, 90, 90, 90}});
  // Height goes before width here, unlike in the PixWorld constructor.
  ShortRect all{0, 0, kHeight, kWidth};
  const Pix32 colour{{255, 240, 200, 40}};
  const cv::Scalar cvColour(255, 240, 200, 40);

  const std::vector<Segment> segments = RandomSegments();
  krvbench::CompareInterleaved(
      "aa_lines_8bit_t1_vs_opencv",
      [&] {
        for (const Segment& s : segments) {
          const FX_D_2DPoint a = ToPixels(s.a), b = ToPixels(s.b);
          FX_SLineAAComp(FX_D_2DLine{a.x, a.y, b.x, b.y}, ours, ours, &all, colour);
        }
      },
      [&] {
        // The shift of 8 must match the factor 256 used to build the points.
        for (const Segment& s : segments) cv::line(ref, s.a, s.b, cvColour, 1, cv::LINE_AA, 8);
      },
      7);

  const auto triangles = RandomTriangles();
  krvbench::CompareInterleaved(
      "tri_fill_8bit_t1_vs_opencv",
      [&] {
        for (const auto& t : triangles) FX_TriPoly(ToPixels(t[0]), ToPixels(t[1]), ToPixels(t[2]), colour, ours, all, true);
      },
      [&] {
        for (const auto& t : triangles) cv::fillConvexPoly(ref, t.data(), 3, cvColour, cv::LINE_AA, 8);
      },
      7);
  return 0;
}
