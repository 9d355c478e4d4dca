// The drawing surface of one draw event: the host's drawing suites over the event's window.
// Custom controls and their widgets paint through it in the control's own coordinates
// (relative) or in window coordinates (absolute). It owns no pixels.
//
// This holds what the effect-control widgets and curve strokes need: rectangles, text,
// pictures, images and the current pen and path. The overlay shapes (circles, arcs, polygons,
// outlined rectangles) come with the overlays that draw them.
#pragma once

#include <cstdint>

#include "aesdk/aesdk.h"
#include "aesdk/drawbot.h"
#include "aesdk/mac_types.h"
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

  const PF_EventExtra* GetEvent() const { return mEvent; }

 private:
  ShortRect Translate(ShortRect r, _CoordType coords) const;
  // Whether r (window coordinates) overlaps the control's current frame.
  bool IsVisible(const ShortRect& r) const;
  void ReleaseSuites();
  bool EnsurePath();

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
