// The spot light's gel: every destination pixel mapped to a point of the gel through the
// cone, the projected gel made once at best quality or sampled per pixel otherwise, and the
// light values shaped by the gel's luminance.
#include <algorithm>
#include <cmath>
#include <vector>

#include "image/PixWorld.h"
#include "image/render/SimpleMPRenderer.h"
#include "lighting/FixedLookupTable.h"
#include "lighting/SpotLight.h"
#include "lighting/SpotLightGelMath.h"
#include "platform/math/Saturate.h"
#include "resample/distort/DistortionProcess.h"
#include "resample/records/FixedDistortionMap.h"

namespace {

constexpr int32_t kBestQuality = 0;
constexpr int32_t kDraftQuality = 2;

// Runs the light's gel-map pass over the map's corner rows as strips of line jobs. The map
// has one row more than the destination: the corners below the last pixel row.
class GelMapRows : public SimpleMPRenderer {
 public:
  explicit GelMapRows(SpotLight& light)
      : SimpleMPRenderer(light.mWidth, light.mHeight + 1, light.SimpleMPRenderer::mHost, false, nullptr, nullptr),
        mLight(light) {}
  void RenderStrip(LongRect& rows, uint32_t, SimpleRenderLineSequence* job) override {
    mLight.RenderStrip(rows, 0, job);
  }

 private:
  SpotLight& mLight;
};

// The gel point (24.8, row first) of pixel (x, row).
Fixed24Point GelPoint(const SpotLight& l, int row, int x) {
  const size_t c = size_t(x), r = size_t(row);
  Fixed24Point p;
  p.v = l.mGelRowTable->Lookup(int64_t(l.mGelAlongXFixed[c]) + l.mGelAlongYFixed[r]);
  if (l.mUnclampedCone) {
    p.h = spotgel::UnclampedGelColumn(l.mGelAlongX[c] + l.mGelAlongY[r], l.mGelAcrossY[r] - l.mGelAcrossX[c], l.mHeightSquared,
                                      l.mGelWidth, l.mChordFactor, l.mGelCenterX);
  } else {
    p.h = l.mGelColumnTable->Lookup(int64_t(l.mGelAcrossYFixed[r]) - l.mGelAcrossXFixed[c]);
  }
  return p;
}

}  // namespace

void SpotLight::PrepareGelSizes() {
  const bool hasImage = mGelWorld != nullptr && mGelWorld->GetBaseAddress() != nullptr;
  mGelWidth = hasImage ? int32_t(mGelWorld->GetWidth()) : 0;
  mGelHeight = hasImage ? int32_t(mGelWorld->GetHeight()) : 0;
  mGelRows = mFieldRendering ? TruncateToInt32(double(mGelHeight) * 2.0) : mGelHeight;
  mChordFactor = float(2.0 * std::sin(double(ConicConeAngle()) * 0.5));
  mGelCenterX = TruncateToInt32(256.0 * (double(mGelWidth) * 0.5));
}

void SpotLight::PrepareGelForPlacedIn3D() {
  mGelImage = std::make_unique<PixWorld>(mDestination->Box());
  mGelMap = std::make_unique<FixedDistortionMap>(false, mColumns, mRows, false, false, 0, false, true);
}

void SpotLight::PrepareGelLinesAndScalars() {
  if (mLightSource == 1 && mQuality != kBestQuality) {
    Pix opaqueBlack{};
    opaqueBlack.alpha = BuildTraits::kWhite;
    mGelLines.assign(size_t(mWidth) * size_t(mHeight), opaqueBlack);
  }
  mGelCenterY = TruncateToInt32(double(TruncateToInt32(256.0 * (double(mGelHeight) * 0.5))) * mLineStep);
  mSinAim = std::sin(Direction());
  mCosAim = std::cos(Direction());
}

void SpotLight::PrepareGelTables() {
  // Offsets from the light's foot in the aim frame: along = cos dx + sin dy, across =
  // cos dy - sin dx, split into per-column and per-row terms.
  mGelAlongX.resize(size_t(mColumns)), mGelAcrossX.resize(size_t(mColumns));
  mGelAlongXFixed.resize(size_t(mColumns)), mGelAcrossXFixed.resize(size_t(mColumns));
  for (int32_t x = 0; x < mColumns; ++x) {
    const float dx = float(x) - LightX();
    const size_t i = size_t(x);
    mGelAlongX[i] = mCosAim * dx, mGelAcrossX[i] = mSinAim * dx;
    mGelAlongXFixed[i] = spotgel::Fix(mGelAlongX[i]), mGelAcrossXFixed[i] = spotgel::Fix(mGelAcrossX[i]);
  }
  mGelAcrossY.resize(size_t(mRows)), mGelAlongY.resize(size_t(mRows));
  mGelAcrossYFixed.resize(size_t(mRows)), mGelAlongYFixed.resize(size_t(mRows));
  for (int32_t r = 0; r < mRows; ++r) {
    const float dy = float(r * mLineStep) - LightY();
    const size_t i = size_t(r);
    mGelAcrossY[i] = mCosAim * dy, mGelAlongY[i] = mSinAim * dy;
    mGelAcrossYFixed[i] = spotgel::Fix(mGelAcrossY[i]), mGelAlongYFixed[i] = spotgel::Fix(mGelAlongY[i]);
  }
  gFixedArcTanDegrees.Initialize();
  mGelRowTable = std::make_unique<FixedLookupTable>(mGelReach);
  mGelColumnTable = std::make_unique<FixedLookupTable>(mGelReach);
  ComputeGelMapLookupTables();
  if (mQuality != kBestQuality) return;

  mGelMap = std::make_unique<FixedDistortionMap>(false, mColumns, mRows, false, false, 0, false, true);
  mGelImage = std::make_unique<PixWorld>(mDestination->Box());
  if (mGelImage->GetBaseAddress() != nullptr && mGelWidth > 0) {
    MakeGelDistortionMap();
    DistortionProcess resample(SimpleMPRenderer::mHost, *mGelImage, *mGelWorld, mGelMap.get(), 0, true, PinMode(0),
                               nullptr, 0, 0.0f, nullptr, false);
    // The gel and the frame differ in size: pixels off the footprint stay transparent.
    resample.SetCopyOutside(false);
    resample.Process();
  }
  mGelMap.reset();
}

