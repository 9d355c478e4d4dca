/*
 * Paints for one host draw event through four drawing suites that the constructor acquires and the
 * destructor gives back. Rectangles, text, pictures and images are moved to window coordinates and
 * drawn at once, with no host object kept afterwards. Pen-and-path strokes instead build up in
 * mPen and mPath, which stay between calls until a setdown or a shape takes them over. A failed
 * constructor throws an integer that CreateAEDrawContext turns into null, so drawing methods can
 * rely on the suites, supplier and surface. When the host cannot create an object, the drawing
 * that needs it is silently skipped.
 */
#include "shell/controls/AEDrawContext.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "aesdk/aefx_suite.h"
#include "platform/pictures/StResPicture.h"
#include "platform/strings/PStrings.h"
#include "shell/FilterShell.h"

namespace {

constexpr int32_t kNoContext = -50;

// Host colours run from 0 to 1, so each 16-bit channel is divided by its maximum: 65535 becomes
// 1.0 and 13107 becomes 0.2. Alpha is fixed at 1, which makes everything painted from an RGBColor
// opaque.
DRAWBOT_ColorRGBA ToDrawbot(const RGBColor& c) {
  return {c.red / 65535.0f, c.green / 65535.0f, c.blue / 65535.0f, 1.0f};
}

DRAWBOT_ColorRGBA ToDrawbot(unsigned char r, unsigned char g, unsigned char b) {
  return {r / 255.0f, g / 255.0f, b / 255.0f, 1.0f};
}

DRAWBOT_ColorRGBA ToDrawbot(const Pix32& c) { return ToDrawbot(c.red, c.green, c.blue); }

// The sum is formed in 32 bits and then cut to 16, so it wraps instead of saturating: 32000 + 1000
// comes out as -32536.
int16_t Add16(int32_t a, int32_t b) { return static_cast<int16_t>(a + b); }

// The suite type is deduced from the member passed in, so the name must be the one that belongs to
// that type; the cast cannot check it. Version 1 is fixed here and must stay equal to the version
// ReleaseSuites gives back.
template <typename Suite>
PF_Err Acquire(PF_InData* in, PF_OutData* out, const char* name, const Suite*& suite) {
  void* table = nullptr;
  const PF_Err err = AEFX_AcquireSuite(in, out, name, 1, nullptr, &table);
  suite = static_cast<const Suite*>(table);
  return err;
}

}  // namespace

AEDrawContext::AEDrawContext(FilterShell* shell, PF_EventExtra* event) : mEvent(event), mShell(shell) {
  if (mShell == nullptr || mEvent == nullptr) throw int32_t{PF_Err_INTERNAL_STRUCT_DAMAGED};
  mInData = mShell->GetInData();
  mOutData = mShell->GetOutData();
  if (mInData == nullptr || mOutData == nullptr) throw int32_t{PF_Err_INTERNAL_STRUCT_DAMAGED};
  // Each later acquisition runs only while err is 0, so the first failure is the one thrown. The
  // members after it are still null, and ReleaseSuites skips those.
  PF_Err err = Acquire(mInData, mOutData, kDRAWBOT_DrawSuite, mDrawSuite);
  if (err == 0) err = Acquire(mInData, mOutData, kDRAWBOT_SupplierSuite, mSupplierSuite);
  if (err == 0) err = Acquire(mInData, mOutData, kDRAWBOT_SurfaceSuite, mSurfaceSuite);
  if (err == 0) err = Acquire(mInData, mOutData, kDRAWBOT_PathSuite, mPathSuite);
  if (err != 0) {
    // A constructor that throws never gets its destructor run, so suites already acquired must be
    // returned here.
    ReleaseSuites();
    throw int32_t{err};
  }
  const PF_EffectCustomUISuite1* customUI = nullptr;
  const SPBasicSuite* basic = mInData->pica_basicP;
  const void* table = nullptr;
  if (basic != nullptr && basic->AcquireSuite(kPFEffectCustomUISuite, kPFEffectCustomUISuiteVersion1, &table) == 0) {
    customUI = static_cast<const PF_EffectCustomUISuite1*>(table);
  }
  // From here ok carries the result of a chain: a drawing reference first, then the supplier and
  // surface obtained from it. The && stops at the first failure, so no call is made with a null
  // reference. A host without the custom UI suite fails in the same way.
  bool ok = false;
  if (customUI != nullptr) {
    ok = customUI->PF_GetDrawingReference(mEvent->contextH, &mDrawRef) == 0 && mDrawRef != nullptr;
    // This suite is needed for just the one call above and is returned whether or not that call
    // succeeded. It is not held in a member, so ReleaseSuites would not return it.
    basic->ReleaseSuite(kPFEffectCustomUISuite, kPFEffectCustomUISuiteVersion1);
  }
  ok = ok && mDrawSuite->GetSupplier(mDrawRef, &mSupplier) == 0 && mSupplier != nullptr;
  ok = ok && mDrawSuite->GetSurface(mDrawRef, &mSurface) == 0 && mSurface != nullptr;
  if (!ok) {
    ReleaseSuites();
    throw int32_t{kNoContext};
  }
}

