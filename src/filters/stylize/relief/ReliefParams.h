// The parameters of "KRV 3D Relief" as the filter describes and the renderer reads them.
#pragma once

#include <cstdint>

namespace ThreeDReliefFilterNS {

inline constexpr uint32_t kBevelWidthID = 0x7A0046;
inline constexpr uint32_t kHeightFromID = 0x7A0047;
inline constexpr uint32_t kScaleHeightID = 0x7A0048;
inline constexpr uint32_t kSpotlightAID = 0x7A0049;  // y at + 1
inline constexpr uint32_t kSpotlightAColorID = 0x7A004B;
inline constexpr uint32_t kSpotlightAIntensityID = 0x7A004C;
inline constexpr uint32_t kSpotlightAFocusID = 0x7A004D;
inline constexpr uint32_t kSpotlightASizeID = 0x7A004E;
inline constexpr uint32_t kSpotlightBID = 0x7A004F;  // y at + 1
inline constexpr uint32_t kSpotlightBColorID = 0x7A0051;
inline constexpr uint32_t kSpotlightBIntensityID = 0x7A0052;
inline constexpr uint32_t kSpotlightBFocusID = 0x7A0053;
inline constexpr uint32_t kSpotlightBSizeID = 0x7A0054;
inline constexpr uint32_t kTopColorID = 0x7A0055;
inline constexpr uint32_t kLeftColorID = 0x7A0056;
inline constexpr uint32_t kFrontColorID = 0x7A0057;
inline constexpr uint32_t kRightColorID = 0x7A0058;
inline constexpr uint32_t kBottomColorID = 0x7A0059;
inline constexpr uint32_t kReflectionsID = 0x7A005A;
inline constexpr uint32_t kAddOriginalID = 0x7A005B;
inline constexpr uint32_t kCutoffBelowID = 0x7A005C;
inline constexpr uint32_t kAlphaPremultiplyID = 0x7A005F;
inline constexpr uint32_t kBlurTypeID = 0x7A0060;
inline constexpr uint32_t kSoftenAlphaID = 0x7A0064;
inline constexpr uint32_t kApplyPixelChooserID = 0x7A0065;
inline constexpr uint32_t kSpotlightAManualFocusID = 0x7A0066;
inline constexpr uint32_t kSpotlightBManualFocusID = 0x7A0067;

// Described without a control: each key frame holds the default.
inline constexpr uint32_t kViewDistanceID = 0x7A005D;  // percent of the view term's distance
inline constexpr uint32_t kBlurPercentID = 0x7A005E;   // percent of the bevel's blur radius
inline constexpr uint32_t kHeightMapViewID = 0x84001C;  // shows the height map as grey
inline constexpr uint32_t kUnusedSwitchID = 0x7A0061;
inline constexpr uint32_t kUnusedSliderID = 0x7A0063;

// "Blur Type" items.
enum BlurType : int32_t { kBlurBox, kBlurBoxSmooth, kBlurPyramid, kBlurPyramidSmooth, kBlurNone };
// "Height From" items.
enum HeightFrom : int32_t { kFromAlpha, kFromLuminance, kFromRed, kFromGreen, kFromBlue };
// "Spotlight A Focus" / "Spotlight B Focus" items.
enum SpotFocus : int32_t { kFocusHardEdge, kFocusBroad, kFocusNormal, kFocusNarrow, kFocusLaser, kFocusManual };
// "Soften Alpha" items.
enum SoftenAlpha : int32_t { kSoftenOff, kSoftenOnePass, kSoftenTwoPass };
// "Apply PixelChooser" items; kChooserNone stands for a render without a weight map.
enum ChooserMode : int32_t { kChooserScaleHeight, kChooserHeight, kChooserSpotlights, kChooserBlend, kChooserNone };

}  // namespace ThreeDReliefFilterNS