void SpotLight::CleanUpGel() {
  mGelRowTable.reset();
  mGelColumnTable.reset();
  mGelMap.reset();
  mGelImage.reset();
  mGelLines = {};
}

void SpotLight::ComputeGelMapLookupTables() {
  if (!mGelRowTable || !mGelColumnTable) return;
  spotgel::GelProjection g;
  g.lightHeight = ConicLightHeight();
  g.aimGroundDistance = PlaneDistance();
  g.aimDistance = LightDistance();
  g.footprintWidth = mMinorAxis;
  g.halfConeAngle = mHalfConeAngle;
  g.gelRows = mGelRows, g.gelWidth = mGelWidth;
  g.gelCenterX = mGelCenterX, g.gelCenterY = mGelCenterY;
  g.lineStep = mLineStep;
  g.unclampedCone = mUnclampedCone;
  spotgel::FillGelTables(g, *mGelRowTable, *mGelColumnTable);
}

void SpotLight::MakeGelDistortionMapLine(int row) {
  if (!mGelMap || !mGelRowTable || row < 0 || row > mHeight) return;
  // Corner row r bounds pixel rows r - 1 and r and is needed when one of them is lit. It
  // spans the lit pixels of rows r - 1 to r + 1, so that both corner rows of a lit pixel hold
  // its columns where the footprint narrows from row to row.
  const auto lit = [this](int r) { return r >= 0 && r < mHeight && LineLit(r); };
  if (!lit(row) && !lit(row - 1)) return;
  int32_t first = mWidth, end = 0;
  for (int r = row - 1; r <= row + 1; ++r) {
    if (!lit(r)) continue;
    first = std::min(first, LineFirst(r));
    end = std::max(end, LineEnd(r));
  }
  first = std::max(first, 0);
  end = std::min(end, mWidth);
  if (first > end) return;
  mGelMap->SetLineBounds(row, first, end);
  Fixed24Point* points = mGelMap->RowStart(row);
  for (int32_t x = first; x <= end; ++x) points[x] = GelPoint(*this, row, x);
}

void SpotLight::MakeGelDistortionMap() {
  GelMapRows rows(*this);
  SimpleRenderProcess process(nullptr, &rows, false, false, 2, false);
  process.Process(0, kStyleStrip);
}

Pix SpotLight::GelPixel(int row, int x) const {
  if (!mGelRowTable || row < 0 || row >= mRows || x < 0 || x >= mColumns) return Pix{};
  const Fixed24Point p = GelPoint(*this, row, x);
  if (mQuality == kDraftQuality) return spotgel::NearestGelPixel(mGelWorld, p.v, p.h);
  return spotgel::BilinearGelPixel(mGelWorld, p.v, p.h);
}

void SpotLight::MakeGelLine(Pix* line, int row) {
  if (row < 0 || row >= mHeight || !LineLit(row)) return;
  const int32_t end = std::min(LineEnd(row), mWidth);
  for (int32_t x = std::max(LineFirst(row), 0); x < end; ++x) line[x] = GelPixel(row, x);
}

void SpotLight::MakeGelLightValues(LightValue* begin, LightValue* end, int first, uint32_t rowTerm, int row,
                                   LightValue* edge, LightValue* light) {
  // The cone's values with each pixel's falloff scaled by the gel's luminance; the walks
  // still stop on the falloff alone.
  const int last = first + int(end - begin);
  if (last <= first) return;
  const bool fromImage = mQuality == kBestQuality && mGelImage && mGelImage->GetBaseAddress() != nullptr;
  const Pix* projected = fromImage ? mGelImage->Line(row).pixels : nullptr;
  std::vector<spotgel::GelFactor> gel(static_cast<size_t>(last));
  for (int x = first; x < last; ++x)
    gel[size_t(x)] = spotgel::GelLuminance(projected != nullptr ? projected[x] : GelPixel(row, x));
  MakeGeometricLightValues(begin, end, first, rowTerm, row, edge, light, gel.data());
}
