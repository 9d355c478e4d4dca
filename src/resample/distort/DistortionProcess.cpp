/*
 * Prepares a distortion map in place and then renders the destination from it with one job per
 * line group. Process checks its inputs, lets PrepareMap apply pinning or field correction, pin
 * weights and choosers in that order, and only then builds the jobs, which all read the same map.
 * ChooserRows feeds the chooser step with pairs of neighbouring weight rows, whether these come
 * from a whole map or are made row by row. A stop is reported through the job run or through the
 * map's own flag.
 */
#include "resample/distort/DistortionProcess.h"

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

#include "image/PixWorld.h"
#include "resample/distort/DistortionChooser.h"
#include "resample/distort/DistortionEdgePin.h"
#include "resample/distort/DistortionFilterResample.h"
#include "resample/distort/DistortionLineSequence.h"
#include "resample/records/FixedDistortionMap.h"

namespace {

int Extent(long size) { return static_cast<int>(std::max<long>(size, 0)); }

// One chooser row at a time, extended to the map's width by repeating its last value; rows
// past the chooser's last repeat the last row.
class ChooserRows {
 public:
  // Leaves the object unusable when the chooser promises a map but has none, or when there are no
  // rows or columns. Load must not be called then: its row limit would be -1, the same value that
  // marks an empty buffer.
  ChooserRows(DistortionChooser& chooser, int width, int height, int mapWidth)
      : mChooser(chooser), mWidth(width), mHeight(height) {
    // Room for what the chooser writes, however wide its own rows are.
    const size_t size = static_cast<size_t>(std::max({width + 1, mapWidth, chooser.LineWidth() + 1}));
    // With a destination width of 100, a map width of 101 and chooser rows of 160, each buffer
    // holds 161 cells, enough for the chooser's row and its extension.
    mUpper.assign(size, MapCell{});
    mLower.assign(size, MapCell{});
    if (chooser.WorksFromMap()) {
      mMap = chooser.MakePixelChooserMap();
      if (mMap == nullptr || mMap->Rows() <= 0 || mMap->Columns() <= 0) mUsable = false;
      else mHeight = std::min(mHeight, mMap->Rows());
    }
    if (mWidth <= 0 || mHeight <= 0) mUsable = false;
  }

  bool Usable() const { return mUsable; }

  // The weights of chooser rows row and row + 1 (each limited to the last row).
  void Load(int row, const MapCell*& upper, const MapCell*& lower) {
    const int first = std::min(row, mHeight - 1), second = std::min(row + 1, mHeight - 1);
    // Calls with rising rows reuse the previous lower row. Load(0) fills rows 0 and 1; Load(1)
    // swaps the buffers and fills only row 2. The row numbers are swapped along with the buffers,
    // or the cache would name the wrong contents.
    if (first != mUpperRow) {
      if (first == mLowerRow) {
        std::swap(mUpper, mLower);
        std::swap(mUpperRow, mLowerRow);
      } else {
        Fill(first, mUpper);
        mUpperRow = first;
      }
    }
    if (second != mLowerRow) {
      // Happens at the bottom, where both rows are limited to the last one; copying avoids asking
      // the chooser for it again.
      if (second == mUpperRow) std::copy(mUpper.begin(), mUpper.end(), mLower.begin());
      else Fill(second, mLower);
      mLowerRow = second;
    }
    upper = mUpper.data();
    lower = mLower.data();
  }

 private:
  void Fill(int row, std::vector<MapCell>& out) {
    size_t filled;
    if (mMap != nullptr) {
      const int columns = std::min(mMap->Columns(), mWidth);
      const MapCell* cells = mMap->Row(row);
      std::copy(cells, cells + columns, out.begin());
      filled = static_cast<size_t>(columns);
    } else {
      // A chooser of another width writes its own row: a wider one is cut at the width, a
      // narrower one extended by its last weight, as a map of its size would be.
      const int written = mChooser.LineWidth() > 0 ? mChooser.LineWidth() : mWidth;
      mChooser.MakeLineBlends(row, out.data(), true);
      // Counts the cells to keep. With a width of 100, a chooser row of 100 keeps 101 cells
      // including the extension, one of 60 keeps 61, and one of 160 keeps 100, its surplus being
      // overwritten below.
      filled = written == mWidth ? static_cast<size_t>(mWidth) + 1 : static_cast<size_t>(std::min(written + 1, mWidth));
    }
    // At least one cell has been kept, since an empty width or map makes the object unusable, so
    // filled - 1 is a valid index.
    std::fill(out.begin() + static_cast<std::ptrdiff_t>(filled), out.end(), out[filled - 1]);
  }

  DistortionChooser& mChooser;
  const ProcessMap* mMap = nullptr;
  int mWidth;
  int mHeight;
  bool mUsable = true;
  std::vector<MapCell> mUpper;
  std::vector<MapCell> mLower;
  // -1 means that nothing is loaded yet; it never equals a requested row.
  int mUpperRow = -1;
  int mLowerRow = -1;
};

}  // namespace

