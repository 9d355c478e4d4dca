// The spot-light engine of the 3D layer path: one object per light and lit destination.
// From a light's records it derives the footprint's lit span per row (its conic base), a
// falloff profile tabulated by the cosine of a ray's angle to the cone axis, per-row limits
// of the lit span and of the full-light core, the per-column and per-row distance tables of
// the light values of a row, and, when a gel picture shapes the light, the gel tables.
//
// The 16-bit build names the class SpotLight16 (SpotLight is an alias there); light values
// are floats (1.0 full) in the float build and unsigned integers in the integer builds
// (256 full in the 8-bit build, 32768 in the 16-bit), falloff values 0..1 or 16.16.
#pragma once

#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

#include "host/HostDependent.h"
#include "image/BuildPixel.h"
#include "image/render/SimpleMPRenderer.h"
#include "lighting/EdgeLight.h"
#include "lighting/LightDataBlocks.h"
#include "lighting/SpotLightGelMath.h"
#include "platform/dialogs/CocoaStrings.h"  // CountedPrinter
#include "platform/math/LookupTables.h"
#include "platform/math/SpotLightConic.h"

class FixedDistortionMap;
class FixedLookupTable;
class PixWorld;
class ProcessMap;

// A uniform Catmull-Rom spline through knots[1..n-2] (knots 0 and n-1 shape the ends), at
// t in 0..1. Fewer than 4 knots write a note to standard error and give 0; t that is not a
// number gives 0.
float CatmullRomSpline(float t, int n, const float* knots);

// The same spline through kKnots knots with its span polynomials formed once: the values of
// CatmullRomSpline bit for bit, for profiles read at every pixel.
template <int kKnots>
class CatmullRomSpans {
 public:
  static_assert(kKnots >= 4);
  void Build(const float* knots) {
    for (int i = 0; i < kSpans; ++i) {
      const double p0 = knots[i], p1 = knots[i + 1], p2 = knots[i + 2], p3 = knots[i + 3];
      mSpans[i][0] = float(-0.5 * p0 + 1.5 * p1 - 1.5 * p2 + 0.5 * p3);
      mSpans[i][1] = float(p0 - 2.5 * p1 + 2.0 * p2 - 0.5 * p3);
      mSpans[i][2] = float(0.5 * (p2 - p0));
      mSpans[i][3] = float(p1);
    }
  }
  float operator()(float t) const {
    if (!(t >= 0.0f)) return 0.0f;  // not a number too
    if (t > 1.0f) return 1.0f;
    const float x = float(double(t) * kSpans);
    const int i = std::min(int(x), kSpans - 1);
    const float f = x - float(i);
    const float* c = mSpans[i];
    return ((c[0] * f + c[1]) * f + c[2]) * f + c[3];
  }
  // Span i's polynomial coefficients, highest power first (for evaluations in vector lanes).
  static constexpr int kSpanCount = kKnots - 3;
  const float* Span(int i) const { return mSpans[i]; }

 private:
  static constexpr int kSpans = kSpanCount;
  float mSpans[kSpans][4] = {};
};

#if defined(KRV_BUILD_16BIT)
#define KRV_SPOT_LIGHT_CLASS SpotLight16
#else
#define KRV_SPOT_LIGHT_CLASS SpotLight
#endif

