// The three lights of the 3D layer path read from key frames under the standard descriptions,
// checked against the settings worked out by hand on a 720 x 486 box, and the packing of the
// lights in use.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "image/BuildPixel.h"
#include "image/queue/QueueTestSupport.h"
#include "lighting/LightSettings.h"
#include "params/KeyFrame.h"
#include "params/ParamDescriptionSlots.h"

namespace {

class LightHost : public ScriptedHost {
 public:
  int GetDefInterpolation() override { return 1; }  // key frames keep what tests write
  int GetQuality() override { return mQuality; }
  bool GetFieldRendering() override { return mFields; }
  float GetPixelAspect() override { return mAspect; }
  int mQuality = 2;
  bool mFields = false;
  float mAspect = 1.0f;
};

constexpr ShortRect kBox{0, 0, 486, 720};

struct Lights {
  SpotLightDataBlock spot[3];
  LightApplyDataBlock apply[3];
  FindEdgesDataBlock edge[3];
};

class LightSettingsTest : public ::testing::Test {
 protected:
  LightSettingsTest() : mKeyFrame(&mHost, GetFallbackParamDescription()) {}

  void Set(uint32_t id, float v) { mKeyFrame.SetParamValue(id, ParameterValue::FromFloat(v)); }
  void SetInt(uint32_t id, int32_t v) { mKeyFrame.SetParamValue(id, ParameterValue::FromInt(v)); }
  Lights Read() {
    Lights l;
    RetrieveLightSettings(kBox, mKeyFrame, l.spot, l.apply, l.edge, mHost.GetQuality(), &mHost);
    return l;
  }

