// Three-way colour corrector parameters made from a filter's parameter table (type 56) and
// driven by the test host: what they declare, where the widgets lie for a frame height, the
// wheel picture and its orientation, clicks and drags on wheels, sliders and buttons, the
// host's arbitrary-data calls and what the control draws.
#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <numbers>
#include <string>
#include <vector>

#include "GoldenPng.h"
#include "params/threeway/ThreeWayValueMaps.h"
#include "platform/pictures/PictureFixture.h"
#include "shell/FilterShell.h"
#include "shell/common/NamedOptions.h"
#include "shell/controls/ECWButton.h"
#include "shell/controls/ECWColorWheelControl.h"
#include "shell/params/TableFilter.h"
#include "support/TempFolder.h"
#include "testhost/DrawRecorder.h"
#include "testhost/EffectWindowEvents.h"
#include "ui/threeway/ThreeWayCorrectorArbDataControl.h"

using namespace paramtest;

namespace {

using testhost::DrawCall;
using Control = ThreeWayCorrectorArbDataControl;

constexpr double kDegree = std::numbers::pi / 180.0;

// The hue in degrees (0..360) of 8-bit red, green and blue.
double HueOf(double r, double g, double b) {
  const double hi = std::max({r, g, b}), lo = std::min({r, g, b});
  if (hi - lo < 1e-9) return 0.0;
  double h = hi == r ? (g - b) / (hi - lo) : hi == g ? 2.0 + (b - r) / (hi - lo) : 4.0 + (r - g) / (hi - lo);
  h *= 60.0;
  return h < 0.0 ? h + 360.0 : h;
}

double AngleDistance(double a, double b) {
  const double d = std::fmod(std::abs(a - b), 360.0);
  return std::min(d, 360.0 - d);
}

class HostedThreeWay : public TableFilterTest {
 protected:
  static constexpr PF_LRect kFrame{10, 20, 412, 452};  // 402 x 432

  void SetUp() override {
    TableFilterTest::SetUp();
    if (const char* old = std::getenv("XDG_CONFIG_HOME")) mOldConfig = old;
    setenv("XDG_CONFIG_HOME", mPrefs.path().c_str(), 1);
    setenv("KRV_RESOURCE_DIR", KRV_SOURCE_DIR "/resources/pictures", 1);
    StResPicture::DisposeCache();
    StResPicture::CreateCache();
    Control::s3WayUIScale = threeway::kInitialUIScale;
    Control::sUse11oclockOrientation = 2;
    Control::sWheelImageManager.Get().Finalize();
    ECWColorWheelControl::sDownControlID = -1;
    ECWButton::sDownButtonID = -1;
    TableSpec& s = Filter();
    s.descriptions = {{Id(1), Word(0, 56)}};
    s.table = {Entry(Id(1), "Three Way")};
    ASSERT_EQ(mHosted.dispatcher.Setup(), 0);
    mValue = mHosted.host.Handles().New(sizeof(ThreeWayData));
    Set(ThreeWayData{});
    PF_ParamDef record = mHosted.effect.Params().Declared(1);
    record.u.arb_d.value = mValue;
    mHosted.effect.Params().SetRecord(1, record);
  }
  void TearDown() override {
    EXPECT_EQ(mRecorder.LiveObjects(), 0);
    if (!mTornDown) {
      EXPECT_EQ(mHosted.dispatcher.Teardown(), 0);
    }
    mHosted.host.CheckLeaks();
    EXPECT_EQ(mHosted.host.Problems().Total(), 0u) << mHosted.host.Problems().Describe();
    Control::sUse11oclockOrientation = 2;
    Control::s3WayUIScale = threeway::kInitialUIScale;
    if (mOldConfig.empty()) {
      unsetenv("XDG_CONFIG_HOME");
    } else {
      setenv("XDG_CONFIG_HOME", mOldConfig.c_str(), 1);
    }
    TableFilterTest::TearDown();
  }

