// The wipe base through test-only wipes hosted by the test host: the remaining share written
// into "Percent Done" for every animation list, the automatic modes, the answers, the wipe
// group's descriptions, its enabling rules and the pattern presets.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <map>
#include <string>

#include "TestWipes.h"
#include "filters/FilterHostFixture.h"
#include "filters/transition/common/WipeGroup.h"
#include "params/KeyFrame.h"
#include "shell/FilterShell.h"
#include "tracker/MotionTrackerAE.h"

using namespace wipetest;
using namespace transitionparams;

namespace {

using filtertest::HostedFilter;

using WipeBase = WipeHostTest;

// Runs f on the test wipe inside a render, with the render's key frame.
void InRender(HostedFilter& hosted, const std::function<void(TestWipe&)>& f) {
  // Without this flag a render that never reached the probe would pass, since the expectations
  // inside f would simply not run.
  bool ran = false;
  // The lambda refers to ran and f, which live only as long as this call, so the probe must be
  // cleared before returning.
  WipeProbe() = [&](TestWipe& w) {
    ran = true;
    f(w);
  };
  testhost::OwnedWorld out;
  // EXPECT lets the function go on after a failed render. An ASSERT would return here and leave
  // the probe pointing at dead locals.
  EXPECT_EQ(hosted.Render(out), 0);
  out.Release();
  WipeProbe() = nullptr;
  EXPECT_TRUE(ran);
}

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

// "Percent Done" ends up holding 100 minus the progress, whatever list the animation choice comes
// from. The choice decides whether the progress is the control's value or the layer time's
// percentage.
TEST_F(WipeBase, PercentDoneHoldsTheShareStillToCome) {
  struct Case {
    const char* what;
    // fraction: the control runs from 0 to 1 instead of 0 to 100. second: the list in which choice
    // 1 is Auto. outAndIn: the list with Auto Wipe Out, Auto Wipe In and Pct. Done. With neither
    // list flag, choice 0 is Auto and 1 is Pct. Done.
    bool fraction, second, outAndIn;
    unsigned choice;
    double control;     // the "Percent Done" control
    float host;         // the layer time's percentage
    // Percentage of the way during which the eased wipe has not started yet.
    float holdIn;
    float expected;
  } cases[] = {
      {"second list, Pct. Done, fraction", true, true, false, 2, 0.25, 90, 0, 75},
      {"second list, Manual, fraction", true, true, false, 0, 0.25, 90, 0, 75},
      {"second list, Auto at the middle", true, true, false, 1, 0.25, 50, 0, 50},
      {"out-and-in, Auto Wipe Out", false, false, true, 0, 30, 20, 0, 80},
      {"out-and-in, Auto Wipe In", false, false, true, 1, 30, 20, 0, 20},
      {"out-and-in, Pct. Done", false, false, true, 2, 30, 20, 0, 70},
      {"plain list, Pct. Done", false, false, false, 1, 40, 10, 0, 60},
      {"plain list, Auto", false, false, false, 0, 40, 10, 0, 90},
      {"host below 0", false, false, false, 0, 40, -5, 0, 100},
      {"host above 100", false, false, false, 0, 40, 120, 0, 0},
      {"host not a number", false, false, false, 0, 40, kNaN, 0, 100},
      {"eased: inside Hold In", false, false, false, 0, 40, 20, 30, 100},
      {"eased: Auto Wipe In inside Hold In", false, false, true, 1, 40, 20, 30, 0},
      {"eased: at the end", false, false, false, 0, 40, 100, 30, 0},
  };
  HostedFilter hosted(kWipeID);
  ASSERT_EQ(hosted.dispatcher.Setup(), 0);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    hosted.SetSlider(kPercentDoneID, c.control);
    hosted.SetSlider(kHoldInID, c.holdIn);
    // Takes the place of the layer time's percentage. It is set before the render because the
    // probe runs inside it.
    TestSeams().hostPercent = c.host;
    InRender(hosted, [&](TestWipe& w) {
      w.SetOption(kAnimationID, c.choice);
      w.SetPercentDoneKeyFrame(c.fraction, c.second, true, c.outAndIn, true);
      // The tolerance is wider than in the run without the curve below, because the eased value
      // goes through the curve's arithmetic.
      EXPECT_NEAR(w.GetFloatParam(kPercentDoneID), c.expected, 2e-3);
      // Without the curve the holds do not count.
      w.SetPercentDoneKeyFrame(c.fraction, c.second, false, c.outAndIn, false);
      // The second call must again start from the control and not from the share just written: for
      // the control at 40, 100 minus the written 60 would give 40. Rows with a hold are left out,
      // as their expected value needs the curve; 20 % without it would leave 80.
      if (c.holdIn == 0) {
        EXPECT_NEAR(w.GetFloatParam(kPercentDoneID), c.expected, 1e-4);
      }
    });
  }
  hosted.Finish();
}

