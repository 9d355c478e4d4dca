#pragma once

#include <cstdint>

#include "platform/math/QuadriLateral.h"
#include "resample/dve/BaseShapeRenderer.h"
#include "resample/records/DistortionData.h"

class DVELighting;
class KeyFrame;

// How the layer's face is turned before it is drawn. The quarter turns reorder the crop
// corners only.
enum FaceFlip : int32_t {
  kFaceFlipNone = 0,
  kFaceFlipLeftRight = 1,
  kFaceFlipTopBottom = 2,
  kFaceFlipBoth = 3,
  kFaceFlipQuarter = 4,
  kFaceFlipQuarterBack = 5,
};

// The motion-blur sampling of one layer render: the line mode, the shift (log2 of the
// sample count) and the number of faces (positions) rendered.
struct DVEMotionSamples {
  MotionBlurResampleType type = kMotionBlurNone;
  int shift = 0;
  int faces = 1;
};

// quality: the key frame's motion-blur quality plus one; distance: the largest corner move
// over the shutter; adaptive: fewer faces for short moves.
DVEMotionSamples DVEMotionBlurSamples(bool motionBlur, int quality, float distance, float aspectScale,
                                      bool adaptive, bool draft);

// Draws one layer, transformed by its matrix, into the destination: cropped, with feathered
// edges, flipped, with a coloured border, a drop shadow behind it and motion blur over the
// shutter, resampled onto its projected quadrilateral (through the lights when any are in
// use). With every option at its default the layer is simply resampled.
class DVE : public BaseShapeRenderer {
 public:
  static constexpr uint32_t kScaleX = 1, kScaleY = 2, kOpacity = 3, kBorderWidth = 11, kBorderOpacity = 12,
                            kBorderColour = 13, kShadowOpacity = 14, kShadowColour = 17, kBorderSoftness = 22,
                            kShadowSoftness = 23, kFeatherLeft = 28, kFeatherTop = 29, kFeatherRight = 30,
                            kFeatherBottom = 31, kShutterAngle = 283, kBackgroundMode = 726,
                            kBackgroundColour = 727, kDeflicker = 728, kBorderFeatherMode = 2048,
                            kEdgeFeatherMode = 2049, kMotionBlurQuality = 2054, kMotionBlurOn = 2055,
                            kAdaptiveSamples = 2057, kShadowEnable = 2094, kShadowOn = 2096,
                            kBorderBlurTarget = 2121;
  static constexpr int kMaxFaces = 16;

  DVE(Host* host, BaseKeyFrame& keyFrame, const Matrix4& matrix, const PixWorld& dest, bool displaceComposite);
  ~DVE() override;

  // Renders source into the destination; mask, when given, multiplies the layer's alpha.
  bool DrawDVE(const PixWorld& source, bool keepFeather, FaceFlip flip, const PixWorld* mask);
  // Projects the layer and draws it into dest; offset (horizontal, vertical) moves it by whole
  // pixels within frame (otherwise the destination's box is the frame).
  void DrawFrame(const PixWorld& source, const PixWorld& dest, const LongPoint* offset, const ShortRect* frame);
  void DrawBlurPolygon(Vector2* poly, const PixWorld& source, const PixWorld& dest, bool useFaces,
                       MotionBlurResampleType type, int shift, QuadriLateral* faces, int faceCount,
                       Matrix4* faceMatrices);
  // The layer with its border round it, in out; the crop parameters then describe out.
  void PrepareBorder(const PixWorld& source, PixWorld& out, bool keepOutside);
  void PolygonAtOffsetTime(const PixWorld& source, ShortRect frame, float dt, Vector2* poly, Matrix4* out);
  void OffsetMatrix(const ShortRect& source, const ShortRect& frame);
  void FlipSource(const PixWorld& source, const PixWorld& out, FaceFlip flip);

  bool HasCrop();
  bool HasShadow();
  virtual bool IsBlended();
  virtual bool HasSoftBorder();
  virtual bool HasPreBorder();
  virtual bool IsDistorted(const Vector2* poly, const Vector2* cropQuad);
  virtual bool IsNotFullFrame(ShortRect frame, const Vector2* poly);

  void SetPolyToFrame(Vector2* poly, ShortRect frame, ShortRect source, bool crop, bool exact);
  void CropSource(ShortRect source, Vector2* quad, FaceFlip flip);

  // A further whole-layer move of every polygon (vertical, horizontal).
  void SetExtraShift(Vector2 shift) {
    mExtraShift = shift;
    mExtraShiftOn = true;
  }

 private:
  int IntValue(uint32_t id) const;
  // A border narrower than nothing is none.
  float BorderWidth() const;
  float CurrentTime() const;

  bool mBlended = false;
  FaceFlip mFlip = kFaceFlipNone;
  DistortionData mData;
  bool mSingleFace = false;
  bool mDisplaceComposite;
  Vector2 mExtraShift{0, 0};
  bool mExtraShiftOn = false;
};

// Draws src into dst through a DVE whose matrix is built from the key frame at time 0: the
// zoom of the pixel-map utilities.
void DVEDraw(Host* host, const PixWorld& src, const PixWorld& dst, KeyFrame& frame);
// Makes DVEDraw the pixel-map utilities' zoom renderer.
void InstallDVEDraw();
