// The drawing surface of one draw event: the host's drawing suites over the event's window.
// Custom controls and their widgets paint through it in the control's own coordinates
// (relative) or in window coordinates (absolute). It owns no pixels.
//
// Effect-control widgets and curve strokes paint rectangles, text, pictures, images and
// pen-and-path curves; the overlays add lines, circles, arcs, polygons and outlined rectangles.
#pragma once

#include <cstdint>

#include "aesdk/aesdk.h"
#include "aesdk/drawbot.h"
#include "aesdk/mac_types.h"
#include "platform/pixels/PixelTypes.h"
#include "platform/math/Geometry.h"

class FilterShell;

enum _CoordType : int32_t { kCoordRelative = 0, kCoordAbsolute = 1 };

// Pixels handed to DrawImage: 8-bit alpha, red, green, blue (straight), top row first.
struct ArgbPixels {
  const uint8_t* base = nullptr;
  int32_t width = 0;
  int32_t height = 0;
  int32_t rowBytes = 0;
};

class AEDrawContext {
 public:
  // Throws the failure as an integer: 512 without shell, event or call records, 516 when a
  // drawing suite is missing, -50 without a drawing reference, supplier or surface.
  AEDrawContext(FilterShell* shell, PF_EventExtra* event);
  virtual ~AEDrawContext();
  AEDrawContext(const AEDrawContext&) = delete;
  AEDrawContext& operator=(const AEDrawContext&) = delete;

  void PaintRect(ShortRect r, const RGBColor& colour, _CoordType coords);
  // The host paints the control's background itself: nothing to do.
  void EraseRect(ShortRect, _CoordType) {}
  // Four strips of the given width lying inside r.
  void StrokeRect(ShortRect r, const RGBColor& colour, int width, _CoordType coords);
  // A Pascal string with its origin at r's bottom-left corner, in the host's default font
  // (the font name is not used).
  void DrawText(const unsigned char* text, const unsigned char* font, ShortRect r, const RGBColor& colour,
                _CoordType coords);
  // The same with its origin at the point.
  void DrawText(const unsigned char* text, const unsigned char* font, ShortPoint origin, const RGBColor& colour,
                _CoordType coords);
  // A user-interface picture at its own size with its top-left corner at r's.
  void DrawPict(int pictureID, bool unused, ShortRect r, _CoordType coords);
  // An image at its own size with its top-left corner at r's top-left (r read top, left,
  // bottom, right).
  void DrawImage(const ArgbPixels& image, Rect r, _CoordType coords);

  // The current pen and path, kept between calls for strokes drawn piece by piece.
  void SetupPen(int unused, unsigned char red, unsigned char green, unsigned char blue, float width);
  void SetdownPen();
  void AEMoveTo(float h, float v, _CoordType coords);
  void AELineTo(float h, float v, _CoordType coords);
  void AEStrokePath();
  void SetdownPath();

  // Shapes. Centres (Vector2) are vertical first; Pix32 alpha is ignored (shapes are opaque).
  // The line draws with its own pen and path and leaves the current ones alone. The others
  // take the current-pen slot, releasing a pen SetupPen left there, and leave no current pen;
  // the polygon and the rectangle also stroke a path left open by AEMoveTo/AELineTo together
  // with their own outline and leave no current path, so a pen-and-path curve must be stroked
  // before them.
  void AEDrawLine(ShortPoint from, ShortPoint to, int unused, unsigned char red, unsigned char green,
                  unsigned char blue, int width, _CoordType coords);
  void AEDrawCircle(Vector2 centre, float radius, int unused, Pix32 stroke, float width, bool fill, Pix32 fillColour,
                    _CoordType coords);
  // The circle as wide as r, centred in it (r's height does not change the radius).
  void AEDrawCircle(ShortRect r, int unused, Pix32 stroke, float width, bool fill, Pix32 fillColour,
                    _CoordType coords);
  // Angles in degrees; a sweep of 360 or more is the whole circle.
  void AEDrawArc(Vector2 centre, float radius, float startAngle, float endAngle, Pix32 stroke, float width, bool fill,
                 Pix32 fillColour, _CoordType coords);
  // A closed outline through (xs[i], ys[i]); nothing without both arrays or without a point.
  void AEDrawPolygon(const float* xs, const float* ys, int count, int unused, unsigned char red, unsigned char green,
                     unsigned char blue, float width, _CoordType coords);
  // r is read as x1, y1, x2, y2 (its top and bottom fields horizontal), as the overlays fill it.
  void AEDrawRect(const Rect& r, int unused, unsigned char red, unsigned char green, unsigned char blue, int width,
                  _CoordType coords);

  const PF_EventExtra* GetEvent() const { return mEvent; }

 private:
  ShortRect Translate(ShortRect r, _CoordType coords) const;
  // Whether r (window coordinates) overlaps the control's current frame.
  bool IsVisible(const ShortRect& r) const;
  void ReleaseSuites();
  bool EnsurePath();
  DRAWBOT_PointF32 TranslatePoint(float h, float v, _CoordType coords) const;
  // Integer coordinates translate in 16-bit arithmetic, as the rectangles do.
  DRAWBOT_PointF32 TranslateShort(int16_t h, int16_t v, _CoordType coords) const;
  // Makes the current pen, releasing one left there.
  void MakeCurrentPen(const DRAWBOT_ColorRGBA& colour, float width);
  // Strokes the current path with the current pen, then releases both.
  void StrokeAndReleaseCurrent();
  void DrawArcPath(Vector2 centre, float radius, float start, float sweep, Pix32 stroke, float width, bool fill,
                   Pix32 fillColour, _CoordType coords);

  PF_EventExtra* mEvent = nullptr;
  FilterShell* mShell = nullptr;
  PF_InData* mInData = nullptr;
  PF_OutData* mOutData = nullptr;
  const DRAWBOT_DrawSuite1* mDrawSuite = nullptr;
  const DRAWBOT_SupplierSuite1* mSupplierSuite = nullptr;
  const DRAWBOT_SurfaceSuite1* mSurfaceSuite = nullptr;
  const DRAWBOT_PathSuite1* mPathSuite = nullptr;
  DRAWBOT_DrawRef mDrawRef = nullptr;
  DRAWBOT_SupplierRef mSupplier = nullptr;
  DRAWBOT_SurfaceRef mSurface = nullptr;
  DRAWBOT_PathRef mPath = nullptr;
  DRAWBOT_PenRef mPen = nullptr;
};

// The shell's draw-context hooks: a context for the event, or null when one cannot be had.
AEDrawContext* CreateAEDrawContext(FilterShell& shell, PF_EventExtra* event);
void DeleteAEDrawContext(AEDrawContext* context);
