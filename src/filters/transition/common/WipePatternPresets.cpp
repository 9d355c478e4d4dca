// The wipe base's pattern presets: one choice of 0x710075 turned into the key-frame values of
// the pattern parameters of the wipe group.
#include <algorithm>
#include <cmath>

#include "filters/transition/common/BaseWipeFilter.h"
#include "filters/transition/common/WipeGroup.h"

namespace {

using wipegroup::Instance;

constexpr uint32_t kTwistID = 0x710077;
constexpr uint32_t kAmountID = 0x710078;
constexpr uint32_t kWidthID = 0x5E0044;
// Further instances lie 0x1000 apart, so instance 1 of this identifier is 0x5E1045.
constexpr uint32_t kSoftnessID = 0x5E0045;
constexpr uint32_t kAngleID = 0x5E0046;
constexpr uint32_t kKindID = 0x5E0041;
constexpr uint32_t kPhaseID = 0x5E00AF;
constexpr uint32_t kLevelID = 0x5E0042;
constexpr uint32_t kStepsModeID = 0x710079;
constexpr uint32_t kStepsID = 0x71007A;
constexpr uint32_t kStepsSpreadID = 0x71007B;
constexpr uint32_t kLineKindID = 0x71007F;
constexpr uint32_t kLayerModeID = 0x710074;

// x × factor in double, stored as a float.
float Times(float x, double factor) { return float(double(x) * factor); }

}  // namespace