class KRV_SPOT_LIGHT_CLASS : public HostDependent,
                             public SimpleMPRenderer,
                             public SpotLightConic,
                             public EdgeLight,
                             public CountedPrinter {
 public:
  using LightValue = EdgeLight::LightValue;
#if defined(KRV_BUILD_FLOAT)
  using FalloffValue = float;   // 0..1
  using LevelValue = float;     // ambient level, 1 = unchanged
  using IntensityValue = float; // 0..256
  using SpecularValue = float;
  using FalloffTable = FloatLookupTable;
#else
  using FalloffValue = int32_t;     // 16.16, 65536 = full light
  using LevelValue = int32_t;       // 256 = unchanged
  using IntensityValue = uint32_t;  // 0..65535
  using SpecularValue = int32_t;
  // The integer falloff values wrapped like a float table: count entries, two spare.
  struct FalloffTable {
    int32_t count = 0;
    int32_t capacity = 0;
    int32_t* data = nullptr;
    void SetArray(int32_t* storage, int entryCount) {
      data = storage;
      count = entryCount;
      capacity = entryCount + 2;
    }
  };
#endif

  static constexpr int kTasks = 64;               // one slot per line group
  static constexpr int kFalloffEntries = 65537;   // cosines j / 65537, j = 0..65536
  static constexpr int kFalloffValues = 65539;    // the table's storage, spares included
  static constexpr int kFalloffKnots = 11;
  static constexpr float kEdgeLightFactor = 1.0f / 64.0f;

  // gel: the picture projected through the cone (kinds 1, 3), read row for row (kinds 2,
  // 4, the matte). edges may be null. A far light is pulled in, and then the settings'
  // light height is rewritten in place.
  KRV_SPOT_LIGHT_CLASS(Host* host, const PixWorld& source, const PixWorld& destination, const PixWorld& gel,
                       PixWorld* secondLayer, SpotLightDataBlock& settings, LightApplyDataBlock& apply,
                       FindEdgesDataBlock* edges);
  ~KRV_SPOT_LIGHT_CLASS() override;
  KRV_SPOT_LIGHT_CLASS(const KRV_SPOT_LIGHT_CLASS&) = delete;
  KRV_SPOT_LIGHT_CLASS& operator=(const KRV_SPOT_LIGHT_CLASS&) = delete;

  // Makes the group's light, edge and colour lines once.
  void InitTaskData(int32_t task) override;
  // Renders rows [top, bottom) in one pass: 0 the gel map's rows, 1 the light values into the
  // attached light map, 2 whole output rows, 3 output rows lit by the attached render map.
  // A pass whose map is missing or not of the destination's size renders nothing.
  void RenderStrip(LongRect& rows, uint32_t pass, SimpleRenderLineSequence* job) override;
  // The maps of passes 1 and 3 (mHeight rows of mWidth values); the caller keeps them.
  void SetLightMap(ProcessMap* map) { mLightMap = map; }
  void SetRenderMap(ProcessMap* map) { mRenderMap = map; }
  // One output row with the task's buffers: its light values, the gel's luminance (kind 4),
  // the edge light, then the default or the general path.
  void RenderLineMP(uint32_t row, int task);
  // An output row from its light values: the light's own colour at full mix, nothing done
  // outside the span; and every other case, colors (per column, may be null) the edge light's.
  void RenderLineDefault(int row, LightValue* light);
  void RenderLineGeneral(int row, LightValue* light, const Pix* colors);
  // line[x] = GelPixel(row, x) over the row's lit span.
  virtual void MakeGelLine(Pix* line, int row);
  // light[x] (and edge[x] when edge is given) over the row's lit span; colors is unused.
  virtual void MakeLightValues(int row, LightValue* light, LightValue* edge, Pix* colors);

  // The cone's half angle, for an owner right after construction; the falloff table and the
  // 2D tables stay as they are.
  void SetConeHalfAngle(float radians);

  // Row limits, rows 0..mHeight - 1. An empty [a, b) leaves the row unlit with first = mWidth.
  void SetLightLimit(int row, int a, int b);
  void ClipLightLimit(int row, int a, int b);
  void SetNoFalloffLimit(int row, int a, int b);
  void CopyLightLimits(const bool* lit, const int32_t* first, const int32_t* end);

  // The falloff for the cosine k of a ray's angle to the cone axis.
  FalloffValue FalloffCos(float k) const;
  // Pulls a lit pixel of a partly transparent source toward the light colour.
  void AdjustLightForAlpha(Pix& pixel, const LightValue& light, const Pix& source) const;
  // The same toward colour, and only where it applies: light not 0 and the source's alpha
  // below full. The span appliers run it after every per-pixel function but the alpha modes.
  static void CorrectPartialAlpha(Pix& pixel, LightValue light, const Pix& source, const Pix& colour);
  // The pull itself, whatever the light and alpha.
  static void PullTowardColour(Pix& pixel, LightValue light, const Pix& source, const Pix& colour);

  // The per-pixel apply functions of a lit span, one family per kind of caller and one member
  // per mode 0..20 (Normal .. Luminosity), bodies in SpotLightApplyModes.h: d = s lit by l,
  // with the light's colour, a second-layer pixel t as the base, or a per-pixel colour c. d
  // must be another pixel than s and t; c is the function's own copy.
  template <int M>
  void ApplyDefaultLight(Pix& d, const Pix& s, LightValue l) const;
  template <int M>
  void ApplyGeneralLight(Pix& d, const Pix& s, LightValue l) const;
  template <int M>
  void ApplySecondLayerLight(const Pix& t, Pix& d, const Pix& s, LightValue l) const;
  template <int M>
  void ApplyVariableLight(Pix& d, const Pix& s, LightValue l, Pix c) const;
  template <int M>
  void ApplyVariableSecondLayerLight(const Pix& t, Pix& d, const Pix& s, LightValue l, Pix c) const;

#define KRV_SPOT_LIGHT_APPLY_MEMBERS(Name, M)                                                               \
  void ApplyDefaultLight##Name(Pix& d, const Pix& s, LightValue l) const { ApplyDefaultLight<M>(d, s, l); } \
  void ApplyGeneralLight##Name(Pix& d, const Pix& s, LightValue l) const { ApplyGeneralLight<M>(d, s, l); } \
  void ApplySecondLayerLight##Name(const Pix& t, Pix& d, const Pix& s, LightValue l) const {                \
    ApplySecondLayerLight<M>(t, d, s, l);                                                                   \
  }                                                                                                         \
  void ApplyVariableLight##Name(Pix& d, const Pix& s, LightValue l, Pix c) const {                          \
    ApplyVariableLight<M>(d, s, l, c);                                                                      \
  }                                                                                                         \
  void ApplyVariableSecondLayerLight##Name(const Pix& t, Pix& d, const Pix& s, LightValue l, Pix c) const { \
    ApplyVariableSecondLayerLight<M>(t, d, s, l, c);                                                        \
  }
  KRV_SPOT_LIGHT_APPLY_MEMBERS(Normal, 0)
  KRV_SPOT_LIGHT_APPLY_MEMBERS(Lighten, 1)
  KRV_SPOT_LIGHT_APPLY_MEMBERS(Darken, 2)
  KRV_SPOT_LIGHT_APPLY_MEMBERS(Multiply, 3)
  KRV_SPOT_LIGHT_APPLY_MEMBERS(Screen, 4)
  KRV_SPOT_LIGHT_APPLY_MEMBERS(Difference, 5)
  KRV_SPOT_LIGHT_APPLY_MEMBERS(Lighter, 6)
  KRV_SPOT_LIGHT_APPLY_MEMBERS(Darker, 7)
  KRV_SPOT_LIGHT_APPLY_MEMBERS(ScaleMultiply, 8)
  KRV_SPOT_LIGHT_APPLY_MEMBERS(ScaleScreen, 9)
  KRV_SPOT_LIGHT_APPLY_MEMBERS(ExpandDifference, 10)
  KRV_SPOT_LIGHT_APPLY_MEMBERS(ExpandDifference2, 11)
  KRV_SPOT_LIGHT_APPLY_MEMBERS(Add, 12)
  KRV_SPOT_LIGHT_APPLY_MEMBERS(Subtract, 13)
  KRV_SPOT_LIGHT_APPLY_MEMBERS(Overlay, 14)
  KRV_SPOT_LIGHT_APPLY_MEMBERS(SoftLight, 15)
  KRV_SPOT_LIGHT_APPLY_MEMBERS(HardLight, 16)
  KRV_SPOT_LIGHT_APPLY_MEMBERS(Hue, 17)
  KRV_SPOT_LIGHT_APPLY_MEMBERS(Saturation, 18)
  KRV_SPOT_LIGHT_APPLY_MEMBERS(Color, 19)
  KRV_SPOT_LIGHT_APPLY_MEMBERS(Lightness, 20)
