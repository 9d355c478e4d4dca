// Reading what the spot overlay drew: strokes by colour, strings, and one draw event's calls.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "testhost/DrawRecorder.h"
#include "ui/spot/SpotTestFilter.h"

namespace spottest {

inline bool SameColour(const DRAWBOT_ColorRGBA& c, Pix32 p) {
  auto near = [](float a, uint8_t b) { return std::fabs(a - float(b) / 255.0f) < 1e-3f; };
  return near(c.red, p.red) && near(c.green, p.green) && near(c.blue, p.blue);
}

inline std::vector<testhost::DrawCall> Strokes(const std::vector<testhost::DrawCall>& calls, Pix32 colour) {
  std::vector<testhost::DrawCall> out;
  for (const testhost::DrawCall& call : calls) {
    if (call.mKind == testhost::DrawCall::Kind::kStrokePath && SameColour(call.mColour, colour)) out.push_back(call);
  }
  return out;
}

// The calls of one draw event sent now.
inline std::vector<testhost::DrawCall> DrawNow(HostedSpot& hosted) {
  hosted.recorder.Clear();
  PF_EventExtra draw = hosted.events.Draw();
  EXPECT_EQ(hosted.Send(draw), 0);
  EXPECT_EQ(hosted.recorder.LiveObjects(), 0);
  return hosted.recorder.Calls();
}

}  // namespace spottest
