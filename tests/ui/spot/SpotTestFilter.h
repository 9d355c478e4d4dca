// A filter that carries the spot-shape group as a spot filter does: its descriptions, its
// supervision, its dial and size handles, its overlay widget for every composition-window
// event, and a render that writes the shape's distance field. Composition-window events pass
// through the shell's overlay root.
#pragma once

#include <gtest/gtest.h>

#include <functional>

#include "image/BuildPixel.h"
#include "image/PixelTraits.h"
#include "shell/FilterShell.h"
#include "testhost/CompWindowEvents.h"
#include "testhost/Dispatcher.h"
#include "testhost/DrawRecorder.h"
#include "testhost/Host.h"
#include "testhost/ModuleLoader.h"
#include "ui/spot/KRVSpotShapeParamInitData.h"

namespace spottest {

// No filter of the suite uses this identifier.
inline constexpr int32_t kSpotFilterId = 401;

// Host indices (0 is the input layer).
enum HostIndex : int {
  kGroupStartIndex = 1,
  kShapeIndex,
  kPosition1Index,
  kPosition2Index,
  kPosition3Index,
  kPosition4Index,
  kOffsetIndex,
  kBorderWidthIndex,
  kBorderPositionIndex,
  kAngleIndex,
  kRotateAboutIndex,
  kRoundingIndex,
  kGroupEndIndex,
  kShowOverlayIndex,
};

struct SpotKnobs {
  KRVSpotShapeParamInitData init;
  // The two flags the filter hands to RegisterGenericWidgets.
  bool showRounding = true;
  bool showWidth = true;
  // The last centre RegisterGenericWidgets answered, and how often it ran.
  Vector2 registeredCentre{};
  size_t registeredWidgets = 0;
  int registrations = 0;
  // When set, takes the composition-window events the filter's overlay widget would get.
  std::function<void(FilterShell&, PF_EventExtra*)> ownEvent;
};
SpotKnobs& Knobs();

class SpotTestFilter : public FilterShell {
 public:
  SpotTestFilter();
  const char* GetFilterName() const override { return "KRV Spot Test"; }
  int GetThumbnailId() override { return 0; }
  int GetNumberOfParams() const override;
  PF_OutFlags GetMyOutFlags() const override { return 0; }
  PF_Err About(char*) const override { return 0; }
  PF_Err InitParamObjects() override;
  int MapControlID(short controlNumber) override;
  void InitParameterMap(ParamDescription& map, unsigned flags) override;
  // The rounded signed distance of every pixel centre, as DistanceLevel.
  PF_Err Render(const PixWorld& source, const PixWorld& destination) override;
  PF_Err HandleUserChangedSupervisorParameter() override;
  bool HasCompWindowEventHandling() const override { return true; }
  PF_Err HandleCompWindowEvent(PF_EventExtra* event) override;
  PF_Err ClearAllMouseOverStates(PF_EventExtra*) override;
  void RegisterGenericWidgets(PF_EventExtra* event, ContainerOverlay& container) override;
};

// The grey level a distance renders as: mid grey on the outline, brighter inside, one level
// of the 8-bit build per pixel.
inline float DistanceGrey(float distance) {
  const float v = 0.5f - distance / 255.0f;
  return v < 0.0f ? 0.0f : v > 1.0f ? 1.0f : v;
}
inline PixelTraits<Pix>::Channel DistanceLevel(float distance) {
  const float level = DistanceGrey(distance) * float(PixelTraits<Pix>::kWhite);
  if constexpr (PixelTraits<Pix>::kIsInteger) return PixelTraits<Pix>::Channel(level + 0.5f);
  return level;
}

// The module with one spot test effect on a layer of the given size.
struct HostedSpot {
  HostedSpot(testhost::HostProfile profile, int width, int height, testhost::CompView view = {});
  PF_Err Send(PF_EventExtra& event) { return dispatcher.Event(event); }
  testhost::CompWindowEvents::Sender Sender() {
    return [this](PF_EventExtra& event) { return Send(event); };
  }
  // Sets a position in layer pixels.
  void SetPosition(int k, double x, double y) { effect.Params().SetPoint(kPosition1Index + k - 1, x, y); }
  // A position's current value in layer pixels.
  void Position(int k, double* x, double* y) const;
  testhost::DrawRecorder recorder;
  testhost::LoadedModule module;
  testhost::Host host;
  testhost::Effect& effect;
  testhost::Dispatcher dispatcher;
  testhost::CompWindowEvents events;
};

class SpotTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
};

}  // namespace spottest
