// Arbitrary bytes as a damaged project or preset hands them to an effect: each parameter's
// value anywhere in its valid range (popups on any item 0 to 255, checkboxes any word, any
// colour bytes), a 16 x 16 float source whose samples may leave 0..1 or be NaN or infinite, and
// each layer parameter bound to nothing, a second fuzzed layer of 16 x 16 or 9 x 5, or the source;
// the effect renders once at high or draft quality, at 0 or 2 s (the filters that keep a buffer
// render the frame before first), possibly stopped by the user. No render may
// crash, read or write outside its images, convert a non-finite float to an integer, or leave a
// suite, handle or world behind.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdint>
#include <cstring>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <thread>
#include <vector>

#include "compat/Multiprocessing.h"
#include "filters/blur/blur/BlurFilter.h"
#include "filters/blur/channelblur/ChannelBlurFilter.h"
#include "filters/blur/chromaluma/ChromaLumaBlurFilter.h"
#include "filters/blur/directional/DirectionalBlurFilter.h"
#include "filters/blur/sharpensoften/SharpenSoftenFilter.h"
#include "filters/blur/spinblur/SpinBlurFilter.h"
#include "filters/blur/spiralblur/SpiralBlurFilter.h"
#include "filters/blur/unsharpmask/KRVUnsharpMaskFilter.h"
#include "filters/blur/vectorblur/VectorBlurFilter.h"
#include "filters/blur/zoomblur/ZoomBlurFilter.h"
#include "filters/color/brightnesscontrast/BrightnessContrastFilter.h"
#include "filters/color/colorbalancehls/ColorBalanceHLSFilter.h"
#include "filters/color/colorbalancergb/ColorBalanceRGBFilter.h"
#include "filters/color/coloroffset/ColorOffsetFilter.h"
#include "filters/color/gammapedestalgain/GammaPedestalGainFilter.h"
#include "filters/color/invert/KRVInvertFilter.h"
#include "filters/color/invert/KRVInvertFilterObs.h"
#include "filters/color/replacecolor/ReplaceColorFilter.h"
#include "filters/color/threshold/ThresholdFilter.h"
#include "filters/color/threshold/ThresholdFilterObs.h"
#include "filters/color/thresholdrgb/ThresholdRGBFilter.h"
#include "filters/color/thresholdrgb/ThresholdRGBFilterObs.h"
#include "filters/color/tint/TintFilter.h"
#include "filters/color/toner/TonerFilter.h"
#include "filters/distort/bender/BenderFilter.h"
#include "filters/distort/bendit/BendItFilter.h"
#include "filters/distort/bulge/KRVBulgeFilter.h"
#include "filters/distort/ezwaves/EZWavesFilter.h"
#include "filters/distort/flomotion/FloMotionFilter.h"
#include "filters/distort/griddler/GriddlerFilter.h"
#include "filters/distort/lens/LensFilter.h"
#include "filters/distort/powerpin/PowerPinFilter.h"
#include "filters/distort/ripplepulse/RipplePulseFilter.h"
#include "filters/distort/slant/SlantFilter.h"
#include "filters/distort/slant/SlantMatteFilter.h"
#include "filters/distort/smear/SmearFilter.h"
#include "filters/distort/spherize/SpherizeFilter.h"
#include "filters/distort/split/SplitFilter.h"
#include "filters/distort/split2/Split2Filter.h"
#include "filters/distort/tiler/TilerFilter.h"
#include "filters/distort/twirl/KRVTwirlFilter.h"
#include "filters/distort/waterwaves/WaterWavesFilter.h"
#include "filters/edges/burnedges/BurnEdgesFilter.h"
#include "filters/edges/wiggleedges/WiggleEdgesFilter.h"
#include "filters/edges/razidiriruze/GradientBlurFilter.h"
#include "filters/edges/veruzoriz/PowerRampIds.h"
#include "filters/edges/sparkleedges/SparkleEdgesFilter.h"
#include "filters/image/alphamap/AlphaMapFilter.h"
#include "filters/image/channelnoise/ChannelNoiseFilter.h"
#include "filters/image/composite/CompositeFilter.h"
#include "filters/image/median/MedianFilter.h"
#include "filters/image/minmax/MinMaxFilter.h"
#include "filters/image/noise/NoiseFilter.h"
#include "filters/image/simplewireremoval/SimpleWireRemovalFilter.h"
#include "filters/light/lightburst/LightBurstFilter.h"
#include "filters/light/lightrays/LightRaysFilter.h"
#include "filters/light/lightsweep/LightSweepFilter.h"
#include "filters/light/vidaradedo/VidarAdedoFilter.h"
#include "filters/light/viviradidi/VivirAdidiFilter.h"
#include "filters/light/spotlight/SpotlightFilter.h"
#include "filters/light/vivuvozirero/VivuvOzireroFilter.h"
#include "filters/threed/advanced3d/Advanced3DFilter.h"
#include "filters/threed/cylinder/KRVCylinderFilter.h"
#include "filters/threed/pageturn/KRVPageTurnFilter.h"
#include "filters/threed/simpleshadow/SimpleShadowFilter.h"
#include "filters/threed/sphere/KRVSphereFilter.h"
#include "filters/threed/supershadow/SuperShadowFilter.h"
#include "filters/spots/spottatter/SpotTatterFilter.h"
#include "filters/particle/ballaction/BallActionFilter.h"
#include "filters/particle/mrmercury/MrMercuryFilter.h"
#include "filters/particle/bubbles/BubblesFilter.h"
#include "filters/particle/hair/HairFilter.h"
#include "filters/spots/vovaziza/SpotBlurFilter.h"
#include "filters/spots/turbulence/SpotTurbulenceFilter.h"
#include "filters/spots/spotfeather/SpotFeatherFilter.h"
#include "filters/spots/spotfeather/SpotFeatherParams.h"
#include "filters/spots/spotframe/SpotFrameFilter.h"
#include "filters/spots/spotframe/SpotFrameParams.h"
#include "filters/stylize/burnfilm/BurnFilmFilter.h"
#include "filters/stylize/dazodoruzu/DaZodoruzuFilter.h"
#include "filters/stylize/duruzududo/DuruzududoFilter.h"
#include "filters/stylize/duruzududo/DuruzududoFilterObs.h"
#include "filters/stylize/emboss/EmbossFilter.h"
#include "filters/stylize/fractal/FractalFilter.h"
#include "filters/stylize/glass/GlassFilter.h"
#include "filters/stylize/glass/GlassFilterObs.h"
#include "filters/stylize/glow/GlowFilter.h"
#include "filters/stylize/gluegun/GlueGunFilter.h"
#include "filters/stylize/gluegun/GlueGunFilterObs.h"
#include "filters/stylize/lensstar/LensStarFilter.h"
#include "filters/stylize/relief/ThreeDReliefFilter.h"
#include "filters/stylize/rizuvarirovev/RizuvArirovevFilter.h"
#include "filters/stylize/zidarara/ZidararaFilter.h"
#include "filters/stylize/zodazoz/ZodazozFilter.h"
#include "filters/stylize/zururiviva/ZururivivaFilter.h"
#include "filters/transition/blurdissolve/BlurDissolveFilter.h"
#include "filters/transition/gridwipe/GridWipeFilter.h"
#include "filters/transition/imagewipe/ImageWipeFilter.h"
#include "filters/transition/jaws/JawsFilter.h"
#include "filters/particle/drizzle/DrizzleFilter.h"
#include "filters/transition/lightwipe/LightWipeFilter.h"
#include "filters/transition/rainwipe/RainWipeFilter.h"
#include "filters/transition/twister/TwisterFilter.h"
#include "filters/transition/glasswipe/GlassWipeFilter.h"
#include "filters/transition/scalewipes/RadialScaleWipeFilter.h"
#include "filters/transition/scalewipes/RectangularScaleWipeFilter.h"
#include "filters/transition/scalewipes/ScaleWipeFilter.h"
#include "filters/transition/thresholddissolve/ThresholdDissolveFilter.h"
#include "filters/transition/thresholdrgbdissolve/ThresholdRGBDissolveFilter.h"
#include "filters/transition/rgbdissolve/RGBDissolveFilter.h"
#include "filters/transition/superdissolve/SuperDissolveFilter.h"
#include "filters/transition/distortionwipes/PinWipeFilter.h"
#include "filters/transition/distortionwipes/GriddlerWipeFilter.h"
#include "filters/transition/distortionwipes/LensWipeFilter.h"
#include "filters/transition/distortionwipes/SlantWipeFilter.h"
#include "filters/transition/distortionwipes/SpherizeWipeFilter.h"
#include "filters/particle/bubbles/BubblesObsoleteFilter.h"
#include "filters/particle/hair/HairObsoleteFilter.h"
#include "filters/particle/rain/RainFilter.h"
#include "filters/particle/snow/SnowFilter.h"
#include "filters/particle/vevazidiradev/ParticleWorldFilter.h"
#include "filters/particle/mrmercury/MrMercuryObsoleteFilter.h"
#include "filters/particle/zizivaruri/PixelPollyFilter.h"
#include "filters/time/forcemotionblur/ForceMotionBlurFilter.h"
#include "filters/time/widetime/WideTimeFilter.h"
#include "filters/transition/difference/BlendWipeFilter.h"
#include "filters/transition/difference/LimitBlendFilter.h"
#include "filters/particle/divadevodorezidoz/DivadevoDorezidOZFilter.h"
#include "filters/particle/diroviver/StarBurstFilter.h"
#include "filters/time/timeblendfilter/TimeBlendFilter.h"
#include "filters/time/timeblendfx/TimeBlendFXFilter.h"
#include "filters/transition/turbulentdissolve/TurbulentDissolveFilter.h"
#include "filters/transition/glowdissolve/GlowDissolveFilter.h"
#include "filters/transition/waterwavesdissolve/WaterWavesDissolveFilter.h"
#include "filters/transition/vectorblurdissolve/VectorBlurDissolveFilter.h"
#include "filters/transition/tonerdissolve/TonerDissolveFilter.h"
#include "filters/transition/spiralblurdissolve/SpiralBlurDissolveFilter.h"
#include "shell/registry/AERegistry.h"
#include "fuzz/support/HostFuzzSupport.h"
#include "resample/ResamplingServices.h"
#include "shell/entry/Dispatch.h"
#include "shell/host/JobQueueHooks.h"
#include "shell/render/RenderEntry.h"
#include "testhost/Dispatcher.h"
#include "testhost/Host.h"
#include "testhost/LayerMasks.h"
#include "testhost/LayerSource.h"
#include "testhost/ModuleLoader.h"
#include "testhost/OwnedWorld.h"

