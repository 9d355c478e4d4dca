/*
 * Implements the filter that hosts the spot-shape group in tests, together with the fixture and
 * the hosted module around it. SpotTest::SetUp registers the filter and prepares its descriptions,
 * and HostedSpot then loads the module, adds the effect and sends it through set-up. From there
 * the filter answers the shell: Render draws the distance field, and composition-window events go
 * to the overlay widget or to a test's own handler. Tests and filter instances communicate through
 * the single Knobs() object, which is reset before and after each test.
 */
#include "ui/spot/SpotTestFilter.h"

#include "image/PixWorld.h"
#include "image/render/BaseGenericXYParams.h"
#include "image/render/SimpleMPRenderer.h"
#include "params/KeyFrame.h"
#include "params/ParamDescriptionSlots.h"
#include "platform/math/MathConstants.h"
#include "shell/ShellHooks.h"
#include "shell/common/HostIdentification.h"
#include "shell/controls/AEControl.h"
#include "shell/controls/LayerControls.h"
#include "shell/entry/Dispatch.h"
#include "shell/registry/AERegistry.h"
#include "shell/render/RenderEntry.h"
#include "ui/AEFilterShellOverlayWidget.h"
#include "ui/ContainerOverlay.h"
#include "ui/spot/KRVSpotShapeUI.h"
#include "ui/spot/SpotShape.h"
#include "ui/spot/SpotShapeOverlayWidget.h"
#include "ui/spot/SpotShapeTypes.h"

namespace spottest {

namespace {

using namespace SpotShapeParams;

AEParamInfo Row(uint32_t id, const char* name, int64_t number = 0, const char* text = nullptr, int64_t flags = 0) {
  AEParamInfo row;
  row.mParamID = id;
  row.mName = name;
  row.mNumber = number;
  row.mText = text;
  row.mFlags = flags;
  return row;
}

// The group as the spot filters list it, with the seventh shape one of them offers.
const AEParamInfo kRows[] = {
    Row(kGroupStart, "Spot Shape"),
    Row(kShape, "Spot Shape", 7, "Triangle|Quadrilateral|Ellipse|Circle|Rectangle|Parallelogram|None",
        PF_ParamFlag_SUPERVISE),
    Row(kPosition1, "Position 1"),
    Row(kPosition2, "Position 2"),
    Row(kPosition3, "Position 3"),
    Row(kPosition4, "Position 4"),
    Row(kOffset, "Offset"),
    Row(kBorderWidth, "Border Width"),
    Row(kBorderPosition, "Border Position", 3, "Inside|Centered|Outside"),
    Row(kAngle, "Spot Angle"),
    Row(kRotateAbout, "Rotate About", 5, "Center|Point1|Point2|Point3|Point4"),
    Row(kCornerRounding, "Corner Rounding"),
    Row(kGroupEnd, ""),
    Row(kShowOverlayControls, "Show Overlay Controls", 0, ""),
};
// Derived from the table, so the parameter count and the control mapping follow when a row is
// added; the HostIndex values in the header must be changed by hand.
constexpr int kRowCount = int(sizeof kRows / sizeof kRows[0]);

FilterShell* CreateSpotFilter() { return new SpotTestFilter(); }

// Writes the shape's rounded distance at every pixel, converted to spot space, over the job
// queue.
class DistanceFieldRenderer : public SimpleMPRenderer {
 public:
  DistanceFieldRenderer(Host* host, BaseKeyFrame& keyFrame, const PixWorld& destination)
      : SimpleMPRenderer(nullptr, &destination, host, false),
        mXY(host, &destination),
        mShape(keyFrame, destination, mXY) {
    // Done once here, before any line is rendered; RenderLine only runs a const query on the
    // shape, so lines can share it.
    mShape.InitSpotShape();
  }

  void RenderLine(uint32_t line) override {
    Pix* row = mDestination->Line(int(line)).pixels;
    // Shapes live in full-resolution coordinates, so pixel positions are scaled up first. With an
    // inverse scale of 2, column 10 is measured at x = 20.
    const float y = float(line) * mXY.mInverseScaleY;
    for (int32_t column = 0; column < mWidth; ++column) {
      // A distance of 0 gives mid grey, 128 in the 8-bit build, and the level saturates about 127
      // pixels to either side of the outline.
      const auto level = DistanceLevel(mShape.GetSpotDistanceRoundedSimple(float(column) * mXY.mInverseScaleX, y));
      row[column].alpha = PixelTraits<Pix>::kWhite;
      row[column].red = row[column].green = row[column].blue = level;
    }
  }

