// One packed path with its drawing attributes (fill type, outset, pen, dash, map) and a cached
// display list, and its scan conversion into 16.16 coverage.
//
// Not safe to share between threads while the display list is invalid: the owner calls
// GetBounds (or CheckDisplayList) on one thread first and then changes nothing while several
// threads call Mask.
#pragma once

#include <cstdint>
#include <memory>

#include "draw/CDisplayList.h"
#include "draw/MatrixRecord.h"
#include "draw/PathBlock.h"
#include "draw/PathRecords.h"
#include "draw/UPenStyle.h"

// An object an owner may hang on a path; deleted with it.
class LPathAttachment {
 public:
  virtual ~LPathAttachment() = default;
};

class LPath {
 public:
  using TBlitDevice = ::TBlitDevice;

  // Takes one reference to the block.
  explicit LPath(TPathBlock* block);
  ~LPath();
  LPath(const LPath&) = delete;
  LPath& operator=(const LPath&) = delete;

  EPathFillType GetFillType() const { return mFillType; }
  void SetFillType(EPathFillType fillType);
  Fixed GetOutset() const { return mOutset; }
  void SetOutset(Fixed outset);
  Fixed GetPenWidth() const { return mPenWidth; }
  void SetPenWidth(Fixed width);
  const UPenStyle::Type& GetPen() const { return mPen; }
  void SetPen(const UPenStyle::Type& pen);
  const DashRecord* GetDash() const { return mDash; }
  // Takes ownership of the record (null for a solid stroke).
  void SetDash(DashRecord* dash);
  // The map applied when the display list is built; a change in translation alone only moves
  // the cached list.
  const MatrixRecord& GetMap() const { return mMap; }
  void SetMap(const MatrixRecord& map) { mMap = map; }

  const TPathBlock* GetBlock() const { return mBlock; }
  const FixedPath* GetFixedPath() const { return mBlock->Path(); }

  // Transforms the path's points in place, copying the block first when it has other holders.
  void MapPoints(const MatrixRecord& map);
  // Makes the cached display list match the attributes and the map.
  void CheckDisplayList() const;
  // A new list of `path` mapped by `map` for `fillType`; any failure is raised as std::bad_alloc.
  static std::unique_ptr<CDisplayList> BuildDisplayList(const FixedPath* path, const MatrixRecord& map,
                                                        EPathFillType fillType);
  // The mapped path's bounds in device pixels.
  FixedRect& GetBounds(FixedRect& bounds) const;
  // Writes the path's coverage into the device's cells over the field's rows.
  void Mask(const TBlitDevice& device, ERenderField field) const;

  // The cached list (null while invalid) and how many lists were built: for diagnostics.
  const CDisplayList* CachedDisplayList() const { return mValid ? mDisplayList.get() : nullptr; }
  uint32_t DisplayListBuilds() const { return mBuilds; }

  // Owner data that no operation here reads.
  int32_t mUserValues[3] = {0, 0, 0};
  std::unique_ptr<uint8_t[]> mUserBuffer;
  std::unique_ptr<LPathAttachment> mUserObject;

 private:
  void Invalidate() { mValid = false; }
  void Rebuild() const;
  // Moves the cached list by the maps' translation difference; false when only a rebuild fits.
  bool TranslateCache() const;

  EPathFillType mFillType = kWindingFill;
  Fixed mOutset = 0;
  Fixed mPenWidth = 0x10000;
  UPenStyle::Type mPen{UPenStyle::kCenterPen, UPenStyle::kButtCap, UPenStyle::kBevelJoin, 0x40000};
  DashRecord* mDash = nullptr;
  MatrixRecord mMap;
  mutable MatrixRecord mBuiltMap;
  TPathBlock* mBlock;
  mutable std::unique_ptr<CDisplayList> mDisplayList;
  mutable bool mValid = false;
  mutable uint32_t mBuilds = 0;
};
