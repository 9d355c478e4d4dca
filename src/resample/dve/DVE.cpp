/*
 * Prepares a layer and draws it, projected by its matrix, into the destination. DrawDVE feathers,
 * flips and borders the layer as needed, then calls DrawFrame, either straight into the
 * destination or into a larger scratch image when there is a shadow. DrawFrame projects the
 * corners, samples further positions over the shutter for motion blur, and passes them to
 * DrawBlurPolygon, which copies the source or resamples it through a PolygonBlur. The flags
 * DrawDVE stores steer that last choice, and sampling moves the key frame and matrix to other
 * times, so both must be put back before anything else reads them.
 */
#include "resample/dve/DVE.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "image/BuildPixel.h"
#include "image/ImageGeometry.h"
#include "image/PixWorldServices.h"
#include "params/BaseKeyFrame.h"
#include "params/KeyFrame.h"
#include "params/ParameterValue.h"
#include "pixelops/alpha/AlphaFrames.h"
#include "pixelops/maputil/PixMapAlpha.h"
#include "pixelops/maputil/PixMapOffset.h"
#include "platform/math/Distances.h"
#include "platform/streams/LException.h"
#include "resample/dve/DVEColour.h"
#include "resample/dve/DVEServices.h"
#include "resample/polygon/PolygonBlur.h"
#include "resample/flip/Flipper.h"
#include "host/Host.h"

namespace {

bool IsWhole(float v) { return std::floor(v) == v; }

bool HasPixels(const PixWorld& world) {
  return world.GetBaseAddress() != nullptr && world.GetWidth() > 0 && world.GetHeight() > 0;
}

// A scratch image of the given box; failure raises the image memory error.
void Allocate(PixWorld& world, long width, long height) {
  // The sides are stored in a ShortRect, so anything above INT16_MAX is refused before the
  // narrowing casts.
  if (width <= 0 || height <= 0 || width > INT16_MAX || height > INT16_MAX)
    PixWorldServices::ThrowMemoryError(kImageMemFullErr);
  world.Size(ShortRect{0, 0, int16_t(height), int16_t(width)}, true);
}

void Copy(const PixWorld& source, PixWorld& out) {
  Allocate(out, source.GetWidth(), source.GetHeight());
  out.Duplicate(source);
}

DVEServices& Services() { return GetDVEServices(); }

// Stops with an error when an optional service was not installed, instead of calling through a
// null pointer.
template <typename F>
F Require(F f) {
  if (f == nullptr) throw kImageServiceMissingErr;
  return f;
}

}  // namespace

// Picks 2^q faces and, in adaptive mode, reduces them for short moves. With quality 4, distance 20
// and aspect scale 1 the threshold is 50, so 16 faces become int(6.4) = 6, while shift stays 4.
DVEMotionSamples DVEMotionBlurSamples(bool motionBlur, int quality, float distance, float aspectScale,
                                      bool adaptive, bool draft) {
  DVEMotionSamples out;
  if (!motionBlur) return out;
  // DrawFrame's arrays hold kMaxFaces entries, so this upper bound and that constant must change
  // together.
  int q = std::clamp(quality, 0, 4);  // at most 16 faces
  // A draft halves only the two highest settings: 16 faces become 8, and 8 become 4.
  if (draft && q >= 3) --q;
  int n = 1 << q;
  MotionBlurResampleType type = adaptive ? kMotionBlurAdaptive : kMotionBlurNone;
  // The threshold follows the aspect scale below 1 (0.5 gives 25) and stays at 50 above it.
  const float threshold = aspectScale <= 1.0f ? 50.0f * aspectScale : 50.0f;
  if (type == kMotionBlurAdaptive) {
    // A long move keeps the full count, and the type returns to none because nothing was reduced.
    if (distance >= threshold) {
      type = kMotionBlurNone;
    } else {
      const int fewer = std::max(2, int(float(n) * distance / threshold));
      if (fewer == n) type = kMotionBlurNone;
      n = fewer;
    }
  }
  out.type = type;
  out.shift = q;
  out.faces = n;
  return out;
}