  LightHost mHost;
  KeyFrame mKeyFrame;
};

TEST_F(LightSettingsTest, AFreshKeyFrameLightsNothing) {
  Lights l = Read();
  for (int n = 0; n < 3; ++n) {
    EXPECT_EQ(l.apply[n].mIntensity, 0.0f) << n;
    EXPECT_EQ(l.apply[n].mSpecularAmount, 0.0f) << n;
    EXPECT_EQ(l.apply[n].mAmbient, 100.0f) << n;
    EXPECT_EQ(l.edge[n].mEdgeIntensity, 0.0f) << n;
    EXPECT_TRUE(l.spot[n].mPlacedIn3D);
    EXPECT_TRUE(l.spot[n].mUnclampedCone);
    EXPECT_EQ(l.spot[n].mScale, 1.0f);
  }
  EXPECT_EQ(RemoveUnusedLights(l.spot, l.apply, l.edge), 0);
}

TEST_F(LightSettingsTest, LightOneOnWithTheDefaults) {
  SetInt(kLightSwitchID.mLight[0], 1);
  Lights l = Read();
  const SpotLightDataBlock& s = l.spot[0];
  const LightApplyDataBlock& a = l.apply[0];
  EXPECT_FLOAT_EQ(s.mLightX, 56.25f);
  EXPECT_NEAR(s.mLightY, 486 * 0.895833, 1e-4);
  EXPECT_NEAR(s.mLightY, 435.3748, 1e-4);
  EXPECT_FLOAT_EQ(s.mLightHeight, 144.0f);
  EXPECT_FLOAT_EQ(s.mTargetX, 387.0f);
  EXPECT_FLOAT_EQ(s.mTargetY, 261.225f);
  EXPECT_FLOAT_EQ(s.mConeAngle, 20.1f);
  EXPECT_FLOAT_EQ(s.mFalloffWidth, 0.1f);
  EXPECT_EQ(s.mLightType, 0);
  EXPECT_FLOAT_EQ(s.mEyeX, 360.0f);
  EXPECT_FLOAT_EQ(s.mEyeY, 243.0f);
  EXPECT_FLOAT_EQ(s.mEyeDistance, 1440.0f);
  EXPECT_FLOAT_EQ(s.mStripWidth, 0.05f);
  EXPECT_TRUE(s.mClipToCone) << "left as the record held it";
  EXPECT_FLOAT_EQ(a.mIntensity, 256.0f);
  EXPECT_FLOAT_EQ(a.mMix, 256.0f);
  EXPECT_EQ(a.mSpecularExponent, float(5.12 * 16.0));
  EXPECT_EQ(a.mColor.alpha, BuildTraits::kWhite);
  EXPECT_EQ(a.mColor.red, BuildTraits::kWhite);
  EXPECT_EQ(a.mColor.blue, BuildTraits::kWhite);
  EXPECT_EQ(s.mQuality, 1);
  EXPECT_EQ(l.apply[1].mIntensity, 0.0f) << "lights 2 and 3 stay off";
  int source[3] = {-1, -1, -1};
  EXPECT_EQ(RemoveUnusedLights(l.spot, l.apply, l.edge, source), 1);
  EXPECT_EQ(source[0], 0);

  SetInt(kBestLightQualityID, 1);
  EXPECT_EQ(Read().spot[2].mQuality, 0);
  mHost.mQuality = 1;
  EXPECT_EQ(Read().spot[1].mQuality, 2) << "draft whatever 2070 holds";
}

TEST_F(LightSettingsTest, HeightsNearZeroAndTheAimNudge) {
  for (float pixels : {0.004f, -0.004f}) {
    Set(kLightHeightID.mLight[1], pixels / 720.0f);
    EXPECT_EQ(Read().spot[1].mLightHeight, 0.01f) << pixels;
  }
  Set(kLightXID.mLight[0], 100.0f / 720.0f);
  Set(kAimXID.mLight[0], 100.005f / 720.0f);
  const SpotLightDataBlock moved = Read().spot[0];
  EXPECT_EQ(moved.mTargetX, float(double(moved.mLightX) + 0.01));
  EXPECT_NEAR(moved.mTargetX, 100.01, 1e-4);
  // On the light in both coordinates: left alone.
  Set(kAimXID.mLight[0], 100.0f / 720.0f);
  Set(kAimYID.mLight[0], mKeyFrame.GetParamValue(kLightYID.mLight[0]).Float());
  const SpotLightDataBlock same = Read().spot[0];
  EXPECT_EQ(same.mTargetX, same.mLightX);
  EXPECT_EQ(same.mTargetY, same.mLightY);
}

TEST_F(LightSettingsTest, SphericalPlacement) {
  SetInt(k3DLightCoordinates.mLight[0], 1);
  SpotLightDataBlock s = Read().spot[0];
  EXPECT_NEAR(s.mLightHeight, 249.415, 1e-3);
  EXPECT_NEAR(s.mLightX, 461.823, 1e-3);
  EXPECT_NEAR(s.mLightY, 344.823, 1e-3);
  EXPECT_FLOAT_EQ(s.mTargetX, 387.0f) << "the aim stays";
  mHost.mFields = true;
  EXPECT_NEAR(Read().spot[0].mLightY, 293.912, 1e-3);
  mHost.mFields = false;
  mHost.mAspect = 2.0f;
  EXPECT_NEAR(Read().spot[0].mLightX, 461.823 / 2, 1e-3);
  Set(k3DLightElevation.mLight[0], 0.0f);
  EXPECT_EQ(Read().spot[0].mLightHeight, 0.0f) << "not raised to 0.01";
  EXPECT_NEAR(Read().spot[1].mLightX, 720 * 0.921875, 1e-3) << "only light 1 is placed";
}

TEST_F(LightSettingsTest, ColourWordsOnEachBuildsScale) {
  mKeyFrame.SetParamValue(kLightColourID.mLight[2], ParameterValue::FromColour(0, 0, 0, 255));
  mKeyFrame.SetParamValue(kLightColourID.mLight[1], ParameterValue::FromColour(0, 128, 255, 1));
  const Lights l = Read();
  const Pix blue = l.apply[2].mColor;
  const Pix mixed = l.apply[1].mColor;
  EXPECT_EQ(blue.alpha, BuildTraits::kWhite) << "alpha forced to full";
  EXPECT_EQ(blue.red, 0);
  EXPECT_EQ(blue.green, 0);
  EXPECT_EQ(blue.blue, BuildTraits::kWhite);
#if defined(KRV_BUILD_FLOAT)
  EXPECT_FLOAT_EQ(mixed.red, 128 / 255.0f);
  EXPECT_FLOAT_EQ(mixed.blue, 1 / 255.0f);
#elif defined(KRV_BUILD_8BIT)
  EXPECT_EQ(mixed.red, 128);
  EXPECT_EQ(mixed.green, 255);
  EXPECT_EQ(mixed.blue, 1);
#else
  EXPECT_EQ(mixed.red, 128 * 257 / 2);
  EXPECT_EQ(mixed.green, 32768);
  EXPECT_EQ(mixed.blue, 128);
#endif
}

TEST_F(LightSettingsTest, ModesTypesAndSpecular) {
  for (int n = 0; n < 3; ++n) {
    SetInt(kLightSwitchID.mLight[n], 1);
    Set(kSpecularAmountID.mLight[n], 50.0f);
    SetInt(kLightTypeID.mLight[n], n);  // point, spot, strip
  }
  SetInt(kLightApplyModeID.mLight[0], 16);
  SetInt(kLightApplyModeID.mLight[1], 23);
  Lights l = Read();
  EXPECT_EQ(l.apply[0].mSpecularAmount, 50.0f) << "a point light keeps its specular";
  EXPECT_EQ(l.apply[1].mSpecularAmount, 0.0f);
  EXPECT_EQ(l.apply[2].mSpecularAmount, 0.0f);
  EXPECT_EQ(l.apply[0].mMode, 16);
  EXPECT_EQ(l.apply[1].mMode, 0) << "above 22 is Normal";
  SetInt(kLightSwitchID.mLight[0], 0);
  l = Read();
  EXPECT_EQ(l.apply[0].mSpecularAmount, 0.0f);
  EXPECT_EQ(l.apply[0].mIntensity, 0.0f);
}

TEST_F(LightSettingsTest, PackingTheLightsInUse) {
  SetInt(kLightSwitchID.mLight[2], 1);
  Set(kLightAmbientID, 70.0f);
  Lights l = Read();
  const float light3X = l.spot[2].mLightX;
  int source[3] = {-1, -1, -1};
  EXPECT_EQ(RemoveUnusedLights(l.spot, l.apply, l.edge, source), 1);
  EXPECT_EQ(source[0], 2);
  EXPECT_EQ(l.spot[0].mLightX, light3X);
  EXPECT_EQ(l.apply[0].mAmbient, 70.0f) << "light 1's ambient";
  for (int n : {1, 2}) {
    EXPECT_EQ(l.apply[n].mIntensity, 0.0f);
    EXPECT_EQ(l.apply[n].mSpecularAmount, 0.0f);
    EXPECT_EQ(l.edge[n].mEdgeIntensity, 0.0f);
  }
}

TEST_F(LightSettingsTest, AnAmbientBelowFullKeepsOneLight) {
  Set(kLightAmbientID, 60.0f);
  for (int mode : {0, 21}) {
    SetInt(kLightApplyModeID.mLight[0], mode);
    Lights l = Read();
    const float light1X = l.spot[0].mLightX;
    int source[3] = {-1, -1, -1};
    EXPECT_EQ(RemoveUnusedLights(l.spot, l.apply, l.edge, source), 1);
    EXPECT_EQ(source[0], 0);
    EXPECT_EQ(l.spot[0].mLightX, light1X);
    EXPECT_EQ(l.apply[0].mAmbient, mode == 21 ? 100.0f : 60.0f);
    EXPECT_EQ(l.apply[1].mAmbient, 100.0f);
  }
  // A light 1 in use at position 0 under three: the others take 100.
  Lights l;
  l.apply[0].mAmbient = 40.0f;
  l.apply[1].mIntensity = 5;
  l.edge[2].mEdgeIntensity = -1;
  EXPECT_EQ(RemoveUnusedLights(l.spot, l.apply, l.edge), 2);
  EXPECT_EQ(l.apply[0].mAmbient, 40.0f);
  EXPECT_EQ(l.apply[1].mAmbient, 100.0f);
  EXPECT_EQ(l.edge[1].mEdgeIntensity, -1.0f);
  EXPECT_EQ(l.apply[2].mIntensity, 0.0f);
}

// Every light identifier, and the shared ones, with values from outside data.
struct LightID {
  uint32_t id;
  int light;  // -1: every light
  bool floatValue;
};

std::vector<LightID> EveryLightID() {
  std::vector<LightID> ids;
  const LightParamIDs floats[] = {kLightXID, kLightYID, kLightHeightID, kAimXID, kAimYID, kConeAngleID,
                                  kIntensityID, kSpecularAmountID, kFalloffBiasID, kFalloffWidthID, kAmbientCutID,
                                  kLightMixID, kSpecularExponentID, kStripDirectionID, kStripWidthID,
                                  k3DLightDistance, k3DLightDirection, k3DLightElevation};
  const LightParamIDs words[] = {kLightColourID, kLightApplyModeID, kLightTypeID, kAimOnLayerID, kLightSwitchID,
                                 k3DLightCoordinates};
  for (int n = 0; n < 3; ++n) {
    for (const LightParamIDs& t : floats) ids.push_back({t.mLight[n], n, true});
    for (const LightParamIDs& t : words) ids.push_back({t.mLight[n], n, false});
  }
  for (uint32_t id : {kEyeXID, kEyeYID, kEyeDistanceID}) ids.push_back({id, -1, true});
  ids.push_back({kLightAmbientID, 0, true});
  ids.push_back({kBestLightQualityID, -1, false});
  return ids;
}

bool AllFinite(const Lights& l) {
  for (int n = 0; n < 3; ++n) {
    const SpotLightDataBlock& s = l.spot[n];
    const LightApplyDataBlock& a = l.apply[n];
    for (float v : {s.mTargetY, s.mTargetX, s.mLightY, s.mLightX, s.mLightHeight, s.mConeAngle, s.mFalloffBias,
                    s.mFalloffWidth, s.mScale, s.mEyeX, s.mEyeY, s.mEyeDistance, s.mStripDirection, s.mStripWidth,
                    a.mAmbient, a.mIntensity, a.mMix, a.mAmbientCut, a.mSpecularAmount, a.mSpecularExponent,
                    l.edge[n].mEdgeIntensity})
      if (!std::isfinite(v)) return false;
  }
  return true;
}

TEST_F(LightSettingsTest, ValuesThatAreNotFiniteSwitchTheirLightOff) {
  const float inf = std::numeric_limits<float>::infinity();
  const std::vector<LightID> ids = EveryLightID();
  for (bool spherical : {false, true}) {
    for (const LightID& p : ids) {
      for (float v : {std::nanf(""), inf, -inf, 1e30f, -1e30f}) {
        KeyFrame k(&mHost, GetFallbackParamDescription());
        for (int n = 0; n < 3; ++n) {
          k.SetParamValue(kLightSwitchID.mLight[n], ParameterValue::FromInt(1));
          k.SetParamValue(k3DLightCoordinates.mLight[n], ParameterValue::FromInt(spherical ? 1 : 0));
        }
        k.SetParamValue(p.id, ParameterValue::FromFloat(v));
        Lights l;
        RetrieveLightSettings(kBox, k, l.spot, l.apply, l.edge, 2, &mHost);
        const std::string what = "id " + std::to_string(p.id) + " value " + std::to_string(v) +
                                 (spherical ? " spherical" : "");
        ASSERT_TRUE(AllFinite(l)) << what;
        if (p.id == kLightAmbientID) {
          EXPECT_EQ(l.apply[0].mAmbient, std::isfinite(v) ? v : 100.0f) << what;
          continue;
        }
        // Spherical placement replaces the position and height; without it its values are unread.
        const bool placementValue = p.id >= 0x7D70001 && p.id <= 0x7D70009;
        const bool placedValue = p.light >= 0 && (p.id == kLightXID.mLight[p.light] ||
                                                  p.id == kLightYID.mLight[p.light] ||
                                                  p.id == kLightHeightID.mLight[p.light]);
        if (!p.floatValue || std::isfinite(v) || (placementValue && !spherical) ||
            (placedValue && spherical)) continue;
        for (int n = 0; n < 3; ++n) {
          if (p.light != -1 && p.light != n) continue;
          EXPECT_EQ(l.apply[n].mIntensity, 0.0f) << what << " light " << n;
          EXPECT_EQ(l.apply[n].mSpecularAmount, 0.0f) << what << " light " << n;
        }
        if (p.light >= 0) EXPECT_NE(l.apply[(p.light + 1) % 3].mIntensity, 0.0f) << what << ": the others stay on";
      }
    }
  }
  // Finite extremes are kept as read.
  Set(kConeAngleID.mLight[0], 1e30f);
  Set(kIntensityID.mLight[0], 1e30f);
  SetInt(kLightSwitchID.mLight[0], 1);
  const Lights l = Read();
  EXPECT_EQ(l.spot[0].mConeAngle, 1e30f);
  EXPECT_EQ(l.apply[0].mIntensity, 2.56f * 1e30f);
}

}  // namespace