  void Set(const ThreeWayData& d) {
    std::memcpy(mHosted.host.Handles().Lock(mValue), &d, sizeof d);
    mHosted.host.Handles().Unlock(mValue);
  }
  ThreeWayData Value() {
    ThreeWayData d;
    std::memcpy(&d, mHosted.host.Handles().Lock(mValue), sizeof d);
    mHosted.host.Handles().Unlock(mValue);
    return d;
  }
  testhost::EffectWindowEvents Events(PF_LRect frame = kFrame) { return {1, frame, mRecorder.Context()}; }
  void Gesture(const std::vector<PF_Point>& path) {
    Events().PlayGesture([this](PF_EventExtra& e) { return mHosted.dispatcher.Event(e); }, path);
  }
  PF_Point At(int h, int v) { return Events().InFrame(h, v); }
  // A draw event of a frame; `inspect` sees the control of that call after it drew.
  std::vector<DrawCall> Draw(PF_LRect frame = kFrame, const std::function<void(Control&)>& inspect = {}) {
    bool seen = false;
    Filter().action = [&](FilterShell& f) {
      if (f.GetCommand() != PF_Cmd_EVENT || !inspect) return;
      auto* control = dynamic_cast<Control*>(f.GetParamControl(Id(1)));
      ASSERT_NE(control, nullptr);
      inspect(*control);
      seen = true;
    };
    mRecorder.Clear();
    PF_EventExtra draw = Events(frame).Draw();
    EXPECT_EQ(mHosted.dispatcher.Event(draw), 0);
    Filter().action = nullptr;
    EXPECT_EQ(seen, static_cast<bool>(inspect));
    return mRecorder.Calls();
  }
  // Runs work on the control within an event call of this parameter.
  void OnControl(const std::function<void(Control&)>& work) { Draw(kFrame, work); }

  static ECWControl* WidgetOf(Control& c, uint16_t id) {
    for (int i = 0; i < c.GetWidgetCount(); ++i)
      if (c.GetWidget(i)->GetWidgetID() == id) return c.GetWidget(i);
    return nullptr;
  }