DVE::DVE(Host* host, BaseKeyFrame& keyFrame, const Matrix4& matrix, const PixWorld& dest, bool displaceComposite)
    : BaseShapeRenderer(host, keyFrame, matrix, dest), mDisplaceComposite(displaceComposite) {}

DVE::~DVE() = default;

int DVE::IntValue(uint32_t id) const { return mKeyFrame.GetParamValue(id).Int(); }

// A KeyFrame knows its own time; other key frames take the host's fraction, or 0 without a host.
float DVE::CurrentTime() const {
  if (const auto* frame = dynamic_cast<const KeyFrame*>(&mKeyFrame)) return frame->GetTime();
  return mHost != nullptr ? mHost->GetPartFraction() : 0.0f;
}

bool DVE::HasCrop() {
  return Value(kCropLeft) != 0 || Value(kCropRight) != 0 || Value(kCropTop) != 0 || Value(kCropBottom) != 0;
}

bool DVE::IsBlended() {
  return Value(kFeatherLeft) != 0 || Value(kFeatherTop) != 0 || Value(kFeatherRight) != 0 ||
         Value(kFeatherBottom) != 0;
}

float DVE::BorderWidth() const { return std::max(Value(kBorderWidth), 0.0f); }

// A non-zero background mode turns off both this border and the shadow.
bool DVE::HasPreBorder() {
  return IntValue(kBackgroundMode) == 0 && BorderWidth() != 0 && Value(kBorderOpacity) != 0;
}

bool DVE::HasSoftBorder() {
  return BorderWidth() != 0 && Value(kBorderOpacity) != 0 && Value(kBorderSoftness) != 0;
}

bool DVE::HasShadow() {
  return IntValue(kBackgroundMode) == 0 && IntValue(kShadowEnable) != 0 && IntValue(kShadowOn) != 0 &&
         Value(kShadowOpacity) != 0 && Value(kShadowDistance) != 0;
}

// Corners run clockwise from the top left, with the vertical coordinate in x. The comparison is
// exact, so even a slight projection error counts as not full frame.
bool DVE::IsNotFullFrame(ShortRect frame, const Vector2* poly) {
  const float w = float(frame.right - frame.left), h = float(frame.bottom - frame.top);
  const Vector2 full[4] = {{0, 0}, {0, w}, {h, w}, {h, 0}};
  for (int i = 0; i < 4; ++i)
    if (poly[i].x != full[i].x || poly[i].y != full[i].y) return true;
  return false;
}

// Answers false only when the layer lands as an unflipped upright rectangle, on whole pixels and
// at the crop's size, so that no pixel needs resampling.
bool DVE::IsDistorted(const Vector2* poly, const Vector2* crop) {
  if (mFlip != kFaceFlipNone) return true;
  const bool rectangle = poly[0].x == poly[1].x && poly[2].x == poly[3].x && poly[0].y == poly[3].y &&
                         poly[1].y == poly[2].y;
  if (!rectangle) return true;
  // Two opposite corners are enough, because the rectangle test has tied the other two to them.
  for (int i : {0, 2})
    if (!IsWhole(poly[i].x) || !IsWhole(poly[i].y) || !IsWhole(crop[i].x) || !IsWhole(crop[i].y)) return true;
  return poly[2].x - poly[0].x != crop[2].x - crop[0].x || poly[2].y - poly[0].y != crop[2].y - crop[0].y;
}

