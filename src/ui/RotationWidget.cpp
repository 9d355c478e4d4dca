/*
 * Runs a dial that edits one angle parameter by dragging the tip of its hand. A press saves the
 * starting rotation and mouse angle, each drag event updates a continuous mouse angle, and the
 * parameter is rewritten from the difference. Drawing uses the same saved values for the starting
 * line, the swept arc and the delta label. The hover and drag values are static, so they carry
 * over to the dial object built for the next event.
 */
#include "ui/RotationWidget.h"

#include <cmath>
#include <cstdio>
#include <string>

#include "platform/math/Saturate.h"
#include "platform/strings/PStrings.h"
#include "resample/geometry/Transform2Df.h"
#include "shell/FilterShell.h"
#include "ui/XYMasterOverlayData.h"

int RotationWidget::mMouseOverState = 0;
// The rotation is in degrees and includes the offset; the two mouse angles are in radians.
float RotationWidget::mRotationOrig = 0.0f;
float RotationWidget::mMouseAngleOrig = 0.0f;
float RotationWidget::mMouseAnglePrev = 0.0f;

namespace {

constexpr float kTwoPi = float(2.0 * M_PI);
constexpr float kPi = float(M_PI);
constexpr float kDegrees = float(M_PI / 180.0);
constexpr float kTipHit = 4.0f;
constexpr float kSnap = 45.0f;
constexpr int kDeltaLabelDrop = 11;
constexpr uint16_t kWhite = 0xFFFF;

float Length(Vector2 v) { return std::hypot(v.x, v.y); }

}  // namespace

RotationWidget::RotationWidget(PF_EventExtra* event, FilterShell& shell, int param, float offset, Pix32 colour,
                               RotationWidgetRadius radius, int centreParam)
    : AEOverlay(event, shell), mColor(colour), mRadiusKind(radius), mParam(param), mOffset(offset) {
  const float w = float(shell.FullResPixelWidth());
  const float h = float(shell.FullResPixelHeight());
  // The centre is in full-resolution pixels. A centre parameter takes two consecutive numbers,
  // horizontal then vertical, each a fraction of the size: 0.25 of a height of 1080 is 270.
  if (centreParam == -1) {
    mCenter = {h * 0.5f, w * 0.5f};
  } else {
    mCenter = {h * shell.GetParamY(uint32_t(centreParam) + 1), w * shell.GetParamX(uint32_t(centreParam))};
  }
  // A dial built for this event compares the hover with where the mouse was last seen, so a
  // hover without movement asks for no redraw.
  mMousePrevX = GetMouseLastX();
  mMousePrevY = GetMouseLastY();
}

Vector2 RotationWidget::GetCenter() { return Layer2CompFrame(mCenter); }

int RotationWidget::GetRadius() {
  switch (mRadiusKind) {
    case kRotationRadiusSmall: return 35;
    case kRotationRadiusLarge: return 75;
    default: return 55;
  }
}

// The shown angle includes the offset, so a parameter of 10 with an offset of 90 reads 100.
// OnMouseMove takes the offset off again before writing.
float RotationWidget::GetRotation() { return mShell.GetParamFloat(uint32_t(mParam)) + mOffset; }

float RotationWidget::GetRotationOrig() { return mRotationOrig; }

Vector2 RotationWidget::CalcTipHandleCenter(float degrees, Vector2 const& centre) {
  const float a = degrees * kDegrees;
  const float r = float(GetRadius());
  // Zero degrees points up and angles grow clockwise. Around (100, 100) with radius 55, 0 degrees
  // gives (45, 100) and 90 degrees gives (100, 155), vertical first.
  return {centre.x - r * std::cos(a), centre.y + r * std::sin(a)};
}

float RotationWidget::CalcMouseAngleBasic(Vector2 p) {
  const Vector2 c = GetCenter();
  // Measured anticlockwise from the right, opposite to the dial; the minus sign is there because
  // screen y runs down. Straight above the centre is a quarter turn, pi / 2.
  float angle = std::atan2(-(p.x - c.x), p.y - c.y);
  if (angle < 0.0f) angle += kTwoPi;
  return angle;
}

float RotationWidget::CalcNewMouseAngle(float prev, Vector2 p) {
  const float basic = CalcMouseAngleBasic(p);
  // Reduces prev to a single turn so it can be compared with the new angle, then takes the shorter
  // way round. In degrees, prev 350 and a new angle of 10 differ by -340, which becomes +20 and
  // returns 370. The total can therefore pass a full turn, but a jump of more than half a turn
  // between two events counts as the opposite direction.
  const float reduced = prev - std::floor(prev / kTwoPi) * kTwoPi;
  float d = basic - reduced;
  if (d > kPi) {
    d -= kTwoPi;
  } else if (d < -kPi) {
    d += kTwoPi;
  }
  return prev + d;
}

bool RotationWidget::CalcMouseOverTipHandle(int x, int y) {
  const Vector2 tip = CalcTipHandleCenter(GetRotation(), GetCenter());
  return Length(Vector2{float(y) - tip.x, float(x) - tip.y}) < kTipHit + mTipRadius;
}

bool RotationWidget::CalcMouseOverStatus(int x, int y) {
  const bool over = CalcMouseOverTipHandle(x, y);
  mMouseOverState = over ? 1 : 0;
  return over;
}

bool RotationWidget::OnMouseOver(int x, int y) {
  const int before = mMouseOverState;
  const bool over = CalcMouseOverStatus(x, y);
  const bool moved = x != GetMousePrevX() || y != GetMousePrevY();
  if (mMouseOverState != before || (mMouseOverState == 1 && moved)) MarkHandled();
  return over;
}

