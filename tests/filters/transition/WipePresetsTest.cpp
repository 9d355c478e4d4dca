// The wipe base's pattern presets through the test wipe: every preset against the preset
// table evaluated here step by step, and the worked values.
#include <gtest/gtest.h>

#include <cmath>
#include <map>

#include "TestWipes.h"
#include "filters/FilterHostFixture.h"

using namespace wipetest;

namespace {

using filtertest::HostedFilter;

using WipePresets = WipeHostTest;

// Every identifier a preset may write, floats and options.
constexpr uint32_t kFloats[] = {0x5E1044, 0x5E2044, 0x5E00AF, 0x5E10AF, 0x5E0042, 0x5E0046, 0x5E1046, 0x5E2046,
                                0x5E3046, 0x5E3044, 0x5E3045, 0x5E1045, 0x5E2045, 0x71007A, 0x71007B};
// Ids outside these two lists are neither read nor compared, so a preset that writes another id
// needs it added here as well as in Expected.
constexpr uint32_t kOptions[] = {0x710079, 0x710010, 0x5E0041, 0x5E1041, 0x5E2041, 0x5E3041, 0x71007F, 0x710074};

// Apply sends t to 0x710077, m to 0x710078, s to 0x5E0045, a to 0x5E0046 and width to 0x5E0044.
struct Inputs {
  float t, m, s, a, width;
};

struct Values {
  std::map<uint32_t, float> floats;
  std::map<uint32_t, unsigned> options;
};

Values Read(TestWipe& w) {
  Values v;
  for (uint32_t id : kFloats) v.floats[id] = w.GetFloatParam(id);
  for (uint32_t id : kOptions) v.options[id] = w.GetOption(id);
  return v;
}

float D(double v) { return float(v); }

// The preset table, row by row, applied to the values before.
Values Expected(unsigned p, const Inputs& in, Values v) {
  // The map arrives by value, holding what was read just before the preset ran. Whatever a branch
  // leaves unassigned keeps that value, so the comparison also catches writes a preset should not
  // make.
  const float T = in.t, M = in.m, S = in.s, A = in.a;
  auto& f = v.floats;
  auto& o = v.options;
  f[0x5E1044] = in.width;
  f[0x5E2044] = in.width;
  o[0x710079] = 0;
  // Above 26 there is no table row, so just the three common writes apply.
  if (p > 26) return v;
  auto second = [&] {
    // Two slopes that meet at 2 when M is 0: M = -100 gives S × 0.2 and M = 100 gives S × 7.
    const double u = double(M) * 0.01;
    f[0x5E1045] = D(double(S) * (u >= 0 ? u * 5 + 2 : u * 1.8 + 2));
  };
  auto nineteen = [&] {
    f[0x5E0046] = D(double(A) + double(T) * 0.2);
    f[0x5E1046] = D(double(A) - double(T) * 0.1);
    f[0x5E2046] = 0;
    // The factor is 1 at M = 0, which leaves both values at S. At M = -50 and S = 2.5 it is 0.5,
    // giving 1.25 and then 0.625.
    const double b = double(M) * 0.01 + 1;
    f[0x5E1045] = D(double(S) * b);
    f[0x5E2045] = D(double(S) * b * b);
  };
  if (p == 0) {
    o[0x710010] = 0;
  } else if (p <= 8) {
    const unsigned lines[] = {0, 2, 6, 7, 8, 9, 10, 11};
    o[0x710010] = 1;
    o[0x5E0041] = 8;
    o[0x71007F] = lines[p - 1];
    f[0x5E00AF] = D(double(T) * 0.1);
    f[0x5E0042] = D(double(M) * 0.1);
  } else if (p <= 10) {
    o[0x710010] = 1;
    o[0x5E0041] = p == 9 ? 1 : 3;
    f[0x5E00AF] = T;
    f[0x5E0042] = D(double(M) * 0.1);
  } else if (p <= 14) {
    // Indexed by p - 11; preset 14 shares this branch but takes its own first two options.
    const float softness[] = {10, 30, 100, 40};
    o[0x710010] = p == 14 ? 1 : 4;
    o[0x5E0041] = p == 14 ? 13 : 12;
    f[0x5E0046] = A + T;
    f[0x5E3044] = M * 0.5f;
    o[0x5E3041] = 8;
    f[0x5E3045] = softness[p - 11];
    f[0x5E3046] = A + T;
    o[0x710074] = 0;
  } else if (p == 15) {
    o[0x710010] = 1;
    o[0x5E0041] = 100;
    f[0x5E0046] = A + T;
    f[0x5E0042] = M;
  } else if (p == 16) {
    o[0x710010] = 2;
    o[0x5E0041] = 8;
    o[0x5E1041] = 8;
    f[0x5E00AF] = D(double(T) * 0.1);
    f[0x5E10AF] = D(double(T) * -0.05);
    second();
  } else if (p == 17) {
    o[0x710010] = 2;
    o[0x5E0041] = 12;
    o[0x5E1041] = 12;
    f[0x5E0046] = D(double(A) + double(T) * 0.2);
    f[0x5E1046] = D(double(A) - double(T) * 0.1);
    second();
  } else if (p == 18) {
    o[0x710010] = 4;
    o[0x5E0041] = 12;
    f[0x5E0046] = A + T;
    f[0x5E3044] = 10;
    o[0x5E3041] = 8;
    // The distance of M from -100 scales S: M = -50 with S = 2.5 gives 50 × 0.02 × 2.5 = 2.5, and
    // M = -100 gives 0.
    f[0x5E3045] = D(std::fabs(double(M) + 100) * 0.02 * double(S));
    f[0x5E3046] = A + T;
    o[0x710074] = 0;
  } else if (p == 19 || p == 21) {
    o[0x710010] = 3;
    o[0x5E0041] = 12;
    o[0x5E1041] = 12;
    o[0x5E2041] = 12;
    nineteen();
  } else if (p == 20 || p == 22) {
    o[0x710010] = 4;
    o[0x5E0041] = 14;
    o[0x5E1041] = 20;
    o[0x5E2041] = 25;
    nineteen();
    f[0x5E3044] = std::min(12 * std::fabs(M * 0.01f), 7.0f);
    o[0x5E3041] = 8;
    f[0x5E3045] = D(double(S) * 2 + 25);
    f[0x5E3046] = 0;
    o[0x710074] = 0;
  } else {
    o[0x710079] = 1;
    o[0x710010] = 1;
    o[0x5E0041] = 8;
    // Presets 23 to 26 share this row and differ just in 0x71007B and 0x5E0042.
    const float h = S + 2;
    f[0x71007A] = std::round(h);
    f[0x5E00AF] = D(double(T) * 0.1);
    if (p == 23) {
      // Preset 23 ignores S here: M = -50 gives 50 × 50 / 500 = 5.
      f[0x71007B] = D((double(M) + 100) * (double(M) + 100) / 500);
      f[0x5E0042] = 0;
    } else {
      // For example, preset 24 with S = 7 gives 0.9 + 5 = 5.9.
      f[0x71007B] = 0.1f * h + (p == 24 ? 5.0f : p == 25 ? 20.0f : 80.0f);
      f[0x5E0042] = M;
    }
  }
  return v;
}

// Sets four inputs as sliders, then renders once so that the probe can reach the live wipe, set
// the preset and T, and call the preset step directly.
Values Apply(HostedFilter& hosted, unsigned p, const Inputs& in, Values* before = nullptr) {
  hosted.SetSlider(0x710078, in.m);
  hosted.SetSlider(0x5E0045, in.s);
  hosted.SetSlider(0x5E0046, in.a);
  hosted.SetSlider(0x5E0044, in.width);
  Values after;
  // If the render never reached the probe, the returned maps would be empty; this flag reports
  // that cause by name.
  bool ran = false;
  WipeProbe() = [&](TestWipe& w) {
    ran = true;
    w.SetOption(0x710075, p);
    w.SetParam(0x710077, in.t);
    // Read after the option and T are set, so that differences from the later read come from the
    // preset call alone.
    if (before != nullptr) *before = Read(w);
    w.SetPresetPatternKeyframeValues();
    after = Read(w);
  };
  testhost::OwnedWorld out;
  EXPECT_EQ(hosted.Render(out), 0);
  out.Release();
  // The probe captures locals by reference and must not outlive this call.
  WipeProbe() = nullptr;
  EXPECT_TRUE(ran);
  return after;
}

TEST_F(WipePresets, EveryPresetAsTheTableSays) {
  HostedFilter hosted(kWipeID);
  ASSERT_EQ(hosted.dispatcher.Setup(), 0);
  // The sets cover both signs of M, and M = 80 reaches the cap of 7 in presets 20 and 22. Counting
  // to 28 includes two numbers past the table.
  for (const Inputs in : {Inputs{30, -50, 2.5f, 45, 17}, Inputs{-12.5f, 80, 7, -90, 3}, Inputs{5, 25, 0.5f, 10, 40}}) {
    for (unsigned p = 0; p <= 28; ++p) {
      SCOPED_TRACE(testing::Message() << "preset " << p << " M " << in.m);
      Values before;
      const Values got = Apply(hosted, p, in, &before);
      const Values want = Expected(p, in, before);
      for (uint32_t id : kFloats) EXPECT_FLOAT_EQ(got.floats.at(id), want.floats.at(id)) << std::hex << id;
      for (uint32_t id : kOptions) EXPECT_EQ(got.options.at(id), want.options.at(id)) << std::hex << id;
    }
  }
  hosted.Finish();
}

TEST_F(WipePresets, WorkedValues) {
  HostedFilter hosted(kWipeID);
  ASSERT_EQ(hosted.dispatcher.Setup(), 0);
  // Refilled by the calls that pass it, so each check compares against the state right before its
  // own preset, whatever earlier renders left.
  Values before;
  // 0 sets only 0x710010 after the common steps.
  Values v = Apply(hosted, 0, Inputs{3, 10, 4, 90, 20}, &before);
  EXPECT_EQ(v.options[0x710010], 0u);
  for (uint32_t id : kFloats)
    if (id != 0x5E1044 && id != 0x5E2044) {
      EXPECT_EQ(v.floats[id], before.floats[id]) << std::hex << id;
    }
  EXPECT_EQ(v.floats[0x5E1044], 20.0f);
  // 27 changes only the copies of 0x5E0044 and 0x710079.
  v = Apply(hosted, 27, Inputs{3, 10, 4, 90, 9}, &before);
  for (uint32_t id : kOptions)
    if (id != 0x710079) {
      EXPECT_EQ(v.options[id], before.options[id]) << std::hex << id;
    }
  EXPECT_EQ(v.floats[0x5E2044], 9.0f);
  // 16: S × 1.1 at M = −50, S × 4.5 at M = 50.
  EXPECT_FLOAT_EQ(Apply(hosted, 16, Inputs{0, -50, 4, 90, 20}).floats[0x5E1045], 4 * 1.1f);
  EXPECT_FLOAT_EQ(Apply(hosted, 16, Inputs{0, 50, 4, 90, 20}).floats[0x5E1045], 4 * 4.5f);
  // 20: 0x5E3044 at most 7, 3 at M = 25.
  EXPECT_FLOAT_EQ(Apply(hosted, 20, Inputs{0, 80, 4, 90, 20}).floats[0x5E3044], 7.0f);
  EXPECT_FLOAT_EQ(Apply(hosted, 20, Inputs{0, 25, 4, 90, 20}).floats[0x5E3044], 3.0f);
  // 23: round(4.5) is 5.
  v = Apply(hosted, 23, Inputs{0, 0, 2.5f, 90, 20});
  EXPECT_EQ(v.floats[0x71007A], 5.0f);
  EXPECT_EQ(v.options[0x710079], 1u);
  hosted.Finish();
}

}  // namespace