// Centres the source in the frame, then applies the crop: a source 360 wide in a frame of 720
// spans 180 to 540, and a left crop of 0.25 moves the left side to 270. Unless exact is set, the
// cut is truncated to a whole number.
void DVE::SetPolyToFrame(Vector2* poly, ShortRect frame, ShortRect source, bool crop, bool exact) {
  // Under field rendering both heights are doubled, so the polygon is laid out at twice the line
  // count.
  const float fieldScale = mHost != nullptr && mHost->GetFieldRendering() ? 2.0f : 1.0f;
  const float fw = float(frame.right - frame.left), fh = float(frame.bottom - frame.top) * fieldScale;
  const float sw = float(source.right - source.left), sh = float(source.bottom - source.top) * fieldScale;
  float left = (fw - sw) / 2, right = (fw + sw) / 2, top = (fh - sh) / 2, bottom = (fh + sh) / 2;
  if (crop) {
    const auto amount = [exact](float v) { return exact ? v : std::trunc(v); };
    const float w = right - left, h = bottom - top;
    left += amount(w * Value(kCropLeft));
    right -= amount(w * Value(kCropRight));
    top += amount(h * Value(kCropTop));
    bottom -= amount(h * Value(kCropBottom));
  }
  poly[0] = Vector2{top, left};
  poly[1] = Vector2{top, right};
  poly[2] = Vector2{bottom, right};
  poly[3] = Vector2{bottom, left};
}

void DVE::CropSource(ShortRect source, Vector2* quad, FaceFlip flip) {
  const float l = source.left, t = source.top, w = float(source.right - source.left),
              h = float(source.bottom - source.top);
  const float left = l + w * Value(kCropLeft), right = l + (1 - Value(kCropRight)) * w;
  const float top = t + h * Value(kCropTop), bottom = t + (1 - Value(kCropBottom)) * h;
  const Vector2 a{top, left}, b{top, right}, c{bottom, right}, d{bottom, left};
  // The rows follow the values of FaceFlip: left-right swaps a with b and c with d, and the
  // quarter turns rotate the order. A value outside 0 to 5 uses the unflipped row.
  const Vector2 orders[6][4] = {{a, b, c, d}, {b, a, d, c}, {d, c, b, a}, {c, d, a, b}, {d, a, b, c}, {b, c, d, a}};
  const int k = flip >= 0 && flip <= 5 ? int(flip) : 0;
  std::copy(orders[k], orders[k] + 4, quad);
}

// Stores half the size difference: a source 60 high in a frame of 100 gives 20, and a source
// larger than the frame gives a negative offset.
void DVE::OffsetMatrix(const ShortRect& source, const ShortRect& frame) {
  mMatrix.mPolygonOffsetV = float((frame.bottom - frame.top) - (source.bottom - source.top)) / 2;
  mMatrix.mPolygonOffsetH = float((frame.right - frame.left) - (source.right - source.left)) / 2;
}

void DVE::FlipSource(const PixWorld& source, const PixWorld& out, FaceFlip flip) {
  FlipperDataBlock data;
  switch (flip) {
    case kFaceFlipLeftRight: data.mode = kFlipLeftRight; break;
    case kFaceFlipTopBottom: data.mode = kFlipTopBottom; break;
    case kFaceFlipBoth: data.mode = kFlipHalfTurn; break;
    default: LException::Throw(Flipper::kParamErr);  // the quarter turns flip no pixels
  }
  Flipper flipper(mHost, source, out, data);
  flipper.Render();
}

// Finds where the layer lies dt after the current time. Crop values are read after the key frame
// has moved, so an animated crop is sampled at that time too.
void DVE::PolygonAtOffsetTime(const PixWorld& source, ShortRect frame, float dt, Vector2* poly, Matrix4* out) {
  const float now = CurrentTime();
  // A rebuilt matrix starts without the polygon offset that centres this source in the frame.
  const float offsetV = mMatrix.mPolygonOffsetV, offsetH = mMatrix.mPolygonOffsetH;
  const auto rebuild = [&]() {
    mKeyFrame.ResetMatrix(mMatrix);
    mMatrix.mPolygonOffsetV = offsetV;
    mMatrix.mPolygonOffsetH = offsetH;
  };
  // Time is a fraction of the whole, so a shutter open past the end samples the end: 0.99 + 0.05
  // becomes 1.
  mKeyFrame.ResetParameters(std::min(now + dt, 1.0f));
  rebuild();
  SetPolyToFrame(poly, frame, source.Box(), true, false);
  mMatrix.TransformPoly(poly);
  // The copy must be taken here, before the matrix is rebuilt for the current time.
  if (out != nullptr) *out = mMatrix;
  // Without this step, later parameter reads and mMatrix would still belong to the sampled time.
  mKeyFrame.ResetParameters(now);
  rebuild();
}