bool RotationWidget::OnMouseDown(int x, int y) {
  if (!CalcMouseOverStatus(x, y) || mEvent == nullptr) return false;
  mRotationOrig = GetRotation();
  // Both angles start equal, so a drag event without movement leaves the rotation as it was.
  mMouseAngleOrig = mMouseAnglePrev = CalcMouseAngleBasic(Vector2{float(y), float(x)});
  mEvent->u.do_click.send_drag = 1;
  MarkHandled();
  return true;
}

bool RotationWidget::OnMouseMove(int x, int y) {
  if (mMouseOverState != 1 || mEvent == nullptr) return false;
  mMouseAnglePrev = CalcNewMouseAngle(mMouseAnglePrev, Vector2{float(y), float(x)});
  // Subtracted because mouse angles grow anticlockwise and the rotation clockwise: moving from the
  // top to the right is -90 degrees of mouse travel and adds 90.
  float v = mRotationOrig - (mMouseAnglePrev - mMouseAngleOrig) * 180.0f / kPi;
  // Rounds to the nearest multiple of 45, halves upward: 67 gives 45 and 67.5 gives 90. The shown
  // angle is snapped, so with an offset the stored value need not be a multiple.
  if ((mEvent->u.do_click.modifiers & PF_Mod_SHIFT_KEY) != 0) v = std::floor((v + kSnap * 0.5f) / kSnap) * kSnap;
  xyoverlay::WriteValue(mShell, mParam, v - mOffset);
  MarkHandled();
  if (mEvent->u.do_click.last_time) {
    // Reset only after the final value is written; a zero state then makes further moves return at
    // once.
    mMouseOverState = 0;
    mRotationOrig = mMouseAngleOrig = mMouseAnglePrev = 0.0f;
  }
  return true;
}

std::string RotationWidget::FormatAngle(float value) {
  char text[64];
  const float magnitude = std::fabs(value);
  // From a full turn on, the text splits into turns and a remainder that share the sign: 750 gives
  // "2 x 30.0" and -750 gives "-2 x -30.0". Below that it is plain degrees.
  if (magnitude >= 360.0f) {
    const int sign = value < 0.0f ? -1 : 1;
    const int turns = TruncateToInt32(double(magnitude) / 360.0);
    const float remainder = float(sign) * (magnitude - float(turns) * 360.0f);
    std::snprintf(text, sizeof text, "%d x %.1f", sign * turns, double(remainder));
  } else {
    std::snprintf(text, sizeof text, "%.1f", double(value));
  }
  return text;
}

void RotationWidget::DrawLabel(unsigned char* prefix, int x, int y, float value) {
  if (DrawContext() == nullptr || prefix == nullptr) return;
  unsigned char label[256];
  PStringCopy(prefix, label);
  unsigned char number[256];
  C2PString(FormatAngle(value), number);
  PStringConcat(label, number);
  DrawGreyText(label, x + 10, y + 1, kShadowGrey);
  DrawGreyText(label, x + 9, y, kWhite);
}

void RotationWidget::DrawNorthLine(Pix32 const& colour, float degrees, Vector2 const& centre) {
  // Screen offsets (x, y), y down; turning by minus the angle runs clockwise on screen.
  const Transform2Df turn = Transform2Df().rotate(-degrees * kDegrees);
  float hubX = 0.0f, hubY = 0.0f, endX = 0.0f, endY = 0.0f;
  // The line starts at the hub's edge, not the centre, so the hub circle stays open.
  turn.Apply(0.0f, -mHubRadius, hubX, hubY);
  turn.Apply(0.0f, -float(GetRadius()), endX, endY);
  AEDrawLine(Vector2{centre.x + hubY, centre.y + hubX}, Vector2{centre.x + endY, centre.y + endX}, colour,
             mMouseOverState == 1 ? 2 : 1);
}

void RotationWidget::DrawTipHandle(Pix32 const& colour, float degrees, Vector2 const& centre) {
  AEDrawCircle(CalcTipHandleCenter(degrees, centre), mTipRadius, 0, colour, 1.0f, true, colour);
}

void RotationWidget::Draw() {
  const Vector2 c = GetCenter();
  const bool hovered = mMouseOverState == 1;
  const bool dragging = GetIsDragging() && hovered;
  const Pix32 active = hovered ? GetColor(true) : mColor;
  const float width = hovered ? 2.0f : 1.0f;
  const float rotation = GetRotation();
  // Drawn first, so the current hand lies over the starting one where they meet.
  if (dragging) DrawNorthLine(mColor, GetRotationOrig(), c);
  DrawNorthLine(active, rotation, c);
  AEDrawCircle(c, mHubRadius, 0, active, width, false, active);
  if (dragging) {
    // Taking off 90 restates the angle with zero at the right instead of the top, so a dial angle
    // of 90 becomes 0.
    AEDrawArc(c, float(GetRadius()), GetRotationOrig() - 90.0f, rotation - 90.0f, active, width, false, active);
  }
  DrawTipHandle(active, rotation, c);
  if (hovered) {
    const Vector2 t = CalcTipHandleCenter(rotation, c);
    const int tx = TruncateToInt32(double(t.y)), ty = TruncateToInt32(double(t.x));
    std::string name;
    mShell.GetParamName(name, uint32_t(mParam));
    unsigned char prefix[256];
    C2PString(name + ": ", prefix);
    DrawLabel(prefix, tx, ty, rotation);
    if (dragging) {
      C2PString("Delta: ", prefix);
      // The difference is not wrapped, so a drag from 10 to 400 degrees reads "1 x 30.0".
      DrawLabel(prefix, tx, ty + kDeltaLabelDrop, rotation - GetRotationOrig());
    }
  }
  MarkHandled();
}
