// The host's drawing suites for custom user interfaces, recording instead of drawing: every
// rectangle, path fill and stroke (with its moves, lines and arcs), string and image a module
// paints during a draw event becomes a DrawCall a test can inspect, and a recording can be
// rendered to a PNG for a person to look at.
//
// A draw event's context leads to its recorder: Context() is a window context whose
// host_context is the recorder, and the custom-UI suite hands out that recorder as the
// drawing reference. Pens, brushes, fonts, images and paths are counted until released.
#pragma once

#include <cstdint>
#include <filesystem>
#include <mutex>
#include <string>
#include <vector>

#include "aesdk/drawbot.h"
#include "aesdk/pf_event.h"

namespace testhost {

class SuiteRegistry;

struct DrawPathStep {
  enum class Kind { kMove, kLine, kArc, kClose };
  Kind mKind = Kind::kMove;
  float mX = 0.0f;  // the point, or the arc's centre
  float mY = 0.0f;
  float mRadius = 0.0f;
  float mStart = 0.0f;  // degrees
  float mSweep = 0.0f;
};

struct DrawCall {
  enum class Kind { kPaintRect, kFillPath, kStrokePath, kDrawString, kDrawImage };
  Kind mKind = Kind::kPaintRect;
  DRAWBOT_ColorRGBA mColour{};  // of the rectangle, brush or pen
  DRAWBOT_RectF32 mRect{};
  float mPenSize = 0.0f;
  DRAWBOT_FillType mFillType = kDRAWBOT_FillType_Winding;
  std::vector<DrawPathStep> mPath;
  std::u16string mText;
  float mFontSize = 0.0f;
  DRAWBOT_PointF32 mOrigin{};
  // Images: the layout handed over and the pixels as straight R, G, B, A bytes.
  DRAWBOT_PixelLayout mLayout = 0;
  int32_t mImageWidth = 0;
  int32_t mImageHeight = 0;
  std::vector<uint8_t> mRgba;
  float mOpacity = 1.0f;
};

class DrawRecorder {
 public:
  static constexpr float kDefaultFontSize = 11.0f;

  DrawRecorder();
  ~DrawRecorder();
  DrawRecorder(const DrawRecorder&) = delete;
  DrawRecorder& operator=(const DrawRecorder&) = delete;

  // The effect-window context to put into a draw event.
  PF_ContextH Context() { return &mContext; }

  std::vector<DrawCall> Calls() const;
  void Clear();
  // Objects made by the supplier and not yet released.
  int64_t LiveObjects() const;
  // Calls on objects already released or never made.
  int64_t Misuses() const;

  // The recording painted over a background, for the window area given: area.right -
  // area.left by area.bottom - area.top RGBA bytes, top row first. Strings show in a small
  // bitmap font on the baseline, an outlined box for each character it lacks (the host's
  // fonts are not drawn).
  std::vector<uint8_t> Rasterize(const PF_LRect& area, DRAWBOT_ColorRGBA background) const;
  // Rasterize written as NAME.png into the snapshots folder beside the test program.
  std::filesystem::path WritePng(const std::string& name, const PF_LRect& area, DRAWBOT_ColorRGBA background) const;

  // ---- for the suite functions ----
  static DrawRecorder* FromContext(PF_ContextH context);
  static DrawRecorder* FromRef(const void* ref);
  void Add(DrawCall call);
  void CountObject(int delta);
  void CountMisuse();

 private:
  PF_Context mContext{};
  mutable std::mutex mMutex;
  std::vector<DrawCall> mCalls;
  int64_t mLiveObjects = 0;
  int64_t mMisuses = 0;
};

// Offers the custom-UI suite and the four drawing suites.
void OfferDrawingSuites(SuiteRegistry& registry);

}  // namespace testhost