void DVE::DrawFrame(const PixWorld& source, const PixWorld& dest, const LongPoint* offset, const ShortRect* frame) {
  if (!HasPixels(source)) return;
  // The given frame counts only together with an offset; otherwise the destination's box is used.
  const ShortRect frameRect = offset != nullptr && frame != nullptr ? *frame : dest.Box();
  // The polygon offset takes the source's pixels to the frame's, in which it is centred.
  OffsetMatrix(source.Box(), frameRect);
  Vector2 poly[4];
  SetPolyToFrame(poly, frameRect, source.Box(), true, false);
  mMatrix.TransformPoly(poly);

  // Only a key frame that can answer for other times shows movement; resetting any other
  // would drop the values this render still reads.
  bool motionBlur = Value(kShutterAngle) > 0 && IntValue(kMotionBlurOn) != 0 && mHost != nullptr &&
                    mKeyFrame.ReadsOtherTimes();
  float distance = 0, dt = 0;
  if (motionBlur) {
    float shutter = Value(kShutterAngle);
    // Fields double the shutter angle, and with it the time span covered.
    if (mHost->GetFieldRendering() || mHost->IsFieldDoubled() || mHost->IsExportingFields()) shutter *= 2;
    const long frames = mHost->GetTotalSteps();
    // Converts the angle to a fraction of the whole duration: 180 degrees over 100 steps gives
    // 0.005. Without steps dt is 0.
    dt = frames > 0 ? shutter / (float(frames) * 360.0f) : 0.0f;
    Vector2 endPoly[4];
    PolygonAtOffsetTime(source, frameRect, dt, endPoly, nullptr);
    distance = MaximumDistance(poly, endPoly, 4);
    // A layer that does not move is drawn once; the negated test also catches a distance that is
    // not a number.
    if (!(distance > 0)) motionBlur = false;
  }
  const bool draft = mHost != nullptr && mHost->GetQuality() == 1;
  const DVEMotionSamples samples = DVEMotionBlurSamples(motionBlur, IntValue(kMotionBlurQuality) + 1, distance,
                                                        AspectScale(), IntValue(kAdaptiveSamples) != 0, draft);
  QuadriLateral faces[kMaxFaces];
  std::unique_ptr<Matrix4[]> matrices(new Matrix4[kMaxFaces]);
  Vector2 facePoly[4];
  for (int i = 0; i < samples.faces; ++i) {
    // Faces start at the current time and stop short of the shutter's end: four faces lie at 0,
    // 1/4, 1/2 and 3/4 of dt. Without blur, the comma keeps both copies inside the else branch.
    if (motionBlur) PolygonAtOffsetTime(source, frameRect, float(i) / float(samples.faces) * dt, facePoly, &matrices[i]);
    else std::copy(poly, poly + 4, facePoly), matrices[i] = mMatrix;
    faces[i].SetCornersFromPoly(facePoly);
  }
  // Moves the main polygon and every face together, so they keep describing the same place.
  const auto shift = [&](float v, float h) {
    for (Vector2& p : poly) p.x += v, p.y += h;
    for (int i = 0; i < samples.faces; ++i) {
      Vector2 c[4];
      for (int k = 0; k < 4; ++k) c[k] = Vector2{faces[i].corners[k].x + v, faces[i].corners[k].y + h};
      faces[i].SetCornersFromPoly(c);
    }
  };
  if (offset != nullptr) shift(float(offset->v), float(offset->h));
  if (mExtraShiftOn) shift(mExtraShift.x, mExtraShift.y);
  DrawBlurPolygon(poly, source, dest, motionBlur || mSingleFace, samples.type, samples.shift, faces, samples.faces,
                  matrices.get());
}

