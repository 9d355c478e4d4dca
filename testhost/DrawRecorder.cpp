/*
 * Implements the drawing suites as plain functions that write what a module paints into a
 * DrawRecorder. One recorder address serves as drawing reference, supplier and surface, so a
 * module goes from context to recorder, makes objects through the supplier functions and passes
 * them to the surface functions. Recorder and object handles are raw addresses, looked up in two
 * global sets of live ones before use, which turns stale handles into error codes. Surface
 * functions copy what they need into a DrawCall, so a recording does not depend on objects
 * released later.
 */
#include "testhost/DrawRecorder.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <set>

#include "aesdk/pf_suites.h"
#include "testhost/PngEncoder.h"
#include "testhost/SuiteRegistry.h"

namespace testhost {

namespace {

// One type stands behind all five kinds of handle, and mKind decides which fields count. mSize is
// the pen or font size and stays 0 for brushes. The New functions fill the fields by position, so
// a reordered or added field must be matched there.
struct DrawObject {
  enum class Kind { kPen, kBrush, kFont, kImage, kPath };
  Kind mKind;
  DrawRecorder* mRecorder;
  DRAWBOT_ColorRGBA mColour{};
  float mSize = 0.0f;
  std::vector<DrawPathStep> mPath;
  int32_t mWidth = 0;
  int32_t mHeight = 0;
  DRAWBOT_PixelLayout mLayout = 0;
  std::vector<uint8_t> mRgba;
};

// Guards both sets below. It is not recursive, so IsLive must not be called while it is held.
std::mutex gLiveMutex;
// Recorders and objects are kept apart, so a pen handle passed as a surface is not found among the
// recorders.
std::set<const void*> gLiveRecorders;
std::set<const void*> gLiveObjects;

// Only the address is compared and nothing is read through it, so a pointer to freed memory can be
// asked about.
bool IsLive(const std::set<const void*>& set, const void* p) {
  std::lock_guard<std::mutex> lock(gLiveMutex);
  return set.count(p) != 0;
}

// The life check comes before mKind is read, since a released object's memory is gone. A live
// object of another kind, such as a brush given as a pen, also yields null.
DrawObject* Object(DRAWBOT_ObjectRef ref, DrawObject::Kind kind) {
  auto* object = reinterpret_cast<DrawObject*>(ref);
  if (ref == nullptr || !IsLive(gLiveObjects, object)) return nullptr;
  return object->mKind == kind ? object : nullptr;
}

// Moves the object to the heap, registers its address and raises the recorder's count.
// ReleaseObject undoes all three, so every handle must be made here to be accepted later.
template <typename Ref>
Ref NewObject(DrawRecorder* recorder, DrawObject object) {
  auto* made = new DrawObject(std::move(object));
  made->mRecorder = recorder;
  {
    std::lock_guard<std::mutex> lock(gLiveMutex);
    gLiveObjects.insert(made);
  }
  recorder->CountObject(1);
  return reinterpret_cast<Ref>(made);
}

// ---- custom UI ----
PF_Err GetDrawingReference(PF_ContextH context, DRAWBOT_DrawRef* draw) {
  if (draw == nullptr) return PF_Err_BAD_CALLBACK_PARAM;
  // Without a live recorder the caller's reference is set to null as well as the error being
  // returned.
  DrawRecorder* recorder = DrawRecorder::FromContext(context);
  *draw = reinterpret_cast<DRAWBOT_DrawRef>(recorder);
  return recorder != nullptr ? PF_Err_NONE : PF_Err_BAD_CALLBACK_PARAM;
}

// ---- draw ----
PF_Err GetSupplier(DRAWBOT_DrawRef draw, DRAWBOT_SupplierRef* supplier) {
  // The supplier is the recorder under another handle type, so nothing is allocated and there is
  // nothing to release. GetSurface works the same way.
  DrawRecorder* recorder = DrawRecorder::FromRef(draw);
  if (supplier == nullptr || recorder == nullptr) return PF_Err_BAD_CALLBACK_PARAM;
  *supplier = reinterpret_cast<DRAWBOT_SupplierRef>(recorder);
  return PF_Err_NONE;
}

PF_Err GetSurface(DRAWBOT_DrawRef draw, DRAWBOT_SurfaceRef* surface) {
  DrawRecorder* recorder = DrawRecorder::FromRef(draw);
  if (surface == nullptr || recorder == nullptr) return PF_Err_BAD_CALLBACK_PARAM;
  *surface = reinterpret_cast<DRAWBOT_SurfaceRef>(recorder);
  return PF_Err_NONE;
}

// ---- supplier ----
PF_Err NewPen(DRAWBOT_SupplierRef supplier, const DRAWBOT_ColorRGBA* colour, float size, DRAWBOT_PenRef* pen) {
  DrawRecorder* recorder = DrawRecorder::FromRef(supplier);
  if (recorder == nullptr || colour == nullptr || pen == nullptr) return PF_Err_BAD_CALLBACK_PARAM;
  *pen = NewObject<DRAWBOT_PenRef>(recorder, {DrawObject::Kind::kPen, recorder, *colour, size, {}, 0, 0, 0, {}});
  return PF_Err_NONE;
}

PF_Err NewBrush(DRAWBOT_SupplierRef supplier, const DRAWBOT_ColorRGBA* colour, DRAWBOT_BrushRef* brush) {
  DrawRecorder* recorder = DrawRecorder::FromRef(supplier);
  // The colour is copied into the brush and the size stays 0, which RecordPath then passes on as
  // the pen size of a fill.
  if (recorder == nullptr || colour == nullptr || brush == nullptr) return PF_Err_BAD_CALLBACK_PARAM;
  *brush = NewObject<DRAWBOT_BrushRef>(recorder, {DrawObject::Kind::kBrush, recorder, *colour, 0, {}, 0, 0, 0, {}});
  return PF_Err_NONE;
}

PF_Err GetDefaultFontSize(DRAWBOT_SupplierRef supplier, float* size) {
  if (DrawRecorder::FromRef(supplier) == nullptr || size == nullptr) return PF_Err_BAD_CALLBACK_PARAM;
  *size = DrawRecorder::kDefaultFontSize;
  return PF_Err_NONE;
}

PF_Err NewDefaultFont(DRAWBOT_SupplierRef supplier, float size, DRAWBOT_FontRef* font) {
  DrawRecorder* recorder = DrawRecorder::FromRef(supplier);
  // The size is stored as given, without a range check. A font has no colour of its own:
  // DrawString takes that from the brush.
  if (recorder == nullptr || font == nullptr) return PF_Err_BAD_CALLBACK_PARAM;
  *font = NewObject<DRAWBOT_FontRef>(recorder, {DrawObject::Kind::kFont, recorder, {}, size, {}, 0, 0, 0, {}});
  return PF_Err_NONE;
}

// Straight R, G, B, A bytes from a buffer of the given layout. Layout 6 is taken as the byte
// order the picture decoder delivers (R, G, B, A).
bool ToRgba(int32_t w, int32_t h, int32_t rowBytes, DRAWBOT_PixelLayout layout, const uint8_t* data,
            std::vector<uint8_t>& rgba) {
  const int32_t bytesPerPixel = layout == kDRAWBOT_PixelLayout_24BGR || layout == kDRAWBOT_PixelLayout_24RGB ? 3 : 4;
  // Rows may be padded but not short: 10 pixels of 3 bytes need at least 30, and with 32 the last
  // two bytes of each row are skipped. A negative stride fails the same test.
  if (data == nullptr || w <= 0 || h <= 0 || rowBytes < w * bytesPerPixel) return false;
  // The result has no row padding: 10 by 2 pixels take 80 bytes whatever the source stride.
  rgba.resize(size_t(w) * size_t(h) * 4);
  for (int32_t y = 0; y < h; ++y) {
    const uint8_t* row = data + size_t(y) * size_t(rowBytes);
    for (int32_t x = 0; x < w; ++x) {
      const uint8_t* p = row + size_t(x) * size_t(bytesPerPixel);
      uint8_t* out = &rgba[(size_t(y) * size_t(w) + size_t(x)) * 4];
      switch (layout) {
        case kDRAWBOT_PixelLayout_24BGR: out[0] = p[2], out[1] = p[1], out[2] = p[0], out[3] = 255; break;
        case kDRAWBOT_PixelLayout_24RGB: out[0] = p[0], out[1] = p[1], out[2] = p[2], out[3] = 255; break;
        case kDRAWBOT_PixelLayout_32ARGB_Straight:
        // Alpha comes first in the source, so the bytes 255, 10, 20, 30 become 10, 20, 30, 255.
        case kDRAWBOT_PixelLayout_32ARGB_Premul: out[0] = p[1], out[1] = p[2], out[2] = p[3], out[3] = p[0]; break;
        // The fourth source byte is ignored and the pixel is made opaque. The next case does the
        // same with its first byte.
        case kDRAWBOT_PixelLayout_32BGR: out[0] = p[2], out[1] = p[1], out[2] = p[0], out[3] = 255; break;
        case kDRAWBOT_PixelLayout_32RGB: out[0] = p[1], out[1] = p[2], out[2] = p[3], out[3] = 255; break;
        // Layouts not listed above keep their four bytes in source order.
        default: std::memcpy(out, p, 4); break;
      }
    }
  }
  return true;
}

PF_Err NewImageFromBuffer(DRAWBOT_SupplierRef supplier, int32_t width, int32_t height, int32_t rowBytes,
                          DRAWBOT_PixelLayout layout, const void* data, DRAWBOT_ImageRef* image) {
  DrawRecorder* recorder = DrawRecorder::FromRef(supplier);
  if (recorder == nullptr || image == nullptr) return PF_Err_BAD_CALLBACK_PARAM;
  // The pixels are converted before NewObject runs, so a refused buffer leaves no registered
  // object and no raised count.
  DrawObject object{DrawObject::Kind::kImage, recorder, {}, 0, {}, width, height, layout, {}};
  if (!ToRgba(width, height, rowBytes, layout, static_cast<const uint8_t*>(data), object.mRgba)) {
    recorder->CountMisuse();
    return PF_Err_BAD_CALLBACK_PARAM;
  }
  *image = NewObject<DRAWBOT_ImageRef>(recorder, std::move(object));
  return PF_Err_NONE;
}

PF_Err NewPath(DRAWBOT_SupplierRef supplier, DRAWBOT_PathRef* path) {
  DrawRecorder* recorder = DrawRecorder::FromRef(supplier);
  if (recorder == nullptr || path == nullptr) return PF_Err_BAD_CALLBACK_PARAM;
  *path = NewObject<DRAWBOT_PathRef>(recorder, {DrawObject::Kind::kPath, recorder, {}, 0, {}, 0, 0, 0, {}});
  return PF_Err_NONE;
}

PF_Err ReleaseObject(DRAWBOT_ObjectRef ref) {
  auto* object = reinterpret_cast<DrawObject*>(ref);
  {
    // Erasing is both the check and the claim: when a handle is released twice, only the first
    // call gets past this point, and the memory is not touched before that.
    std::lock_guard<std::mutex> lock(gLiveMutex);
    if (ref == nullptr || gLiveObjects.erase(object) == 0) return PF_Err_BAD_CALLBACK_PARAM;
  }
  // The scope above has to end first because IsLive takes the same lock. A recorder may be
  // destroyed before its objects; the count is then skipped, but the object is still deleted.
  if (IsLive(gLiveRecorders, object->mRecorder)) object->mRecorder->CountObject(-1);
  delete object;
  return PF_Err_NONE;
}

// ---- surface ----
PF_Err PaintRect(DRAWBOT_SurfaceRef surface, const DRAWBOT_ColorRGBA* colour, const DRAWBOT_RectF32* rect) {
  DrawRecorder* recorder = DrawRecorder::FromRef(surface);
  if (recorder == nullptr || colour == nullptr || rect == nullptr) return PF_Err_BAD_CALLBACK_PARAM;
  DrawCall call;
  call.mKind = DrawCall::Kind::kPaintRect;
  call.mColour = *colour;
  call.mRect = *rect;
  recorder->Add(std::move(call));
  return PF_Err_NONE;
}

// A fill or stroke of a path with a brush or pen (its colour, and for pens its size).
PF_Err RecordPath(DRAWBOT_SurfaceRef surface, const DrawObject* paint, DRAWBOT_PathRef pathRef, DrawCall call) {
  DrawRecorder* recorder = DrawRecorder::FromRef(surface);
  const DrawObject* path = Object(pathRef, DrawObject::Kind::kPath);
  // With an unknown surface there is no recorder to charge the misuse to, so only the error is
  // returned. A bad paint or path on a live surface is counted too.
  if (recorder == nullptr) return PF_Err_BAD_CALLBACK_PARAM;
  if (paint == nullptr || path == nullptr) {
    recorder->CountMisuse();
    return PF_Err_BAD_CALLBACK_PARAM;
  }
  call.mColour = paint->mColour;
  call.mPenSize = paint->mSize;
  // The steps are copied, so adding to the path or releasing it afterwards does not change this
  // call.
  call.mPath = path->mPath;
  recorder->Add(std::move(call));
  return PF_Err_NONE;
}

PF_Err FillPath(DRAWBOT_SurfaceRef surface, DRAWBOT_BrushRef brush, DRAWBOT_PathRef path, DRAWBOT_FillType fillType) {
  DrawCall call;
  call.mKind = DrawCall::Kind::kFillPath;
  call.mFillType = fillType;
  // Object returns null for a released brush or a handle of the wrong kind, and RecordPath counts
  // that as a misuse.
  return RecordPath(surface, Object(brush, DrawObject::Kind::kBrush), path, std::move(call));
}

PF_Err StrokePath(DRAWBOT_SurfaceRef surface, DRAWBOT_PenRef pen, DRAWBOT_PathRef path) {
  DrawCall call;
  call.mKind = DrawCall::Kind::kStrokePath;
  return RecordPath(surface, Object(pen, DrawObject::Kind::kPen), path, std::move(call));
}

// Alignment, truncation and the last float are accepted but not recorded.
PF_Err DrawString(DRAWBOT_SurfaceRef surface, DRAWBOT_BrushRef brushRef, DRAWBOT_FontRef fontRef,
                  const DRAWBOT_UTF16Char* text, const DRAWBOT_PointF32* origin, DRAWBOT_TextAlignment,
                  DRAWBOT_TextTruncation, float) {
  DrawRecorder* recorder = DrawRecorder::FromRef(surface);
  const DrawObject* brush = Object(brushRef, DrawObject::Kind::kBrush);
  const DrawObject* font = Object(fontRef, DrawObject::Kind::kFont);
  if (recorder == nullptr) return PF_Err_BAD_CALLBACK_PARAM;
  if (brush == nullptr || font == nullptr || text == nullptr || origin == nullptr) {
    recorder->CountMisuse();
    return PF_Err_BAD_CALLBACK_PARAM;
  }
  DrawCall call;
  call.mKind = DrawCall::Kind::kDrawString;
  call.mColour = brush->mColour;
  call.mFontSize = font->mSize;
  call.mOrigin = *origin;
  // Copying ends at the terminator, which is not stored, or after 4096 units, so longer strings
  // are recorded cut off.
  for (size_t i = 0; text[i] != 0 && i < 4096; ++i) call.mText.push_back(static_cast<char16_t>(text[i]));
  recorder->Add(std::move(call));
  return PF_Err_NONE;
}

PF_Err DrawImage(DRAWBOT_SurfaceRef surface, DRAWBOT_ImageRef imageRef, const DRAWBOT_PointF32* origin,
                 float opacity) {
  DrawRecorder* recorder = DrawRecorder::FromRef(surface);
  const DrawObject* image = Object(imageRef, DrawObject::Kind::kImage);
  if (recorder == nullptr) return PF_Err_BAD_CALLBACK_PARAM;
  if (image == nullptr || origin == nullptr) {
    recorder->CountMisuse();
    return PF_Err_BAD_CALLBACK_PARAM;
  }
  DrawCall call;
  call.mKind = DrawCall::Kind::kDrawImage;
  call.mOrigin = *origin;
  call.mOpacity = opacity;
  call.mLayout = image->mLayout;
  call.mImageWidth = image->mWidth;
  call.mImageHeight = image->mHeight;
  // The pixels are copied so the image can be released right after drawing. Opacity is recorded
  // beside them and not multiplied in.
  call.mRgba = image->mRgba;
  recorder->Add(std::move(call));
  return PF_Err_NONE;
}

// ---- path ----
PF_Err AddStep(DRAWBOT_PathRef pathRef, DrawPathStep step) {
  // Checks life and kind for all four path functions, so they can pass their handle on unchecked.
  DrawObject* path = Object(pathRef, DrawObject::Kind::kPath);
  if (path == nullptr) return PF_Err_BAD_CALLBACK_PARAM;
  path->mPath.push_back(step);
  return PF_Err_NONE;
}

PF_Err MoveTo(DRAWBOT_PathRef path, float x, float y) { return AddStep(path, {DrawPathStep::Kind::kMove, x, y}); }
PF_Err LineTo(DRAWBOT_PathRef path, float x, float y) { return AddStep(path, {DrawPathStep::Kind::kLine, x, y}); }
PF_Err AddArc(DRAWBOT_PathRef path, const DRAWBOT_PointF32* centre, float radius, float start, float sweep) {
  if (centre == nullptr) return PF_Err_BAD_CALLBACK_PARAM;
  // Values follow the field order of DrawPathStep: a centre of (10, 20), radius 5, start 0 and
  // sweep 90 give mX 10, mY 20, mRadius 5, mStart 0, mSweep 90.
  return AddStep(path, {DrawPathStep::Kind::kArc, centre->x, centre->y, radius, start, sweep});
}
PF_Err ClosePath(DRAWBOT_PathRef path) { return AddStep(path, {DrawPathStep::Kind::kClose}); }

// These tables are filled by position, so the functions must stay in the order of the suite
// structs' members. They last as long as the program, which keeps the pointers given to the
// registry valid.
const PF_EffectCustomUISuite1 kCustomUISuite = {GetDrawingReference};
const DRAWBOT_DrawSuite1 kDrawSuite = {GetSupplier, GetSurface};
const DRAWBOT_SupplierSuite1 kSupplierSuite = {NewPen,  NewBrush, GetDefaultFontSize, NewDefaultFont,
                                               NewImageFromBuffer, NewPath, ReleaseObject};
const DRAWBOT_SurfaceSuite1 kSurfaceSuite = {PaintRect, FillPath, StrokePath, DrawString, DrawImage};
const DRAWBOT_PathSuite1 kPathSuite = {MoveTo, LineTo, AddArc, ClosePath};

}  // namespace

DrawRecorder::DrawRecorder() {
  mContext.w_type = PF_Window_EFFECT;
  mContext.host_context = this;
  std::lock_guard<std::mutex> lock(gLiveMutex);
  gLiveRecorders.insert(this);
}

// From here on FromRef returns null for references a module still holds. Objects it has not
// released stay registered and can still be released.
DrawRecorder::~DrawRecorder() {
  std::lock_guard<std::mutex> lock(gLiveMutex);
  gLiveRecorders.erase(this);
}

DrawRecorder* DrawRecorder::FromContext(PF_ContextH context) {
  if (context == nullptr) return nullptr;
  // host_context is read through the context, so the context itself must be valid; only the
  // recorder address found in it is checked.
  return FromRef(context->host_context);
}

DrawRecorder* DrawRecorder::FromRef(const void* ref) {
  return ref != nullptr && IsLive(gLiveRecorders, ref) ? static_cast<DrawRecorder*>(const_cast<void*>(ref)) : nullptr;
}

// Returns a copy taken under the lock, so later drawing does not change what the caller is looking
// at.
std::vector<DrawCall> DrawRecorder::Calls() const {
  std::lock_guard<std::mutex> lock(mMutex);
  return mCalls;
}

// Only the calls go; the object and misuse counts run on across a cleared recording.
void DrawRecorder::Clear() {
  std::lock_guard<std::mutex> lock(mMutex);
  mCalls.clear();
}

int64_t DrawRecorder::LiveObjects() const {
  std::lock_guard<std::mutex> lock(mMutex);
  return mLiveObjects;
}

// The count also includes refused image buffers and null text or origin arguments.
int64_t DrawRecorder::Misuses() const {
  std::lock_guard<std::mutex> lock(mMutex);
  return mMisuses;
}

// Calls are kept in order of arrival, which is the paint order when one thread draws.
void DrawRecorder::Add(DrawCall call) {
  std::lock_guard<std::mutex> lock(mMutex);
  mCalls.push_back(std::move(call));
}

// Takes +1 from NewObject and -1 from ReleaseObject, both after letting go of gLiveMutex, so the
// two locks are not nested.
void DrawRecorder::CountObject(int delta) {
  std::lock_guard<std::mutex> lock(mMutex);
  mLiveObjects += delta;
}

void DrawRecorder::CountMisuse() {
  std::lock_guard<std::mutex> lock(mMutex);
  ++mMisuses;
}

void OfferDrawingSuites(SuiteRegistry& registry) {
  registry.Offer(kPFEffectCustomUISuite, kPFEffectCustomUISuiteVersion1, &kCustomUISuite);
  registry.Offer(kDRAWBOT_DrawSuite, kDRAWBOT_DrawSuite_Version1, &kDrawSuite);
  registry.Offer(kDRAWBOT_SupplierSuite, kDRAWBOT_SupplierSuite_Version1, &kSupplierSuite);
  registry.Offer(kDRAWBOT_SurfaceSuite, kDRAWBOT_SurfaceSuite_Version1, &kSurfaceSuite);
  registry.Offer(kDRAWBOT_PathSuite, kDRAWBOT_PathSuite_Version1, &kPathSuite);
}

}  // namespace testhost
