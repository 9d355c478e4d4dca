/*
 * Declares the kaleidoscope's controls and runs its render. The tables feed the constructor and
 * the static parameter table, and the supervisor handler greys out controls that the current
 * popups leave without effect. Render chooses the images to work on, the layer's own or
 * square-pixel copies for Web, and hands them to DoRender. DoRender builds the chooser map first,
 * because the renderer takes it as weights, then renders at normal or double size and mixes at the
 * layer's size. Failures travel back as shell error codes.
 */
#include "filters/stylize/zodazoz/ZodazozFilter.h"

#include <cmath>
#include <memory>
#include <vector>

#include "filters/common/FamilyParamTable.h"
#include "filters/common/SharedParamIds.h"
#include "filters/stylize/zodazoz/ZodazozRenderer.h"
#include "host/Host.h"
#include "image/XIImageNative.h"
#include "params/ParamDescription.h"
#include "pixelops/maputil/ResizePixMap.h"
#include "pixelops/mix/ChannelProcessMap.h"
#include "platform/streams/LException.h"
#include "reactor/ReactorRows.h"
#include "shell/registry/AERegistry.h"
#include "ui/ContainerOverlay.h"
#include "ui/OverlayColors.h"

namespace ZodazozFilterNS {

namespace {

using familytable::OwnRow;
using namespace stylizefamily;
using namespace familydescriptors;

// The two ends of the "Tile 2" group have no row in kDescriptors; the constructor declares them by
// hand with these types.
constexpr uint8_t kParamTypeGroupStart = 23;
constexpr uint8_t kParamTypeGroupEnd = 24;

// Both style popups share this list. Its 16 items must agree with the count given in their rows.
constexpr const char* kStyleItems =
    "Unfold|Wheel|Fish Head|Can Meas|Flip Flop|Flower|Dia Cross|Flipper|Starlish|Web|5 Point Star|6 Point Star|"
    "7 Point Star|9 Point Star|10 Point Star|Variable Star";

// For a popup the number is its item count, so a new item in the string needs the number raised as
// well.
constexpr AEParamInfo kOwnRows[] = {
    OwnRow(kCenterID, "Center", 0),
    OwnRow(kSizeID, "Size", 1),
    OwnRow(kStyleID, "Style", 16, kStyleItems),
    OwnRow(kStarCountID, "Star Count", 1),
    OwnRow(kRotationID, "Rotation", 0),
    OwnRow(kFloatingCenterID, "Floating Center", 0, ""),
    OwnRow(kOutputID, "Output", 9,
           "Tile 1|Tile 2|Tile Mix|Tile 1 Over Source|Tile 2 Over Source|Tile 1 Over Output|Tile 2 Over Output|"
           "Single Tile 1|Single Tile 2"),
    OwnRow(kTileMixID, "Tile Mix", 1),
    OwnRow(kTile2GroupStartID, "Tile 2", 0),
    OwnRow(kCenter2ID, "Center 2", 0),
    OwnRow(kSize2ID, "Size 2", 1),
    OwnRow(kStyle2ID, "Style 2", 16, kStyleItems),
    OwnRow(kStarCount2ID, "Star Count 2", 1),
    OwnRow(kRotation2ID, "Rotation 2", 0),
    OwnRow(kFloatingCenter2ID, "Floating Center 2", 0, ""),
    OwnRow(kTile2GroupEndID, "", 0),
    OwnRow(kUndistortID, "Undistort", 1),
    OwnRow(kFlipSourceID, "Flip Source", 4, "None|Horizontal|Vertical|Both"),
    OwnRow(kAntiAliasingID, "Anti-Aliasing", 2, "Standard|Smoother"),
    OwnRow(kApplyPixelChooserID, "Apply Pixel Chooser", 3, "Undistortion|Source Displacement|Tile Mix"),
    OwnRow(kDisplacementID, "Displacement", 1),
    OwnRow(kDispAngleID, "Disp. Angle", 0),
    OwnRow(familyparams::kMixWithOriginalID, "Mix with Original", 1),
};

constexpr ValueRange kWideRange{-1000, 1000};
constexpr ValueRange kLimitedRange{-300, 300};
// One short of 100 full turns either way, while the slider covers a single turn each way.
constexpr ValueRange kAngleRange{-35999, 35999};
constexpr ValueRange kAngleSlider{-360, 360};

// By default tile 1 is a small Flower and tile 2 a large Unfold, with Tile Mix as the output and a
// mix of 0.
constexpr DescriptorRow kDescriptors[] = {
    CheckboxRow(familyparams::kShowOverlayControlsID, true),
    PointRow(kCenterID, 0.5f, 0.5f),
    SliderRow(kSizeID, {1, 1000}, {1, 100}, 20),
    PopupRow(kStyleID, kFlower),
    SliderRow(kStarCountID, {2, 500}, {2, 50}, 6),
    AngleRow(kRotationID, kAngleRange, kAngleSlider, 0),
    CheckboxRow(kFloatingCenterID, false),
    PopupRow(kOutputID, kTileMix),
    Limited(SliderRow(kTileMixID, kWideRange, {0, 100}, 0), kLimitedRange),
    PointRow(kCenter2ID, 0.5f, 0.5f),
    SliderRow(kSize2ID, {1, 1000}, {1, 100}, 100),
    PopupRow(kStyle2ID, kUnfold),
    SliderRow(kStarCount2ID, {2, 500}, {2, 50}, 3),
    AngleRow(kRotation2ID, kAngleRange, kAngleSlider, 0),
    CheckboxRow(kFloatingCenter2ID, false),
    Limited(SliderRow(kUndistortID, kWideRange, {0, 100}, 0), kLimitedRange),
    PopupRow(kFlipSourceID, kFlipNone),
    PopupRow(kAntiAliasingID, kStandard),
    PopupRow(kApplyPixelChooserID, kChooserUndistortion),
    Limited(SliderRow(kDisplacementID, kWideRange, {-100, 100}, 10), kLimitedRange),
    AngleRow(kDispAngleID, kAngleRange, kAngleSlider, 0),
    SliderRow(familyparams::kMixWithOriginalID, {0, 100}, {0, 100}, 0),
    // Without controls: fixed settings of the renderer.
    SliderRow(kFootprintID, {0, 10}, {0, 10}, 0),
    PopupRow(0x7A0016, 0),
    PopupRow(0x7A0017, 0),
    CheckboxRow(0x7A0018, false),
    CheckboxRow(0x7A0019, false),
    SliderRow(0x7A001A, kWideRange, {0, 100}, 0),
    SliderRow(kSpareLastID, kWideRange, {0, 100}, 0),
};

// Sets the shell's square-pixel override for its lifetime.
class SquarePixels {
 public:
  explicit SquarePixels(FilterShell& shell) : mShell(shell) { mShell.SetSquarePixelOverride(true); }
  // Clears the override instead of restoring an earlier value, so two of these must not be nested.
  ~SquarePixels() { mShell.SetSquarePixelOverride(false); }
  // A copy would clear the override on its own destruction while the first object still relies on
  // it.
  SquarePixels(const SquarePixels&) = delete;
  SquarePixels& operator=(const SquarePixels&) = delete;