void DVE::DrawBlurPolygon(Vector2* poly, const PixWorld& source, const PixWorld& dest, bool useFaces,
                          MotionBlurResampleType type, int shift, QuadriLateral* faces, int faceCount,
                          Matrix4* faceMatrices) {
  // Without a lighting service, lights stays null and the layer is drawn by a plain PolygonBlur
  // below.
  std::unique_ptr<DVELighting> lights = Services().createLighting ? Services().createLighting(mHost) : nullptr;
  const int lightCount = lights ? lights->Retrieve(dest.Box(), mKeyFrame, HasShadow(), mHost) : 0;

  // The crop in whole source pixels: left and top truncated, right and bottom rounded up.
  Vector2 crop[4];
  CropSource(source.Box(), crop, kFaceFlipNone);
  const float top = std::trunc(crop[0].x), left = std::trunc(crop[0].y);
  const float bottom = float(CeilPositive(crop[2].x)), right = float(CeilPositive(crop[2].y));
  crop[0] = Vector2{top, left};
  crop[1] = Vector2{top, right};
  crop[2] = Vector2{bottom, right};
  crop[3] = Vector2{bottom, left};
  const bool lit = lights != nullptr && lights->IsLit();
  // Soft edges come from the feather kept by DrawDVE, the feather parameters or a soft border.
  // They rule out the plain copy and decide the transparency hint.
  const bool soft = mBlended || IsBlended() || HasSoftBorder();
  if (Value(kScaleX) == 0 || Value(kScaleY) == 0) return;
  // The source may be copied unchanged only if every option that alters pixels is off and the
  // polygon fills the destination exactly.
  if (!useFaces && !IsDistorted(poly, crop) && !IsNotFullFrame(dest.Box(), poly) && !(Value(kOpacity) < 100) &&
      !IsBlended() && !lit && !soft) {
    dest.Duplicate(source);
    return;
  }
  DistortionData data = mData;
  // data points at the caller's arrays and at the local crop, so these must stay alive until
  // Render returns.
  data.destPoly = poly;
  if (!mSingleFace) {
    data.faceQuads = faces;
    data.useFaces = useFaces;
    data.motionBlurType = type;
    data.motionBlurShift = shift;
    data.faceCount = faceCount;
    data.faceMatrices = faceMatrices;
  }
  data.sourcePoly = crop;
  data.lightCount = lightCount;
  data.layerMatrix = &mMatrix;
  // Only soft layers have their transparency measured; a result of 20 or more selects the sparse
  // mode.
  data.transparency = !soft ? kLayerOpaque : TransparentPercentage(source, 200) >= 20 ? kLayerSparse : kLayerNormal;
  data.displaceComposite = mDisplaceComposite;
  data.deflicker = IntValue(kDeflicker) != 0;
  data.useBackgroundColor = IntValue(kBackgroundMode) != 0;
  data.backgroundColor = PackedColourFloat(uint32_t(IntValue(kBackgroundColour)), 1.0f);
  if (mExtraShiftOn && lights) lights->SwitchOffSpotLights();
  std::unique_ptr<PolygonBlur> blur = lights ? lights->MakeBlur(mHost, dest, data)
                                             : std::make_unique<PolygonBlur>(mHost, dest, nullptr, data, true, false);
  blur->Render(source);
}