DistortionProcess::DistortionProcess(Host* host, const PixWorld& dest, const PixWorld& source,
                                     FixedDistortionMap* map, int pointQuality, bool areaResample,
                                     PinMode pinMode, DistortionChooser* const* choosers, int chooserCount,
                                     float pinWidth, const ProcessMap* pinWeights, bool alphaOnly)
    : FilterProcess(host, &dest, &source),
      mMap(map),
      mPointQuality(pointQuality),
      mAreaResample(areaResample),
      mPinMode(pinMode),
      mPinWidth(pinWidth),
      mPinWeights(pinWeights),
      mAlphaOnly(alphaOnly) {
  if (choosers != nullptr) {
    // The count is limited before copying so that the fixed array can't overflow. Null entries may
    // be copied; PrepareMap skips them.
    mChooserCount = std::clamp(chooserCount, 0, kMaxChoosers);
    std::copy(choosers, choosers + mChooserCount, mChoosers);
  }
  if (map != nullptr) {
    // The size is read once, here, so the map must already have its final dimensions when the
    // process is constructed.
    mMapWidth = map->Width();
    mMapHeight = map->Height();
  }
}

DistortionProcess::~DistortionProcess() = default;

DistortionChooser* DistortionProcess::GetDistortionChooser(int index) const {
  return index >= 0 && index < mChooserCount ? mChoosers[index] : nullptr;
}

void DistortionProcess::PrepareMap() {
  DistortionEdgePin pin;
  pin.Build(mPinMode, Extent(mDestination->GetWidth()), Extent(mDestination->GetHeight()), mPinWidth);
  // Exactly one of the two runs: pinning when a pin mode is set, field correction otherwise.
  if (mPinMode != kPinNothing) mMap->Pin(mPinMode, pin);
  else mMap->CorrectFields();
  if (mPinWeights != nullptr) {
    for (int row = 0; row < mMapHeight; ++row) mMap->ApplyPinMap(row, mPinWeights);
  }
  // Choosers work one after another on the same points, each on the result of the one before. As
  // the points are changed in place, a second run would start from already weakened displacements.
  for (int k = 0; k < mChooserCount; ++k) {
    if (mChoosers[k] != nullptr && !mChoosers[k]->IsSwitchedOff()) WeakenByChooser(*mChoosers[k]);
  }
}

// Map row r lies between destination lines r − 1 and r: it takes the mean of chooser rows r
// and r + 1, the last rows repeating the chooser's last row.
void DistortionProcess::WeakenByChooser(DistortionChooser& chooser) {
  ChooserRows rows(chooser, Extent(mDestination->GetWidth()), Extent(mDestination->GetHeight()), mMapWidth);
  if (!rows.Usable()) return;
  for (int row = 0; row < mMapHeight; ++row) {
    const MapCell* upper = nullptr;
    const MapCell* lower = nullptr;
    rows.Load(row, upper, lower);
    mMap->ApplyPixelChooser(row, upper, lower);
  }
}

bool DistortionProcess::Process() {
  // PrepareMap uses the map and the destination without checking them, so this must come first.
  // The result false here means only that nobody stopped the render, not that anything was drawn.
  if (mMap == nullptr || !mMap->HasPoints() || mDestination == nullptr || mSource == nullptr) return false;
  // Has to finish before the jobs start, because they read the points that it changes.
  PrepareMap();
  std::vector<std::unique_ptr<DistortionLineSequence>> sequences;
  std::vector<Job*> jobs;
  for (int g = 0; g < mGroupCount; ++g) {
    auto sequence = std::make_unique<DistortionLineSequence>();
    sequence->Initialize(this, false, PixFloat{}, 0, true, 0.0f);
    sequence->mMap = mMap;
    sequence->mPointQuality = mPointQuality;
    sequence->mAreaResample = mAreaResample;
    sequence->mCopyOutside = mCopyOutside;
    sequence->mAlphaOnly = mAlphaOnly;
    // Each sequence gets a resampler of its own, as the edge state kept between pixels can't be
    // shared by groups.
    sequence->mResample =
        std::make_unique<DistortionFilterResample>(mHost, *mSource, mDestination, mMap, mAlphaOnly, false);
    sequence->mFirstLine = mFirstLine[g];
    sequence->mLastLine = mLastLine[g];
    // The raw pointer stays valid after the move below, which hands over ownership without
    // relocating the object. The sequences are freed when this method returns, so the jobs must be
    // done by then.
    jobs.push_back(sequence.get());
    sequences.push_back(std::move(sequence));
  }
  if (jobs.empty()) return false;
  const bool stopped = RunJobs(jobs.data(), jobs.size());
  // A sequence that sees a stop request records it in the map, so that flag counts as well as the
  // result of the run.
  return stopped || mMap->IsStopped();
}
