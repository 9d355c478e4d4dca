#pragma once

#include <cstdint>
#include <vector>

#include "image/PixWorld.h"
#include "pixelops/blend/PixelApplyMode.h"

class Host;

// The settings of a boost carried as a plain record (the process-map compositor's).
struct BoostDataBlock {
  float mixBack;
  int32_t kind;
  float steepness;
  float centre;
  float biasSoftness;
  int32_t unused1;
  float opacity;
  int32_t unused2;
  int32_t unused3;
};

// The boost blends: brighten where either image is bright without clipping. Exponential (a
// soft maximum), equal-power sums of the values or of their complements, and the bias
// blend.
class Boost {
 public:
  enum Kind : int32_t { kExponential = 0, kEqualPowerPositive = 1, kEqualPowerNegative = 2, kBias = 3 };
  static constexpr int kTableSteps = 4096;

  // Modes 29..33; amount 0..256 (256 keeps the boost, 0 gives the layer's colours).
  Boost(PixelApplyMode mode, float amount);
  explicit Boost(const BoostDataBlock* block);
  virtual ~Boost();

  void SetHost(Host* host) { mHost = host; }

  // Blends background and layer into output on the rows and columns all three share.
  // Returns 0, or 1 when the host asked to stop.
  int Render(const PixWorld& background, const PixWorld& layer, const PixWorld& output);

  // One row of count pixels.
  void BoostLine(Pix* out, const Pix* layer, const Pix* background, int count) const;

  // The channel curve of this boost on fractions, through the table when it is built.
  double Curve(double b, double t) const;

  void BuildTable();

  // The integer builds' square-root table of the equal-power modes (empty until built, and
  // always empty in the float build).
  void BuildRootTable();
  const std::vector<PixelTraits<Pix>::Channel>& RootTable() const { return mRoots; }

  // The soft maximum of two channel values with this boost's steepness, centre and table.
  float BoostChannelExponential(float x, float y) const;

 private:
  double CurveAtDepth(PixelTraits<Pix>::Channel b, PixelTraits<Pix>::Channel t) const;

 protected:
  float mMixBack = 0.0f;
  Kind mKind = kExponential;
  float mSteepness = 0.2f;
  float mCentre = 0.0f;
  float mBiasSoftness = 0.0f;
  float mOpacity = 256.0f;
  std::vector<double> mTable;  // exponential terms by channel index
  std::vector<PixelTraits<Pix>::Channel> mRoots;  // equal-power square roots (integer builds)
  double mBiasPoint = 0.0;
  double mBiasSoft = 0.0;
  Host* mHost = nullptr;
};

class BoostExponential : public Boost {
 public:
  explicit BoostExponential(PixelApplyMode mode);
};

class BoostEqualPowerPositive : public Boost {
 public:
  BoostEqualPowerPositive();
};

class BoostEqualPowerNegative : public Boost {
 public:
  BoostEqualPowerNegative();
};
