#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <string>

#include "ChannelBlurReference.h"
#include "filters/blur/channelblur/ChannelBlurRenderer.h"
#include "params/KeyFrame.h"
#include "params/ParamsTestHost.h"

namespace channelblurtest {

using namespace ChannelBlurFilterNS;

// A host with settable downsampling, pixel aspect and field aspect, whose answer to the
// renderer's polls turns to stop at a given poll and stays so (as the shell latches a stop).
class RenderHost : public ParamsTestHost {
 public:
  int xNum = 1, yNum = 1;
  unsigned xDen = 1, yDen = 1;
  float pixelAspect = 1.0f, fieldAspect = 1.0f;
  int stopFrom = -1;  // the first poll answered with stop; -1 never
  int polls = 0;
  bool withQueue = true;  // false: every pass runs on the calling thread

  bool GetDownsampleRatios(int* xn, unsigned* xd, int* yn, unsigned* yd) override {
    *xn = xNum;
    *xd = xDen;
    *yn = yNum;
    *yd = yDen;
    return true;
  }
  float GetPixelAspect() override { return pixelAspect; }
  BankQueue* GetBankQueue() override { return withQueue ? ParamsTestHost::GetBankQueue() : nullptr; }
  float GetFieldRenderingAspectY() override { return fieldAspect; }
  // Only the renderer's own polls between stages (0 of 0, as from a job) are counted and
  // answered; the job queue's progress reports go on.
  bool ProgressReport(int done, int total, bool fromJob) override {
    if (!fromJob || done != 0 || total != 0) return false;
    return polls++ >= stopFrom && stopFrom >= 0;
  }
};

struct Settings {
  int kind = kBlurGaussian;
  std::array<float, 8> amount{};
  bool link = false;
  bool premultiply = false;
};

inline void Fill(BaseKeyFrame& key, const Settings& s) {
  key.SetParamValue(kBlurTypeID, ParameterValue::FromInt(s.kind));
  key.SetParamValue(kLinkVerticalID, ParameterValue::FromInt(s.link ? 1 : 0));
  for (uint32_t i = 0; i < 8; ++i) key.SetParamValue(kRedHorizontalID + i, ParameterValue::FromFloat(s.amount[i]));
  key.SetParamValue(kPremultiplyAlphaID, ParameterValue::FromInt(s.premultiply ? 1 : 0));
}

// Renders source into dest through a key frame holding the settings.
inline void RenderInto(RenderHost& host, const PixWorld& source, const PixWorld& dest, const Settings& s) {
  KeyFrame key(&host);
  Fill(key, s);
  ChannelBlurParams params(&host, dest);
  ChannelBlurRenderer renderer(&host, key, source, dest, params);
  renderer.Render();
}

inline PixWorld Render(RenderHost& host, const PixWorld& source, const Settings& s) {
  PixWorld dest(source.GetWidth(), source.GetHeight());
  RenderInto(host, source, dest, s);
  return dest;
}

// Float results within 1e-5 of the model. Integer levels within two: each of up to four
// stored passes may round the other way at a half in its fixed-point sums, and the next
// pass carries that level along.
inline constexpr double kTolerance = kInteger ? 2.0 : 1e-5;

inline void ExpectMatches(const PixWorld& got, const Planes& want, const std::string& what,
                          double tolerance = kTolerance) {
  const Planes have = PlanesOf(got, want[0].width, want[0].height);
  for (int c = 0; c < 4; ++c) {
    int reported = 0;
    for (long y = 0; y < want[0].height; ++y)
      for (long x = 0; x < want[0].width; ++x) {
        const double g = have[size_t(c)].at(x, y), w = want[size_t(c)].at(x, y);
        if (!(std::fabs(g - w) <= tolerance) && reported++ < 3)
          ADD_FAILURE() << what << ": channel " << c << " at (" << x << ", " << y << ") is " << g << ", expected "
                        << w;
      }
  }
}

inline void ExpectSamePixels(const PixWorld& got, const PixWorld& want, const std::string& what) {
  const Planes a = PlanesOf(got), b = PlanesOf(want);
  for (int c = 0; c < 4; ++c) EXPECT_EQ(a[size_t(c)].v, b[size_t(c)].v) << what << ": channel " << c;
}

}  // namespace channelblurtest