// Feathering comes before flipping, since the crop rectangle is measured on the unflipped source.
// The caller's source is not written to: each change goes into a scratch image, and layer moves on
// to the newest one.
bool DVE::DrawDVE(const PixWorld& source, bool keepFeather, FaceFlip flip, const PixWorld* mask) {
  const PixWorld* layer = &source;
  PixWorld work;
  if (IsBlended()) {
    Copy(source, work);
    const ShortRect crop = CalcCropRect(source.Box());
    // The mode word picks square (non-zero) or curved corners; the feathers are fractions of
    // the image height.
    const short square = IntValue(kEdgeFeatherMode) != 0 ? 1 : 0;
    const float l = Value(kFeatherLeft), t = Value(kFeatherTop), r = Value(kFeatherRight), b = Value(kFeatherBottom);
    // To keep the alpha the layer already has, the feather is built in its own image and
    // multiplied in. Otherwise it is blended straight into the copy, and the flag is raised so
    // that the layer still counts as soft.
    if (keepFeather) {
      PixWorld alpha;
      Allocate(alpha, source.GetWidth(), source.GetHeight());
      BlendAlpha(alpha, mHost, crop, square, false, false, l, t, r, b);
      MultiplyAlpha(alpha, work, mHost);
    } else {
      BlendAlpha(work, mHost, crop, square, false, false, l, t, r, b);
      keepFeather = true;
    }
    layer = &work;
  }
  // Both members must be set before DrawFrame: DrawBlurPolygon reads mBlended, and IsDistorted
  // reads mFlip.
  mBlended = keepFeather;
  mFlip = flip;
  PixWorld flipped;
  // Quarter turns skip the pixel flip, but through mFlip they still prevent the plain copy.
  if (flip != kFaceFlipNone && flip <= kFaceFlipBoth) {
    Allocate(flipped, layer->GetWidth(), layer->GetHeight());
    FlipSource(*layer, flipped, flip);
    layer = &flipped;
  }
  PixWorld bordered;
  if (HasShadow()) {
    const auto shadow = Require(Services().simpleShadow);
    // Must come first: the grown box and the offset o below are both computed from what it stores.
    SetShadowOffset();
    const ShortRect grown = ComputeUnClippedRect();
    PixWorld shadowLayer;
    Allocate(shadowLayer, grown.right, grown.bottom);
    // Negating gives the margin at the top and left. For a shadow 3.2 pixels to the right it is 4,
    // so parts of the layer just left of the destination are kept and can still cast their shadow
    // into it.
    const LongPoint o{-mWholeShadowOffset.h, -mWholeShadowOffset.v};
    const ShortRect frame = mDest.Box();
    if (HasPreBorder()) {
      // The bordered image must be the one drawn from here on, because the crop parameters now
      // refer to it.
      PrepareBorder(*layer, bordered, false);
      DrawFrame(bordered, shadowLayer, &o, &frame);
    } else {
      DrawFrame(*layer, shadowLayer, &o, &frame);
    }
    // The mask is applied before the shadow is made, so the shadow takes the masked shape.
    if (mask != nullptr) MaskOffsetPixMap(*mask, shadowLayer, o);
    DVEShadowParams params;
    params.colour = uint32_t(IntValue(kShadowColour));
    params.offset = mShadowOffset;
    params.wholeOffset = mWholeShadowOffset;
    // Both opacities are percentages: a shadow at 50 on a layer at 80 gives 40.
    params.opacity = Value(kShadowOpacity) * Value(kOpacity) / 100.0f;
    params.softness = Value(kShadowSoftness) * Value(kScaleX) * 0.0001f * AspectScale();
    // The shadow goes into the destination first, and the composite below then lays the layer over
    // it.
    shadow(mHost, shadowLayer, mDest, params);
    // Starting at o skips the margin and undoes the shift given to DrawFrame. Adding only the
    // frame's bottom and right relies on a frame that starts at 0, 0.
    const ShortRect from{int16_t(o.v), int16_t(o.h), int16_t(o.v + frame.bottom), int16_t(o.h + frame.right)};
    shadowLayer.Composite(mDest, nullptr, from, frame, 256.0f, nullptr);
    return true;
  }
  if (HasPreBorder()) {
    PrepareBorder(*layer, bordered, false);
    DrawFrame(bordered, mDest, nullptr, nullptr);
  } else {
    DrawFrame(*layer, mDest, nullptr, nullptr);
  }
  // Without a shadow the layer was drawn straight into the destination, so the mask multiplies the
  // alpha there.
  if (mask != nullptr) MultiplyAlpha(*mask, mDest, mHost);
  return true;
}