namespace {

using fuzzsupport::Check;
using fuzzsupport::Input;

// The filters this target renders; linking their tables links their classes.
const int32_t kFilters[] = {
    ChannelBlurFilterNS::kFilterID,
    KRVBlurFilterNS::kFilterID,
    ChromaLumaBlurFilterNS::kFilterID,
    KRVUnsharpMaskFilterNS::kFilterID,
    SharpenFilterNS::kFilterID,
    SoftenFilterNS::kFilterID,
    BrightnessContrastFilterNS::kFilterID,
    ColorBalanceRGBFilterNS::kFilterID,
    VectorBlurFilterNS::kFilterID,
    ColorBalanceHLSFilterNS::kFilterID,
    KRVInvertFilterNS::kFilterID,
    KRVInvertFilterObsNS::kFilterID,
    ReplaceColorFilterNS::kFilterID,
    ZoomBlurFilterNS::kFilterID,
    SpinBlurFilterNS::kFilterID,
    KRVSpiralBlurFilterNS::kFilterID,
    DirectionalBlurFilterNS::kFilterID,
    GammaPedestalGainFilterNS::kFilterID,
    TintFilterNS::kFilterID,
    TonerFilterNS::kFilterID,
    ColorOffsetFilterNS::kFilterID,
    ThresholdFilterNS::kFilterID,
    ThresholdRGBFilterNS::kFilterID,
    ThresholdFilterObsNS::kFilterID,
    ThresholdRGBFilterObsNS::kFilterID,
    KRVTwirlFilterNS::kFilterID,
    LensFilterNS::kFilterID,
    KRVBulgeFilterNS::kFilterID,
    WaterWavesFilterNS::kFilterID,
    EZLazyWavesFilterNS::kFilterID,
    EZRipplesFilterNS::kFilterID,
    SpherizeFilterNS::kFilterID,
    PowerPinFilterNS::kFilterID,
    GriddlerFilterNS::kFilterID,
    SlantFilterNS::kFilterID,
    SlantMatteFilterNS::kFilterID,
    BendItFilterNS::kFilterID,
    BenderFilterNS::kFilterID,
    SmearFilterNS::kFilterID,
    SplitFilterNS::kFilterID,
    FloMotionFilterNS::kFilterID,
    RipplePulseFilterNS::kFilterID,
    TilerFilterNS::kFilterID,
    Split2FilterNS::kFilterID,
    KRVPageTurnFilterNS::kFilterID,
    Advanced3DFilterNS::kFilterID,
    KRVSphereFilterNS::kFilterID,
    KRVCylinderFilterNS::kFilterID,
    GlowFilterNS::kFilterID,
    SimpleShadowFilterNS::kFilterID,
    SuperShadowFilterNS::kFilterID,
    FractalFilterNS::kFilterID,
    ThreeDReliefFilterNS::kFilterID,
    ZodazozFilterNS::kFilterID,
    EmbossFilterNS::kFilterID,
    RizuvArirovevFilterNS::kFilterID,
    BurnFilmFilterNS::kFilterID,
    ZidararaFilterNS::kFilterID,
    DaZodoruzuFilterNS::kFilterID,
    KRVZururivivaFilterNS::kFilterID,
    LensStarFilterNS::kFilterID,
    LightBlastFilterNS::kFilterID,
    LightTornadoFilterNS::kFilterID,
    LightWhirlFilterNS::kFilterID,
    LightBurstFilterNS::kFilterID,
    LightRaysFilterNS::kFilterID,
    KRVLightSweepFilterNS::kFilterID,
    KRVSpotlightFilterNS::kFilterID,
    GlueGunFilterNS::kFilterID,
    GlassFilterNS::kFilterID,
    GlueGunFilterObsNS::kFilterID,
    GlassFilterObsNS::kFilterID,
    DuruzududoFilterNS::kFilterID,
    DuruzududoFilterObsNS::kFilterID,
    BurnEdgesFilterNS::kFilterID,
    NoiseFilterNS::kFilterID,
    ChannelNoiseFilterNS::kFilterID,
    SpotBlurFilterNS::kFilterID,
    MinMaxFilterNS::kFilterID,
    SpotTurbulenceFilterNS::kFilterID,
    SimpleWireRemovalFilterNS::kFilterID,
    // New members at the end, so the corpus keeps naming the filters it was made for.
    KRVCompositeFilterNS::kFilterID,
    AlphaMapFilterNS::kFilterID,
    SpotTatterFilterNS::kFilterID,
    GridWipeFilterNS::kFilterID,
    WiggleEdgesFilterNS::kFilterID,
    GradientBlurFilterNS::kFilterID,
    SparkleEdgesFilterNS::kFilterID,
    MedianFilterNS::kFilterID,
    BallActionFilterNS::kFilterID,
    SpotFeatherFilterNS::kFilterID,
    SpotFrameFilterNS::kFilterID,
    PowerRampFilterNS::kFilterID,
    MrMercuryFilterNS::kFilterID,
    DrizzleFilterNS::kFilterID,
    BubblesFilterNS::kFilterID,
    LightWipeFilterNS::kFilterID,
    HairFilterNS::kFilterID,
    BlurDissolveFilterNS::kFilterID,
    RadialScaleWipeFilterNS::kFilterID,
    RectangularScaleWipeFilterNS::kFilterID,
    ScaleWipeFilterNS::kFilterID,
    ThresholdDissolveFilterNS::kFilterID,
    ThresholdRGBDissolveFilterNS::kFilterID,
    RGBDissolveFilterNS::kFilterID,
    SuperDissolveFilterNS::kFilterID,
    PinWipeFilterNS::kFilterID,
    GriddlerWipeFilterNS::kFilterID,
    LensWipeFilterNS::kFilterID,
    SlantWipeFilterNS::kFilterID,
    SpherizeWipeFilterNS::kFilterID,
    BubblesFilterObsNS::kFilterID,
    HairFilterObsNS::kFilterID,
    RainFilterNS::kFilterID,
    SnowFilterNS::kFilterID,
    ParticleWorldFilterNS::kFilterID,
    MrMercuryFilterObsNS::kFilterID,
    PixelPollyFilterNS::kFilterID,
    WideTimeFilterNS::kFilterID,
    ForceMotionBlurFilterNS::kFilterID,
    JawsFilterNS::kFilterID,
    ImageWipeFilterNS::kFilterID,
    LimitBlendFilterNS::kFilterID,
    BlendWipeFilterNS::kFilterID,
    KRVDivadevoDorezidOZFilterNS::kFilterID,
    StarBurstFilterNS::kFilterID,
    TimeBlendFilterNS::kFilterID,
    TimeBlendFXFilterNS::kFilterID,
    RainWipeFilterNS::kFilterID,
    TwisterFilterNS::kFilterID,
    GlassWipeFilterNS::kFilterID,
    TurbulentDissolveFilterNS::kFilterID,
    GlowDissolveFilterNS::kFilterID,
    WaterWavesDissolveFilterNS::kFilterID,
    VectorBlurDissolveFilterNS::kFilterID,
    TonerDissolveFilterNS::kFilterID,
    SpiralBlurDissolveFilterNS::kFilterID,
};
// The call matters for the symbol it names, not for its value: referring to a filter's table makes
// the linker keep the object that holds it. Nothing reads these constants, hence maybe_unused, and
// their names only have to differ from one another.
[[maybe_unused]] const auto kLinked = ChannelBlurFilterNS::sParamArray();
[[maybe_unused]] const auto kLinkedBlur = KRVBlurFilterNS::sParamArray();
[[maybe_unused]] const auto kLinkedChromaLuma = ChromaLumaBlurFilterNS::sParamArray();
[[maybe_unused]] const auto kLinkedUnsharp = KRVUnsharpMaskFilterNS::sParamArray();
[[maybe_unused]] const auto kLinkedSharpen = SharpenFilterNS::sParamArray();
[[maybe_unused]] const auto kLinkedSoften = SoftenFilterNS::sParamArray();
[[maybe_unused]] const auto kLinkedBrightnessContrast = BrightnessContrastFilterNS::sParamArray();
[[maybe_unused]] const auto kLinkedColorBalanceRGB = ColorBalanceRGBFilterNS::sParamArray();
[[maybe_unused]] const auto kLinkedVectorBlur = VectorBlurFilterNS::sParamArray();
[[maybe_unused]] const auto kLinkedColorBalanceHLS = ColorBalanceHLSFilterNS::sParamArray();
[[maybe_unused]] const auto kLinkedInvert = KRVInvertFilterNS::sParamArray();
[[maybe_unused]] const auto kLinkedInvertObs = KRVInvertFilterObsNS::sParamArray();
[[maybe_unused]] const auto kLinkedReplaceColor = ReplaceColorFilterNS::sParamArray();
[[maybe_unused]] const auto kLinkedZoomBlur = ZoomBlurFilterNS::sParamArray();
[[maybe_unused]] const auto kLinkedSpinBlur = SpinBlurFilterNS::sParamArray();
[[maybe_unused]] const auto kLinkedSpiralBlur = KRVSpiralBlurFilterNS::sParamArray();
[[maybe_unused]] const auto kLinkedDirectionalBlur = DirectionalBlurFilterNS::sParamArray();
[[maybe_unused]] const auto kLinkedGammaPedestalGain = GammaPedestalGainFilterNS::sParamArray();
[[maybe_unused]] const auto kLinkedTint = TintFilterNS::sParamArray();
[[maybe_unused]] const auto kLinkedToner = TonerFilterNS::sParamArray();
[[maybe_unused]] const auto kLinkedColorOffset = ColorOffsetFilterNS::sParamArray();
[[maybe_unused]] const auto kLinkedThreshold = ThresholdFilterNS::sParamArray();
[[maybe_unused]] const auto kLinkedThresholdRGB = ThresholdRGBFilterNS::sParamArray();
[[maybe_unused]] const auto kLinkedThresholdObs = ThresholdFilterObsNS::sParamArray();
[[maybe_unused]] const auto kLinkedThresholdRGBObs = ThresholdRGBFilterObsNS::sParamArray();
[[maybe_unused]] const auto kLinkedTwirl = KRVTwirlFilterNS::sParamArray();
[[maybe_unused]] const auto kLinkedLens = LensFilterNS::sParamArray();
[[maybe_unused]] const auto kLinkedBulge = KRVBulgeFilterNS::sParamArray();
[[maybe_unused]] const auto kLinkedWaterWaves = WaterWavesFilterNS::sParamArray();
[[maybe_unused]] const auto kLinkedEZLazyWaves = EZLazyWavesFilterNS::sParamArray();
[[maybe_unused]] const auto kLinkedEZRipples = EZRipplesFilterNS::sParamArray();
[[maybe_unused]] const auto kLinkedSpherize = SpherizeFilterNS::sParamArray();
[[maybe_unused]] const auto kLinkedPowerPin = PowerPinFilterNS::sParamArray();
[[maybe_unused]] const auto kLinkedGriddler = GriddlerFilterNS::sParamArray();
[[maybe_unused]] const auto kLinkedSlant = SlantFilterNS::sParamArray();
[[maybe_unused]] const auto kLinkedSlantMatte = SlantMatteFilterNS::sParamArray();
[[maybe_unused]] const auto kLinkedBendIt = BendItFilterNS::sParamArray();
[[maybe_unused]] const auto kLinkedBender = BenderFilterNS::sParamArray();
[[maybe_unused]] const auto kLinkedSmear = SmearFilterNS::sParamArray();
[[maybe_unused]] const auto kLinkedSplit = SplitFilterNS::sParamArray();
[[maybe_unused]] const auto kLinkedFloMotion = FloMotionFilterNS::sParamArray();
[[maybe_unused]] const auto kLinkedTiler = TilerFilterNS::sParamArray();
[[maybe_unused]] const auto kLinkedSplit2 = Split2FilterNS::sParamArray();
[[maybe_unused]] const auto kLinkedComposite = KRVCompositeFilterNS::sParamArray();
[[maybe_unused]] const auto kLinkedAlphaMap = AlphaMapFilterNS::sParamArray();
[[maybe_unused]] const auto kLinkedPageTurn = KRVPageTurnFilterNS::sParamArray();
[[maybe_unused]] const auto kLinkedAdvanced3D = Advanced3DFilterNS::sParamArray();
[[maybe_unused]] const auto kLinkedSphere = KRVSphereFilterNS::sParamArray();
[[maybe_unused]] const auto kLinkedCylinder = KRVCylinderFilterNS::sParamArray();
[[maybe_unused]] const auto kLinkedEmboss = EmbossFilterNS::sParamArray();
[[maybe_unused]] const auto kLinkedGlow = GlowFilterNS::sParamArray();
[[maybe_unused]] const auto kLinkedSimpleShadow = SimpleShadowFilterNS::sParamArray();
[[maybe_unused]] const auto kLinkedSuperShadow = SuperShadowFilterNS::sParamArray();
[[maybe_unused]] const auto kLinkedFractal = FractalFilterNS::sParamArray();
[[maybe_unused]] const auto kLinkedThreeDRelief = ThreeDReliefFilterNS::sParamArray();
[[maybe_unused]] const auto kLinkedZodazoz = ZodazozFilterNS::sParamArray();
[[maybe_unused]] const auto kLinkedRizuvArirovev = RizuvArirovevFilterNS::sParamArray();
[[maybe_unused]] const auto kLinkedBurnFilm = BurnFilmFilterNS::sParamArray();
[[maybe_unused]] const auto kLinkedBurnEdges = BurnEdgesFilterNS::sParamArray();
[[maybe_unused]] const auto kLinkedZidarara = ZidararaFilterNS::sParamArray();
[[maybe_unused]] const auto kLinkedDaZodoruzu = DaZodoruzuFilterNS::sParamArray();
[[maybe_unused]] const auto kLinkedZururiviva = KRVZururivivaFilterNS::sParamArray();
[[maybe_unused]] const auto kLinkedLensStar = LensStarFilterNS::sParamArray();
[[maybe_unused]] const auto kLinkedVidarAdedo = LightBlastFilterNS::sParamArray();
[[maybe_unused]] const auto kLinkedVivuvOzirero = LightTornadoFilterNS::sParamArray();
[[maybe_unused]] const auto kLinkedVivirAdidi = LightWhirlFilterNS::sParamArray();
[[maybe_unused]] const auto kLinkedLightBurst = LightBurstFilterNS::sParamArray();
[[maybe_unused]] const auto kLinkedLightRays = LightRaysFilterNS::sParamArray();
[[maybe_unused]] const auto kLinkedLightSweep = KRVLightSweepFilterNS::sParamArray();
[[maybe_unused]] const auto kLinkedSpotlight = KRVSpotlightFilterNS::sParamArray();
[[maybe_unused]] const auto kLinkedVuzoZez = GlueGunFilterNS::sParamArray();
[[maybe_unused]] const auto kLinkedGlass = GlassFilterNS::sParamArray();
[[maybe_unused]] const auto kLinkedVuzoZezObsolete = GlueGunFilterObsNS::sParamArray();
[[maybe_unused]] const auto kLinkedGlassObsolete = GlassFilterObsNS::sParamArray();
[[maybe_unused]] const auto kLinkedDuruzududo = DuruzududoFilterNS::sParamArray();
[[maybe_unused]] const auto kLinkedDuruzududoObsolete = DuruzududoFilterObsNS::sParamArray();
[[maybe_unused]] const auto kLinkedNoise = NoiseFilterNS::sParamArray();
[[maybe_unused]] const auto kLinkedChannelNoise = ChannelNoiseFilterNS::sParamArray();
[[maybe_unused]] const auto kLinkedVovaZiza = SpotBlurFilterNS::sParamArray();
[[maybe_unused]] const auto kLinkedMinMax = MinMaxFilterNS::sParamArray();
[[maybe_unused]] const auto kLinkedSpotTurbulence = SpotTurbulenceFilterNS::sParamArray();
[[maybe_unused]] const auto kLinkedSimpleWireRemoval = SimpleWireRemovalFilterNS::sParamArray();
[[maybe_unused]] const auto kLinkedSpotTatter = SpotTatterFilterNS::sParamArray();
[[maybe_unused]] const auto kLinkedGridWipe = GridWipeFilterNS::sParamArray();
[[maybe_unused]] const auto kLinkedWiggleEdges = WiggleEdgesFilterNS::sParamArray();
[[maybe_unused]] const auto kLinkedRazidiriRuze = GradientBlurFilterNS::sParamArray();
[[maybe_unused]] const auto kLinkedSparkleEdges = SparkleEdgesFilterNS::sParamArray();
[[maybe_unused]] const auto kLinkedMedian = MedianFilterNS::sParamArray();
[[maybe_unused]] const auto kLinkedDizaRivira = BallActionFilterNS::sParamArray();
[[maybe_unused]] const auto kLinkedSpotFeather = SpotFeatherFilterNS::sParamArray();
[[maybe_unused]] const auto kLinkedSpotFrame = SpotFrameFilterNS::sParamArray();
[[maybe_unused]] const auto kLinkedVoZizevid = MrMercuryFilterNS::sParamArray();
[[maybe_unused]] const auto kLinkedZidizov = DrizzleFilterNS::sParamArray();
[[maybe_unused]] const auto kLinkedDaridar = BubblesFilterNS::sParamArray();
[[maybe_unused]] const auto kLinkedLightWipe = LightWipeFilterNS::sParamArray();
[[maybe_unused]] const auto kLinkedVara = HairFilterNS::sParamArray();
[[maybe_unused]] const auto kLinkedBlurDissolve = BlurDissolveFilterNS::sParamArray();
[[maybe_unused]] const auto kLinkedThresholdDissolve = ThresholdDissolveFilterNS::sParamArray();
[[maybe_unused]] const auto kLinkedThresholdRGBDissolve = ThresholdRGBDissolveFilterNS::sParamArray();
[[maybe_unused]] const auto kLinkedRGBDissolve = RGBDissolveFilterNS::sParamArray();
[[maybe_unused]] const auto kLinkedSuperDissolve = SuperDissolveFilterNS::sParamArray();
[[maybe_unused]] const auto kLinkedPinWipe = PinWipeFilterNS::sParamArray();
[[maybe_unused]] const auto kLinkedGriddlerWipe = GriddlerWipeFilterNS::sParamArray();
[[maybe_unused]] const auto kLinkedLensWipe = LensWipeFilterNS::sParamArray();
[[maybe_unused]] const auto kLinkedSlantWipe = SlantWipeFilterNS::sParamArray();
[[maybe_unused]] const auto kLinkedSpherizeWipe = SpherizeWipeFilterNS::sParamArray();
[[maybe_unused]] const auto kLinkedDaridarObs = BubblesFilterObsNS::sParamArray();
[[maybe_unused]] const auto kLinkedVaraObs = HairFilterObsNS::sParamArray();
[[maybe_unused]] const auto kLinkedVevazidiRadev = ParticleWorldFilterNS::sParamArray();
[[maybe_unused]] const auto kLinkedVoZizevidObs = MrMercuryFilterObsNS::sParamArray();
[[maybe_unused]] const auto kLinkedRuvoZize = WideTimeFilterNS::sParamArray();
[[maybe_unused]] const auto kLinkedDedirOridizIzad = ForceMotionBlurFilterNS::sParamArray();
[[maybe_unused]] const auto kLinkedJaws = JawsFilterNS::sParamArray();
[[maybe_unused]] const auto kLinkedImageWipe = ImageWipeFilterNS::sParamArray();
[[maybe_unused]] const auto kLinkedDifferenceBlend = LimitBlendFilterNS::sParamArray();
[[maybe_unused]] const auto kLinkedDifferenceWipe = BlendWipeFilterNS::sParamArray();
[[maybe_unused]] const auto kLinkedDivadevoDorezidOZ = KRVDivadevoDorezidOZFilterNS::sParamArray();
[[maybe_unused]] const auto kLinkedZavoZoder = TimeBlendFilterNS::sParamArray();
[[maybe_unused]] const auto kLinkedZavoZoderFX = TimeBlendFXFilterNS::sParamArray();
[[maybe_unused]] const auto kLinkedRainWipe = RainWipeFilterNS::sParamArray();
[[maybe_unused]] const auto kLinkedTwister = TwisterFilterNS::sParamArray();
[[maybe_unused]] const auto kLinkedGlassWipe = GlassWipeFilterNS::sParamArray();
[[maybe_unused]] const auto kLinkedDazazivedOverazuv = TurbulentDissolveFilterNS::sParamArray();
[[maybe_unused]] const auto kLinkedGlowDissolve = GlowDissolveFilterNS::sParamArray();
[[maybe_unused]] const auto kLinkedWaterWavesDissolve = WaterWavesDissolveFilterNS::sParamArray();
[[maybe_unused]] const auto kLinkedVectorBlurDissolve = VectorBlurDissolveFilterNS::sParamArray();
// (Their tables live apart from their classes: registering links the classes.)
[[maybe_unused]] const bool kLinkedTonerDissolve =
    (AERegistry::RegisterFilter(TonerDissolveFilterNS::kFilterID,
                                &TAEFilterRegistrar<TonerDissolveFilterNS::TonerDissolveFilter>::CreateFilter, nullptr),
     true);
// Registration runs while the statics are initialised, before the first input. Naming CreateFilter
// instantiates the registrar for the class, which is the reference that links it. The comma
// expression drops whatever RegisterFilter returns, so the constant is simply true and exists to
// give the call a place at namespace scope.
[[maybe_unused]] const bool kLinkedSpiralBlurDissolve =
    (AERegistry::RegisterFilter(SpiralBlurDissolveFilterNS::kFilterID,
                                &TAEFilterRegistrar<SpiralBlurDissolveFilterNS::SpiralBlurDissolveFilter>::CreateFilter,
                                nullptr),
     true);

// Side of the square source in pixels. The effect's layer size, the larger of the fuzzed layers
// and the range of point parameters all follow from it, and a new value changes how many input
// bytes the samples use up, which shifts the meaning of every byte after them.
constexpr int32_t kSize = 16;
// The mask-path group of the filters that paint strokes along the layer's masks.
constexpr uint32_t kMaskGroupID = 0x7A0118;
// Spreads two input bytes evenly over low to high, both ends included: with 0 and 100, the word 0
// gives 0, 65535 gives 100 and 32768 gives about 50.001. When low equals high the result is that
// value, but the two bytes are still consumed. A high below low would run the range backwards, so
// callers that compute their upper end raise it to low first.
double Within(Input& in, double low, double high) {
  const double u = double(in.Take<uint16_t>()) / 65535.0;
  return low + (high - low) * u;
}

// The parameters that set how many things a render draws or steps through, capped at a small
// part of their valid range so that one input renders within about a second on the 16 x 16
// source; the filters' own tests cover the full ranges.
struct CountCap {
  // Compared with the declared parameter name, not with a filter, so a cap holds for any filter in
  // the list that declares a parameter of that name.
  const char* name;
  // Upper end in the parameter's own units, after a fixed-point limit has been converted to
  // double.
  double most;
};
// A renamed parameter silently loses its cap, because the match is by exact text; its full valid
// range is then used and renders may run into the two-second stop instead.
constexpr CountCap kCountCaps[] = {
    {"Rain Amount", 1000},    {"Snow Amount", 1000},      {"Bubble Amount", 500},
    {"Birth Rate", 10},       {"Longevity (secs)", 10},
};

// Lowers the upper end but never raises it: with a cap of 1000, a valid maximum of 5000 becomes
// 1000 while one of 200 stays 200. A parameter without an entry keeps its own maximum.
double CappedHigh(const PF_ParamDef& def, double high) {
  for (const CountCap& cap : kCountCaps)
    if (std::strncmp(def.name, cap.name, sizeof(def.name)) == 0) return std::min(high, cap.most);
  // No entry matched. The comparison covers whole names, so a name that merely begins like a
  // capped one also ends here.
  return high;
}

// Without a time the value is static; with one it is a key frame there.
void SetParameter(testhost::ParamStore& params, int index, Input& in, std::optional<int32_t> time = {}) {
  // A copy of the declaration. The cases that go through SetRecord change just the value in it, so
  // the type, name, id and limits reach the store as they were declared.
  PF_ParamDef def = params.Declared(index);
  switch (def.param_type) {
    case PF_Param_FIX_SLIDER: {
      // Slider limits are stored as 16.16 fixed point and converted to double before the value is
      // drawn. The lower end is also the floor for the upper one, so a cap that falls below the
      // valid minimum yields the minimum rather than a reversed range.
      const double low = testhost::FromFixed(def.u.fd.valid_min);
      params.SetFixed(index, Within(in, low, std::max(low, CappedHigh(def, testhost::FromFixed(def.u.fd.valid_max)))),
                      time);
      break;
    }
    case PF_Param_FLOAT_SLIDER:
      // Same rule as the fixed slider, but the limits are already floating point. The drawn value
      // goes straight into the copied record, without passing through fixed point.
      def.u.fs_d.value = Within(in, def.u.fs_d.valid_min, std::max(double(def.u.fs_d.valid_min), CappedHigh(def, def.u.fs_d.valid_max)));
      params.SetRecord(index, def, time);
      break;
    // A hundred full turns either way, since 36000 / 360 is 100. Two bytes over 72000 degrees give
    // steps of about 1.1 degrees, so filters meet large windings as well as angles within one
    // turn.
    case PF_Param_ANGLE: params.SetFixed(index, Within(in, -36000.0, 36000.0), time); break;
    case PF_Param_POPUP:
      // The value is not limited to the number of items the popup declares: byte 0 selects the
      // first item, and byte 255 gives 256 even for a popup of three. A filter's lookup by item
      // therefore has to cope with any of them.
      def.u.pd.value = int32_t(in.Take<uint8_t>()) + 1;  // 1-based: items 0 to 255
      params.SetRecord(index, def, time);
      break;
    case PF_Param_CHECKBOX:
      // Takes the whole 32-bit word, so a set box may hold values such as 2 or -1 and not just 1.
      // Code that compares with 1 and code that tests for nonzero would then differ.
      def.u.bd.value = in.Take<int32_t>();
      params.SetRecord(index, def, time);
      break;
    case PF_Param_COLOR: params.SetColor(index, in.Take<PF_Pixel>(), time); break;
    case PF_Param_POINT:
      // Each coordinate runs from -32 to 48 for the 16-pixel source, so points fall inside the
      // image and up to two widths beyond any side of it.
      params.SetPoint(index, Within(in, -2.0 * kSize, 3.0 * kSize), Within(in, -2.0 * kSize, 3.0 * kSize), time);
      break;
    // Other types, layers and groups among them, keep their declared value and consume no input
    // bytes.
    default: break;
  }
}

// Must list the same types as the cases of SetParameter. A type listed here but without a case
// there would get a key at 0 and none at the render time; one with a case there but missing here
// would stay static when the rest is animated.
bool Settable(PF_ParamType type) {
  return type == PF_Param_FIX_SLIDER || type == PF_Param_FLOAT_SLIDER || type == PF_Param_ANGLE ||
         type == PF_Param_POPUP || type == PF_Param_CHECKBOX || type == PF_Param_COLOR || type == PF_Param_POINT;
}

// When the render happens, from one byte taken after everything else (so an input made before
// it renders at 0 on a layer starting the composition): bit 0 renders at a later frame, taken
// from the byte after it, any of the frames from one step to 3 s (72 frames at 24 a second),
// where filters that walk back through earlier frames (the glue's stroke history) or integrate
// from time zero have a span to walk;
// bits 1 and 2 start the layer 0 to 3 s into the composition; bit 3 keys every parameter
// again at the render time with the bytes that follow, its first value becoming a key at 0.
struct When {
  // Render time in ticks of 1/2400 s: 0, or a multiple of 100 from 100 to 7200.
  int32_t time = 0;
  // Start of the layer in the composition, in the same ticks: 0, 2400, 4800 or 7200.
  int32_t layerOffset = 0;
  // True only together with a nonzero time, because the two keys of a parameter need different
  // times.
  bool animated = false;
};

// Passed to the effect as its time scale, so the times, steps and offsets here are counted in this
// unit.
constexpr int32_t kTicksPerSecond = 2400;

// One frame in ticks: 2400 / 100 makes 24 frames a second.
constexpr int32_t kFrameStep = 100;

// The filters that transfer a frame into a buffer from their second render on: they render
// the frame before first.
bool RendersTheFrameBefore(int32_t filterId) {
  return filterId == TimeBlendFilterNS::kFilterID || filterId == TimeBlendFXFilterNS::kFilterID;
}
// Divides the frame byte in TakeWhen. As 256 is 3 * 72 + 40, frames 1 to 40 each come from four
// byte values and frames 41 to 72 from three.
constexpr int32_t kLastFrame = 3 * kTicksPerSecond / kFrameStep;

// For example, bits 0x0B followed by the byte 75: bit 0 is set, so the time is (1 + 75 % 72) * 100
// = 400 ticks, the fourth frame; bits 1 and 2 read as 1, which starts the layer at 2400 ticks; bit
// 3 is set and the time is not 0, so the parameters are animated.
When TakeWhen(Input& in) {
  const uint8_t bits = in.Take<uint8_t>();
  When w;
  // The second byte is taken only when bit 0 is set; otherwise the bytes that follow move up by
  // one. Adding 1 after the remainder keeps the result off frame 0, which a clear bit already
  // stands for.
  if ((bits & 1) != 0) w.time = (1 + int32_t(in.Take<uint8_t>()) % kLastFrame) * kFrameStep;
  w.layerOffset = int32_t((bits >> 1) & 3) * kTicksPerSecond;
  // At time 0 both keys would land on the same tick, and the second would compete with the first,
  // so bit 3 has no effect there.
  w.animated = (bits & 8) != 0 && w.time != 0;
  return w;
}

// A layer of fuzzed float samples, its pixels its own.
std::shared_ptr<testhost::LayerSource> FuzzedLayer(Input& in, int32_t width, int32_t height) {
  // Held by a shared pointer that the fill function copies, so the samples live as long as the
  // layer source does and outlast this call.
  auto pixels = std::make_shared<std::vector<PF_PixelFloat>>(size_t(width * height));
  // Raw bytes are taken as floats, so any bit pattern can occur. A pixel is four floats, 16 bytes:
  // a 16 x 16 layer uses 4096 bytes of input and a 9 x 5 one 720.
  for (PF_PixelFloat& p : *pixels) p = in.Take<PF_PixelFloat>();
  auto layer = std::make_shared<testhost::LayerSource>();
  layer->mWidth = width;
  layer->mHeight = height;
  // The time argument is ignored, so the layer shows the same picture at any moment it is asked
  // for.
  layer->mFill = [pixels, width, height](int32_t, const PF_LRect& rect, PF_LayerDef& world) {
    // The rectangle must lie within the layer before the copy below indexes the samples with it; a
    // request outside the layer ends the run here instead of reading past the vector.
    Check(rect.left >= 0 && rect.top >= 0 && rect.right <= width && rect.bottom <= height);
    Check(world.width >= rect.right - rect.left && world.height >= rect.bottom - rect.top);
    // The rectangle's top left corner goes to the world's first pixel, and rows advance by
    // rowbytes because a row may be longer than its pixels. For rows 3 and 4, columns 2 to 5 of a
    // 9-wide layer, world row 0 receives 4 pixels from index 3 * 9 + 2 = 29.
    for (int32_t y = rect.top; y < rect.bottom; ++y) {
      auto* row = reinterpret_cast<PF_PixelFloat*>(static_cast<char*>(world.data) + ptrdiff_t(y - rect.top) * world.rowbytes);
      std::memcpy(row, &(*pixels)[size_t(y * width + rect.left)], size_t(rect.right - rect.left) * sizeof(PF_PixelFloat));
    }
  };
  return layer;
}

// Each layer parameter bound, by one byte, to no layer, a second fuzzed 16 x 16 layer, a
// fuzzed 9 x 5 layer or the source itself.
void BindLayers(testhost::ParamStore& params, Input& in, const std::shared_ptr<testhost::LayerSource>& source) {
  // Starts at 1 because parameter 0 is the effect's own input, bound to the source before setup.
  // Each layer parameter consumes its choice byte even when it stays unbound, and the samples of a
  // fuzzed layer follow that byte directly.
  for (int i = 1; i < params.Count(); ++i) {
    if (params.Declared(i).param_type != PF_Param_LAYER) continue;
    switch (in.Take<uint8_t>() % 4) {
      case 1: params.BindLayer(i, FuzzedLayer(in, kSize, kSize)); break;
      case 2: params.BindLayer(i, FuzzedLayer(in, 9, 5)); break;
      // Shares the source object instead of copying it, so the filter sees its input and this
      // layer with identical samples.
      case 3: params.BindLayer(i, source); break;
      default: break;
    }
  }
}

// Needs the static values to be set already and a time other than 0. Parameters are visited in
// index order, as in the first pass, and each takes its second value from the bytes that follow.
void KeyAgain(testhost::ParamStore& params, Input& in, int32_t time) {
  for (int i = 1; i < params.Count(); ++i) {
    if (!Settable(params.Declared(i).param_type)) continue;
    // Turns the static value into a key at 0 before SetParameter adds the one at the render time.
    // The order matters: read afterwards, the value at 0 could already depend on the new key.
    params.SetRecord(i, params.KeyValueAt(i, 0), 0);
    SetParameter(params, i, in, time);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // Larger inputs are dropped before any setup. Of the 16384 bytes allowed, 2 choose the filter
  // and the stop and 4096 fill the source, which leaves 12286 for parameters, timing and layers.
  if (size > (1u << 14)) return 0;
  Input in(data, size);
  // A byte below the length of the list names its entry directly and larger ones wrap round.
  // Appending a filter therefore changes the meaning of just those bytes that used to wrap, while
  // inserting or removing one shifts all that follow.
  const int32_t filterId = kFilters[in.Take<uint8_t>() % std::size(kFilters)];
  // Number of the abort check at which the user stops, 0 for no stop. Later it also serves as a
  // mark that the render was cut short, so that its output is not judged.
  uint8_t stopAt = in.Take<uint8_t>();

  // The source samples come first, so the parameters follow at a fixed place.
  std::vector<PF_PixelFloat> pixels(size_t(kSize * kSize));
  // Raw bytes again, 4096 of them, so samples may be NaN, infinite or far outside 0..1.
  for (PF_PixelFloat& p : pixels) p = in.Take<PF_PixelFloat>();
  testhost::LayerSource source;
  source.mWidth = source.mHeight = kSize;
  // Refers to the local samples instead of owning them. That holds because pixels is declared
  // before the module and the host, and so is destroyed after both. The picture does not depend on
  // the time.
  source.mFill = [&pixels](int32_t, const PF_LRect& rect, PF_LayerDef& world) {
    Check(world.width >= rect.right - rect.left && world.height >= rect.bottom - rect.top);
    for (int32_t y = rect.top; y < rect.bottom; ++y) {
      auto* row = reinterpret_cast<PF_PixelFloat*>(static_cast<char*>(world.data) + ptrdiff_t(y - rect.top) * world.rowbytes);
      std::memcpy(row, &pixels[size_t(y * kSize + rect.left)], size_t(rect.right - rect.left) * sizeof(PF_PixelFloat));
    }
  };

  // What loading the module sets up: the job queue, the render entry (without it no render
  // reaches the filter) and the resampler (without it best quality samples the nearest pixel).
  InstallJobQueue();
  InstallRenderEntryHooks();
  InstallResamplingServices();
  // One worker: the coverage counters every worker would update at once make a render on
  // sixteen several times slower than on one, and an enlarged output's render would outlast
  // the time limit.
  MPSetProcessorsForTesting(1);
  // Declared before the host that uses it, so the host is destroyed first.
  testhost::LoadedModule module(&KrvMultifilterEntry, &KrvMain);
  testhost::Host host(testhost::HostProfile::AfterEffects());
  // Set before the effect exists, so that suites acquired from setup to teardown all fall under
  // the rule that each one must be released.
  host.SetRequireBalancedSuites(true);
  host.UseModule(module);
  testhost::Effect& effect = host.AddEffect(uint32_t(filterId));
  effect.Settings().mWidth = effect.Settings().mHeight = kSize;
  // One shared copy of the source serves both as input layer and as a possible choice in
  // BindLayers. Copying it copies the fill function with its reference, so both still read the
  // same samples.
  const auto sourceLayer = std::make_shared<testhost::LayerSource>(source);
  effect.Params().BindLayer(0, sourceLayer);
  testhost::Dispatcher dispatcher(effect);
  // A setup that reports an error skips the parameters and the render but not the teardown and the
  // leak checks, which hold for a refused effect too.
  if (dispatcher.Setup() == 0) {
    // Values are static at first, without a key. Index 0 is the input layer and is left alone.
    for (int i = 1; i < effect.Params().Count(); ++i) SetParameter(effect.Params(), i, in);
    // Taken last, so inputs made before it still render at high quality.
    if (in.Take<uint8_t>() % 2 == 1) effect.Settings().mQuality = PF_Quality_LO;
    // Taken after quality and before the second set of keys, since its result decides whether
    // those keys are read from the input at all.
    const When when = TakeWhen(in);
    testhost::EffectSettings& settings = effect.Settings();
    settings.mTimeScale = kTicksPerSecond;
    settings.mTimeStep = kFrameStep;
    settings.mCurrentTime = when.time;
    settings.mLayerOffset = when.layerOffset;
    // Stretches the duration where needed so that the rendered frame lies within the layer: a
    // render at 7200 ticks needs at least 7300. A longer duration already set stays as it is.
    settings.mTotalTime = std::max(settings.mTotalTime, when.time + settings.mTimeStep);
    if (when.animated) KeyAgain(effect.Params(), in, when.time);
    // Taken after the rest, so inputs made before it leave the layers unbound.
    BindLayers(effect.Params(), in, sourceLayer);
    // A small mask on the layer of the filters that paint along masks.
    for (int i = 1; i < effect.Params().Count(); ++i)
      if (uint32_t(effect.Params().Declared(i).uu.id) == kMaskGroupID) {
        // A triangle inside the 16 x 16 frame. The loop ends at the first parameter with the
        // mask-group id, so a filter that has several still gets a single mask.
        effect.Masks().Add(1, testhost::PolygonShape({{2, 2}, {13, 4}, {7, 13}}, false));
        break;
      }
    // A user who stops at some check (none for 0), and one who stops any render still running
    // after two seconds: settings in range may ask for minutes of work.
    if (stopAt != 0) host.Abort().AtCall(stopAt);
    // Atomic because the watching thread sets it while the render may be reading it through the
    // abort hook.
    std::atomic<bool> patienceOut{false};
    host.Abort().WatchStop(&patienceOut);
    if (RendersTheFrameBefore(filterId)) {
      // The earlier frame is rendered just for what the filter keeps from it; its error is ignored
      // and its pixels are released at once. It uses the same abort settings but comes before the
      // two-second watch starts. With a render time of 0 it asks for tick -100.
      testhost::OwnedWorld before;
      dispatcher.Render(when.time - kFrameStep, &before);
      before.Release();
    }
    testhost::OwnedWorld out;
    PF_Err err;
    {
      // The mutex guards finished, which both threads use. All three objects live in this inner
      // block, which the watching thread must leave first, hence the join at its end.
      std::mutex m;
      std::condition_variable done;
      bool finished = false;
      // Waits up to two seconds for the render to end. It checks finished before sleeping and
      // after each wake-up, so a render that ends before this thread gets going, or a spurious
      // wake-up, does not count as a timeout.
      std::thread watch([&] {
        std::unique_lock<std::mutex> lock(m);
        if (!done.wait_for(lock, std::chrono::seconds(2), [&] { return finished; })) patienceOut = true;
      });
      // Runs on this thread while the other one watches the clock. A timeout does not interrupt it
      // by force: it raises the flag, and the render stops when it next looks for an abort.
      err = dispatcher.Render(when.time, &out);
      {
        // Set under the lock so that the change cannot slip in between the watcher's test and its
        // sleep. The notification would then be lost, and the join would sit out the rest of the
        // two seconds on a render that was long done.
        std::lock_guard<std::mutex> lock(m);
        finished = true;
      }
      done.notify_one();
      // After this the flag can no longer change, so the plain test of it below gives a final
      // answer.
      watch.join();
    }
    // The host outlives the flag, which belongs to the enclosing block, so the pointer to it is
    // withdrawn before that block ends.
    host.Abort().WatchStop(nullptr);
    // A timeout counts as a stop even when the render still managed to finish without an error.
    if (patienceOut) stopAt = 1;
    // A render that ran to its end reached the filter, which returns pixels.
    if (err == PF_Err_NONE && stopAt == 0) Check(out.World().data != nullptr && out.World().width > 0);
    // Ends the stop set up for the render, so that it does not carry over into the teardown calls.
    host.Abort().Never();
    // Handed back before the leak check, which would otherwise find this world still in use.
    out.Release();
  }
  // Comes before the leak check because the effect may rightly hold its own data until it is torn
  // down.
  dispatcher.Teardown();
  host.CheckLeaks();
  // The host counts problems as it goes instead of stopping at them; a single one anywhere from
  // setup to teardown fails the input here.
  Check(host.Problems().Total() == 0);
  return 0;
}