TEST_F(WipeBase, AHostSuppliedTransitionTakesTheHostsProgress) {
  HostedFilter hosted(kHostTransitionWipeID);
  ASSERT_EQ(hosted.dispatcher.Setup(), 0);
  TestSeams().hostPercent = 90;  // not read with the flag
  // One value inside the range and one on each side of it. 0.25 leaves 75, -0.5 is limited to 100
  // and 2.0 to 0. Had the 90 above been read, the share would be 10 each time.
  for (const double progress : {0.25, -0.5, 2.0}) {
    TestSeams().hostProgress = progress;
    InRender(hosted, [&](TestWipe& w) {
      EXPECT_TRUE(w.HostTransitionFlag());
      w.SetOption(kAnimationID, 0);
      w.SetPercentDoneKeyFrame(false, false, false, false, false);
      EXPECT_FLOAT_EQ(w.GetFloatParam(kPercentDoneID), float(std::clamp(100.0 - 100.0 * progress, 0.0, 100.0)));
      // Choice 1 of the out-and-in list is Auto Wipe In, so the limited share is turned round: 25,
      // 0 and 100 for the three values.
      w.SetOption(kAnimationID, 1);
      w.SetPercentDoneKeyFrame(false, false, false, true, false);
      EXPECT_FLOAT_EQ(w.GetFloatParam(kPercentDoneID), float(100.0 - std::clamp(100.0 - 100.0 * progress, 0.0, 100.0)));
    });
  }
  hosted.Finish();
}

TEST_F(WipeBase, IsAutoAnimatedByList) {
  // The flags choose among the lists of SetPercentDoneKeyFrame: first is the list where just
  // choice 1 is automatic, second the out-and-in list where 0 and 1 are, and neither the plain
  // list where 0 is. autoFor is indexed by the choice.
  struct Case {
    bool first, second;
    bool autoFor[3];
  } cases[] = {{false, true, {true, true, false}}, {true, false, {false, true, false}}, {false, false, {true, false, false}}};
  HostedFilter hosted(kWipeID);
  ASSERT_EQ(hosted.dispatcher.Setup(), 0);
  InRender(hosted, [&](TestWipe& w) {
    for (const Case& c : cases)
      for (unsigned choice = 0; choice < 3; ++choice) {
        w.SetOption(kAnimationID, choice);
        EXPECT_EQ(w.IsAutoAnimated(c.first, c.second), c.autoFor[choice]) << c.first << c.second << " " << choice;
      }
  });
  hosted.Finish();
}