// Reads its inputs before writing anything, because presets 11 to 15 and 17 to 22 overwrite the
// angle they also start from. Parameters that a preset does not name keep their values.
void BaseWipeFilter::SetPresetPatternKeyframeValues() {
  const unsigned p = GetOption(wipegroup::kPatternPresetID);
  const float t = GetFloatParam(kTwistID);
  const float m = GetParamFloat(kAmountID);
  const float s = GetParamFloat(kSoftnessID);
  const float a = GetParamFloat(kAngleID);

  const float width = GetFloatParam(kWidthID);
  // Instances 1 and 2 follow the first width whatever the choice, even for preset 0 and for
  // choices past 26.
  SetParam(Instance(kWidthID, 1), width);
  SetParam(Instance(kWidthID, 2), width);
  // Cleared first, so that the stepped lines are on only when presets 23 to 26 set this again.
  SetOption(kStepsModeID, 0);
  // Without this return, a choice past 26 would fall into the default branch and be drawn like
  // preset 26.
  if (p > 26) return;

  // The options of the pattern family, in the order they are written.
  auto kinds = [this](unsigned mode, unsigned kind) {
    SetOption(wipegroup::kPatternModeID, mode);
    SetOption(kKindID, kind);
  };
  // 0x5E1045 of presets 16 and 17.
  auto secondSoftness = [&] {
    // The two slopes meet at a factor of 2 when the amount is 0. With softness 10, amounts of
    // -100, 0 and 100 give 2, 20 and 70.
    const double u = double(m) * 0.01;
    SetParam(Instance(kSoftnessID, 1), float(double(s) * (u >= 0.0 ? u * 5.0 + 2.0 : u * 1.8 + 2.0)));
  };
  // The float writes of presets 19 to 22.
  auto threeLayers = [&] {
    // The first two instances turn against each other: angle 30 with twist 50 gives 40 and 25,
    // while the third stays at 0.
    SetParam(kAngleID, float(double(a) + double(t) * 0.2));
    SetParam(Instance(kAngleID, 1), float(double(a) - double(t) * 0.1));
    SetParam(Instance(kAngleID, 2), 0.0f);
    // The factor is applied once to the second instance and twice to the third: amount 50 gives
    // 1.5, so softness 20 becomes 30 and then 45.
    const double b = double(m) * 0.01 + 1.0;
    SetParam(Instance(kSoftnessID, 1), float(double(s) * b));
    SetParam(Instance(kSoftnessID, 2), float(double(s) * b * b));
  };
  // Presets 11 to 14: a fourth layer at the pattern's angle.
  auto fourthLayer = [&](float softness) {
    SetParam(kAngleID, a + t);
    SetParam(Instance(kWidthID, 3), m * 0.5f);
    SetOption(Instance(kKindID, 3), 8);
    SetParam(Instance(kSoftnessID, 3), softness);
    SetParam(Instance(kAngleID, 3), a + t);
    SetOption(kLayerModeID, 0);
  };
  // Presets 23 to 26: stepped lines.
  auto steps = [&](float spread) {
    SetOption(kStepsModeID, 1);
    kinds(1, 8);
    // The count is a whole number and starts at 2 for softness 0; softness 7.4 gives 9.
    SetParam(kStepsID, float(std::round(s + 2.0f)));
    SetParam(kStepsSpreadID, spread);
    SetParam(kPhaseID, Times(t, 0.1));
  };

  switch (p) {
    case 0:
      SetOption(wipegroup::kPatternModeID, 0);
      break;
    case 1: case 2: case 3: case 4: case 5: case 6: case 7: case 8: {
      // Indexed by preset minus 1, so preset 3 selects line kind 6. The table needs one entry for
      // each case label above.
      constexpr unsigned kLineKinds[] = {0, 2, 6, 7, 8, 9, 10, 11};
      kinds(1, 8);
      SetOption(kLineKindID, kLineKinds[p - 1]);
      SetParam(kPhaseID, Times(t, 0.1));
      SetParam(kLevelID, Times(m, 0.1));
      break;
    }
    case 9:
    case 10:
      kinds(1, p == 9 ? 1 : 3);
      // These two take the whole twist as phase, where presets 1 to 8 take a tenth of it.
      SetParam(kPhaseID, t);
      SetParam(kLevelID, Times(m, 0.1));
      break;
    case 11:
    case 12:
    case 13:
      kinds(4, 12);
      fourthLayer(p == 11 ? 10.0f : p == 12 ? 30.0f : 100.0f);
      break;
    case 14:
      kinds(1, 13);
      fourthLayer(40.0f);
      break;
    case 15:
      kinds(1, 100);
      SetParam(kAngleID, a + t);
      SetParam(kLevelID, m);
      break;
    case 16:
      kinds(2, 8);
      SetOption(Instance(kKindID, 1), 8);
      SetParam(kPhaseID, Times(t, 0.1));
      // The second instance moves the other way at half the rate: twist 40 gives phases of 4 and
      // -2.
      SetParam(Instance(kPhaseID, 1), Times(t, -0.05));
      secondSoftness();
      break;
    case 17:
      kinds(2, 12);
      SetOption(Instance(kKindID, 1), 12);
      SetParam(kAngleID, float(double(a) + double(t) * 0.2));
      SetParam(Instance(kAngleID, 1), float(double(a) - double(t) * 0.1));
      secondSoftness();
      break;
    case 18:
      kinds(4, 12);
      SetParam(kAngleID, a + t);
      SetParam(Instance(kWidthID, 3), 10.0f);
      SetOption(Instance(kKindID, 3), 8);
      // Amount 0 gives twice the softness and amount -100 gives 0; amount 50 with softness 10
      // gives 30.
      SetParam(Instance(kSoftnessID, 3), float(std::fabs(double(m) + 100.0) * 0.02 * double(s)));
      SetParam(Instance(kAngleID, 3), a + t);
      SetOption(kLayerModeID, 0);
      break;
    case 19:
    case 21:
      kinds(3, 12);
      SetOption(Instance(kKindID, 1), 12);
      SetOption(Instance(kKindID, 2), 12);
      threeLayers();
      break;
    case 20:
    case 22:
      kinds(4, 14);
      SetOption(Instance(kKindID, 1), 20);
      SetOption(Instance(kKindID, 2), 25);
      threeLayers();
      // The width grows with the size of the amount, whatever its sign, and stops at 7: amount 50
      // or -50 gives 6, amount 100 gives 7.
      SetParam(Instance(kWidthID, 3), std::min(12.0f * std::fabs(m * 0.01f), 7.0f));
      SetOption(Instance(kKindID, 3), 8);
      SetParam(Instance(kSoftnessID, 3), float(double(s) * 2.0 + 25.0));
      SetParam(Instance(kAngleID, 3), 0.0f);
      SetOption(kLayerModeID, 0);
      break;
    case 23:
      // The spread grows with the square of the amount: -100, 0 and 100 give 0, 20 and 80. The
      // level is then fixed at 0, since the amount is already spent here.
      steps(float((double(m) + 100.0) * (double(m) + 100.0) / 500.0));
      SetParam(kLevelID, 0.0f);
      break;
    default: {  // 24 to 26
      // The spread uses the count before rounding: preset 25 with softness 8 gives 0.1 × 10 + 20 =
      // 21.
      const float h = s + 2.0f;
      const float added = p == 24 ? 5.0f : p == 25 ? 20.0f : 80.0f;
      steps(0.1f * h + added);
      SetParam(kLevelID, m);
      break;
    }
  }
}
