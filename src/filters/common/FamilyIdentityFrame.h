// The answers every family frame gives straight from its member's row of data (out flags,
// "About", the EZ-mode and check-out lists, field rendering, real-time layers) and the key
// frame a render needs, over either family base. Row is a family's Identity; the frames of
// the families derive from this.
#pragma once

#include <cassert>
#include <cstdint>
#include <cstdio>
#include <span>
#include <type_traits>

#include "filters/common/FamilyFilter.h"
#include "filters/common/FamilyFrame.h"
#include "params/KeyFrame.h"

// Whether a family base is the one over the pixel chooser.
template <class Family>
inline constexpr bool kFamilyOverChooser = std::is_base_of_v<AEPixelChooserFilter, Family>;

template <class Family, class Row>
class FamilyIdentityFrame : public Family {
 public:
  PF_OutFlags GetMyOutFlags() const override { return mIdentity.outFlags; }
  // An obsolete twin says so before the name it shares with its current filter.
  PF_Err About(char* text) const override {
    const char* obsolete = (mIdentity.outFlags & PF_OutFlag_I_AM_OBSOLETE) != 0 ? "Obsolete " : "";
    std::snprintf(text, 256, "%s%s\rKervala 7.0.0.377\rThe KRV 7 effects suite.", obsolete, mIdentity.displayName);
    return 0;
  }
  const int* GetEZModeControls() const override { return mIdentity.ezModeControls.data(); }
  const int* GetCheckOutControls() const override { return mIdentity.checkOutControls.data(); }
  int GetFieldRenderDefaultValue() const override { return mIdentity.fieldRenderDefault; }
  int GetFieldRenderPopupContent() const override { return mIdentity.fieldRenderPopupContent; }
  int GetNumberRTLayersinAVX() const override { return mIdentity.rtLayers; }

  const Row& Identity() const { return mIdentity; }

 protected:
  // The member of `row` declaring the rows of `table` (control number = row); the table's
  // length is the member's parameter count.
  FamilyIdentityFrame(bool bindDescriptions, const FamilyIdentity& family, std::span<const AEParamInfo> table,
                      const Row& row)
      : Family(bindDescriptions, family, table), mIdentity(row) {
    assert(this->GetNumberOfParams() == mIdentity.paramCount && "the table's rows are the filter's parameters");
  }

  // The shell's key frame; a render without one throws the damaged-structure error.
  BaseKeyFrame& KeyFrameForRender() {
    BaseKeyFrame* keyFrame = this->GetKeyFrame();
    if (keyFrame == nullptr) throw int(PF_Err_INTERNAL_STRUCT_DAMAGED);
    return *keyFrame;
  }

  // The (pre-)geometrics answer of a member: the first answer true when `on`, else both false
  // (the second is left alone when on).
  static void AnswerGeometrics(bool on, bool& first, bool& second) {
    if (on) {
      first = true;
    } else {
      first = second = false;
    }
  }

 private:
  const Row& mIdentity;
};