  krvtest::TempFolder mPrefs;
  std::string mOldConfig;
  HostedEffect mHosted{testhost::HostProfile::AfterEffects(13, 2)};
  testhost::DrawRecorder mRecorder;
  PF_Handle mValue = nullptr;
  bool mTornDown = false;
};

TEST_F(HostedThreeWay, TheTableMakesAnArbitraryDataParameterOfTheScaledSize) {
  const PF_ParamDef def = mHosted.effect.Params().Declared(1);
  EXPECT_EQ(def.param_type, PF_Param_ARBITRARY_DATA);
  EXPECT_EQ(def.ui_width, 402);
  EXPECT_EQ(def.ui_height, 432);
  EXPECT_EQ(def.flags & PF_ParamFlag_START_COLLAPSED, 0);
  ASSERT_EQ(mHosted.host.Handles().Size(def.u.arb_d.dephault), 72u);
  const ThreeWayData fresh;
  EXPECT_EQ(std::memcmp(mHosted.host.Handles().Lock(def.u.arb_d.dephault), &fresh, 72), 0);
  mHosted.host.Handles().Unlock(def.u.arb_d.dephault);
}

TEST_F(HostedThreeWay, TheWidgetsFollowTheFrameHeight) {
  const auto rect = [](ECWControl* w) {
    const PF_LRect& r = w->GetRect();
    return std::vector<int>{r.top, r.left, r.bottom, r.right};
  };
  Draw(kFrame, [&](Control& c) {
    EXPECT_EQ(c.GetWidgetCount(), 25);
    EXPECT_EQ(rect(WidgetOf(c, 98)), (std::vector<int>{15, 119, 169, 273}));   // mid wheel
    EXPECT_EQ(rect(WidgetOf(c, 101)), (std::vector<int>{174, 101, 187, 291}));  // its luma slider
    EXPECT_EQ(rect(WidgetOf(c, 104)), (std::vector<int>{192, 101, 205, 291}));  // its fine slider
    EXPECT_EQ(rect(WidgetOf(c, 97))[0], 225 + 12);                           // low at (225, 1)
    EXPECT_EQ(rect(WidgetOf(c, 97))[1], 1 + 20);
    EXPECT_EQ(rect(WidgetOf(c, 99))[1], 198 + 20);                           // high at (225, 198)
    EXPECT_EQ(rect(WidgetOf(c, 121))[0], 15);
    EXPECT_EQ(rect(WidgetOf(c, 121))[1], 28);
  });
  // A frame 300 high: c 136, wheels 88 wide, luma sliders 124.
  Draw({10, 20, 412, 320}, [&](Control& c) {
    const std::vector<int> wheel = rect(WidgetOf(c, 98));
    EXPECT_EQ(wheel[3] - wheel[1], 88);
    const std::vector<int> luma = rect(WidgetOf(c, 101));
    EXPECT_EQ(luma[3] - luma[1], 124);
  });
  // 162 high or less: wheels 20 wide, origins h 32 and 64.
  Draw({10, 20, 412, 182}, [&](Control& c) {
    EXPECT_EQ(rect(WidgetOf(c, 98)), (std::vector<int>{15, 52, 35, 72}));
    EXPECT_EQ(rect(WidgetOf(c, 99))[1], 84);
  });
  // Nothing is built while slow UI is skipped.
  Draw(kFrame, [&](Control& c) {
    Control skipped(Id(1), "Three Way", 1, true);
    skipped.SetOwner(c.GetOwner());
    skipped.SetHostIndex(c.GetHostIndex());
    AEControl::sSkipSlowUI = true;
    skipped.InitializeSelf();
    AEControl::sSkipSlowUI = false;
    EXPECT_EQ(skipped.GetWidgetCount(), 0);
    skipped.InitializeSelf();
    EXPECT_EQ(skipped.GetWidgetCount(), 25);
  });
}

TEST_F(HostedThreeWay, TheWheelsShareOneCachedPictureTurnedUnlessTheOptionSaysOtherwise) {
  ColorWheelImageHandler& cache = Control::sWheelImageManager.Get();
  const int loads = cache.GetLoadCount();
  const auto wheelImage = [](Control& c, uint16_t id) {
    return static_cast<ECWColorWheelControl*>(WidgetOf(c, id))->GetWheelImage();
  };
  std::vector<DrawCall> calls = Draw(kFrame, [&](Control& c) {
    const PixWorld* image = wheelImage(c, 98);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->GetWidth(), 154);
    EXPECT_EQ(wheelImage(c, 97), image);
    EXPECT_EQ(wheelImage(c, 99), image);
  });
  EXPECT_EQ(cache.GetPictureID(), 8068);
  EXPECT_EQ(Control::sUse11oclockOrientation, 1);
  Draw();
  EXPECT_EQ(cache.GetLoadCount(), loads + 1);
  // Events other than draws build the wheels without the picture.
  Gesture({At(5, 420)});
  EXPECT_EQ(cache.GetLoadCount(), loads + 1);
  Draw({10, 20, 412, 320});
  EXPECT_EQ(cache.GetLoadCount(), loads + 2);

  // The wheels reach the host as 8-bit pictures 154 wide at the wheels' places.
  calls = Draw();
  std::vector<const DrawCall*> images;
  for (const DrawCall& c : calls)
    if (c.mKind == DrawCall::Kind::kDrawImage && c.mImageWidth == 154) images.push_back(&c);
  ASSERT_EQ(images.size(), 3u);
  EXPECT_EQ(cache.GetLoadCount(), loads + 3);
  EXPECT_FLOAT_EQ(images[0]->mOrigin.x, 10 + 198 + 20);  // drawn last created first: high
  EXPECT_FLOAT_EQ(images[2]->mOrigin.x, 10 + 119);
  EXPECT_FLOAT_EQ(images[2]->mOrigin.y, 20 + 15);