TEST_F(WipeBase, Answers) {
  sAEFilterMgr()->Init();
  RegisterTestWipes();
  // Built straight from the registry without a host, as these answers depend on neither a render
  // nor a declared parameter.
  std::unique_ptr<FilterShell> filter(InstantiateFilter(kWipeID, false));
  ASSERT_NE(filter, nullptr);
  auto& w = dynamic_cast<TestWipe&>(*filter);
  EXPECT_STREQ(w.GetTransitionCategory(), "KRV Transition");
  EXPECT_STREQ(w.GetPresetMatchName(), "SNQ Wipes and Patterns");
  EXPECT_EQ(w.ControlIndexingMethod(), 3);
  EXPECT_FALSE(w.CanBeOneInputFilter());
  EXPECT_FALSE(w.IsNLETransition());
  EXPECT_FALSE(w.NeedsTransparentDestImage());
  EXPECT_FALSE(w.HasSplitScreenAuto());
  EXPECT_FALSE(w.HasAVXDropShadow());
  EXPECT_FALSE(w.CanRenderYUV());
  // Both start as true, so the check below fails unless the call really writes false into each.
  bool a = true, b = true;
  w.HasAVXGeometrics(a, b);
  EXPECT_FALSE(a || b);
  EXPECT_TRUE(w.SharesWipePresets());
  EXPECT_TRUE(w.UsesNewPCScheme());
  EXPECT_FALSE(w.NeedsPixelChooserPresetPopup());
  EXPECT_FALSE(w.HasPixelChooserUI());
  // The same parameter that the enabling rules switch on for the Manual choice.
  EXPECT_EQ(w.GetManualParamNumber(), 0x710003);
  EXPECT_TRUE(w.UsesCenterPointInAllModes());
  EXPECT_FALSE(w.HostTransitionFlag());
  std::string items;
  // Two items, "None" included. Item 1, "Center", is the one the tracker test applies its tracker
  // to.
  EXPECT_EQ(w.BuildDynamicPopupString(items, 0), 2);
  EXPECT_EQ(items, "None|Center");
  PixWorld unused;
  EXPECT_EQ(w.GetIncomingLayer(unused), nullptr);
}