#undef KRV_SPOT_LIGHT_APPLY_MEMBERS

  // The span appliers: pixels [src, srcEnd) of one row lit into dst by light (the span's first
  // value), the mode chosen once per span (0 and modes outside 1..22 as Normal), each pixel
  // then corrected for a partly transparent source. Default: the default path's span;
  // General and SecondLayer (layer2, the second layer's pixels) with the light's colour, modes
  // 21 and 22 as alpha modes; FromPixels with per-pixel colours, 21 and 22 as Normal, a colour's
  // alpha below full scaling light[x] in place first. FromMatte takes the colours from the
  // same row of mGelWorld, from the row's first lit column on.
  void ApplyLightColorDefault(const Pix* src, const Pix* srcEnd, Pix* dst, const LightValue* light) const;
  void ApplyLightColorGeneral(const Pix* src, const Pix* srcEnd, Pix* dst, LightValue* light) const;
  void ApplyLightColorSecondLayer(const Pix* layer2, const Pix* src, const Pix* srcEnd, Pix* dst,
                                  LightValue* light) const;
  void ApplyLightFromPixels(const Pix* src, const Pix* srcEnd, Pix* dst, LightValue* light, const Pix* colors) const;
  void ApplyLightFromPixelsSecondLayer(const Pix* layer2, const Pix* src, const Pix* srcEnd, Pix* dst,
                                       LightValue* light, const Pix* colors) const;
  void ApplyLightFromMatte(const Pix* src, const Pix* srcEnd, Pix* dst, LightValue* light, int row) const;

  // The n pixels of a row outside its lit span (the whole row when it is unlit): the default
  // path copies them, or clears them with mAlphaFromLight; the general path also darkens them
  // to mAmbientLevel (black at 0) with mDarkenOutside, and on a lit row with mAlphaFromLight
  // alone keeps their colour at alpha 0.
  void RenderOutsideSpanDefault(const Pix* src, Pix* dst, int n) const;
  void RenderOutsideSpanGeneral(const Pix* src, Pix* dst, int n, bool litRow) const;
  // Each alpha of n pixels times its light value relative to full light (SetAlphaFromLight on
  // the light's own scale).
  static void AlphaFromLight(Pix* p, const LightValue* light, int n);
  // The second layer's row when it covers the destination's width, else null.
  const Pix* SecondLayerRow(int row) const;
  // A map of mHeight rows of mWidth values.
  bool MapFits(const ProcessMap* map) const;
  // Scales the row's light (and edge) values over its lit span by the gel image read as a
  // matte: its luminance times its alpha.
  void MatteLightValues(int row, LightValue* light, LightValue* edge) const;
  // The integer square root, rounded down.
  static uint32_t SquareRootDown(uint32_t value);
  // Frees every owned table, buffer and gel object; the task lines stay.
  void CleanUp();

  // The row's values over [first, end) from the cone; begin and end point at light[first]
  // and light[end]. gel, indexed by column, scales the falloff of each pixel; in the
  // full-light middle it scales the light part only.
  void MakeGeometricLightValues(LightValue* begin, LightValue* end, int first, uint32_t rowTerm, int row,
                                LightValue* edge, LightValue* light, const spotgel::GelFactor* gel = nullptr);

  // The gel (kinds 1 and 3); bodies in SpotLightGel*.cpp.
  void PrepareGelSizes();            // gel sizes, chord factor, centre column
  void PrepareGelForPlacedIn3D();    // the objects a 3D owner fills
  void PrepareGelLinesAndScalars();  // the line buffer (kind 1 below best quality), centre row, aim
  void PrepareGelTables();           // projection tables, lookup tables, the best-quality gel image
  void CleanUpGel();
  void ComputeGelMapLookupTables();
  void MakeGelDistortionMap();
  void MakeGelDistortionMapLine(int row);
  Pix GelPixel(int row, int x) const;
  void MakeGelLightValues(LightValue* begin, LightValue* end, int first, uint32_t rowTerm, int row,
                          LightValue* edge, LightValue* light);

  // The conic's members under the names the light uses.
  bool LineLit(int row) const { return mLineCovered[row]; }
  int32_t LineFirst(int row) const { return mLineStarts[row]; }
  int32_t LineEnd(int row) const { return mLineEnds[row]; }
  float LightX() const { return mLightPosition.y; }
  float LightY() const { return mLightPosition.x; }  // doubled with field rendering
  float ConicLightHeight() const { return SpotLightConic::mHeight; }
  float ConicConeAngle() const { return SpotLightConic::mConeAngle; }

  // Per task.
  std::unique_ptr<LightValue[]> mLightLines[kTasks];
  std::unique_ptr<LightValue[]> mEdgeLines[kTasks];
  std::unique_ptr<Pix[]> mColorLines[kTasks];
  bool mTaskReady[kTasks] = {};

  ProcessMap* mLightMap = nullptr;  // target of the light-map pass; the user's
  bool mFieldRendering = false;
  int32_t mHeightFixed = 0;  // 24.8
  float mConeAngleDegrees = 0.0f;
  LevelValue mAmbientLevel = 0;
