// The float Median renderer against OpenCV's median on the 8-bit image of the same levels,
// exactly, with repeated edges: opaque pictures, square windows 3 to 11 and one wider than
// the image.
#include <gtest/gtest.h>

#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

#include <cmath>
#include <vector>

#include "filters/image/median/MedianParamIDs.h"
#include "filters/image/median/MedianRenderer.h"
#include "image/PixWorld.h"
#include "params/KeyFrame.h"
#include "params/ParamsTestHost.h"

namespace {

using namespace MedianFilterNS;

class QueueHost : public ParamsTestHost {
 public:
  bool ProgressReport(int, int, bool) override { return false; }
};

// Opaque float pixels in the middle of random 8-bit levels (alpha 255), and those levels.
PixWorld Picture(int w, int h, cv::Mat& levels) {
  levels.create(h, w, CV_8UC4);
  cv::RNG rng(5);
  rng.fill(levels, cv::RNG::UNIFORM, 0, 256);
  PixWorld source(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      cv::Vec4b& q = levels.at<cv::Vec4b>(y, x);
      q[0] = 255;
      if (x > 2 * w / 3) q[1] = uint8_t((x * 3 + y) & 0xFF);  // smooth runs beside the noise
      PixFloat& p = source.Line(y).pixels[x];
      p.alpha = (float(q[0]) + 0.5f) / 255.0f;
      p.red = (float(q[1]) + 0.5f) / 255.0f;
      p.green = (float(q[2]) + 0.5f) / 255.0f;
      p.blue = (float(q[3]) + 0.5f) / 255.0f;
    }
  return source;
}

// cv::medianBlur repeats the edge pixels beyond the image, as the renderer's windows do; a
// 20 x 20 picture gets a 21-pixel window, one wider than itself.
TEST(MedianOpenCV, OpaqueMediansEqualMedianBlur) {
  struct Case {
    int w, h;
    float radius;
    int window;
  };
  for (const Case& c : {Case{61, 37, 1, 3}, Case{61, 37, 2, 5}, Case{61, 37, 3, 7}, Case{61, 37, 4, 9},
                        Case{61, 37, 5, 11}, Case{20, 20, 15, 21}}) {
    SCOPED_TRACE(testing::Message() << c.w << " x " << c.h << " window " << c.window);
    cv::Mat levels;
    const PixWorld source = Picture(c.w, c.h, levels);
    QueueHost host;
    KeyFrame key(&host);
    key.SetParamValue(kLockVerticalID, ParameterValue::FromInt(1));
    key.SetParamValue(kHorizontalID, ParameterValue::FromFloat(c.radius));
    PixWorld dest(c.w, c.h);
    MedianRenderer renderer(&host, key, source, dest, nullptr);
    EXPECT_EQ(renderer.Window().width, c.window);
    EXPECT_FALSE(renderer.Render());
    cv::Mat want;
    cv::medianBlur(levels, want, c.window);
    int differences = 0;
    for (int y = 0; y < c.h; ++y)
      for (int x = 0; x < c.w; ++x) {
        const PixFloat& p = dest.Line(y).pixels[x];
        const cv::Vec4b& q = want.at<cv::Vec4b>(y, x);
        const float got[4] = {p.alpha * 255.0f, p.red * 255.0f, p.green * 255.0f, p.blue * 255.0f};
        for (int k = 0; k < 4; ++k)
          if (std::fabs(got[k] - float(q[k])) > 1e-3f) ++differences;
      }
    EXPECT_EQ(differences, 0);
  }
}

}  // namespace