  // The module's ordered teardown at its last global setdown lets the picture go (another
  // host of a test program running many tests may still hold the module).
  EXPECT_EQ(mHosted.dispatcher.Teardown(), 0);
  if (!KRV6_AE::StaticList::IsSafe()) {
    EXPECT_EQ(cache.GetPictureID(), -1);
  }
  mTornDown = true;
}

// The colour under the handle is the stored hue, in either orientation.
TEST_F(HostedThreeWay, TheColourUnderTheHandleIsTheStoredHue) {
  for (int orientation : {1, 0}) {
    Control::sUse11oclockOrientation = orientation;
    for (float hue : {0.0f, 75.0f, 200.0f, 300.0f}) {
      SCOPED_TRACE(testing::Message() << orientation << " " << hue);
      ThreeWayData d;
      d.midHue = hue;
      d.midAmount = 50.0f;
      Set(d);
      double angle = 0.0, radius = 0.0;
      const std::vector<DrawCall> calls = Draw(kFrame, [&](Control& c) {
        angle = c.GetCustomFloat(98, 0);
        radius = c.GetCustomFloat(98, 1);
      });
      const DrawCall* mid = nullptr;
      for (const DrawCall& c : calls)
        if (c.mKind == DrawCall::Kind::kDrawImage && c.mOrigin.x == 10 + 119 && c.mImageWidth == 154) mid = &c;
      ASSERT_NE(mid, nullptr);
      ASSERT_EQ(mid->mRgba.size(), 154u * 154u * 4u);
      const double r = (154 * 0.795 * 0.5 - 1) * radius;
      const int x = static_cast<int>(77 + r * std::cos(angle)), y = static_cast<int>(77 + r * std::sin(angle));
      const uint8_t* p = &mid->mRgba[(static_cast<size_t>(y) * 154 + x) * 4];
      EXPECT_LT(AngleDistance(HueOf(p[0], p[1], p[2]), hue), 6.0);
    }
  }
}

TEST_F(HostedThreeWay, TheWheelStoresTheHueTurnedAndTheAmountAsAPower) {
  // Without a stored option the wheels are turned: a click straight below the mid wheel's
  // centre (angle pi/2) stores hue 200 and reads back pi/2.
  Gesture({At(119 + 77, 15 + 77 + 40)});
  EXPECT_NEAR(Value().midHue, 200.0, 1e-3);
  EXPECT_NEAR(Value().midAmount, 100.0 * std::pow(40.0 / (154 * 0.795 * 0.5 - 1), 2.6), 1e-3);
  OnControl([](Control& c) {
    EXPECT_NEAR(c.GetCustomFloat(98, 0), std::numbers::pi / 2, 1e-4);
    c.SetCustomFloat(0.5f, 97, 1);
  });
  EXPECT_NEAR(Value().lowAmount, 100.0 * std::pow(0.5, 2.6), 1e-3);
  EXPECT_NEAR(Value().lowAmount, 16.4938, 1e-4);

  struct Case {
    float amount;
    double radius;
  };
  for (const Case& c : {Case{100.0f, 1.0}, Case{0.0f, 0.0}, Case{-50.0f, 0.0}, Case{16.4938f, 0.5}}) {
    ThreeWayData d;
    d.hiAmount = c.amount;
    Set(d);
    OnControl([&](Control& control) { EXPECT_NEAR(control.GetCustomFloat(99, 1), c.radius, 1e-4) << c.amount; });
  }
}