// The group into a map of its own: the rows and their count, the instances, the three rows
// that depend on the situation, and the first-writer rule.
TEST_F(WipeBase, TheGroupDescribes201Parameters) {
  ParamDescription map(false);
  wipegroup::Describe(map, false, false);
  EXPECT_EQ(map.size(), 201u);
  std::map<uint8_t, int> types;
  // Counts the rows by their type number, so a row declared under the wrong type shows up even if
  // its ID is not checked by name below.
  for (uint32_t id : map.Identifiers()) ++types[map.Find(id)->mParameterType];
  EXPECT_EQ(types[2], 2);  // the two points, each with its partner
  EXPECT_EQ(types[3], 2);
  // One colour for each of the four borders, the instances of 0x710045 compared further down.
  EXPECT_EQ(types[12], 4);
  // The 4 stands for the row that is repeated for each border; 0x5E0046 is that one here, and
  // 0x710049 for type 19 below.
  EXPECT_EQ(types[1], 3 + 4);
  EXPECT_EQ(types[19], 1 + 1 + 1 + 4);
  auto slider = [&](uint32_t id, float min, float max, float smin, float smax, float def, uint8_t type = 0) {
    SCOPED_TRACE(testing::Message() << std::hex << id);
    const std::optional<ParamDescriptor> d = map.Find(id);
    // Leaves just this lambda when the row is missing, so d is never read empty and the remaining
    // rows are still checked.
    ASSERT_TRUE(d);
    // Compares the whole descriptor, so a wrong type or slider range fails as well as a wrong
    // default.
    EXPECT_EQ(*d, ParamDescriptor(min, max, smin, smax, def, type, 0));
  };
  auto word = [&](uint32_t id, uint8_t type, uint32_t value, bool flag) {
    SCOPED_TRACE(testing::Message() << std::hex << id);
    const std::optional<ParamDescriptor> d = map.Find(id);
    ASSERT_TRUE(d);
    EXPECT_EQ(*d, ParamDescriptor(value, type, flag));
  };
  slider(0x235, 0, 1, 0, 1, 0.5f, 2);
  slider(0x710002, 0, 1, 0, 1, 0.5f, 3);
  slider(0x710003, -1000, 1000, -100, 400, 35);
  slider(0x710004, 0, 1000, 0.1f, 300, 2.5f);
  slider(0x710006, -35999, 35999, -360, 360, 90, 1);
  // Depends on the situation: the slider shows -50 to 50 here and -100 to 100 in the map described
  // with both flags set. The valid range stays at 200 either way.
  slider(0x71002D, -200, 200, -50, 50, 0);
  slider(0x5E0090, 0.01f, 10000, 0.01f, 300, 50);
  slider(0x710039, 0, 100, 0, 100, 50);
  slider(0x710088, 1, 1000, 1, 1000, 100);
  word(0x71003A, 17, 0, false);
  word(0x710024, 17, 1, false);
  word(0x7A0018, 17, 1, true);
  word(0x710040, 18, 26, true);
  word(0x71002F, 18, 1, true);
  word(0x710038, 18, 0, true);
  word(0x71003F, 19, 0xFFFFFFFFu, false);
  word(0x710017, 23, 0, false);
  word(0x71005D, 24, 0, false);
  // Instances k at + k × 0x1000, with their own defaults.
  const float thickness[] = {12, 10, 8, 5}, offsets[] = {0, -5, -10, 5}, width[] = {20, 20, 5, 5};
  const float scale[] = {100, 0, 0, 0}, softness[] = {10, 20, 30, 5};
  const uint32_t modes[] = {0, 1, 1, 0}, kinds[] = {0, 0, 0, 4};
  const uint8_t colours[4][4] = {{255, 16, 16, 16}, {255, 235, 16, 16}, {255, 16, 16, 235}, {255, 16, 235, 16}};
  for (int k = 0; k < 4; ++k) {
    SCOPED_TRACE(k);
    // The second border's offset, for example, is 0x710046 + 0x1000 = 0x711046, the ID used
    // directly in the tests below.
    const auto at = [k](uint32_t id) { return wipegroup::Instance(id, k); };
    slider(at(0x710043), 0, 5000, 0, 300, thickness[k]);
    slider(at(0x710046), -1000, 1000, -200, 200, offsets[k]);
    // The lower end of the slider differs between the instances: -300 for the first two and 0 for
    // the last two.
    slider(at(0x5E0044), -10000, 10000, k < 2 ? -300.0f : 0.0f, 300, width[k]);
    slider(at(0x71000D), -1000, 1000, -300, 300, scale[k]);
    slider(at(0x5E0045), 0, 1000, 0, 100, softness[k]);
    slider(at(0x5E0046), -35999, 35999, -360, 360, 90, 1);
    word(at(0x71000F), 18, modes[k], true);
    word(at(0x5E0041), 18, kinds[k], true);
    word(at(0x71004D), 17, 0, false);
    word(at(0x710049), 19, 0xFFFFFFFFu, false);
    // Filled by member name, so the table's order of alpha, red, green, blue does not have to
    // match the layout of Pix32.
    Pix32 c{};
    c.alpha = colours[k][0];
    c.red = colours[k][1];
    c.green = colours[k][2];
    c.blue = colours[k][3];
    EXPECT_EQ(*map.Find(at(0x710045)), ParamDescriptor(c, 12, 0));
  }
  // A second declaration changes nothing, even under the other situation.
  std::vector<std::pair<uint32_t, ParamDescriptor>> before;
  for (uint32_t id : map.Identifiers()) before.emplace_back(id, *map.Find(id));
  // Described into an empty map, these flags would change the offsets, 0x710038 and 0x71002D. Here
  // those rows exist already, and the first declaration stays.
  wipegroup::Describe(map, true, true);
  std::vector<std::pair<uint32_t, ParamDescriptor>> after;
  for (uint32_t id : map.Identifiers()) after.emplace_back(id, *map.Find(id));
  EXPECT_EQ(before, after);

  // Needs a fresh map, because in the first one the earlier rows would win. The number of rows is
  // the same; the offsets lose their -5, -10 and 5.
  ParamDescription hosted(false);
  wipegroup::Describe(hosted, true, true);
  EXPECT_EQ(hosted.size(), 201u);
  for (int k = 0; k < 4; ++k) EXPECT_EQ(hosted.Find(wipegroup::Instance(0x710046, k))->mDefaultValue.Float(), 0.0f);
  EXPECT_EQ(hosted.Find(0x710038)->mDefaultValue.Bits(), 1u);
  EXPECT_EQ(*hosted.Find(0x71002D), ParamDescriptor(-200, 200, -100, 100, 0, 0, 0));
}

