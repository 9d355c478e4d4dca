// The stroke record that the glue stroke setup fills and the stroke renderer draws: the render's
// scales, the light, one dab per stroke per painted frame and the stroke samples of each dab.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "lighting/KRVLight.h"

class ChannelProcessMap;

// One stroke's settings at one painted frame.
struct GlueGunDab {
  float mDensity;       // samples per full-resolution pixel of travel
  int32_t mSeed;        // random seed: the frame's own host time plus "Random Seed"
  float mWobbleWidth;   // "Wobble Width" × layer diagonal / 200
  float mWobbleHeight;  // "Wobble Height" × layer diagonal / 200
  float mPosX, mPosY;   // the stroke at the frame, render pixels
  float mPrevX, mPrevY;  // one local time step earlier, render pixels
  int32_t mPaintAction;  // 0 "Plain", 1 "Wobbly"
  float mWobbleSpeed;    // degrees per 30th of a second
  float mBlobInfluence;  // 0 paints nothing
  float mStrokeWidth;
  float mAge;            // frames of 30 per second since the dab's frame
  int32_t mNumSamples;   // samples written for this dab, contiguous after the previous dab's
};

// A point of a stroke: fractions of the full-resolution layer, and the stroke width there.
struct GlueGunStrokeSample {
  float mX;
  float mY;
  float mStrokeWidth;
};

struct GlueGunParams {
  float mInvPixelAspect = 0.0f;
  float mFieldAspectY = 0.0f;
  float mDownsampleX = 0.0f;
  float mDownsampleY = 0.0f;
  bool mIsSetUp = false;
  float mTimeSpanFrames = 0.0f;
  float mRefraction = 0.0f;
  KRVLightParams mLightParams{};
  // Per stroke: dabs (one per painted frame) and samples reserved.
  std::unique_ptr<int32_t[]> mDabCounts;
  std::unique_ptr<int32_t[]> mSampleCounts;
  // Frame by frame from the newest, strokes in order within a frame.
  std::unique_ptr<GlueGunDab[]> mDabs;
  std::unique_ptr<GlueGunStrokeSample[]> mSamples;
  ChannelProcessMap* mChooserMap = nullptr;  // not owned; set by the caller
  bool mClipHeight = false;                  // set by the caller
  bool mCompatibilityShading = false;
  float mScaleX = 0.0f;  // full-resolution layer pixels to render pixels
  float mScaleY = 0.0f;
  float mInvScaleX = 0.0f;
  float mInvScaleY = 0.0f;
  bool mUseMaskPaths = false;
  bool mCombinedPaths = false;
  float mCombinedLength = 0.0f;      // joined masks' length × frame duration in seconds
  std::vector<float> mPathLengths;   // each mask's length × frame duration; missing entries read 0

  // The path length of stroke k, 0 beyond the list.
  float PathLength(int32_t k) const {
    return k >= 0 && static_cast<size_t>(k) < mPathLengths.size() ? mPathLengths[static_cast<size_t>(k)] : 0.0f;
  }
};