// The path and pen go first because they are released through mSupplierSuite. Once ReleaseSuites
// has cleared that pointer, both setdown methods would skip the release and the host objects would
// leak.
AEDrawContext::~AEDrawContext() {
  SetdownPath();
  SetdownPen();
  ReleaseSuites();
}

void AEDrawContext::ReleaseSuites() {
  // A null suite is skipped, which lets this run after a partly failed constructor. It also makes
  // a second call harmless, since the members are cleared at the end.
  const auto release = [this](const void*& suite, const char* name) {
    if (suite != nullptr && mInData != nullptr && mInData->pica_basicP != nullptr) {
      mInData->pica_basicP->ReleaseSuite(name, 1);
    }
    suite = nullptr;
  };
  // The lambda takes a reference to an untyped pointer, which the typed members cannot bind to, so
  // it works on copies. Its clearing therefore reaches the copies alone, and the members are set
  // to null separately below.
  const void* draw = mDrawSuite;
  const void* supplier = mSupplierSuite;
  const void* surface = mSurfaceSuite;
  const void* path = mPathSuite;
  release(draw, kDRAWBOT_DrawSuite);
  release(supplier, kDRAWBOT_SupplierSuite);
  release(surface, kDRAWBOT_SurfaceSuite);
  release(path, kDRAWBOT_PathSuite);
  mDrawSuite = nullptr;
  mSupplierSuite = nullptr;
  mSurfaceSuite = nullptr;
  mPathSuite = nullptr;
}

// Relative coordinates count from the frame's top-left corner. With a frame at top 40, left 10,
// the rectangle top 5, left 5, bottom 15, right 25 becomes 45, 15, 55, 35; absolute ones pass
// through unchanged.
ShortRect AEDrawContext::Translate(ShortRect r, _CoordType coords) const {
  if (coords != kCoordRelative) return r;
  const PF_LRect& frame = mEvent->effect_win.current_frame;
  return {Add16(r.top, frame.top), Add16(r.left, frame.left), Add16(r.bottom, frame.top), Add16(r.right, frame.left)};
}

// Intersects r with the frame and asks for a positive width and height, so an empty rectangle or
// one that merely touches an edge counts as hidden. With a frame from 0 to 100 across, a rectangle
// from 100 to 120 leaves 100 - 100 = 0. Callers must translate r first.
bool AEDrawContext::IsVisible(const ShortRect& r) const {
  const PF_LRect& frame = mEvent->effect_win.current_frame;
  const int16_t top = std::max<int16_t>(r.top, static_cast<int16_t>(frame.top));
  const int16_t left = std::max<int16_t>(r.left, static_cast<int16_t>(frame.left));
  const int16_t bottom = std::min<int16_t>(r.bottom, static_cast<int16_t>(frame.bottom));
  const int16_t right = std::min<int16_t>(r.right, static_cast<int16_t>(frame.right));
  return right - left > 0 && bottom - top > 0;
}

