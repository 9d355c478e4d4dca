// Layer parameters checked out during a render through the test host: at a time, with no
// layer chosen, with a pixel aspect twice the project's, with fields in a host that passes
// whole frames, and across a checkout that re-enters the suite for another filter on the same
// and on another host thread. Every checkout is checked in again.
#include <gtest/gtest.h>

#include <atomic>

#include "image/PixWorldServices.h"
#include "params/ParamDescriptionSlots.h"
#include "shell/ShellFixture.h"
#include "shell/ShellHooks.h"
#include "shell/common/EntryFlags.h"
#include "shell/entry/Dispatch.h"
#include "shell/layers/ShellLayer.h"
#include "shell/render/RenderEntry.h"
#include "shell/render/RenderTestFilter.h"
#include "testhost/Dispatcher.h"
#include "testhost/Host.h"
#include "testhost/ModuleLoader.h"

using namespace shelltest;
using namespace rendertest;

namespace {

// Each test runs a legacy render of a small effect and, from inside it, constructs ShellLayer
// objects and examines them. MakeEffect prepares the host's side, and RenderOnce takes the effect
// from Setup to the leak check, passing the test's lambda to the filter through RenderKnob().
// Hooks, layer resolver and resize service are process-wide, so SetUp installs them and TearDown
// puts them back or clears them. Channel() scales a channel by white, so the same expected colours
// serve every pixel type.
double Channel(const PixWorld& world, int x, int y, int k) {
  const auto* c = reinterpret_cast<const PixelTraits<Pix>::Channel*>(world.Line(y).pixels + x);
  return static_cast<double>(c[k]) / static_cast<double>(PixelTraits<Pix>::kWhite);
}

// Slightly more than one step of an integer channel, to allow for rounding: with a white of 255 it
// would be about 0.00396.
const double kTol = 1.01 / static_cast<double>(PixelTraits<Pix>::kWhite) + 1e-6;

// Nearest-neighbour stand-in for the pixel-map resize the pixel-map utilities provide.
void NearestResize(Host*, const PixWorld& src, const PixWorld& dst, bool, bool) {
  for (int y = 0; y < dst.GetHeight(); ++y) {
    for (int x = 0; x < dst.GetWidth(); ++x) {
      // Integer division rounds down to the source pixel. From width 40 to 80, columns 18 and 19
      // both read source column 9.
      dst.Line(y).pixels[x] = src.Line(static_cast<int>(y * src.GetHeight() / dst.GetHeight()))
                                  .pixels[x * src.GetWidth() / dst.GetWidth()];
    }
  }
}

class ShellLayers : public ShellFixture {
 protected:
  void SetUp() override {
    ShellFixture::SetUp();
    InstallShellHooks(ShellHooks{});
    InstallRenderEntryHooks();
    RegisterRenderTestFilters();
    // Clears what an earlier test left in the shared knobs, such as its callback and render count.
    RenderKnob() = RenderKnobs{};
    // The test filter declares no controls: its layer parameter is host index 1.
    SetLayerControlResolver([](FilterShell& shell, int control) {
      // A control number is taken as the host index itself. Without host data, or outside the
      // parameters the host reports, the answer is -1.
      return shell.GetInData() != nullptr && control >= 0 && control < shell.GetInData()->num_params ? control : -1;
    });
    // The service table is shared by the whole program, so the old function is kept for TearDown.
    mSavedResize = GetPixWorldServices().resizePixMap;
    GetPixWorldServices().resizePixMap = &NearestResize;
  }
  void TearDown() override {
    GetPixWorldServices().resizePixMap = mSavedResize;
    SetLayerControlResolver(nullptr);
    InstallShellHooks(ShellHooks{});
    ShellFixture::TearDown();
  }

