// The base of every composition-window widget. A widget lives for one host event: whoever
// handles the event builds it, hands it the event and destroys it. What must outlive an event
// (mouse positions, the drag origin, modifier keys, whether a drag runs) is class-wide.
//
// Points handed around as Vector2 are vertical first (x vertical, y horizontal), as ShortPoint
// is; mouse positions arrive as (x, y) integers. Layer coordinates are full-resolution layer
// pixels, frame coordinates the composition window's pixels, where drawing happens.
#pragma once

#include <cstdint>
#include <string>

#include "aesdk/aesdk.h"
#include "aesdk/mac_types.h"
#include "platform/pixels/PixelTypes.h"
#include "platform/math/Geometry.h"

class FilterShell;
class AEDrawContext;
struct XPort;

class AEOverlay {
 public:
  AEOverlay(PF_EventExtra* event, FilterShell& shell);
  virtual ~AEOverlay() = default;
  AEOverlay(const AEOverlay&) = delete;
  AEOverlay& operator=(const AEOverlay&) = delete;

  // ---- the widget's interface ----
  virtual void Draw() = 0;
  // Each answers whether the widget takes the mouse at frame position (x, y).
  virtual bool OnMouseOver(int, int) { return false; }
  virtual bool OnMouseDown(int, int) { return false; }
  virtual bool OnMouseMove(int, int) { return false; }
  virtual bool OnIdle(int, int) { return false; }
  virtual void GetColors(Pix32& normal, Pix32& selected);
  virtual Pix32 GetColor(bool selected);
  virtual void ClearMouseOverState() = 0;
  virtual void SetMouseOverState(int) {}
  virtual int GetMouseOverState() { return 0; }
  virtual bool GetIsDragging() const { return sIsDragging; }
  virtual void SetIsDragging(bool dragging) { sIsDragging = dragging; }
  virtual void SetMouseLast(int x, int y);
  virtual int GetMouseLastX() const { return sMouseLastX; }
  virtual int GetMouseLastY() const { return sMouseLastY; }
  virtual int GetMousePrevX() const { return mMousePrevX; }
  virtual int GetMousePrevY() const { return mMousePrevY; }
  virtual void SetMouseDown(int x, int y) {
    sMouseDownX = x;
    sMouseDownY = y;
  }
  virtual int GetMouseDownX() const { return sMouseDownX; }
  virtual int GetMouseDownY() const { return sMouseDownY; }
  virtual float GetPixelAspect() const;
  // The text followed at once by the value as "%.2f", drawn as the next form draws.
  virtual void DrawLabelGeneric(const std::string& text, int x, int y, float value);
  // A Pascal string with its baseline origin at frame (x, y): light grey over a darker
  // shadow one pixel right and down (no shadow in Premiere Pro).
  virtual void DrawLabelGeneric(const unsigned char* text, int x, int y);
  virtual void SetupXport(XPort&) {}
  virtual void SetdownXport(XPort&) {}

  // ---- modifier keys of the current and the previous event ----
  static void AEO_SetModifiers(int modifiers);
  // 55 command, 56 shift, 58 option; any other key code (the space bar, 49) only through the
  // held-key probe, as the event does not carry it.
  static bool IsKeyPressed(int keyCode);
  // The platform's keyboard state for keys beyond the modifiers; without one (the default,
  // as no host here offers it) such keys are never pressed.
  using HeldKeyProbe = bool (*)(int keyCode);
  static void SetHeldKeyProbe(HeldKeyProbe probe) { sHeldKeyProbe = probe; }
  // The command, shift and option bits of the current event.
  static int GetModifiers();
  static int GetModifiersLast() { return sModifiersLast; }

  // Runs this widget alone for one composition-window event: the tracker overlay first, the
  // pixel chooser's overlay last. Returns a host error code.
  PF_Err HandleStandardOverlayEvent(PF_EventExtra* event, bool clearChooserHover);