#if defined(KRV_BUILD_FLOAT)
  float mAmbientCutLevel = 0.0f;
#else
  // For light value i (the 16-bit build reads it at light >> 7, 256 above full light): the
  // level in 256ths the unlit picture keeps.
  int32_t mUnlitLevels[257] = {};
#endif
  bool mDarkenOutside = false;
  bool mGeneralPath = false;
  Pix mLightColor{};
  float mBiasedWidth = 0.0f;
  bool mHasFalloffBias = false;
  float mFalloffWidth = 0.0f;
  float mBiasWeight = 0.0f;
  float mBiasWeightRest = 0.0f;
  float mFullLightFraction = 0.0f;
  float mWidthStart = 0.0f;
  bool mRing = false;
  float mRingInner = 0.0f;
  float mRingFullStart = 0.0f;
  float mRingFullEnd = 0.0f;
  int32_t mMode = 0;
  float mMix = 0.0f;
  bool mAlphaFromLight = false;
  int32_t mWidth = 0;
  int32_t mHeight = 0;
  int32_t mColumns = 1;
  int32_t mRows = 1;
  uint32_t mHeightSquared16 = 1;
  std::vector<Pix> mGelLines;  // mWidth x mHeight, row x mWidth + column
  std::vector<uint32_t> mColumnDistSq16;
  int32_t mLightSource = 0;
  bool mColorFromPixels = false;

  // Gel.
  bool mUsesGelMap = false;
  const PixWorld* mGelWorld = nullptr;  // not owned
  int32_t mGelWidth = 0;
  int32_t mGelHeight = 0;
  int32_t mGelRows = 0;
  int32_t mGelCenterX = 0;  // 24.8
  int32_t mGelCenterY = 0;  // 24.8, times mLineStep
  float mSinAim = 0.0f;
  float mCosAim = 0.0f;
  std::vector<float> mGelAlongX, mGelAcrossX;  // per column
  std::vector<int32_t> mGelAlongXFixed, mGelAcrossXFixed;
  std::vector<float> mGelAcrossY, mGelAlongY;  // per row
  std::vector<int32_t> mGelAcrossYFixed, mGelAlongYFixed;
  float mChordFactor = 0.0f;
  int32_t mGelReach = 0;
  std::unique_ptr<FixedLookupTable> mGelRowTable;
  std::unique_ptr<FixedLookupTable> mGelColumnTable;
  std::unique_ptr<FixedDistortionMap> mGelMap;
  std::unique_ptr<PixWorld> mGelImage;

  float mHeightSquared = 0.0f;
  std::vector<float> mColumnDx, mColumnDxSq;  // per column
  std::vector<float> mRowDy, mRowDistSq;      // per row
  float mAxisHeightTerm = 0.0f;
  float mHalfConeAngle = 0.0f;
  int32_t mQuality = 0;
  float mFalloffKnots[kFalloffKnots] = {};
  CatmullRomSpans<kFalloffKnots> mFalloffSpline;  // through mFalloffKnots
  bool mEdgeActive = false;
  std::vector<uint8_t> mNoFalloffLit;  // a byte a row: the resample tasks write neighbouring rows at once
  std::vector<int32_t> mNoFalloffStart, mNoFalloffEnd;
  float mNoFalloffAngle = 0.0f;
  float mNoFalloffCos = 0.0f;
  float mConeCos = 0.0f;
  bool mUnclampedCone = false;
  std::unique_ptr<FalloffTable> mFalloffTable;
  std::unique_ptr<FalloffValue[]> mFalloffValues;
  PixWorld* mSecondLayer = nullptr;
  ProcessMap* mRenderMap = nullptr;  // the user's
  const PixWorld* mSource = nullptr;
  const PixWorld* mDestination = nullptr;
  bool mPlacedIn3D = false;
  IntensityValue mIntensity = 0;
  SpecularValue mSpecularAmount = 0;

 private:
  struct RowPixels;
  // Finds the row's pixels and writes those outside its lit span by the general or default
  // path's rule; false when there is nothing more to light (unlit row, no storage).
  bool RenderOutsideOfRow(int row, bool general, RowPixels& pixels) const;
  void Construct(SpotLightDataBlock& settings, LightApplyDataBlock& apply);
  void BuildFalloffTable();
  void SetNoFalloffCore(float halfAngle);
  void Build2DTables();
  // The profile of a cosine, 0..1.
  float RingProfile(float k) const;
  float FalloffProfile(float k) const;
};

#if defined(KRV_BUILD_16BIT)
using SpotLight = SpotLight16;
#endif
