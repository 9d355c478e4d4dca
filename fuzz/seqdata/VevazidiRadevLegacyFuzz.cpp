// Arbitrary bytes as the sequence data a project hands to a "KRV Vevazidi Radev" instance at
// resetup, most of them cut or grown to the 1444 or 1456 bytes of its older raw option records.
// The first byte picks the handle's length (as it came, 1444 or 1456), the quality and whether
// the host keeps custom curves and blurs motion itself; the rest is the handle. Then a render
// of 16 x 16 pixels, a user change (which converts an older record), a flatten and a setdown.
// Every option field of every render must be finite and inside its range, the pixels numbers,
// the sequence data the bytes as they came or a current record, and nothing may be left behind.
#include <cmath>
#include <cstring>
#include <vector>

#include "filters/particle/vevazidiradev/PWLegacySeqData.h"
#include "filters/particle/vevazidiradev/ParticleWorldFilter.h"
#include "fuzz/support/HostFuzzSupport.h"
#include "image/BuildPixel.h"
#include "shell/entry/Dispatch.h"
#include "shell/host/JobQueueHooks.h"
#include "shell/registry/AERegistry.h"
#include "shell/render/RenderEntry.h"
#include "shell/sequence/SequenceRecord.h"
#include "shell/sequence/SequenceRegistry.h"
#include "testhost/Dispatcher.h"
#include "testhost/Host.h"
#include "testhost/LayerSource.h"
#include "testhost/ModuleLoader.h"
#include "testhost/OwnedWorld.h"
#include "ui/UiServices.h"

namespace {

using namespace ParticleWorldFilterNS;
using fuzzsupport::Check;

constexpr int32_t kSize = 16;

bool Within(float v, float low, float high) { return v >= low && v <= high; }
bool Finite(const FX_D_Point& p) { return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z); }
bool Unit(const PixFloat& c) {
  return Within(c.alpha, 0, 1) && Within(c.red, 0, 1) && Within(c.green, 0, 1) && Within(c.blue, 0, 1);
}

void CheckOptions(const PWOptionsData& o) {
  for (float v : o.opacityCurve.mData) Check(Within(v, 0, 1));
  for (const PixFloat& c : o.customColors) Check(Unit(c));
#if defined(KRV_BUILD_FLOAT)
  for (const PixFloat& c : {o.horizonColor, o.positionColor, o.motionPathColor, o.gridColor, o.fogColor}) Check(Unit(c));
#endif
  Check(o.motionPathFrames >= 2 && o.motionPathFrames <= 200);
  Check(o.gridDivisions >= 2 && o.gridDivisions <= 64);
  Check(Within(o.gridSize, 0.01f, 20.0f));
  Check(Within(o.depth, 1.0f, 1000.0f));
  for (float v : {o.bounceAmount, o.bounceRandom, o.bounceSpread, o.delayParticleRelease}) Check(Within(v, 0, 1));
  for (int32_t v : {o.viewAxis, o.motionBlur, o.renderParticles, o.renderAnimation, o.depthCue}) Check(v >= 0 && v <= 2);
  Check(o.floorInteraction >= 0 && o.floorInteraction <= 3);
  for (const FX_D_Point& p : {o.gravityDirection, o.lightDirection, o.axisDirection, o.rotDistribution}) Check(Finite(p));
}

int gRenders = 0;

// The filter, its option record checked after every render.
class CheckedWorld : public ParticleWorldFilter {
 public:
  PF_Err Render(const PixWorld& source, const PixWorld& dest) override {
    const PF_Err err = ParticleWorldFilter::Render(source, dest);
    CheckOptions(Options());
    ++gRenders;
    return err;
  }
};
FilterShell* CreateChecked() { return new CheckedWorld(); }