  // An effect with its input layer and a second layer parameter at index 1.
  testhost::Effect& MakeEffect(testhost::Host& host, int32_t id, std::shared_ptr<testhost::LayerSource> second) {
    testhost::Effect& effect = host.AddEffect(id);
    // The input layer is 32 by 24 and thus differs in size from the second layers used below;
    // mixing them up would show in the width.
    effect.Params().BindLayer(0, std::make_shared<testhost::LayerSource>(GradientLayer(32, 24)));
    PF_ParamDef def{};
    def.param_type = PF_Param_LAYER;
    std::strcpy(def.name, "Second Layer");
    std::string reason;
    // Index -1 appends, which puts the parameter at 1, right after the input layer. It has to
    // exist before a layer can be bound to it.
    EXPECT_EQ(effect.Params().Add(-1, def, PF_SpecVersion{13, 2}, &reason), 0) << reason;
    // A null layer leaves the parameter in place with no layer chosen.
    if (second) effect.Params().BindLayer(1, second);
    return effect;
  }

  // One legacy render of the effect; the filter's Render runs `during`.
  PF_Err RenderOnce(testhost::Host& host, testhost::Effect& effect, std::function<void(ScriptedFilter&)> during,
                    const std::function<void()>& beforeLeakCheck = nullptr) {
    testhost::Dispatcher d(effect);
    // A failed Setup ends the run here, before the callback is stored.
    if (PF_Err e = d.Setup(); e != 0) return e;
    RenderKnob().duringRender = std::move(during);
    PF_Err err = 0;
    {
      // The output world is gone at the end of this block, so it cannot count as a leak below.
      testhost::OwnedWorld out;
      err = d.RenderLegacy(0, &out);
    }
    // The callback refers to locals of the test, and the knobs live longer than those.
    RenderKnob().duringRender = nullptr;
    d.Teardown();
    // Gives a test that set up a second effect the chance to take it down before the host counts
    // what is left.
    if (beforeLeakCheck) beforeLeakCheck();
    host.CheckLeaks();
    EXPECT_EQ(host.Problems().Total(), 0u) << host.Problems().Describe();
    return err;
  }

