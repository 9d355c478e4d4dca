// Parameter identifiers of the Beat Reactor group. A per-slot parameter is its base plus the
// slot (0 for A, 1 for B, 2 for C); the group describes five slots and shows three at most.
#pragma once

#include <cstdint>

namespace GEN2 {

inline constexpr int kReactorDescribedSlots = 5;
inline constexpr int kReactorMaxSlots = 3;

enum ReactorParamID : uint32_t {
  kBRGroupStart = 3001,
  kBRGroupEnd = 3002,
  kBRFramesPerSecond = 3003,
  kBRGraphGroupStart = 3004,
  kBRGraphGroupEnd = 3005,
  kBRSlotUnusedCheckbox = 3006,  // + slot
  kBRDelay = 3011,               // + slot
  kBRChannel = 3016,             // + slot
  kBRApplyParameter = 3021,      // + slot
  kBRSlotUnusedPopup = 3026,     // + slot
  kBROutputRange = 3031,         // + slot
  kBROutputMin = 3036,           // + slot
  kBROutputMax = 3041,           // + slot
  kBRSlotUnused3046 = 3046,      // + slot
  kBRSlotUnused3051 = 3051,      // + slot
  kBRSlotUnused3056 = 3056,      // + slot
  kBRSlotUnused3061 = 3061,      // + slot
  kBRSlotUnused3066 = 3066,      // + slot
  kBRSlotUnused3071 = 3071,      // + slot
  kBRSlotUnused3076 = 3076,      // + slot
  kBRApplyStrength = 3081,       // + slot
  kBREffectOnParameter = 3086,   // + slot
  kBRFalloff = 3091,             // + slot
  kBRFalloffTime = 3096,         // + slot
  kBRPropagationKind = 3101,
  kBRPropagationDelay = 3106,
  kBRSlotGroupStart = 3111,      // + slot
  kBRSlotGroupEnd = 3116,        // + slot
  kBRSlotUnused3121 = 3121,      // + slot
  kBRSampler = 3126,             // + slot
  kBRSamplerCorner1X = 3131,     // + slot
  kBRSamplerCorner1Y = 3136,     // + slot
  kBRSamplerCorner1 = 3141,      // + slot
  kBRSamplerCorner2X = 3146,     // + slot
  kBRSamplerCorner2Y = 3151,     // + slot
  kBRSamplerCorner2 = 3156,      // + slot
  kBRSlotUnusedGroupStart = 3161,  // + slot
  kBRSlotUnusedGroupEnd = 3166,    // + slot
  kBRHostSoundLayer = 3171,
  kBRShowGraph = 3172,
  kBRGraphTopLeft = 3173,
  kBRGraphTopLeftY = 3174,
  kBRGraphTopLeftX = 3175,
  kBRGraphBottomRight = 3176,
  kBRGraphBottomRightY = 3177,
  kBRGraphBottomRightX = 3178,
  kBRAbsoluteSamplerCorners = 3179,
  kBRBassGain = 3180,
  kBRSubBassGain = 3181,
  kBRMidRangeGain = 3182,
  kBRTrebleGain = 3183,
  kBRScale = 3184,
  kBRSmoothness = 3185,
  kBRLowCutoff = 3186,
  kBRMinFrequency = 3187,
  kBRMaxFrequency = 3188,
  kBRFrequencyResolution = 3189,
  kBRSpectrumGroupStart = 3190,
  kBRSpectrumGroupEnd = 3191,
  kBRGraphOpacity = 3192,
  kBRPictureButton = 3193,  // to 3196
  kBRReactorCache = 3197,
  kBRSlotColour3198 = 3198,  // + slot
  kBRSlotColour3203 = 3203,  // + slot
  kBRSlotColour3208 = 3208,  // + slot
  kBRSlotUnused3213 = 3213,  // + slot
  kBRSlotColour3218 = 3218,  // + slot
  kBRSlotUnused3223 = 3223,  // + slot
  kBRFalloffCurve = 3228,    // + slot
  kBRAudioSource = 3233,
  kBRExternalFile = 3234,
  kBRWatchFolder = 3235,
  kBREnable = 3236,
  kBRUnusedCheckbox3237 = 3237,
  kBRPresetHeader = 0x9A0173,
  kBRRerenderTrigger = 0x9B0008,
};

// Control kinds (description type bytes) of the group.
enum ReactorParamType : uint8_t {
  kBRTypeSlider = 0,
  kBRTypeHorizontal = 2,
  kBRTypeVertical = 3,
  kBRTypeColour = 12,
  kBRTypeCheckbox = 17,
  kBRTypePopup = 18,
  kBRTypePoint = 20,
  kBRTypeGroupStart = 23,
  kBRTypeGroupEnd = 24,
  kBRTypeCheckboxAlt = 31,
  kBRTypeFreehandCurve = 41,
  kBRTypeHiddenSlider = 52,
  kBRTypePictureButton = 54,
  kBRTypePresetHeader = 57,
  kBRTypeLayer = 59,
  kBRTypeAudioFileButton = 60,
  kBRTypeFolderButton = 62,
};

// "Audio Source" items.
inline constexpr unsigned kAudioSourceHostLayer = 0;
inline constexpr unsigned kAudioSourceExternalFile = 1;
// "Show Graph" items.
inline constexpr unsigned kShowGraphYes = 0;
inline constexpr unsigned kShowGraphNo = 1;
inline constexpr unsigned kShowGraphDraftOnly = 2;
inline constexpr unsigned kShowGraphWithBlackBackground = 3;
// "Sampler" item of slots B and C that reads slot A's sampler.
inline constexpr unsigned kSamplerLinkToA = 3;

}  // namespace GEN2