void AEDrawContext::PaintRect(ShortRect r, const RGBColor& colour, _CoordType coords) {
  const ShortRect w = Translate(r, coords);
  if (!IsVisible(w)) return;
  const DRAWBOT_ColorRGBA c = ToDrawbot(colour);
  // The host's rectangle takes a width and height where ShortRect holds bottom and right. The
  // whole rectangle is passed, not its visible part.
  const DRAWBOT_RectF32 area{float(w.left), float(w.top), float(w.right - w.left), float(w.bottom - w.top)};
  mSurfaceSuite->PaintRect(mSurface, &c, &area);
}

// For r from 0 to 30 across and 0 to 20 down with width 2, the side strips cover 0-2 and 28-30 and
// the others 0-2 and 18-20. The corners are painted twice, which does not show because the colour
// is opaque. Each strip is translated and tested for visibility by PaintRect, so r must be passed
// on untranslated.
void AEDrawContext::StrokeRect(ShortRect r, const RGBColor& colour, int width, _CoordType coords) {
  const auto strip = [&](int top, int left, int bottom, int right) {
    PaintRect({int16_t(top), int16_t(left), int16_t(bottom), int16_t(right)}, colour, coords);
  };
  strip(r.top, r.left, r.bottom, r.left + width);
  strip(r.top, r.right - width, r.bottom, r.right);
  strip(r.top, r.left, r.top + width, r.right);
  strip(r.bottom - width, r.left, r.bottom, r.right);
}

void AEDrawContext::DrawText(const unsigned char* text, const unsigned char*, ShortRect r, const RGBColor& colour,
                             _CoordType coords) {
  if (text == nullptr) return;
  const ShortRect w = Translate(r, coords);
  float size = 0.0f;
  DRAWBOT_FontRef font = nullptr;
  if (mSupplierSuite->GetDefaultFontSize(mSupplier, &size) != 0 ||
      mSupplierSuite->NewDefaultFont(mSupplier, size, &font) != 0 || font == nullptr) {
    return;
  }
  // The converted string is held by the unique_ptr until the function ends, so it outlives the
  // DrawString call that reads it. A null result skips the drawing but still reaches the font's
  // release below.
  const std::unique_ptr<unsigned short[]> utf16(UTF16StringCreateWithPString(text));
  const DRAWBOT_ColorRGBA c = ToDrawbot(colour);
  DRAWBOT_BrushRef brush = nullptr;
  if (utf16 && mSupplierSuite->NewBrush(mSupplier, &c, &brush) == 0 && brush != nullptr) {
    const DRAWBOT_PointF32 origin{float(w.left), float(w.bottom)};
    mSurfaceSuite->DrawString(mSurface, brush, font, reinterpret_cast<const DRAWBOT_UTF16Char*>(utf16.get()), &origin,
                              kDRAWBOT_TextAlignment_Left, kDRAWBOT_TextTruncation_None, 0.0f);
    mSupplierSuite->ReleaseObject(brush);
  }
  mSupplierSuite->ReleaseObject(font);
}

void AEDrawContext::DrawText(const unsigned char* text, const unsigned char* font, ShortPoint origin,
                             const RGBColor& colour, _CoordType coords) {
  // A rectangle whose bottom-left corner is the point: the rectangle form's text origin.
  const ShortRect r{Add16(origin.v, -100), origin.h, origin.v, Add16(origin.h, 200)};
  // The other form reads just left and bottom, so the 100 and 200 above do not move the text: a
  // point at h 30, v 50 draws from left 30, bottom 50. The point stays untranslated here because
  // that form applies coords itself; doing it twice would add the frame's offset twice.
  DrawText(text, font, r, colour, coords);
}