// Through the wipes: the group under the host's situation, and a wipe's own "Percent Done".
TEST_F(WipeBase, TheWipesMapFollowsItsSituation) {
  for (const bool finalCut : {false, true}) {
    SCOPED_TRACE(finalCut);
    HostedFilter hosted(kWipeID, finalCut ? testhost::HostProfile::Application(PF_APPL_ID_FINAL_CUT, 13, 2)
                                          : testhost::HostProfile::AfterEffects());
    ASSERT_EQ(hosted.dispatcher.Setup(), 0);
    filtertest::InCall(hosted, [&](FilterShell& shell) {
      auto& w = dynamic_cast<TestWipe&>(shell);
      // Final Cut widens the slider of 0x71002D, which is one of the situation's effects; the
      // other one, on the offsets, does not come with it.
      const float reach = finalCut ? 100.0f : 50.0f;
      EXPECT_EQ(*w.GetParamDescription().Find(0x71002D), ParamDescriptor(-200, 200, -reach, reach, 0, 0, 0));
      // The animation and drop-shadow groups follow the wipe group; no tracker group here.
      EXPECT_TRUE(w.GetParamDescription().exists(kFilterAccelerationID));
      EXPECT_TRUE(w.GetParamDescription().exists(0x8E0092));
      // The wipe describes no "Percent Done" of its own here, so the group's range of 0 to 100
      // applies.
      EXPECT_EQ(w.GetParamDescription().Find(kPercentDoneID)->mMaxFloat, 100.0f);
    });
    // Border 1 keeps its offset of -5 under both applications. It is the host-supplied transition
    // below that sets the offsets to 0.
    EXPECT_EQ(hosted.Declared(0x711046).u.fd.dephault, -5 * 65536);
    EXPECT_EQ(hosted.Declared(kAnimationID).u.pd.dephault, 1);
    hosted.Finish();
  }
  HostedFilter host(kHostTransitionWipeID);
  ASSERT_EQ(host.dispatcher.Setup(), 0);
  // Borders 1 to 3, whose offsets are otherwise -5, -10 and 5. Border 0 starts at 0 in any case
  // and would prove nothing.
  for (uint32_t id : {0x711046u, 0x712046u, 0x713046u}) EXPECT_EQ(host.Declared(id).u.fd.dephault, 0);
  // Popup defaults count from 1, so 2 is choice 1, where the ordinary wipe above starts with
  // choice 0.
  EXPECT_EQ(host.Declared(kAnimationID).u.pd.dephault, 2);
  host.Finish();
}

TEST_F(WipeBase, AWipesOwnPercentDoneWins) {
  // Both seams have to be set before Setup, which is when the wipe describes its parameters. The
  // range of 0 to 1 and type 39 differ from the group's row, so the comparison shows which of the
  // two was kept.
  TestSeams().ownPercentDone = ParamDescriptor(0, 1, 0, 1, 0, 39, 0);
  TestSeams().tracker = true;
  HostedFilter hosted(kWipeID);
  ASSERT_EQ(hosted.dispatcher.Setup(), 0);
  InRender(hosted, [&](TestWipe& w) {
    EXPECT_EQ(*w.GetParamDescription().Find(kPercentDoneID), *TestSeams().ownPercentDone);
    EXPECT_TRUE(w.GetParamDescription().exists(AEMotionTrackerFilter::kAutoManID));
  });
  hosted.Finish();
}