TEST_F(HostedThreeWay, TheLumaSlidersFollowTheCurveAndTheFineSliderSpringsBack) {
  struct Case {
    float position, low, mid;
  };
  for (const Case& c : {Case{0.5f, 0.0f, 100.0f}, Case{0.0f, -99.9f, 0.1f}, Case{0.75f, 100.0f, 200.0f},
                        Case{1.0f, 400.0f, 500.0f}}) {
    SCOPED_TRACE(c.position);
    OnControl([&](Control& control) {
      control.SetCustomFloat(c.position, 100, 0);
      control.SetCustomFloat(c.position, 101, 0);
    });
    EXPECT_NEAR(Value().lowLuma, c.low, 1e-4);
    EXPECT_NEAR(Value().midLuma, c.mid, 1e-4);
  }
  // A click in the middle of the mid luma slider's track (5 .. 185 of its 190 pixels).
  Gesture({At(101 + 95, 180)});
  EXPECT_NEAR(Value().midLuma, 100.0, 1e-4);

  // The mid fine slider dragged fully right and released: the luma slider moved by 0.03 and
  // the fine slider is back in the middle.
  Gesture({At(101 + 95, 198), At(101 + 150, 198), At(101 + 300, 198)});
  const ThreeWayData after = Value();
  EXPECT_EQ(after.midLumaFine, 0.0f);
  OnControl([](Control& c) {
    EXPECT_NEAR(c.GetCustomFloat(101, 0), 0.53, 1e-4);
    EXPECT_NEAR(c.GetCustomFloat(104, 0), 0.5, 1e-6);
  });
}

TEST_F(HostedThreeWay, TheButtonsResetAndSwitch) {
  ThreeWayData d;
  d.midLuma = 250.0f;
  d.midEnableLuma = 0;
  d.midLumaFine = 0.25f;
  d.midHue = 40.0f;
  d.midAmount = 30.0f;
  d.midEnableWheel = 0;
  Set(d);
  // Mid container at (3, 99): reset luma at (144, 279), reset colour at (15, 279), the
  // colour check box at (15, 260).
  Gesture({At(279 + 5, 144 + 5)});
  EXPECT_EQ(Value().midLuma, 100.0f);
  EXPECT_EQ(Value().midEnableLuma, 1);
  EXPECT_EQ(Value().midLumaFine, 0.25f);
  Gesture({At(260 + 5, 15 + 5)});
  EXPECT_EQ(Value().midEnableWheel, 1);
  Gesture({At(260 + 5, 15 + 5)});
  EXPECT_EQ(Value().midEnableWheel, 0);
  Gesture({At(279 + 5, 15 + 5)});
  EXPECT_EQ(Value().midHue, 0.0f);
  EXPECT_EQ(Value().midAmount, 0.0f);
  EXPECT_EQ(Value().midEnableWheel, 1);

  // The orientation button stores the option and changes the picture, not the hues.
  d = ThreeWayData{};
  d.midHue = 200.0f;
  Set(d);
  Draw();
  EXPECT_EQ(Control::sWheelImageManager.Get().GetPictureID(), 8068);
  Gesture({At(28 + 5, 15 + 5)});
  EXPECT_EQ(Control::sUse11oclockOrientation, 0);
  EXPECT_FALSE(GetNamedOptionBool(Control::kThreeWayOptionName));
  EXPECT_EQ(Value().midHue, 200.0f);
  Draw();
  EXPECT_EQ(Control::sWheelImageManager.Get().GetPictureID(), 8067);
  OnControl([](Control& c) { EXPECT_NEAR(c.GetCustomFloat(98, 0), 200.0 * kDegree, 1e-4); });
  Gesture({At(28 + 5, 15 + 5)});
  EXPECT_EQ(Control::sUse11oclockOrientation, 1);
  EXPECT_TRUE(GetNamedOptionBool(Control::kThreeWayOptionName));
}

