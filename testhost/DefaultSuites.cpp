/*
 * Fills a suite registry with the host's stock suites, each offered under a name and a version, so
 * that a lookup in the registry can find them. The drawing suites come last, through a function of
 * their own.
 */
#include "testhost/Callbacks.h"
#include "testhost/DrawRecorder.h"
#include "testhost/SuiteRegistry.h"
#include "testhost/Suites.h"

namespace testhost {

void OfferDefaultSuites(SuiteRegistry& registry)
{
    registry.Offer(kPFParamUtilsSuite, kPFParamUtilsSuiteVersion, ParamUtilsSuite());
    registry.Offer(kPFAppSuite, kPFAppSuiteVersion6, AppSuite());
    registry.Offer(kAEGPUtilitySuite, kAEGPUtilitySuiteVersion5, UtilitySuite());
    registry.Offer(kAEGPPFInterfaceSuite, kAEGPPFInterfaceSuiteVersion1, PFInterfaceSuite());
    // The layer, stream and keyframe suites are offered under two versions, with the same table
    // call for both. A change to such a table reaches modules that ask for either version, so it
    // has to suit both.
    registry.Offer(kAEGPLayerSuite, kAEGPLayerSuiteVersion11, LayerSuite());
    registry.Offer(kAEGPLayerSuite, kAEGPLayerSuiteVersion5, LayerSuite());
    registry.Offer(kAEGPEffectSuite, kAEGPEffectSuiteVersion1, EffectSuite());
    registry.Offer(kAEGPStreamSuite, kAEGPStreamSuiteVersion4, StreamSuite());
    registry.Offer(kAEGPStreamSuite, kAEGPStreamSuiteVersion8, StreamSuite());
    registry.Offer(kAEGPCameraSuite, kAEGPCameraSuiteVersion2, CameraSuite());
    registry.Offer(kAEGPLightSuite, kAEGPLightSuiteVersion2, LightSuite());
    registry.Offer(kAEGPKeyframeSuite, kAEGPKeyframeSuiteVersion2, KeyframeSuite());
    registry.Offer(kPFPathQuerySuite, kPFPathQuerySuiteVersion1, PathQuerySuite());
    registry.Offer(kPFPathDataSuite, kPFPathDataSuiteVersion1, PathDataSuite());
    registry.Offer(kAEGPMaskSuite, kAEGPMaskSuiteVersion4, MaskSuite());
    registry.Offer(kAEGPKeyframeSuite, kAEGPKeyframeSuiteVersion1, KeyframeSuite());
    OfferDrawingSuites(registry);
}

} // namespace testhost
