/*
 * Declares the controls of a stylize filter and runs its render. The constructor hands the base
 * class the parameter table, then describes the filter's own and shared controls and, last, the
 * reactor's. A render can end early with the reactor's output; otherwise it makes the chooser map,
 * optionally shrinks the source about its centre, lets the renderer average the copies into the
 * destination, and then blends and mixes that with the unshrunk source. The reactor graph goes on
 * top at the end.
 */
#include "filters/stylize/rizuvarirovev/RizuvArirovevFilter.h"

#include <vector>

#include "filters/common/FamilyParamTable.h"
#include "filters/common/SharedParamIds.h"
#include "filters/stylize/rizuvarirovev/RizuvArirovevRenderer.h"
#include "compat/MemoryHandles.h"
#include "image/PixWorld.h"
#include "params/ParamDescription.h"
#include "platform/streams/LException.h"
#include "reactor/ReactorRows.h"
#include "resample/polygon/PolygonBlur.h"
#include "shell/registry/AERegistry.h"
#include "ui/ContainerOverlay.h"
#include "ui/OverlayColors.h"

namespace RizuvArirovevFilterNS {

namespace {

using familytable::OwnRow;
using namespace stylizefamily;
using namespace familydescriptors;

// The order is the popup's item order, and the Apply Mode row below states the count, 27, by hand:
// adding or removing an item means changing both.
constexpr const char* kApplyModeItems =
    "Normal|Lighten|Darken|Multiply|Screen|Difference|Lighter|Darker|Scale Multiply|Scale Screen|Difference X 2|"
    "Difference X 4|Add|Subtract|Overlay|Soft Light|Hard Light|Hue|Saturation|Color|Lightness|Boost Expo 1|"
    "Boost Expo 2|Boost Eq Power +|Boost Eq Power -|Boost Bias|50 50 Mix";
// The renderer reads neither of these two. The mode is applied in the finishing step, once the
// copies are already averaged.
constexpr uint32_t kApplyModeID = 0x840027;
constexpr uint32_t kApplyMixID = 0x840028;

// The rows feed a table that is indexed by control number, so moving one changes the numbers of
// the controls after it.
constexpr AEParamInfo kOwnRows[] = {
    OwnRow(kCopiesID, "Copies", 0),
    OwnRow(kIncludeOriginalID, "Include Original", 0, ""),
    OwnRow(kRadiusID, "Radius", 1),
    OwnRow(kAngleID, "Angle", 0),
    OwnRow(kPreScaleID, "Pre Scale", 1),
    OwnRow(kBoostOpacityID, "Boost Opacity", 1),
    OwnRow(kRandomizeRadiusID, "Randomize Radius", 1),
    OwnRow(kRadiusSeedID, "Radius Seed", 0),
    OwnRow(kRandomizeAngleID, "Randomize Angle", 1),
    OwnRow(kAngleSeedID, "Angle Seed", 0),
    OwnRow(kApplyModeID, "Apply Mode", 27, kApplyModeItems),
    OwnRow(kApplyMixID, "Apply Mix", 1),
    OwnRow(familyparams::kMixWithOriginalID, "Mix with Original", 1),
};

// All replacing: the filter owns each identifier whatever was described before.
constexpr DescriptorRow kDescriptors[] = {
    Replacing(CheckboxRow(familyparams::kShowOverlayControlsID, true)),
    Replacing(Limited(SliderRow(kCopiesID, {1, 50}, {2, 6}, 4), {1, 50})),
    Replacing(CheckboxRow(kIncludeOriginalID, false)),
    Replacing(Limited(SliderRow(kRadiusID, {-200, 200}, {0, 100}, 10), {-200, 200})),
    Replacing(AngleRow(kAngleID, {-35999, 35999}, {-360, 360}, 0)),
    Replacing(SliderRow(kPreScaleID, {0, 100}, {0, 100}, 100)),
    Replacing(SliderRow(kBoostOpacityID, {0, 100}, {0, 100}, 0)),
    Replacing(Limited(SliderRow(kRandomizeRadiusID, {-10000, 10000}, {0, 300}, 0), {-300, 300})),
    Replacing(SliderRow(kRadiusSeedID, {0, 32767}, {0, 200}, 1)),
    Replacing(Limited(SliderRow(kRandomizeAngleID, {-10000, 10000}, {0, 300}, 0), {-300, 300})),
    Replacing(SliderRow(kAngleSeedID, {0, 32767}, {0, 200}, 100)),
    Replacing(PopupRow(kApplyModeID, 0)),
    Replacing(SliderRow(kApplyMixID, {0, 100}, {0, 100}, 100)),
    Replacing(SliderRow(familyparams::kMixWithOriginalID, {0, 100}, {0, 100}, 0)),
};

TAEFilterRegistrar<RizuvArirovevFilter> sRegistrar(kFilterID);

bool AllocateNative(PixWorld& image, const ShortRect& box) { return image.Size(box, false); }

}  // namespace

PreScaleAllocator gPreScaleAllocator = AllocateNative;

StaticHostIndexMap RizuvArirovevFilter::sParamIDToHostIDMap;

std::span<const AEParamInfo> sParamArray() {
  // Built once, on the first call. The vector is never changed afterwards and lives until the
  // program exits, so the returned span stays valid.
  static const std::vector<AEParamInfo> sTable =
      StylizeFilter::BuildTable(kFilterID, kOwnRows, GEN2::ReactorApplyItems({"Radius"}));
  return sTable;
}

void ShrinkAboutCentre(Host* host, const PixWorld& source, float scale, Matrix4* layer, PixWorld& shrunk) {
  if (!gPreScaleAllocator(shrunk, source.Box())) {
    const int error = MemError();
    LException::Throw(error != 0 ? error : -108);
  }
  const float w = static_cast<float>(source.GetWidth()), h = static_cast<float>(source.GetHeight());
  // Corners as (vertical, horizontal) pairs, each moved toward the centre by 1 - scale.
  Vector2 sourceCorners[4] = {{0, 0}, {0, w}, {h, w}, {h, 0}};
  Vector2 destCorners[4];
  // Here x is vertical and y horizontal. For an image 200 wide and 100 high at scale 0.5, corner
  // (0, 0) goes to (25, 50) and corner (100, 200) to (75, 150): a half-size rectangle with the
  // same centre. At scale 0 all four corners meet at the centre.
  const double s = scale, keep = 1.0 - s;
  for (int i = 0; i < 4; ++i) {
    destCorners[i].x = static_cast<float>(s * sourceCorners[i].x + keep * (h / 2.0));
    destCorners[i].y = static_cast<float>(s * sourceCorners[i].y + keep * (w / 2.0));
  }
  DistortionData data;
  // The data holds bare pointers to the two local arrays, so the blur has to be built and run
  // before this function returns.
  data.destPoly = destCorners;
  data.sourcePoly = sourceCorners;
  data.faceCount = 1;
  data.layerMatrix = layer;
  PolygonBlur blur(host, shrunk, nullptr, data, true, false);
  blur.Render(source);
}

RizuvArirovevFilter::RizuvArirovevFilter()
    : WithBeatReactor(std::span<const uint32_t>(s_ReactiveParamArray), kFilterID, sParamArray()) {
  ParamDescription& map = GetParamDescription();
  DescribeOwnAndShared(map, kDescriptors);
  DescribeReactor(map);
}

PF_Err RizuvArirovevFilter::HandleUserChangedSupervisorParameter() {
  // The empty callable means this filter adds no supervision step of its own.
  return SuperviseControls([] {});
}

void RizuvArirovevFilter::RegisterGenericWidgets(PF_EventExtra*, ContainerOverlay& container) {
  if (!IsParameterChecked(familyparams::kShowOverlayControlsID)) return;
  container.AddRotationOverlay(int(kAngleID), 0.0f, kOverlayColorRed, kRotationRadiusNormal, -1);
  container.AddXYMasterOverlay(int(kRadiusID), kOverlayColorBlue, 15.0f, -1, Vector2{0.5f, 0.5f});
}

PF_Err RizuvArirovevFilter::Render(const PixWorld& source, const PixWorld& dest) {
  // The reactor's file warning ends the render at once, without the graph.
  if (OutputReactorToKeyFrame(dest)) return 0;
  // A true result skips the copies and the finishing step, but the graph is still drawn and the
  // error status still returned.
  if (!MakePixChooserMap(source, dest, false, nullptr, false, false)) {
    BaseKeyFrame& keyFrame = KeyFrameForRender();
    // Percent to fraction: 99 gives 0.99 and shrinks, while 99.95 gives 0.9995, above the 0.999
    // limit, and leaves the source as it is.
    const float scale = GetParamFloat(kPreScaleID) / 100.0f;
    // Declared outside the try and the renderer's block because the renderer reads from it; it
    // stays unfilled when nothing shrinks.
    PixWorld shrunk;
    const bool shrinks = PreScaleShrinks(scale);
    try {
      // Only the shrink is inside the try, so an exception from the renderer or the finishing step
      // leaves here unconverted.
      if (shrinks) ShrinkAboutCentre(GetHost(), source, scale, GetMatrix(false), shrunk);
    } catch (const LException& e) {
      // The shell answers a thrown memory code as out of memory.
      throw int(e.GetErrorCode());
    }
    {
      // With a Radius of 0 the renderer copies its input straight to the destination, so a shrink
      // still shows even without displaced copies.
      RizuvArirovevRenderer renderer(GetHost(), keyFrame, shrinks ? shrunk : source, dest, mPixelChooserMap.get());
      renderer.Render();
    }
    // The composite and the mix work from the unscaled source.
    stylizetail::Options tail;
    tail.applyMode = true;
    tail.mix = stylizetail::FinalMix::kByMapWhenPresent;
    FinishRender(source, dest, tail);
  }
  // Drawn after the blend and the mix, so neither of them alters the graph.
  RenderReactorGraph(dest);
  return PF_Err(GetErrorStatus());
}

}  // namespace RizuvArirovevFilterNS