TEST_F(HostedThreeWay, TheHostsArbitraryCallsReachTheControl) {
  testhost::HandleTable& handles = mHosted.host.Handles();
  const auto call = [&](PF_ArbParamsExtra request) {
    request.id = 1;
    EXPECT_EQ(mHosted.dispatcher.Arbitrary(request), 0);
  };
  const auto read = [&](PF_Handle h) {
    ThreeWayData d;
    EXPECT_EQ(handles.Size(h), 72u);
    std::memcpy(&d, handles.Lock(h), sizeof d);
    handles.Unlock(h);
    return d;
  };
  const auto make = [&](const ThreeWayData& d) {
    PF_Handle h = handles.New(72);
    std::memcpy(handles.Lock(h), &d, 72);
    handles.Unlock(h);
    return h;
  };
  std::vector<PF_Handle> made;

  PF_ArbParamsExtra request{};
  PF_ArbitraryH fresh = nullptr;
  request.which_function = PF_Arbitrary_NEW_FUNC;
  request.u.new_func.result = &fresh;
  call(request);
  ASSERT_NE(fresh, nullptr);
  made.push_back(fresh);
  EXPECT_EQ(read(fresh).midLuma, 100.0f);

  PF_ArbitraryH copy = nullptr;
  request = {};
  request.which_function = PF_Arbitrary_COPY_FUNC;
  request.u.copy_func = {fresh, &copy};
  call(request);
  ASSERT_NE(copy, nullptr);
  made.push_back(copy);

  uint32_t size = 0;
  request = {};
  request.which_function = PF_Arbitrary_FLAT_SIZE_FUNC;
  request.u.flat_size_func = {fresh, &size};
  call(request);
  EXPECT_EQ(size, 84u);
  std::vector<uint8_t> flat(84, 0xEE);
  request = {};
  request.which_function = PF_Arbitrary_FLATTEN_FUNC;
  request.u.flatten_func = {fresh, 84, flat.data()};
  call(request);
  EXPECT_EQ(std::vector<uint8_t>(flat.begin(), flat.begin() + 8),
            (std::vector<uint8_t>{0, 0, 0, 1, 0x71, 0xC4, 0xA2, 0xD9}));
  EXPECT_EQ(std::vector<uint8_t>(flat.begin() + 80, flat.end()), (std::vector<uint8_t>{0x71, 0xC4, 0xA2, 0xD9}));

  // The oldest generation (48 bytes) reads its flags as 0.
  std::vector<uint8_t> oldest(flat.begin(), flat.begin() + 44);
  oldest.insert(oldest.end(), {0x71, 0xC4, 0xA2, 0xD9});
  PF_ArbitraryH restored = nullptr;
  request = {};
  request.which_function = PF_Arbitrary_UNFLATTEN_FUNC;
  request.u.unflatten_func = {48, oldest.data(), &restored};
  call(request);
  ASSERT_NE(restored, nullptr);
  made.push_back(restored);
  EXPECT_EQ(read(restored).midEnableWheel, 0);
  EXPECT_EQ(read(restored).midLuma, 100.0f);

  // Half-way between opposite hues at equal amounts: grey. A flag on either side is on.
  ThreeWayData left, right;
  left.lowHue = 0.0f;
  left.lowAmount = 60.0f;
  left.lowEnableWheel = 0;
  right.lowHue = 180.0f;
  right.lowAmount = 60.0f;
  right.hiAmount = -20.0f;  // a damaged negative amount
  left.hiAmount = 50.0f;
  PF_ArbitraryH between = nullptr;
  const PF_Handle l = make(left), r = make(right);
  made.insert(made.end(), {l, r});
  request = {};
  request.which_function = PF_Arbitrary_INTERP_FUNC;
  request.u.interp_func = {l, r, 0.5, &between};
  call(request);
  ASSERT_NE(between, nullptr);
  made.push_back(between);
  const ThreeWayData mixed = read(between);
  EXPECT_NEAR(mixed.lowAmount, 0.0, 1e-4);
  EXPECT_EQ(mixed.lowEnableWheel, 1);
  EXPECT_TRUE(std::isfinite(mixed.hiAmount) && std::isfinite(mixed.hiHue));

  // Lumas within 0.00001 are equal; fine offsets must match exactly.
  ThreeWayData a, b;
  b.lowLuma = 0.000001f;
  int32_t result = -1;
  const PF_Handle ha = make(a), hb = make(b);
  made.insert(made.end(), {ha, hb});
  request = {};
  request.which_function = PF_Arbitrary_COMPARE_FUNC;
  request.u.compare_func = {ha, hb, &result};
  call(request);
  EXPECT_EQ(result, PF_ArbCompare_EQUAL);
  b.lowLuma = 0.0f;
  b.midLumaFine = 0.000001f;
  const PF_Handle hc = make(b);
  made.push_back(hc);
  request.u.compare_func = {ha, hc, &result};
  call(request);
  EXPECT_EQ(result, PF_ArbCompare_NOT_EQUAL);
  for (PF_Handle h : made) handles.Dispose(h);
}