 private:
  FilterShell& mShell;
};

TAEFilterRegistrar<ZodazozFilter> sRegistrar(kFilterID);

}  // namespace

StaticHostIndexMap ZodazozFilter::sParamIDToHostIDMap;

std::span<const AEParamInfo> sParamArray() {
  // Built on the first call and kept until the program ends, which keeps the returned span valid.
  // The five reactor names follow the order of s_ReactiveParamArray after its leading 0.
  static const std::vector<AEParamInfo> sTable = StylizeFilter::BuildTable(
      kFilterID, kOwnRows, GEN2::ReactorApplyItems({"Center X", "Center Y", "Size", "Rotation", "Undistort"}));
  return sTable;
}

int32_t SquarePixelHeight(int32_t height, float aspect) {
  // Width is kept and height absorbs the aspect: 480 rows at aspect 1.2 become 400.
  const double h = std::round(double(height) / double(aspect));
  // Written as a negated test so that a NaN, from 0 rows at aspect 0, also gives 1. An infinite
  // result goes on to the upper bound.
  if (!(h >= 1.0)) return 1;
  return h > double(XIImageNative::kMaxWidth) ? int32_t(XIImageNative::kMaxWidth) : int32_t(h);
}

ZodazozFilter::ZodazozFilter()
    : WithBeatReactor(std::span<const uint32_t>(s_ReactiveParamArray), kFilterID, sParamArray()) {
  ParamDescription& map = GetParamDescription();
  map.Declare(kTile2GroupStartID, ParamDescriptor(0u, kParamTypeGroupStart, false));
  map.Declare(kTile2GroupEndID, ParamDescriptor(0u, kParamTypeGroupEnd, false));
  DescribeOwnAndShared(map, kDescriptors);
  DescribeReactor(map);
}

PF_Err ZodazozFilter::HandleUserChangedSupervisorParameter() {
  return SuperviseControls([this] {
    // Everything dependent is disabled first, so the code below needs just the conditions that
    // switch a control back on.
    for (uint32_t id : {kTileMixID, kDisplacementID, kDispAngleID, kStarCountID, kStarCount2ID, kApplyPixelChooserID})
      DisableParameter(long(id), true);
    const unsigned output = GetParameterPopup(kOutputID);
    const bool chooser = output <= kTileMix;
    auto enable = [this](uint32_t id, const char* name) { EnableParameter(long(id), name, true, true); };
    if (chooser) enable(kApplyPixelChooserID, "Apply Pixel Chooser");
    if (output == kTileMix) enable(kTileMixID, "Tile Mix");
    if (GetParameterPopup(kStyleID) == kVariableStar) enable(kStarCountID, "Star Count");
    if (GetParameterPopup(kStyle2ID) == kVariableStar) enable(kStarCount2ID, "Star Count 2");
    // Both tests are needed: a displacement choice left over from another output must not enable
    // these while the chooser itself is disabled.
    if (chooser && GetParameterPopup(kApplyPixelChooserID) == kChooserDisplacement) {
      enable(kDisplacementID, "Displacement");
      enable(kDispAngleID, "Disp. Angle");
    }
  });
}

void ZodazozFilter::RegisterGenericWidgets(PF_EventExtra*, ContainerOverlay& container) {
  if (!IsParameterChecked(familyparams::kShowOverlayControlsID)) return;
  // The handles belong to the first tile; the second tile's centre, size and rotation get none
  // here.
  container.AddRotationOverlay(int(kRotationID), 0.0f, kOverlayColorRed, kRotationRadiusNormal, int(kCenterID));
  container.AddXYMasterOverlay(int(kSizeID), kOverlayColorBlue, 15.0f, int(kCenterID), Vector2{0.5f, 0.5f});
}

PF_Err ZodazozFilter::Render(const PixWorld& source, const PixWorld& dest) {
  if (OutputReactorToKeyFrame(dest)) return 0;
  PF_Err result = 0;
  const float aspect = GetPixelAspect();
  // Either tile being Web is enough, even when the chosen output shows the other one.
  const bool web = GetOption(kStyleID) == unsigned(kWeb) || GetOption(kStyle2ID) == unsigned(kWeb);
  if (web && std::fabs(aspect - 1.0f) >= 0.001f) {
    // Web's quarter turn would not stay square through the aspect: render on square pixels.
    const int32_t height = SquarePixelHeight(int32_t(source.GetHeight()), aspect);
    // Must live through DoRender and the resize back; the destructor also clears the override on
    // the early return.
    SquarePixels square(*this);
    PixWorld squareSource(int(source.GetWidth()), height);
    PixWorld squareDest(int(source.GetWidth()), height);
    if (squareSource.GetBaseAddress() == nullptr || squareDest.GetBaseAddress() == nullptr)
      return PF_Err_OUT_OF_MEMORY;
    ResizePixMap(GetHost(), source, squareSource, false, false);
    result = DoRender(squareSource, squareDest);
    // After a failed render the destination is left alone. The status is read again after the
    // resize, which reports no result of its own here.
    if (result == 0) {
      ResizePixMap(GetHost(), squareDest, dest, false, false);
      result = PF_Err(GetErrorStatus());
    }
  } else {
    result = DoRender(source, dest);
  }
  // Drawn after any resize, straight onto the destination, so the graph is not stretched with the
  // picture.
  RenderReactorGraph(dest);
  return result;
}

PF_Err ZodazozFilter::DoRender(const PixWorld& source, const PixWorld& dest) {
  if (MakePixChooserMap(source, dest, false, nullptr, false, false)) return PF_Err(GetErrorStatus());
  const unsigned output = GetOption(kOutputID);
  // Relies on the four "Over" outputs having consecutive values.
  const bool preview = output >= unsigned(kTile1OverSource) && output <= unsigned(kTile2OverOutput);
  // Doubling is reserved for quality 2 and skipped for previews, whatever the popup says.
  const bool smoother = GetQuality() == 2 && !preview && GetOption(kAntiAliasingID) == unsigned(kSmoother);
  ChannelProcessMap* weights = mPixelChooserMap.get();
  if (!smoother) {
    ZodazozRenderer renderer(GetHost(), KeyFrameForRender(), source, dest, weights);
    renderer.Render();
  } else {
    ShortRect box = source.Box();
    // A box from 0, 0 to 640 by 480 becomes 1280 by 960, four times the pixels.
    box.bottom = short(box.bottom * 2);
    box.right = short(box.right * 2);
    PixWorld workSource, workDest;
    if (!workSource.Size(box, false) || !workDest.Size(box, false)) return PF_Err_OUT_OF_MEMORY;
    std::unique_ptr<ChannelProcessMap> enlarged;
    if (weights != nullptr) {
      try {
        // The constructor reports failure by throwing; it is turned into the same code as a failed
        // image.
        enlarged = std::make_unique<ChannelProcessMap>(box.bottom - box.top, box.right - box.left,
                                                       GetHost()->GetFieldRendering(), true);
      } catch (const LException&) {
        return PF_Err_OUT_OF_MEMORY;
      }
      // The weights must match the doubled images, since the renderer receives them together. The
      // enlarged map is owned by this branch and outlives the renderer.
      ChannelProcessMap::ResizeProcessMaps(weights, enlarged.get());
      weights = enlarged.get();
    }
    ResizePixMap(GetHost(), source, workSource, false, true);
    {
      // The inner braces end the renderer's life before workDest is scaled down.
      ZodazozRenderer renderer(GetHost(), KeyFrameForRender(), workSource, workDest, weights);
      renderer.Render();
    }
    ResizePixMap(GetHost(), workDest, dest, false, true);
  }
  stylizetail::Options tail;
  tail.mix = stylizetail::FinalMix::kUniformOutsidePreview;
  // Works on the original images in both branches, so the mix happens once and at the layer's
  // size.
  FinishRender(source, dest, tail, preview);
  return PF_Err(GetErrorStatus());
}

}  // namespace ZodazozFilterNS
