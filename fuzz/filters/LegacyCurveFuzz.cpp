/*
 * Drives one filter instance through a simulated host, from setup to teardown, and checks what
 * each stage leaves behind. The input's tail is loaded in place of the sequence data that setup
 * made, then rendered and finally exposed to a parameter change. Whether the registry knows the
 * loaded data is noted before the render, and that answer decides which checks apply after the
 * change. Failures surface through Check, since RunCase returns 0 on every path.
 */
#include "LegacyCurveFuzz.h"

#include <cmath>
#include <cstring>
#include <vector>

#include "filters/common/LegacyCurveRecord.h"
#include "fuzz/support/HostFuzzSupport.h"
#include "image/BuildPixel.h"
#include "shell/entry/Dispatch.h"
#include "shell/host/JobQueueHooks.h"
#include "shell/render/RenderEntry.h"
#include "shell/sequence/SequenceRecord.h"
#include "shell/sequence/SequenceRegistry.h"
#include "testhost/Dispatcher.h"
#include "testhost/Host.h"
#include "testhost/LayerSource.h"
#include "testhost/ModuleLoader.h"
#include "testhost/OwnedWorld.h"

namespace legacycurvefuzz {

namespace {

using fuzzsupport::Check;

constexpr int32_t kSize = 16;

// Copies the contents out while the handle is locked, so the result stays usable after the unlock.
// A null handle gives an empty vector, which compares equal to an empty input.
std::vector<char> Bytes(testhost::Host& host, PF_Handle handle) {
  if (handle == nullptr) return {};
  const uint64_t size = host.Handles().Size(handle);
  const char* data = static_cast<const char*>(host.Handles().Lock(handle));
  std::vector<char> bytes(data, data + size);
  host.Handles().Unlock(handle);
  return bytes;
}

}  // namespace

int RunCase(const uint8_t* data, size_t size, uint32_t filterId,
            const std::function<void(testhost::Effect&)>& setParams, PF_ParamIndex changed) {
  // At least one byte must exist before data[0] is read; the upper limit is 65536 bytes, quality
  // byte included.
  if (size == 0 || size > (1u << 16)) return 0;
  const bool draft = (data[0] & 1) != 0;
  // An input of 1 byte gives an empty handle, while 1045 bytes give one of 1044.
  const std::vector<char> handle(data + 1, data + size);

  testhost::LayerSource source;
  source.mWidth = source.mHeight = kSize;
  // Every channel stays within 0 to 1: at x = 15, y = 15 alpha is (60 % 16) / 15 = 0.8.
  source.mPixel = [](int32_t, int32_t x, int32_t y) {
    return PF_PixelFloat{float((x * 3 + y) % 16) / 15.0f, float(x) / 15.0f, float(y) / 15.0f, float((x + y) % 5) / 4.0f};
  };

  // As loading the module does: without the render entry no render reaches the filter.
  InstallJobQueue();
  InstallRenderEntryHooks();
  testhost::LoadedModule module(&KrvMultifilterEntry, &KrvMain);
  testhost::Host host(testhost::HostProfile::AfterEffects());
  host.SetRequireBalancedSuites(true);
  host.UseModule(module);
  testhost::Effect& effect = host.AddEffect(filterId);
  effect.Settings().mWidth = effect.Settings().mHeight = kSize;
  effect.Settings().mQuality = draft ? PF_Quality_LO : PF_Quality_HI;
  effect.Params().BindLayer(0, std::make_shared<testhost::LayerSource>(source));
  testhost::Dispatcher dispatcher(effect);
  if (dispatcher.Setup() == 0) {
    setParams(effect);
    // The sequence data from setup has to go first, so that the load starts without it.
    Check(dispatcher.SequenceSetdown() == 0);
    Check(dispatcher.LoadSequence(handle) == 0);
    // Left for the filter (no record made of it), the handle holds the bytes as they came.
    const bool keptAsItCame = SequenceRegistry::Find(effect.SequenceData()) == nullptr;
    if (keptAsItCame) Check(Bytes(host, effect.SequenceData()) == handle);

    testhost::OwnedWorld out;
    // A render that reports an error is accepted; only a successful one has its pixels checked.
    if (dispatcher.Render(0, &out) == 0) {
      const PF_LayerDef& world = out.World();
      Check(world.width == kSize && world.height == kSize);
      for (int32_t y = 0; y < world.height; ++y) {
        // Rows are stepped by rowbytes, as a row may be longer than its visible pixels.
        const auto* row = reinterpret_cast<const Pix*>(static_cast<const char*>(world.data) + ptrdiff_t(y) * world.rowbytes);
        for (int32_t x = 0; x < world.width; ++x)
          Check(std::isfinite(double(row[x].alpha)) && std::isfinite(double(row[x].red)) &&
                std::isfinite(double(row[x].green)) && std::isfinite(double(row[x].blue)));
      }
    }
    // The output world must be given back before CheckLeaks runs.
    out.Release();

    Check(dispatcher.UserChangedParam(changed) == 0);
    const std::vector<char> after = Bytes(host, effect.SequenceData());
    // A legacy record becomes a current record; anything else stays as the resetup left it.
    const bool legacy = handle.size() == size_t(legacycurve::kLegacyRecordSize);
    if (keptAsItCame && !legacy) Check(after == handle);
    if (keptAsItCame && legacy) {
      Check(after.size() == kSequenceRecordSize);
      Check(SequenceRegistry::Find(effect.SequenceData()) != nullptr);
    }
  }
  // Runs even when setup failed, so the leak check follows teardown on both paths.
  dispatcher.Teardown();
  host.CheckLeaks();
  Check(host.Problems().Total() == 0);
  return 0;
}

}  // namespace legacycurvefuzz