void AEDrawContext::DrawPict(int pictureID, bool, ShortRect r, _CoordType coords) {
  StResPicture picture(static_cast<int16_t>(pictureID));
  const PictureImage* image = picture.GetImage();
  if (image == nullptr) return;
  const ShortRect w = Translate(r, coords);
  // Visibility is judged from r, although the picture is drawn at its own size. A caller must
  // therefore pass a rectangle with a real extent, as an empty one draws nothing.
  if (!IsVisible(w)) return;
  // Decoded pictures are R, G, B, A bytes: the layout this host reads as 32-bit BGRA.
  DRAWBOT_ImageRef hostImage = nullptr;
  if (mSupplierSuite->NewImageFromBuffer(mSupplier, static_cast<int32_t>(image->width), static_cast<int32_t>(image->height),
                                         static_cast<int32_t>(image->rowBytes), kDRAWBOT_PixelLayout_32BGRA_Straight,
                                         image->pixels.data(), &hostImage) != 0 ||
      hostImage == nullptr) {
    return;
  }
  const DRAWBOT_PointF32 origin{float(w.left), float(w.top)};
  mSurfaceSuite->DrawImage(mSurface, hostImage, &origin, 1.0f);
  mSupplierSuite->ReleaseObject(hostImage);
}

void AEDrawContext::DrawImage(const ArgbPixels& image, Rect r, _CoordType coords) {
  if (image.base == nullptr || image.width <= 0 || image.height <= 0) return;
  // The fields are passed in ShortRect's order of top, left, bottom, right. Bottom and right serve
  // the visibility test and do not scale the image.
  const ShortRect w = Translate({r.top, r.left, r.bottom, r.right}, coords);
  if (!IsVisible(w)) return;
  DRAWBOT_ImageRef hostImage = nullptr;
  if (mSupplierSuite->NewImageFromBuffer(mSupplier, image.width, image.height, image.rowBytes,
                                         kDRAWBOT_PixelLayout_32ARGB_Straight, image.base, &hostImage) != 0 ||
      hostImage == nullptr) {
    return;
  }
  const DRAWBOT_PointF32 origin{float(w.left), float(w.top)};
  mSurfaceSuite->DrawImage(mSurface, hostImage, &origin, 1.0f);
  mSupplierSuite->ReleaseObject(hostImage);
}

void AEDrawContext::SetupPen(int, unsigned char red, unsigned char green, unsigned char blue, float width) {
  MakeCurrentPen(ToDrawbot(red, green, blue), width);
}

// The old pen is released before the slot is overwritten, since its reference would otherwise be
// lost. If the host makes no new pen the slot is left null, and later strokes draw nothing instead
// of using the old colour.
void AEDrawContext::MakeCurrentPen(const DRAWBOT_ColorRGBA& colour, float width) {
  SetdownPen();
  if (mSupplierSuite->NewPen(mSupplier, &colour, width, &mPen) != 0) mPen = nullptr;
}

void AEDrawContext::SetdownPen() {
  if (mPen != nullptr && mSupplierSuite != nullptr) mSupplierSuite->ReleaseObject(mPen);
  mPen = nullptr;
}

// Creates the path on first use and afterwards keeps returning the same one, so successive
// AEMoveTo and AELineTo calls extend a single path until SetdownPath.
bool AEDrawContext::EnsurePath() {
  if (mPath == nullptr && mSupplierSuite->NewPath(mSupplier, &mPath) != 0) mPath = nullptr;
  return mPath != nullptr;
}

// Adds the frame offset in floating point, so fractions survive and nothing wraps at 16 bits,
// unlike TranslateShort.
DRAWBOT_PointF32 AEDrawContext::TranslatePoint(float h, float v, _CoordType coords) const {
  if (coords != kCoordRelative) return {h, v};
  const PF_LRect& frame = mEvent->effect_win.current_frame;
  return {h + float(frame.left), v + float(frame.top)};
}

DRAWBOT_PointF32 AEDrawContext::TranslateShort(int16_t h, int16_t v, _CoordType coords) const {
  if (coords != kCoordRelative) return {float(h), float(v)};
  const PF_LRect& frame = mEvent->effect_win.current_frame;
  return {float(Add16(h, frame.left)), float(Add16(v, frame.top))};
}

