/*
 * Sets up the alpha remapping filter's controls and renders its frames. A render runs in a fixed
 * order: the host check, the chooser map, the choice of curve, the table made from it, the row
 * pass and last the mix, which blends what the pass has left in the destination. The curve and the
 * table are locals of that one call, so no lookup data is carried from frame to frame.
 */
#include "filters/image/alphamap/AlphaMapFilter.h"

#include <bit>
#include <vector>

#include "chooser/PixelChooserParamIds.h"
#include "filters/common/FamilyParamTable.h"
#include "filters/common/SharedParamIds.h"
#include "filters/image/alphamap/AlphaMapRenderer.h"
#include "filters/image/alphamap/AlphaMapTable.h"
#include "image/text/RenderMessage.h"
#include "params/BaseKeyFrame.h"
#include "params/ParamDescription.h"
#include "params/curve/GraphData.h"
#include "shell/curve/FreehandCurveFactory.h"
#include "shell/registry/AERegistry.h"

namespace AlphaMapFilterNS {

namespace {

using familytable::OwnRow;
using namespace familydescriptors;

// The popup's items stand in the order of AlphaMapCurve, because the control's number is compared
// with those values: "Custom" is the third item and kCustom is 2.
constexpr AEParamInfo kOwnRows[] = {
    OwnRow(kAlphaMapID, "Alpha Map", 3, "Triangular|Smooth|Custom"),
    OwnRow(kCurveShapeID, "Curve Shape", 1),
    OwnRow(kOutputLevelID, "Output Level", 1),
    OwnRow(familyparams::kMixWithOriginalID, "Mix with Original", 1),
};

// "Output Level" is divided by 255 in the table, so 255 gives a factor of 1 and 511 one of about
// 2; the table holds the results to white.
constexpr DescriptorRow kDescriptors[] = {
    PopupRow(kAlphaMapID, kCustom),
    SliderRow(kOutputLevelID, {0, 511}, {0, 255}, 255),
    SliderRow(familyparams::kMixWithOriginalID, {0, 100}, {0, 100}, 0),
    // Softer than the chooser's own default.
    SliderRow(pixelchooser::kBlurMatteID, {0, 1000}, {0, 50}, 5),
};

// The smooth tent, the same curve "Smooth" computes.
constexpr int32_t kDefaultCurveShape = 6;
constexpr PF_Err kCannotLockSequenceData = 512;

TAEFilterRegistrar<AlphaMapFilter> sRegistrar(kFilterID);

}  // namespace

std::span<const AEParamInfo> sParamArray() {
  // Built on the first call, so a caller during static initialisation also finds it ready; the
  // returned span stays good because the vector is not changed afterwards.
  static const std::vector<AEParamInfo> sTable = ImageFamilyFilter::BuildTable(kFilterID, kOwnRows);
  return sTable;
}

AlphaMapFilter::AlphaMapFilter() : ImageFamilyFilter(kFilterID, sParamArray()) {
  InitParameterMap(GetParamDescription(), 0);
}

// The default shape travels as the bits of 6.0f (0x40C00000), not as the integer 6.
void AlphaMapFilter::InitParameterMap(ParamDescription& map, unsigned) {
  // The control takes its default shape from the description's float.
  map.Declare(kCurveShapeID, ParamDescriptor(std::bit_cast<uint32_t>(float(kDefaultCurveShape)),
                                             freehand::kFreehandExpandedType, true));
  DescribeOwnAndShared(map, kDescriptors);
}

PF_Err AlphaMapFilter::HandleUserChangedSupervisorParameter() {
  // Every control is supervised: "Curve Shape" follows "Alpha Map" whatever the chooser says.
  AEPixelChooserFilter::HandleUserChangedSupervisorParameter(false);
  const PF_InData* in = GetInData();
  if (in == nullptr || in->effect_ref == nullptr || PrepareToUpdateContextualControls() != 0) return 0;
  EnableControl(kCurveShapeID, "Curve Shape", GetParameterPopup(kAlphaMapID) == kCustom);
  return 0;
}

void AlphaMapFilter::ConvertLegacySequenceData() { legacycurve::ConvertLegacySequenceData(*this, kCurveShapeID); }

PF_Err AlphaMapFilter::Render(const PixWorld& source, const PixWorld& dest) {
  if (!legacycurve::HostHasCurveControls()) {
    source.CopyTo(dest);
    RenderMessage(dest, kUnsupportedHostMessage, 22.0f, 255, kMessageCentre, Vector2{0.0f, 0.0f});
    return PF_Err(GetErrorStatus());
  }
  // The table is made and the pass run without a stop check first.
  if (MakePixChooserMap(source, dest, false, nullptr, false, false)) return PF_Err(GetErrorStatus());
  BaseKeyFrame& keyFrame = KeyFrameForRender();
  const int item = keyFrame.GetParamValue(kAlphaMapID).Int();
  // Stays as constructed for the two tents, whose table entries do not read it. ChooseCurve is
  // called for "Custom" alone, and its failure ends the render before the row pass.
  GraphData curve;
  if (item == kCustom && !legacycurve::ChooseCurve(*this, kCurveShapeID, kDefaultCurveShape, curve))
    return kCannotLockSequenceData;
  const AlphaTable table(item, keyFrame.GetParamValue(kOutputLevelID).Float(), curve);
  AlphaMapRenderer(GetHost(), keyFrame, source, dest, mPixelChooserMap.get(), table).Render();
  RoadOptions options;
  options.mix = MixKind::kAlphaAware;
  MixUnlessStopped(source, dest, options);
  return PF_Err(GetErrorStatus());
}

}  // namespace AlphaMapFilterNS
