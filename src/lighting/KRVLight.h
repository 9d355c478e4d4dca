// The shared surface light: the settings one render reads from the light group, the specular
// power table that the built-in light and the host lights share, and the per-pass light with
// its noise.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "image/BuildPixel.h"
#include "platform/math/Geometry.h"

// The defaults a filter hands to KRVLightUI::InitParameterMap, after changing those it wants.
struct KRVLightParamInitData {
  bool mLightOn = true;
  int32_t mLightType = 0;  // 0 distant, 1 point
  float mElevation = 70.0f;
  float mDirection = -45.0f;  // degrees
  float mPositionY = 0.25f;   // fraction of the layer height
  float mPositionX = 0.25f;   // fraction of the layer width
  float mIntensity = 100.0f;  // percent
  Pix mColor{BuildTraits::kWhite, BuildTraits::kWhite, BuildTraits::kWhite, BuildTraits::kWhite};
  float mAmbient = 100.0f;
  float mDiffuse = 0.0f;
  float mSpecular = 100.0f;
  float mSpecularSpread = 0.02f;
  float mMetallic = 50.0f;  // percent
  float mNoise = 5.0f;      // percent
  bool mFractionRanges = false;  // Elevation, Ambient, Diffuse and Specular as fractions
};

// How the group's supervision treats "Light/Shadow On".
enum KRVLightDisabling : int32_t {
  kKRVLightFollowsCheckbox = 0,
  kKRVLightForcedOff = 1,
  kKRVLightForcedOn = 2,
};

// The highlight x^p tabulated over the cosines where it is above s = 3.0517578e-7:
// [0] x0 = s^(1/p), [1] step = (1 - x0)/100, [2] 1/step, [3] range = 100 step,
// [4..104] min((x0 + i step)^p, 1) (NaN stores 1), [105] the guard 1.
class KRVSpecularTable {
 public:
  static constexpr int kSize = 106;
  static constexpr int kFirstEntry = 4;
  static constexpr int kEntries = 101;

  // Everything 0: no highlight anywhere.
  KRVSpecularTable() { mTable.fill(0.0f); }
  explicit KRVSpecularTable(float power) { Build(power); }
  void Build(float power);

  // The highlight at reflection cosine r: 0 at or below x0 and for NaN, otherwise the entries
  // interpolated at min(r - x0, range) / step, the index held within 0..100. Inline: shaders
  // look it up at every pixel.
  float At(float r) const;

  float Start() const { return mTable[0]; }
  std::array<float, kSize> mTable;
};

inline float KRVSpecularTable::At(float r) const {
  if (!(r > mTable[0])) return 0.0f;  // below the start, or not a number
  // r is above x0 here, so neither operand is a NaN and a comparison does what fmin would,
  // without its library call.
  const float above = r - mTable[0];
  float v = (above < mTable[3] ? above : mTable[3]) * mTable[2];
  if (!(v >= 0.0f)) return 0.0f;  // a table built from a power that is not a number
  if (v > float(kEntries - 1)) v = float(kEntries - 1);
  const int i = int(v);
  const float* e = &mTable[std::size_t(kFirstEntry + i)];
  return e[0] + (e[1] - e[0]) * (v - float(i));
}

// The settings of one render, filled by KRVLightUI::InitializeLightParams and read by the
// shaders. Light levels are 1 = full; the fixed-point fields are in the build's units.
struct KRVLightParams {
#if defined(KRV_BUILD_FLOAT)
  using Fixed = float;
#else
  using Fixed = int32_t;
#endif
  bool mLightOn = false;
  float mAmbient = 0.0f;
  Fixed mAmbientFixed = 0;  // float: the ambient; 8-bit: × 32768; 16-bit: × 8192 (rounded)
  float mDiffuse = 0.0f;    // times the intensity
  float mSpecular = 0.0f;   // times the intensity
  float mSpecularPower = 0.0f;
  Fixed mNonMetallic = 0;  // float: 1 - metallic; 8-bit: 256 - metallic × 256; 16-bit: 32768 - …
  Pix mColor{};
  float mIntensity = 0.0f;
  float mNoiseScale = 0.0f;  // one noise step's weight
  int32_t mSeed = 0;         // the render's host time
  int32_t mLightType = 0;    // 0 distant, 1 point
  Vector3 mLightVector{0.0f, 0.0f, 1.0f};  // distant: unit vector toward the light; point: position
  Vector3 mViewVector{0.0f, 0.0f, 1.0f};

  // The non-metallic share and a colour channel as fractions of full, in every build.
  float NonMetallicFraction() const;
  float ColourFraction(int channel) const;  // 0 red, 1 green, 2 blue
};

// One pass's light: the settings (not owned), the noise state and the specular table. Cheap to
// copy: a pass gives each job its own copy, so no job writes what another reads.
class KRVLight {
 public:
  static constexpr uint32_t kSeedOffset = 16743;
  static constexpr uint32_t kRowSeedStep = 1000;

  explicit KRVLight(const KRVLightParams& params);

  const KRVLightParams& Params() const { return *mParams; }

  // Adds the offset to the seed the first time only.
  void MpSeedAdjustOnce(uint32_t offset);
  // Starts the sequence of an output row: the render's seed + 16743 + step × row, so the noise
  // of a row does not depend on how the rows were split among jobs.
  void SeedForRow(int32_t row, uint32_t step = kRowSeedStep);

  // One noise step, unscaled: the state advances once; 0 to 32767.
  uint32_t NextNoiseBits() {
    mSeed = mSeed * 1103515245u + 12345u;
    return (mSeed >> 16) & 0x7fffu;
  }
  // One noise step: 0 to 0.08 × Noise/100.
  float NextNoise() { return float(NextNoiseBits()) * mParams->mNoiseScale; }

  // Two-sided lighting of one bubble pixel in 15-bit fixed point (the 8-bit forms of the
  // settings): the colour lit from lightDir at the given intensity. Takes one noise step.
  Pix32 CalcLightingBubble(const Vector3& normal, const Vector3& lightDir, Pix32 colour, float intensity);

  const KRVLightParams* mParams;
  uint32_t mSeed;
  bool mSeedAdjusted = false;
  KRVSpecularTable mSpecularTable;
};