// The base's enabling rules, as the host records them.
TEST_F(WipeBase, TheGroupsEnablingRules) {
  HostedFilter hosted(kWipeID);
  ASSERT_EQ(hosted.dispatcher.Setup(), 0);
  // Reports a change as the host does after a user's edit. The setters alone store a value and
  // leave the enabled states as they were.
  auto change = [&](uint32_t id) { EXPECT_EQ(hosted.dispatcher.UserChangedParam(hosted.IndexOf(id)), 0); };
  // Step 3: the manual size with Manual, "Percent Done" with Pct. Done; "Center" always.
  for (int choice = 0; choice < 3; ++choice) {
    // Choice 1, the automatic one, switches both controls off: the size and the share then come
    // from neither of them.
    hosted.SetPopup(kAnimationID, choice);
    change(kAnimationID);
    EXPECT_EQ(hosted.Enabled(0x710003), choice == 0) << choice;
    EXPECT_EQ(hosted.Enabled(kPercentDoneID), choice == 2) << choice;
    EXPECT_TRUE(hosted.Enabled(0x710001));
  }
  // Step 4: the borders' settings follow 0x710051, each of borders 0 to 2 its own switch too.
  const uint32_t perBorder[] = {0x710043, 0x710044, 0x710045, 0x710049, 0x710047, 0x710048, 0x710046};
  for (const bool on : {true, false}) {
    // The master switch and four border switches are all stored first and then reported once
    // through the master. Borders 0 and 2 are on, border 1 is off, so a single pass shows both
    // outcomes.
    hosted.SetCheckbox(0x710051, on);
    hosted.SetCheckbox(0x71004D, true);
    hosted.SetCheckbox(0x71104D, false);
    hosted.SetCheckbox(0x71204D, true);
    hosted.SetCheckbox(0x71304D, false);
    change(0x710051);
    for (uint32_t id : {0x71004Eu, 0x71004Fu, 0x710050u}) EXPECT_EQ(hosted.Enabled(id), on) << std::hex << id;
    for (int k = 0; k < 3; ++k) {
      // A border's own switch follows the master alone. Border 1's switch stays available although
      // it is off, or it could not be turned on again.
      EXPECT_EQ(hosted.Enabled(wipegroup::Instance(0x71004D, k)), on) << k;
      for (uint32_t id : perBorder)
        EXPECT_EQ(hosted.Enabled(wipegroup::Instance(id, k)), on && k != 1) << std::hex << id << " " << k;
    }
    // Border 3 has no rule: its controls stay as declared.
    for (uint32_t id : perBorder) EXPECT_TRUE(hosted.Enabled(wipegroup::Instance(id, 3))) << std::hex << id;
  }
  // Steps 5 and 6: the pattern block and the switched block.
  for (const int choice : {0, 1, 0}) {
    hosted.SetPopup(0x710075, choice);
    hosted.SetPopup(0x710025, choice);
    // Both popups are stored, but one change is reported. Both blocks are expected to follow, so a
    // report brings more than the changed control's own block up to date.
    change(0x710075);
    for (uint32_t id : {0x5E0044u, 0x5E003Fu, 0x5E0045u, 0x5E0046u, 0x710078u, 0x710076u})
      EXPECT_EQ(hosted.Enabled(id), choice != 0) << std::hex << id;
    for (uint32_t id : {0x710017u, 0x710016u, 0x710019u, 0x710070u, 0x710071u, 0x71001Bu, 0x71006Fu, 0x71001Au, 0x710024u})
      EXPECT_EQ(hosted.Enabled(id), choice != 0) << std::hex << id;
  }
  // Step 7: the shape block by its choice.
  for (int choice = 0; choice < 5; ++choice) {
    hosted.SetPopup(0x710021, choice);
    change(0x710021);
    // Three levels: these follow any choice but 0, the next eight go with 1, 3 and 4, and the last
    // four with 2 and 3. Choice 3 therefore enables everything, and choice 2 just the first and
    // the last set.
    for (uint32_t id : {0x710026u, 0x710054u, 0x710022u}) EXPECT_EQ(hosted.Enabled(id), choice != 0) << choice;
    for (uint32_t id : {0x5E008Fu, 0x5E0090u, 0x5E00AAu, 0x5E0091u, 0x5E0092u, 0x5E0093u, 0x5E0094u, 0x5E0097u})
      EXPECT_EQ(hosted.Enabled(id), choice == 1 || choice == 3 || choice == 4) << std::hex << id << " " << choice;
    for (uint32_t id : {0x5E0063u, 0x5E0064u, 0x5E0065u, 0x5E00A4u})
      EXPECT_EQ(hosted.Enabled(id), choice == 2 || choice == 3) << std::hex << id << " " << choice;
  }
  hosted.Finish();
}