std::vector<char> Bytes(testhost::Host& host, PF_Handle handle) {
  if (handle == nullptr) return {};
  const uint64_t size = host.Handles().Size(handle);
  const char* data = static_cast<const char*>(host.Handles().Lock(handle));
  std::vector<char> bytes(data, data + size);
  host.Handles().Unlock(handle);
  return bytes;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0 || size > (1u << 16)) return 0;
  const uint8_t flags = data[0];
  std::vector<char> handle(data + 1, data + size);
  switch (flags % 3) {
    case 1:
      handle.resize(kLegacyBigEndianSize);
      break;
    case 2:
      handle.resize(kLegacyLittleEndianSize);
      break;
    default:
      break;
  }
  const bool draft = (flags & 4) != 0;
  const bool olderHost = (flags & 8) != 0;

  // What loading the module sets up: the job queue, the render entry and the controls' services.
  InstallJobQueue();
  InstallRenderEntryHooks();
  InstallUiServices();
  testhost::LoadedModule module(&KrvMultifilterEntry, &KrvMain);
  static const bool sChecked = [&module] {
    // The suite registers its classes at its first global setup; the checked class then
    // serves the identifier for the whole run.
    testhost::Host first(testhost::HostProfile::AfterEffects());
    first.UseModule(module);
    testhost::Dispatcher setup(first.AddEffect(uint32_t(kFilterID)));
    setup.Setup();
    setup.Teardown();
    AERegistry::RegisterFilter(kFilterID, &CreateChecked, AERegistry::sAEFilterMap().at(kFilterID).callbacks);
    return true;
  }();
  (void)sChecked;
  testhost::Host host(olderHost ? testhost::HostProfile::AfterEffects(12, 9) : testhost::HostProfile::AfterEffects());
  host.SetRequireBalancedSuites(true);
  host.UseModule(module);
  testhost::Effect& effect = host.AddEffect(uint32_t(kFilterID));
  effect.Settings().mWidth = effect.Settings().mHeight = kSize;
  effect.Settings().mQuality = draft ? PF_Quality_LO : PF_Quality_HI;
  testhost::LayerSource source;
  source.mWidth = source.mHeight = kSize;
  source.mPixel = [](int32_t, int32_t x, int32_t y) {
    return PF_PixelFloat{float((x + y) % 5) / 4.0f, float(x) / 15.0f, float(y) / 15.0f, 0.5f};
  };
  effect.Params().BindLayer(0, std::make_shared<testhost::LayerSource>(source));
  testhost::Dispatcher dispatcher(effect);
  if (dispatcher.Setup() == 0) {
    Check(dispatcher.SequenceSetdown() == 0);
    Check(dispatcher.LoadSequence(handle) == 0);
    const bool legacy = IsLegacyRecordSize(handle.size());
    // A record is left for the filter as it came.
    const bool keptAsItCame = SequenceRegistry::Find(effect.SequenceData()) == nullptr;
    if (legacy) Check(keptAsItCame);
    if (keptAsItCame) Check(Bytes(host, effect.SequenceData()) == handle);

    gRenders = 0;
    testhost::OwnedWorld out;
    if (dispatcher.Render(0, &out) == 0) {
      // An older record renders (other handles may leave the shell nothing to render with).
      if (legacy) Check(gRenders == 1);
      const PF_LayerDef& world = out.World();
      for (int32_t y = 0; y < world.height; ++y) {
        const auto* row = reinterpret_cast<const Pix*>(static_cast<const char*>(world.data) + ptrdiff_t(y) * world.rowbytes);
        for (int32_t x = 0; x < world.width; ++x)
          Check(std::isfinite(double(row[x].alpha)) && std::isfinite(double(row[x].red)) &&
                std::isfinite(double(row[x].green)) && std::isfinite(double(row[x].blue)));
      }
    }
    out.Release();

    Check(dispatcher.UserChangedParam(PF_ParamIndex(44)) == 0);
    if (keptAsItCame && legacy) {
      Check(Bytes(host, effect.SequenceData()).size() == kSequenceRecordSize);
      Check(SequenceRegistry::Find(effect.SequenceData()) != nullptr);
    } else if (keptAsItCame) {
      Check(Bytes(host, effect.SequenceData()) == handle);
    }
    Check(dispatcher.SequenceFlatten() == 0);
    testhost::OwnedWorld again;
    dispatcher.Render(0, &again);
    again.Release();
  }
  dispatcher.Teardown();
  host.CheckLeaks();
  Check(host.Problems().Total() == 0);
  return 0;
}