void AEDrawContext::AEMoveTo(float h, float v, _CoordType coords) {
  if (!EnsurePath()) return;
  const DRAWBOT_PointF32 p = TranslatePoint(h, v, coords);
  mPathSuite->MoveTo(mPath, p.x, p.y);
}

void AEDrawContext::AELineTo(float h, float v, _CoordType coords) {
  if (!EnsurePath()) return;
  const DRAWBOT_PointF32 p = TranslatePoint(h, v, coords);
  mPathSuite->LineTo(mPath, p.x, p.y);
}

// Stroking leaves both pen and path in place, so the path can be extended and stroked again.
// SetdownPath has to be called before an unrelated curve is begun, or the old segments are drawn
// with it.
void AEDrawContext::AEStrokePath() {
  if (mPath != nullptr && mPen != nullptr) mSurfaceSuite->StrokePath(mSurface, mPen, mPath);
}

void AEDrawContext::SetdownPath() {
  if (mPath != nullptr && mSupplierSuite != nullptr) mSupplierSuite->ReleaseObject(mPath);
  mPath = nullptr;
}

void AEDrawContext::StrokeAndReleaseCurrent() {
  AEStrokePath();
  SetdownPath();
  SetdownPen();
}

// Works on local path and pen references, and releases the path even when no pen could be made.
void AEDrawContext::AEDrawLine(ShortPoint from, ShortPoint to, int, unsigned char red, unsigned char green,
                               unsigned char blue, int width, _CoordType coords) {
  const DRAWBOT_PointF32 a = TranslateShort(from.h, from.v, coords);
  const DRAWBOT_PointF32 b = TranslateShort(to.h, to.v, coords);
  DRAWBOT_PathRef path = nullptr;
  if (mSupplierSuite->NewPath(mSupplier, &path) != 0 || path == nullptr) return;
  mPathSuite->MoveTo(path, a.x, a.y);
  mPathSuite->LineTo(path, b.x, b.y);
  const DRAWBOT_ColorRGBA c = ToDrawbot(red, green, blue);
  DRAWBOT_PenRef pen = nullptr;
  if (mSupplierSuite->NewPen(mSupplier, &c, float(width), &pen) == 0 && pen != nullptr) {
    mSurfaceSuite->StrokePath(mSurface, pen, path);
    mSupplierSuite->ReleaseObject(pen);
  }
  mSupplierSuite->ReleaseObject(path);
}

void AEDrawContext::DrawArcPath(Vector2 centre, float radius, float start, float sweep, Pix32 stroke, float width,
                                bool fill, Pix32 fillColour, _CoordType coords) {
  // The centre holds its vertical coordinate in x and its horizontal one in y, so the two are
  // swapped here for TranslatePoint, which takes horizontal first.
  const DRAWBOT_PointF32 c = TranslatePoint(centre.y, centre.x, coords);
  MakeCurrentPen(ToDrawbot(stroke), width);
  DRAWBOT_PathRef path = nullptr;
  if (mSupplierSuite->NewPath(mSupplier, &path) == 0 && path != nullptr) {
    mPathSuite->AddArc(path, &c, radius, start, sweep);
    // A missing brush costs the fill alone; the outline is still stroked.
    if (fill) {
      const DRAWBOT_ColorRGBA f = ToDrawbot(fillColour);
      DRAWBOT_BrushRef brush = nullptr;
      if (mSupplierSuite->NewBrush(mSupplier, &f, &brush) == 0 && brush != nullptr) {
        mSurfaceSuite->FillPath(mSurface, brush, path, kDRAWBOT_FillType_Winding);
        mSupplierSuite->ReleaseObject(brush);
      }
    }
    // The outline lies over the fill.
    if (mPen != nullptr) mSurfaceSuite->StrokePath(mSurface, mPen, path);
    mSupplierSuite->ReleaseObject(path);
  }
  // Runs even when no path was made, so the pen created above never stays behind as the current
  // one.
  SetdownPen();
}

