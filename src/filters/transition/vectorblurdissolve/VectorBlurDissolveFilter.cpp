#include "filters/transition/vectorblurdissolve/VectorBlurDissolveFilter.h"

#include <optional>

#include "filters/blur/vectorblur/VectorBlurParams.h"
#include "filters/blur/vectorblur/VectorBlurRenderer.h"
#include "filters/common/DescriptorRows.h"
#include "filters/common/SharedParamIds.h"
#include "filters/transition/common/TransitionParamIds.h"
#include "image/PixWorld.h"
#include "params/ParamDescription.h"
#include "platform/math/ProcessTimer.h"
#include "shell/layers/ShellLayer.h"
#include "shell/registry/AERegistry.h"

namespace VectorBlurDissolveFilterNS {

namespace {

using namespace effectdissolve;
using namespace familydescriptors;
using namespace transitionparams;
using namespace VectorBlurFilterNS;

constexpr const char* kDisplayName = "KRV Vector Blur Dissolve";

// In the order they are described; an earlier description of an identifier wins.
constexpr DescriptorRow kDescriptors[] = {
    SliderRow(kEaseInID, {-100, 100}, {-100, 100}, 20),
    SliderRow(kEaseOutID, {-100, 100}, {-100, 100}, 20),
    WithReservedFlag(PopupRow(kFilterImageID, kOnDissolve)),
    PopupRow(kVectorTypeID, unsigned(kDirectionFading)),
    AngleRow(kAngularOffsetID, {-35999, 35999}, {-360, 360}, 0),
    SliderRow(kTextureID, {-100, 100}, {0, 10}, 1),
    CheckboxRow(kIgnoreEdgePixelsID, true),
    SliderRow(kBlurLengthID, {-500, 500}, {-100, 100}, 30),
    LayerRow(kVectorMapLayerID),
    PopupRow(kBaseMapOnID, unsigned(kMapLuminance)),
    SliderRow(kMapSoftnessID, {0, 1000}, {4, 50}, 15),
    CheckboxRow(kReverseBlurID, false),
    CheckboxRow(kReverseAngleID, false),
};

constexpr uint32_t kSupervised[] = {kAnimationID,  kFilterApplyModeID, kDissolveApplyModeID,
                                    kVectorTypeID, kFilterImageID};

constexpr Identity kIdentity{kFilterID,
                             kDisplayName,
                             362,
                             63,
                             true,
                             StrengthScale::kLinear,
                             kVectorBlurEZModeControls,
                             filtereddissolve::kCheckOutControls,
                             kSupervised,
                             {}};

// The types whose direction an angle turns ("Direction Center" and after).
bool TakesAngle(unsigned type) { return type > unsigned(kPerpendicular); }

TAEFilterRegistrar<VectorBlurDissolveFilter> sRegistrar(kFilterID);

}  // namespace

const int32_t kVectorBlurEZModeControls[25] = {0x710038, 0x710039, 0x7100B0, 0x7100AB, 0x7100AC, 0x7100AD, 0x7100AE,
                                               0x7100AF, 0x7100B1, 0x71003F, 0x7100BA, 0x7100BB, 0x7100BF, 0x7100C0,
                                               0x7100BC, 0x8F0010, 0x8F0011, 0x8F0015, 0x8F000F, 0x8F0012, 0x8F0013,
                                               0x8F0014, 0x74,     0x7100BD, -1};

VectorBlurDissolveFilter::VectorBlurDissolveFilter() : FilteredDissolveFilter(kIdentity, sParamArray(), kDescriptors) {}

VectorBlurDissolveFilter::~VectorBlurDissolveFilter() = default;

void VectorBlurDissolveFilter::EnableFilterControls() {
  const bool naming = UseUnusedNamingConvention();
  const unsigned type = GetParameterPopup(kVectorTypeID);
  if (TakesAngle(type)) {
    EnableParameter(long(kAngularOffsetID), "Angular Offset", true, naming);
  } else {
    DisableParameter(long(kAngularOffsetID), naming);
  }
  const bool fromMap = type == unsigned(kDirectionCenter) || type == unsigned(kDirectionFading);
  EnableParameter(long(kTextureID), fromMap ? "Increase Texture" : "Decrease Texture", true, true);
  const unsigned filterImage = GetParameterPopup(kFilterImageID);
  const bool onReveal = filterImage == kOnReveal || filterImage == kOnSourceAndReveal;
  EnableRow(kReverseBlurID, onReveal);
  EnableRow(kReverseAngleID, onReveal && TakesAngle(type));
}

void VectorBlurDissolveFilter::RunBlur(BaseKeyFrame& keyFrame, const PixWorld& input, const PixWorld& output,
                                       VectorBlurParams& params) {
  VectorBlurRenderer renderer(GetHost(), keyFrame, input, output, params);
  renderer.Render();
}

bool VectorBlurDissolveFilter::RenderFilter(const FilterStep& step) {
  const PixWorld& input = step.input;
  const PixWorld& output = step.output;
  const float s = AcceleratedStrength(step.strength);
  if (ChooserDrewView(input, output) || GetErrorStatus() != 0) return true;

  const float b = MixWithOriginal();
  // From the controls every step, so that nothing compounds within a render.
  float length = SettledParam(kBlurLengthID, -500, 500, 30);
  if (step.inputIsReveal && GetOption(kReverseBlurID) != 0) length = -length;
  if (step.inputIsReveal && GetOption(kReverseAngleID) != 0)
    SetParam(kAngularOffsetID, GetParamFloat(kAngularOffsetID) + 180.0f);
  SetParam(kBlurLengthID, length * s);

  VectorBlurParams params(*this, output);
  // The map layer at the input's size; one the host delivers otherwise (or not at all)
  // leaves the input as its own map.
  std::optional<ShellLayer> layer;
  params.mMapSource = &input;
  if (ParameterHasAControl(kVectorMapLayerID)) {
    layer.emplace(this, int(GetControlNumber(kVectorMapLayerID)), short(input.GetHeight()), short(input.GetWidth()));
    const PixWorld& map = layer->World();
    if (layer->IsValid() && map.GetBaseAddress() != nullptr && map.GetWidth() == input.GetWidth() &&
        map.GetHeight() == input.GetHeight())
      params.mMapSource = &map;
  }
  {
    const ProcessTimer timer("VB Render");
    RunBlur(KeyFrameForRender(), input, output, params);
  }
  // An abort skips the apply mode; the frame asks again before the mix back.
  if (!StopRequested()) ApplyModeAndMixBack(input, output, s, b);
  return false;
}

}  // namespace VectorBlurDissolveFilterNS
