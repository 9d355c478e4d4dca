/*
 * Computes the oval's geometry from the parameters, builds the parts from it and passes mouse
 * events to one of them. Placement has to run first, since the parts take their points from the
 * data at construction. Mouse-down picks the part and stores it in the class-wide state, and moves
 * follow that state without a new hit test, so a drag stays with its part when the pointer leaves
 * it.
 */
#include "ui/XYMasterOverlay.h"

#include <algorithm>

#include "shell/FilterShell.h"
#include "ui/ScaleableOvalWidget.h"
#include "ui/XYCircleWidget.h"

int XYMasterOverlay::mMouseOverState = XYMasterOverlay::kNone;

namespace {

constexpr float kSmallestValue = 0.0001f;

// value / displayMaximum, or 0 for a parameter without a display range.
float Factor(float value, float displayMaximum) { return displayMaximum > 0.0f ? value / displayMaximum : 0.0f; }

}  // namespace

XYMasterOverlay::XYMasterOverlay(PF_EventExtra* event, FilterShell& shell, XYMasterOverlayData& data)
    : AEOverlay(event, shell), mData(data) {
  PlaceAxisPoints(data);
  // mData was copied before placement, so it is copied again to pick up the points before the
  // parts are built.
  mData = data;
  if (mData.mType == kXYMasterXY) {
    mXGrip = std::make_unique<XYCircleWidget>(event, shell, mData, mData.mCenter, mData.mXPoint, kDragHorizontal,
                                              mData.mXParam);
    mYGrip = std::make_unique<XYCircleWidget>(event, shell, mData, mData.mCenter, mData.mYPoint, kDragVertical,
                                              mData.mYParam);
  }
  mOval = std::make_unique<ScaleableOvalWidget>(event, shell, mData);
}

// Defined here because the header merely forward-declares the parts, and unique_ptr needs complete
// types to delete them.
XYMasterOverlay::~XYMasterOverlay() {
  mOval.reset();
  mYGrip.reset();
  mXGrip.reset();
}

void XYMasterOverlay::PlaceAxisPoints(XYMasterOverlayData& data) {
  const float w = float(mShell.FullResPixelWidth());
  const float h = float(mShell.FullResPixelHeight());
  // A point parameter keeps its vertical half under the next identifier.
  if (data.mCenterParam > 0) {
    data.mCenter = {h * mShell.GetParamY(uint32_t(data.mCenterParam) + 1), w * mShell.GetParamX(uint32_t(data.mCenterParam))};
  } else {
    data.mCenter = {h * data.mDefaultCenter.x, w * data.mDefaultCenter.y};
  }
  const float m = xyoverlay::FloorRadius(data);
  const float span = xyoverlay::RadiusSpan(data, h);
  float rX = m, rY = m;
  if (data.mType == kXYMasterXY) {
    float d = 1.0f;
    if (data.HasMaster()) {
      const float master = std::max(mShell.GetParamFloat(uint32_t(data.mMasterParam)), kSmallestValue);
      // Values are clamped to the maximum but divided by the display maximum, so a factor can
      // exceed 1 when the parameter goes beyond its slider.
      d = Factor(xyoverlay::Clamp(master, 0.0f, data.mMasterMax), data.mMasterDisplayMax);
    }
    const float x = std::max(mShell.GetParamFloat(uint32_t(data.mXParam)), kSmallestValue);
    const float y = std::max(mShell.GetParamFloat(uint32_t(data.mYParam)), kSmallestValue);
    // With no floor, a span of 300, a master factor of 0.5 and X at 80 of 100, rX is 300 * 0.5 *
    // 0.8 = 120.
    rX = m + span * d * Factor(xyoverlay::Clamp(x, 0.0f, data.mXMax), data.mXDisplayMax);
    rY = m + span * d * Factor(xyoverlay::Clamp(y, 0.0f, data.mYMax), data.mYDisplayMax);
  } else if (data.HasMaster()) {
    const float v = xyoverlay::Clamp(mShell.GetParamFloat(uint32_t(data.mMasterParam)), data.mMasterMin, data.mMasterMax);
    const float range = data.mMasterDisplayMax - data.mMasterMin;
    rX = rY = m + span * (range > 0.0f ? (v - data.mMasterMin) / range : 0.0f);
  }
  const float par = GetPixelAspect();
  // Dividing by the pixel aspect turns the radius into layer pixels: 120 at an aspect of 2 is 60
  // pixels. An aspect of 0 leaves it undivided.
  data.mXPoint = {data.mCenter.x, data.mCenter.y + (par != 0.0f ? rX / par : rX)};
  data.mYPoint = {data.mCenter.x + rY, data.mCenter.y};
}

bool XYMasterOverlay::OnMouseOver(int x, int y) {
  const int before = mMouseOverState;
  mMouseOverState = kNone;
  // The grips come before the oval, whose outline runs close by and would otherwise take their
  // hits. They exist just for the type with separate sizes, so the enabled test must precede the
  // pointer's use.
  if (IsEnabledX() && mXGrip->OnMouseOver(x, y)) {
    mMouseOverState = kXGrip;
  } else if (IsEnabledY() && mYGrip->OnMouseOver(x, y)) {
    mMouseOverState = kYGrip;
  } else if (mOval->OnMouseOver(x, y)) {
    mMouseOverState = kOval;
  }
  if (mMouseOverState != before) MarkHandled();
  return mMouseOverState != kNone;
}

bool XYMasterOverlay::OnMouseDown(int x, int y) {
  if (IsEnabledX() && mXGrip->OnMouseOver(x, y)) {
    // Set before the part sees the press, since OnMouseMove chooses its target by this state.
    SetMouseOverState(kXGrip);
    return mXGrip->OnMouseDown(x, y);
  }
  if (IsEnabledY() && mYGrip->OnMouseOver(x, y)) {
    SetMouseOverState(kYGrip);
    return mYGrip->OnMouseDown(x, y);
  }
  if (mOval->OnMouseOver(x, y)) {
    SetMouseOverState(kOval);
    return mOval->OnMouseDown(x, y);
  }
  return false;
}

bool XYMasterOverlay::OnMouseMove(int x, int y) {
  AEOverlay* part = nullptr;
  switch (GetMouseOverState()) {
    case kXGrip: part = mXGrip.get(); break;
    case kYGrip: part = mYGrip.get(); break;
    case kOval: part = mOval.get(); break;
    default: return false;
  }
  if (part == nullptr) return false;
  // The oval refuses a move while its own state is 0, and a newly built one starts there, so the
  // class-wide state is handed on first.
  part->SetMouseOverState(mMouseOverState);
  return part->OnMouseMove(x, y);
}

void XYMasterOverlay::Draw() {
  // Each part compares the shared state with its own number to decide on highlighting. The oval is
  // drawn first so that the grips lie on top.
  mOval->SetMouseOverState(mMouseOverState);
  mOval->Draw();
  if (IsEnabledY()) {
    mYGrip->SetMouseOverState(mMouseOverState);
    mYGrip->Draw();
  }
  if (IsEnabledX()) {
    mXGrip->SetMouseOverState(mMouseOverState);
    mXGrip->Draw();
  }
}