void AEDrawContext::AEDrawCircle(Vector2 centre, float radius, int, Pix32 stroke, float width, bool fill,
                                 Pix32 fillColour, _CoordType coords) {
  DrawArcPath(centre, radius, 0.0f, 360.0f, stroke, width, fill, fillColour, coords);
}

void AEDrawContext::AEDrawCircle(ShortRect r, int unused, Pix32 stroke, float width, bool fill, Pix32 fillColour,
                                 _CoordType coords) {
  const float radius = float(r.right - r.left) * 0.5f;
  // For top 10, left 20, bottom 30, right 60 the radius is 20 and the centre is 20 down and 40
  // across. The vertical value comes first, as DrawArcPath expects.
  const Vector2 centre{float(r.top) + float(r.bottom - r.top) * 0.5f, float(r.left) + radius};
  AEDrawCircle(centre, radius, unused, stroke, width, fill, fillColour, coords);
}

void AEDrawContext::AEDrawArc(Vector2 centre, float radius, float startAngle, float endAngle, Pix32 stroke,
                              float width, bool fill, Pix32 fillColour, _CoordType coords) {
  const float sweep = endAngle - startAngle;
  // The sign of the sweep is kept below a full turn: 270 to 90 passes -180. From 90 to 450 the
  // sweep is 360, and the circle is drawn from angle 0.
  if (std::fabs(sweep) >= 360.0f) {
    DrawArcPath(centre, radius, 0.0f, 360.0f, stroke, width, fill, fillColour, coords);
  } else {
    DrawArcPath(centre, radius, startAngle, sweep, stroke, width, fill, fillColour, coords);
  }
}

void AEDrawContext::AEDrawPolygon(const float* xs, const float* ys, int count, int, unsigned char red,
                                  unsigned char green, unsigned char blue, float width, _CoordType coords) {
  // Without a point there is no point 0 to start and close on.
  if (xs == nullptr || ys == nullptr || count < 1) return;
  MakeCurrentPen(ToDrawbot(red, green, blue), width);
  AEMoveTo(xs[0], ys[0], coords);
  for (int i = 1; i < count; ++i) AELineTo(xs[i], ys[i], coords);
  // The outline is closed by an explicit line back to point 0, so callers need not repeat the
  // first point.
  AELineTo(xs[0], ys[0], coords);
  StrokeAndReleaseCurrent();
}

void AEDrawContext::AEDrawRect(const Rect& r, int, unsigned char red, unsigned char green, unsigned char blue,
                               int width, _CoordType coords) {
  const int16_t x1 = r.top, y1 = r.left, x2 = r.bottom, y2 = r.right;
  const auto corner = [&](int16_t h, int16_t v) { return TranslateShort(h, v, coords); };
  MakeCurrentPen(ToDrawbot(red, green, blue), float(width));
  if (EnsurePath()) {
    // The first corner is listed again at the end to close the outline. With top 10, left 20,
    // bottom 50, right 80 the shape spans 10 to 50 across and 20 to 80 down.
    const DRAWBOT_PointF32 corners[] = {corner(x1, y1), corner(x1, y2), corner(x2, y2), corner(x2, y1), corner(x1, y1)};
    mPathSuite->MoveTo(mPath, corners[0].x, corners[0].y);
    for (int i = 1; i < 5; ++i) mPathSuite->LineTo(mPath, corners[i].x, corners[i].y);
  }
  // Called even when no path could be made, because the pen created above must still be released.
  StrokeAndReleaseCurrent();
}

// The caller owns the result and returns it through DeleteAEDrawContext. Just the constructor's
// int32_t failures become null; another exception, such as a failed allocation, passes through.
AEDrawContext* CreateAEDrawContext(FilterShell& shell, PF_EventExtra* event) {
  try {
    return new AEDrawContext(&shell, event);
  } catch (int32_t) {
    return nullptr;
  }
}

void DeleteAEDrawContext(AEDrawContext* context) { delete context; }