TEST_F(HostedThreeWay, TheControlDrawsItsAreaWheelsSlidersAndButtons) {
  ThreeWayData d;
  d.lowHue = 250.0f;
  d.lowAmount = 40.0f;
  d.midHue = 30.0f;
  d.midAmount = 80.0f;
  d.hiHue = 120.0f;
  d.hiAmount = 10.0f;
  d.lowLuma = -40.0f;
  d.hiLuma = 150.0f;
  d.midEnableLuma = 0;
  d.hiLumaFine = 0.4f;
  Set(d);
  const std::vector<DrawCall> calls = Draw();
  ASSERT_FALSE(calls.empty());
  const DrawCall& area = calls[0];
  EXPECT_EQ(area.mKind, DrawCall::Kind::kPaintRect);
  EXPECT_FLOAT_EQ(area.mColour.red, 21074 / 65535.0f);
  EXPECT_FLOAT_EQ(area.mRect.left, 10);
  EXPECT_FLOAT_EQ(area.mRect.top, 20);
  EXPECT_FLOAT_EQ(area.mRect.width, 402);
  EXPECT_FLOAT_EQ(area.mRect.height, 432);
  size_t outline = 0, images = 0, circles = 0;
  for (const DrawCall& c : calls) {
    outline += c.mKind == DrawCall::Kind::kPaintRect && std::abs(c.mColour.red - 4112 / 65535.0f) < 1e-6f;
    images += c.mKind == DrawCall::Kind::kDrawImage;
    circles += c.mKind == DrawCall::Kind::kFillPath;
  }
  EXPECT_EQ(outline, 4u);
  // Three wheels, three labels, six check boxes, six reset buttons and the orientation button.
  EXPECT_EQ(images, 19u);
  EXPECT_EQ(circles, 6u * 3u);  // the thumbs of six sliders
  WriteGoldenPng(mRecorder, "three_way_corrector", kFrame, {0.2f, 0.2f, 0.2f, 1.0f});
}

// Values at the ends of the float range (a preset's "1e400" is kept as the largest float)
// place the handles and thumbs at the nearest pixels the drawing can take.
TEST_F(HostedThreeWay, ExtremeValuesAreDrawnWithoutLeavingThePixelRange) {
  ThreeWayData d;
  d.lowHue = FLT_MAX;
  d.lowAmount = FLT_MAX;
  d.midLuma = FLT_MAX;
  d.midAmount = -FLT_MAX;
  d.hiLuma = -FLT_MAX;
  d.hiHue = -FLT_MAX;
  d.hiAmount = 1e30f;
  d.hiLumaFine = FLT_MAX;
  d.lowLumaFine = -FLT_MAX;
  Set(d);
  const std::vector<DrawCall> calls = Draw();
  size_t arms = 0;
  for (const DrawCall& c : calls) {
    if (c.mKind != DrawCall::Kind::kPaintRect) continue;
    EXPECT_TRUE(std::isfinite(c.mRect.left) && std::isfinite(c.mRect.top));
    EXPECT_LE(std::abs(c.mRect.left), 32768.0f);
    EXPECT_LE(std::abs(c.mRect.top), 32768.0f);
    arms += std::abs(c.mColour.red - 32000 / 65535.0f) < 1e-6f;
  }
  EXPECT_EQ(arms, 4u);  // the mid handle at the centre; the others lie far outside, clipped away
}

}  // namespace