  // Built from the addresses of entry points linked into this program.
  testhost::LoadedModule module{&KrvMultifilterEntry, &KrvMain};
  void (*mSavedResize)(Host*, const PixWorld&, const PixWorld&, bool, bool) = nullptr;
};

testhost::HostProfile Legacy(testhost::HostProfile profile) {
  // The host's worlds must have the pixel type this build was compiled for, as Channel() reads
  // them as Pix.
  profile.mWorldFormat = ModuleFormat();
  profile.mSmartRender = false;
  return profile;
}

TEST_F(ShellLayers, CheckoutAtAFrameTimeAndWithNoLayerChosen) {
  for (bool bound : {true, false}) {
    testhost::Host host(Legacy(testhost::HostProfile::AfterEffects()));
    host.UseModule(module);
    auto second = bound ? std::make_shared<testhost::LayerSource>(GradientLayer(40, 30)) : nullptr;
    testhost::Effect& effect = MakeEffect(host, kRenderTestId, second);
    // The checks are inside a callback. If the filter never ran it, or an ASSERT left it early,
    // this flag stays false and the test fails.
    bool checked = false;
    EXPECT_EQ(RenderOnce(host, effect,
                         [&](ScriptedFilter& filter) {
                           ShellLayer layer(&filter, 1, 0, 0, 3.0f, false, true, 0, ShellLayer::kLayerEndDefault,
                                            false);
                           // A parameter with no layer chosen is no error: the status is 0 in both
                           // runs, and only IsValid tells them apart.
                           EXPECT_EQ(filter.GetErrorStatus(), 0);
                           EXPECT_EQ(layer.FrameTime(), 3);
                           EXPECT_EQ(layer.IsValid(), bound);
                           if (bound) {
                             ASSERT_EQ(layer.World().GetWidth(), 40);
                             EXPECT_FALSE(layer.IsPrivateCopy());  // used in place
                             // The gradient changes with time. 300 is frame 3 at 100 time units a
                             // frame, so a checkout at the current time would give other colours.
                             const PF_PixelFloat c = LayerColour(300, 7, 5);
                             // Channel 0 is alpha, so 1 is red and 3 is blue.
                             EXPECT_NEAR(Channel(layer.World(), 7, 5, 1), c.red, kTol);
                             EXPECT_NEAR(Channel(layer.World(), 7, 5, 3), c.blue, kTol);
                           } else {
                             EXPECT_FALSE(layer.IsCheckedOut());
                           }
                           checked = true;
                         }),
              0);
    EXPECT_TRUE(checked);
  }
}

TEST_F(ShellLayers, PixelAspectTwiceTheProjectsDoublesTheWidth) {
  testhost::Host host(Legacy(testhost::HostProfile::AfterEffects()));
  host.UseModule(module);
  auto second = std::make_shared<testhost::LayerSource>(GradientLayer(40, 30));
  // Twice the project's aspect, so 40 columns become 80 while the 30 rows stay.
  second->mPixelAspect = {2, 1};
  testhost::Effect& effect = MakeEffect(host, kRenderTestId, second);
  EXPECT_EQ(RenderOnce(host, effect,
                       [&](ScriptedFilter& filter) {
                         ShellLayer layer(&filter, 1, 0, 0);
                         ASSERT_TRUE(layer.IsValid());
                         // The widened picture does not fit the world the host checked out, so it
                         // has to live in memory of its own.
                         EXPECT_TRUE(layer.IsPrivateCopy());
                         ASSERT_EQ(layer.World().GetWidth(), 80);
                         ASSERT_EQ(layer.World().GetHeight(), 30);
                         // First, an inner and the last source column. Column 39 must fill 78 and
                         // 79, the right edge of the copy.
                         for (int x : {0, 9, 39}) {
                           const PF_PixelFloat c = LayerColour(0, x, 4);
                           EXPECT_NEAR(Channel(layer.World(), 2 * x, 4, 1), c.red, kTol);
                           EXPECT_NEAR(Channel(layer.World(), 2 * x + 1, 4, 1), c.red, kTol);
                         }
                         // The same layer at the project's aspect is used in place.
                         second->mPixelAspect = {1, 1};
                         // Created while the first layer is still alive, so two checkouts of the
                         // same parameter are open at once.
                         ShellLayer plain(&filter, 1, 0, 0);
                         EXPECT_FALSE(plain.IsPrivateCopy());
                         EXPECT_EQ(plain.World().GetWidth(), 40);
                       }),
            0);
}

// The integer builds ask the host for private worlds and give them back; the float build
// keeps its own. Without the host's world callbacks the integer builds fall back on their own
// memory; a host that refuses the world leaves the layer invalid with 512.
TEST_F(ShellLayers, PrivateCopiesOfTheIntegerBuildsAreHostWorlds) {
  constexpr bool kInteger = PixelTraits<Pix>::kIsInteger;
  struct Case {
    bool worldCallbacks;
    bool refuse;
    bool hostWorld;
    PF_Err status;
  };
  // The third case expects an error from the integer builds only. The float build asks the host
  // for no private world, so the refusal does not reach it.
  for (const Case& c : {Case{true, false, kInteger, 0}, Case{false, false, false, 0},
                        Case{true, true, false, kInteger ? PF_Err_INTERNAL_STRUCT_DAMAGED : 0}}) {
    testhost::HostProfile profile = Legacy(testhost::HostProfile::AfterEffects());
    // Set on the profile before the host is built from it.
    profile.mWorldCallbacks = c.worldCallbacks;
    testhost::Host host(profile);
    host.UseModule(module);
    auto second = std::make_shared<testhost::LayerSource>(GradientLayer(40, 30));
    second->mPixelAspect = {2, 1};
    testhost::Effect& effect = MakeEffect(host, kRenderTestId, second);
    bool ran = false;
    EXPECT_EQ(RenderOnce(host, effect,
                         [&](ScriptedFilter& filter) {
                           // Counted inside the render, so the worlds the render already holds are
                           // part of the base.
                           const size_t before = host.Worlds().LiveCount();
                           {
                             // One allocation still succeeds, and the checkout uses it up; the
                             // private world is the one refused. It is set directly before the
                             // constructor so that nothing else takes that one.
                             if (c.refuse) host.Worlds().FailAllocationAfter(1);  // the checkout succeeds
                             ShellLayer layer(&filter, 1, 0, 0);
                             // Lifted at once, so that the rest of the render can get its worlds.
                             host.Worlds().FailAllocationAfter(-1);
                             EXPECT_EQ(filter.GetErrorStatus(), c.status);
                             EXPECT_EQ(layer.IsValid(), c.status == 0);
                             EXPECT_EQ(layer.IsHostWorld(), c.hostWorld);
                             // The checked-out layer, and the private world when the host made it.
                             EXPECT_EQ(host.Worlds().LiveCount(), before + 1 + (c.hostWorld ? 1 : 0));
                             if (layer.IsValid()) {
                               ASSERT_EQ(layer.World().GetWidth(), 80);
                               const PF_PixelFloat p = LayerColour(0, 9, 4);
                               // Column 19 is 2 * 9 + 1, the second of the two copies of source
                               // column 9.
                               EXPECT_NEAR(Channel(layer.World(), 19, 4, 1), p.red, kTol);
                               EXPECT_NEAR(Channel(layer.World(), 19, 4, 2), p.green, kTol);
                             }
                           }
                           // The layer's destructor has given back the checkout and the private
                           // world, after a failure too.
                           EXPECT_EQ(host.Worlds().LiveCount(), before);
                           ran = true;
                         }),
              c.status);
    EXPECT_TRUE(ran);
  }
}

TEST_F(ShellLayers, PixelAspectsBeyondAnyWorldFailWithoutCopying) {
  testhost::Host host(Legacy(testhost::HostProfile::AfterEffects()));
  host.UseModule(module);
  auto second = std::make_shared<testhost::LayerSource>(GradientLayer(40, 30));
  second->mPixelAspect = {100000, 1};  // 4,000,000 pixels wide: beyond 16-bit sizes and storage
  testhost::Effect& effect = MakeEffect(host, kRenderTestId, second);
  EXPECT_EQ(RenderOnce(host, effect,
                       [&](ScriptedFilter& filter) {
                         ShellLayer layer(&filter, 1, 0, 0);
                         // The checkout itself works; the layer is invalid because the widened
                         // size is refused.
                         EXPECT_FALSE(layer.IsValid());
                         EXPECT_EQ(filter.GetErrorStatus(), PF_Err_INTERNAL_STRUCT_DAMAGED);
                       }),
            PF_Err_INTERNAL_STRUCT_DAMAGED);  // the render reports it; the checkout is checked in
}

TEST_F(ShellLayers, FieldsOfWholeFramesAreInterpolatedByFrameParity) {
  testhost::Host host(Legacy(testhost::HostProfile::Premiere(13, 2)));
  host.UseModule(module);
  // 720 by 486 is a size that IsInterlacedVideoSize accepts.
  testhost::Effect& effect =
      MakeEffect(host, kRenderTestId, std::make_shared<testhost::LayerSource>(GradientLayer(720, 486)));
  // Set on the effect before the render, so the host announces a field although it passes whole
  // frames.
  effect.Settings().mField = PF_Field_UPPER;
  EXPECT_EQ(RenderOnce(host, effect,
                       [&](ScriptedFilter& filter) {
                         // Green of row y is (y % 3) / 2: rows 1..4 read 0.5, 1, 0, 0.5.
                         ShellLayer odd(&filter, 1, 0, 0, 1.0f, false, true, 0, ShellLayer::kLayerEndDefault, false);
                         ASSERT_TRUE(odd.IsValid());
                         // In odd frames the odd rows stay and an even row becomes the mean of its
                         // neighbours: (0.5 + 0) / 2 = 0.25.
                         EXPECT_NEAR(Channel(odd.World(), 3, 2, 2), 0.25, kTol);  // rebuilt from 1 and 3
                         EXPECT_NEAR(Channel(odd.World(), 3, 3, 2), 0.0, kTol);   // kept
                         // An even frame swaps the roles: even rows stay and odd rows are rebuilt,
                         // row 3 as (1 + 0.5) / 2 = 0.75.
                         ShellLayer even(&filter, 1, 0, 0, 2.0f, false, true, 0, ShellLayer::kLayerEndDefault, false);
                         ASSERT_TRUE(even.IsValid());
                         EXPECT_NEAR(Channel(even.World(), 3, 2, 2), 1.0, kTol);   // kept
                         EXPECT_NEAR(Channel(even.World(), 3, 3, 2), 0.75, kTol);  // rebuilt from 2 and 4
                       }),
            0);
}

TEST_F(ShellLayers, NestedCheckoutForAnotherFilterKeepsTheOuterDescriptionMap) {
  // Both ways in are tried: the nested render on the thread that is waiting in the checkout, and
  // on another one.
  for (bool secondThread : {false, true}) {
    // The count is shared and would otherwise carry over from the first pass.
    RenderKnob().renders = 0;
    testhost::Host host(Legacy(testhost::HostProfile::AfterEffects()));
    host.UseModule(module);
    testhost::Effect& outer =
        MakeEffect(host, kRenderTestId, std::make_shared<testhost::LayerSource>(GradientLayer(40, 30)));
    testhost::Effect& inner = MakeEffect(host, kNestedTestId, nullptr);
    testhost::Dispatcher innerDispatcher(inner);
    // Set up beforehand, so that only a render takes place inside the outer checkout.
    ASSERT_EQ(innerDispatcher.Setup(), 0);
    // Atomic, since the nested render may add to it from the second thread.
    std::atomic<int> nested{0};
    std::atomic<int> relaxedDuringCheckout{0};
    host.SetCheckoutHook([&](testhost::Effect& effect, PF_ParamIndex index, int32_t) {
      // Reacts only to the outer effect's second layer. Without this the checkouts of the nested
      // render would start nested renders of their own.
      if (&effect != &outer || index != 1) return;
      // Sampled while the outer checkout is in progress. It must be above 0 here and back at 0
      // once everything is over.
      relaxedDuringCheckout = gTemporarilyAllowRelaxedLocking.load();
      auto renderInner = [&] {
        testhost::OwnedWorld out;
        if (innerDispatcher.RenderLegacy(0, &out) == 0) ++nested;
      };
      if (secondThread) {
        testhost::Host::RunOnSecondThread(renderInner);
      } else {
        renderInner();
      }
    });
    EXPECT_EQ(RenderOnce(host, outer,
                         [&](ScriptedFilter& filter) {
                           // Both filters share the one callback in RenderKnob(), so the nested
                           // render runs it as well.
                           if (filter.GetParamDescriptorID() != kRenderTestId) return;  // the nested render
                           // Establishes the starting point. The nested render works with another
                           // filter's descriptions, so the checks below show that the outer slot
                           // is current again.
                           ASSERT_EQ(GetCurrentParamMapSlot(), kRenderTestId);
                           {
                             ShellLayer layer(&filter, 1, 0, 0);
                             EXPECT_TRUE(layer.IsValid());
                             EXPECT_EQ(GetCurrentParamMapSlot(), kRenderTestId);
                           }
                           // Asked once more after the layer is destroyed, so checking in must
                           // leave the slot alone too.
                           EXPECT_EQ(GetCurrentParamMapSlot(), kRenderTestId);
                         },
                         [&] { EXPECT_EQ(innerDispatcher.Teardown(), 0); }),
              0);
    // The hook refers to locals of this pass, so it is removed before they go.
    host.SetCheckoutHook(nullptr);
    EXPECT_EQ(nested.load(), 1) << (secondThread ? "second thread" : "same thread");
    EXPECT_GT(relaxedDuringCheckout.load(), 0);
    EXPECT_EQ(gTemporarilyAllowRelaxedLocking.load(), 0);
    // One outer and one nested render; a hook that fired again would push the count higher.
    EXPECT_EQ(RenderKnob().renders, 2);
  }
}

}  // namespace