// A tracker applied to "Center" moves it by "Tracker Auto-Man", once: the tracker base mixes
// it while the render's key frame is filled; the base's own mix looks for the tracker of
// another point, which none drives.
TEST_F(WipeBase, ATrackerMovesTheCenterOnce) {
  HostedFilter hosted(kWipeID);
  // The layer's 64 by 48 pixels turn the points below into fractions: 32 / 64 = 0.5 and 12 / 48 =
  // 0.25.
  hosted.BindSource(testhost::SolidLayer(64, 48, PF_PixelFloat{1, 0.5f, 0.5f, 0.5f}));
  ASSERT_EQ(hosted.dispatcher.Setup(), 0);
  hosted.SetPopup(AEMotionTrackerFilter::kApplyID, 1);  // "Center"
  hosted.effect.Params().SetPoint(hosted.IndexOf(0x710001), 32.0, 12.0);   // (0.5, 0.25)
  hosted.effect.Params().SetPoint(hosted.IndexOf(0x400002), 0.2 * 64, 0.75 * 48);  // the tracker's point
  // Going from 100 back to 0 has to bring "Center" back to where the host put it, so one render's
  // move must not carry over into the next.
  for (const float amount : {100.0f, 0.0f, 50.0f}) {
    SCOPED_TRACE(amount);
    hosted.SetSlider(AEMotionTrackerFilter::kAutoManID, amount);
    // The render's key frame holds "Center" as the tracker machinery left it.
    InRender(hosted, [&](TestWipe& w) {
      EXPECT_EQ(w.GetMTApplyParam(0), 0x710001);
      ASSERT_NE(w.GetTrackerSequenceData(), nullptr);
      // Tracker 0 drives "Center". The other point gets -1, meaning no tracker, which is why the
      // base's own mix adds nothing.
      EXPECT_EQ(w.GetTrackerSequenceData()->GetTrackerIdFromXParam(0x710001), 0);
      EXPECT_EQ(w.GetTrackerSequenceData()->GetTrackerIdFromXParam(0x4F0011), -1);
      KeyFrame& k = *w.GetKeyFrame();
      // At 50 the x goes from 0.5 to 0.35, and the y below from 0.25 to 0.5. Mixed twice they
      // would be 0.275 and 0.625. This amount is the one that shows it, since at 0 and 100 a
      // second mix changes nothing.
      EXPECT_NEAR(k.GetParamValue(0x710001).Float(), 0.5f + (0.2f - 0.5f) * amount / 100, 1e-5);
      EXPECT_NEAR(k.GetParamValue(0x710002).Float(), 0.25f + (0.75f - 0.25f) * amount / 100, 1e-5);
    });
  }
  hosted.Finish();
}

}  // namespace