  // ---- layer <-> frame through the event's callbacks ----
  // Always writes the frame point (the layer point itself without a layer-to-comp callback).
  static void Layer2CompFrame(const PF_InData* in, const PF_EventExtra* event, const Vector2* layer, Vector2* frame);
  void Layer2CompFrame(const Vector2* layer, Vector2* frame) const;
  Vector2 Layer2CompFrame(const Vector2& layer) const;
  // Writes the layer point only when both frame-to-source and comp-to-layer exist.
  void CompFrame2Layer(const Vector2* frame, Vector2* layer) const;
  // (0, 0) when a callback is missing.
  Vector2 CompFrame2Layer(const Vector2& frame) const;
  // An integer frame position as a 16.16 layer point after the callbacks that exist.
  static void CompFrame2Layer(const PF_InData* in, const PF_EventExtra* event, int x, int y, PF_FixedPoint* layer);
  static void CompFrame2Layer(const PF_InData* in, const PF_EventExtra* event, int x, int y, Vector2* layer);
  // A frame position's layer offset from the layer's centre.
  Vector2 OffsetFromLayerCenter(float x, float y) const;
  // A frame point narrowed to 16 bits, each coordinate truncated (plus 0.5 when rounding)
  // and saturated.
  static ShortPoint ToShortPoint(const Vector2& point, bool round);

  // ---- drawing through the draw event's context, in frame pixels ----
  void AEDrawLine(PF_InData*, PF_EventExtra*, ShortPoint from, ShortPoint to, int style, unsigned char red,
                  unsigned char green, unsigned char blue, int width);
  void AEDrawLine(Vector2 from, Vector2 to, Pix32 colour, int width);
  void AEDrawRect(PF_InData*, PF_EventExtra*, Rect& r, int style, unsigned char red, unsigned char green,
                  unsigned char blue, int width);
  void AEDrawPolygon(PF_InData*, PF_EventExtra*, float* xs, float* ys, int count, int style, unsigned char red,
                     unsigned char green, unsigned char blue, float width);
  void AEDrawCircle(Vector2 centre, float radius, int style, Pix32 stroke, float width, bool fill, Pix32 fillColour);
  void AEDrawArc(Vector2 centre, float radius, float start, float end, Pix32 stroke, float width, bool fill,
                 Pix32 fillColour);
  void AEDrawCircleWithShadow(Vector2 centre, float radius, int style, unsigned char red, unsigned char green,
                              unsigned char blue, float width, unsigned char shadowRed, unsigned char shadowGreen,
                              unsigned char shadowBlue);
  // A circle in layer pixels through the edge point that looks round on non-square pixels.
  void DrawCircleAspectCorrected(PF_InData*, PF_EventExtra*, Vector2 centre, Vector2 edge, Pix32 colour, int style,
                                 int width);
  // An ellipse in layer pixels from its centre and a point on each axis, egg-shaped when egg
  // is not 0.
  void DrawEllipseLayerCoord(PF_InData*, PF_EventExtra*, float cx, float cy, float ax, float ay, float bx, float by,
                             Pix32 colour, int style, float width, float egg);

  int LayerWidth() const { return mLayerWidth; }
  int LayerHeight() const { return mLayerHeight; }
  float DownsampleX() const { return mDownsampleX; }
  float DownsampleY() const { return mDownsampleY; }

  // Forgets the class-wide state (tests, unload).
  static void ResetClassState();

 protected:
  // The draw event's context, or null outside a draw event.
  AEDrawContext* DrawContext() const;
  void MarkHandled() const;
  // A Pascal string with its baseline origin at frame (x, y) in grey (of 0xFFFF).
  void DrawGreyText(const unsigned char* text, int x, int y, uint16_t grey);
  static constexpr uint16_t kShadowGrey = 0x8000, kLabelGrey = 0xEA00;
  FilterShell& Shell() const { return mShell; }
  PF_EventExtra* Event() const { return mEvent; }
  PF_InData* InData() const { return mInData; }

  PF_EventExtra* mEvent;
  PF_InData* mInData;
  FilterShell& mShell;
  int32_t mLayerWidth = 0;
  int32_t mLayerHeight = 0;
  float mDownsampleX = 1.0f;
  float mDownsampleY = 1.0f;
  int32_t mLineWidth = 1;
  int32_t mMousePrevX = 0;
  int32_t mMousePrevY = 0;

  static bool sIsDragging;
  static int32_t sMouseLastX, sMouseLastY;
  static int32_t sMouseDownX, sMouseDownY;
  static int32_t sModifiers, sModifiersLast;
  static HeldKeyProbe sHeldKeyProbe;
};

namespace SoftMask {
// Moves the unit-circle point (a, b) along its direction from the centre onto the curve
// first^2 + second^2 - egg * first * second^2 = 1 (a point with b = 0 stays).
void EggShapeEllipseDistortion(float* first, float* second, float a, float b, float egg);
}  // namespace SoftMask