 private:
  // Must stay declared before mShape: members are initialised in declaration order, and mShape's
  // constructor reads this one.
  BaseGenericXYParams mXY;
  SpotShape mShape;
};

}  // namespace

// Returns a reference to one shared object, so a test can adjust a filter instance that the shell
// created and later read back what it recorded.
SpotKnobs& Knobs() {
  static SpotKnobs knobs;
  return knobs;
}

// Needs a current description map, which SpotTest::SetUp selects. During construction the virtual
// call reaches this class's own InitParameterMap, not that of a further derived class.
SpotTestFilter::SpotTestFilter() { InitParameterMap(*GetCurrentParamDescription(), 0); }

void SpotTestFilter::InitParameterMap(ParamDescription& map, unsigned flags) {
  // Takes the defaults from the knobs, so a test that wants other values must set Knobs().init
  // before the filter is created.
  KRVSpotShapeUI::InitParameterMap(map, Knobs().init, 0);
  FilterShell::InitParameterMap(map, flags);
}

// The extra one is the input layer at index 0, which has no row in the table.
int SpotTestFilter::GetNumberOfParams() const { return 1 + kRowCount; }

PF_Err SpotTestFilter::InitParamObjects() {
  SetControl(0, new AEInputLayerControl(0));
  InitParamObjectArray(kRows, 1, kRowCount);
  return 0;
}

int SpotTestFilter::MapControlID(short controlNumber) {
  // Index 0 and numbers past the table come back unchanged. Otherwise the shift by one applies:
  // control 3 reads row 2, kPosition1.
  if (controlNumber < 1 || controlNumber > kRowCount) return controlNumber;
  return int(kRows[controlNumber - 1].mParamID);
}

PF_Err SpotTestFilter::Render(const PixWorld&, const PixWorld& destination) {
  // The renderer's constructor dereferences the key frame, so a missing one has to be refused
  // first.
  if (GetKeyFrame() == nullptr) return PF_Err_INTERNAL_STRUCT_DAMAGED;
  DistanceFieldRenderer renderer(GetHost(), *GetKeyFrame(), destination);
  SimpleRenderProcess process(GetHost(), &renderer);
  // A true result from Process means the render was interrupted, not that it succeeded.
  return process.Process() ? PF_Interrupt_CANCEL : PF_Err_NONE;
}

PF_Err SpotTestFilter::HandleUserChangedSupervisorParameter() {
  KRVSpotShapeUI::HandleUserChangedSupervisorParameter(nullptr, nullptr, this);
  return 0;
}

PF_Err SpotTestFilter::HandleCompWindowEvent(PF_EventExtra* event) {
  // Comes before the checkbox test, so a handler set by a test sees events even while the overlay
  // controls are switched off.
  if (Knobs().ownEvent) {
    Knobs().ownEvent(*this, event);
    return 0;
  }
  if (!IsParameterChecked(kShowOverlayControls)) return 0;
  // The widget is built anew for each event from the current parameter values. The angle is stored
  // in degrees and passed in radians, so 90 becomes about 1.571.
  SpotShapeOverlayWidget widget(event, *this, int(kPosition1), int(kPosition2), int(kPosition3), int(kPosition4),
                                KRVSpotShape(GetOption(kShape)), KRVSpotRotationAnchor(GetOption(kRotateAbout)),
                                GetParamFloat(kAngle) * kPi180);
  return widget.HandleStandardOverlayEvent(event, true);
}

PF_Err SpotTestFilter::ClearAllMouseOverStates(PF_EventExtra*) {
  // The hover state is a static member because no widget outlives its event, so it can be cleared
  // without one.
  SpotShapeOverlayWidget::mSpotShapeMouseOverState = SpotShapeOverlayWidget::kNothing;
  return 0;
}

void SpotTestFilter::RegisterGenericWidgets(PF_EventExtra* event, ContainerOverlay& container) {
  Knobs().registeredCentre =
      KRVSpotShapeUI::RegisterGenericWidgets(event, container, this, Knobs().showRounding, Knobs().showWidth);
  // Counts everything in the container, including widgets that were there before this call.
  Knobs().registeredWidgets = container.Count();
  ++Knobs().registrations;
}

// The members depend on their declaration order in the header: the module exists before the host
// uses it, and the effect before the dispatcher refers to it. The comma expressions add two more
// steps in order: the pixel format is set before the profile is moved into the host, and the
// module is handed over before the effect is added.
HostedSpot::HostedSpot(testhost::HostProfile profile, int width, int height, testhost::CompView view)
    : module(&KrvMultifilterEntry, &KrvMain),
      host((profile.mWorldFormat = kBuildBitsPerPixel == 32   ? PF_PixelFormat_ARGB32
                                   : kBuildBitsPerPixel == 64 ? PF_PixelFormat_ARGB64
                                                              : PF_PixelFormat_ARGB128,
            std::move(profile))),
      effect((host.UseModule(module), host.AddEffect(kSpotFilterId))),
      dispatcher(effect),
      events(&recorder, view) {
  effect.Settings().mWidth = width;
  effect.Settings().mHeight = height;
  // A constructor cannot use ASSERT, which returns from the function, so a failed set-up is
  // recorded and the test carries on.
  EXPECT_EQ(dispatcher.Setup(), 0);
}

// k counts from 1, like the position names. Host points are 16.16 fixed point, so a stored 6553600
// reads as 100 pixels.
void HostedSpot::Position(int k, double* x, double* y) const {
  const PF_ParamDef def = effect.Params().ValueAt(kPosition1Index + k - 1, 0);
  *x = def.u.td.x_value / 65536.0;
  *y = def.u.td.y_value / 65536.0;
}

void SpotTest::SetUp() {
  // The module's one-time start-up installs the shell's hooks; run it before replacing one.
  sAEFilterMgr()->Init();
  Knobs() = SpotKnobs{};
  ResetHostIdentification();
  ResetOverlayClassState();
  AEControl::SetDefaultParamFlags(PF_ParamFlag_START_COLLAPSED);
  AERegistry::RegisterFilter(kSpotFilterId, &CreateSpotFilter, nullptr);
  // The description array outlives a single test, so it is created only when no earlier test has
  // done so.
  if (GetNumberOfParamDescriptions() == 0) InitDesciptionArray(kParamDescriptionSlotCount);
  SetCurrentParamDesciption(kSpotFilterId, true, true);
  InstallRenderEntryHooks();
  // Other suites in this program install their own overlay hook; these tests run the shell's.
  ShellHooks hooks = GetShellHooks();
  // Starts from a copy of the installed hooks and changes this one alone, so the others stay in
  // force.
  hooks.compWindowOverlayEvent = &RunFilterShellOverlay;
  InstallShellHooks(hooks);
}

void SpotTest::TearDown() {
  // Also drops the ownEvent handler, which may hold references to locals of the finished test.
  Knobs() = SpotKnobs{};
  ResetOverlayClassState();
  ResetHostIdentification();
}

}  // namespace spottest
