// Arbitrary bytes as a mask the host draws on the effect's layer: the open flag and up to 4,096
// vertices with raw doubles for positions and tangents, read with the downsampling the input
// gives through GetMultipleAEPaths. The path's attributes come from the input too: fill type,
// pen kind, cap and join within their ranges, any 32-bit limit, width and outset, and a dash of
// up to 8 raw lengths and a raw phase. Bounds and masks into a 64 x 64 device, for every field,
// must stay inside the device's cells, and the host must see every path checked in and every
// suite released. Running out of memory for a pattern or a display list beyond its bounds is
// an accepted outcome.
#include <algorithm>
#include <cstdint>
#include <limits>
#include <memory>
#include <new>
#include <vector>

#include "draw/CPathGroup.h"
#include "draw/LPath.h"
#include "fuzz/support/HostFuzzSupport.h"
#include "testhost/Callbacks.h"
#include "testhost/Host.h"
#include "testhost/LayerMasks.h"
#include "testhost/Suites.h"
#include "testhost/ThreadGate.h"

namespace {

using fuzzsupport::Check;
using fuzzsupport::Input;

constexpr int kSize = 64;
constexpr size_t kGuard = 64;
constexpr Fixed kGuardValue = 0x5A5A5A5A;

void SetAttributes(LPath& path, Input& in) {
  path.SetFillType(static_cast<EPathFillType>(in.Take<uint8_t>() % 4));
  UPenStyle::Type pen{in.Take<uint8_t>() % 4, in.Take<uint8_t>() % 3, in.Take<uint8_t>() % 3, in.Take<int32_t>()};
  path.SetPen(pen);
  path.SetPenWidth(in.Take<int32_t>());
  path.SetOutset(in.Take<int32_t>());
  const uint8_t dash = in.Take<uint8_t>();
  if ((dash & 0x80) != 0) {
    const double phase = in.Take<double>();
    std::vector<double> lengths(dash % 9);
    for (double& length : lengths) length = in.Take<double>();
    path.SetDash(DashRecord::New(phase, lengths));
  }
}

// Masks the path into a device placed by the input, cells guarded on both sides.
void MaskFields(const LPath& path, Input& in) {
  const int16_t top = in.Take<int16_t>() / 2, left = in.Take<int16_t>() / 2;
  const Rect device{top, left, static_cast<int16_t>(top + kSize), static_cast<int16_t>(left + kSize)};
  FixedRect bounds{};
  path.GetBounds(bounds);
  for (ERenderField field : {kRenderAllRows, kRenderFieldOne, kRenderFieldTwo}) {
    std::vector<Fixed> cells(kSize * kSize + 2 * kGuard, kGuardValue);
    std::fill(cells.begin() + kGuard, cells.end() - kGuard, 0);
    path.Mask(TBlitDevice{cells.data() + kGuard, kSize * 4u, device, 0}, field);
    for (size_t i = 0; i < kGuard; ++i) Check(cells[i] == kGuardValue && cells[cells.size() - 1 - i] == kGuardValue);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > (1u << 18)) return 0;
  Input in(data, size);
  testhost::Host host(testhost::HostProfile::AfterEffects());
  host.SetRequireBalancedSuites(true);
  testhost::Effect& effect = host.AddEffect(1);

  testhost::MaskShape shape;
  shape.mOpen = (in.Take<uint8_t>() & 1) != 0;
  shape.mVertices.resize(in.Take<uint16_t>() % 4097);
  for (PF_PathVertex& vertex : shape.mVertices) vertex = in.Take<PF_PathVertex>();
  effect.Masks().Add(1, shape);

  PF_InData inData{};
  inData.version = {13, 2};
  inData.pica_basicP = testhost::BasicSuite();
  inData.effect_ref = effect.Ref();
  inData.time_scale = 30;
  inData.time_step = 1;
  inData.downsample_x = {in.Take<int16_t>(), in.Take<uint16_t>()};
  inData.downsample_y = {in.Take<int16_t>(), in.Take<uint16_t>()};
  PF_OutData outData{};
  {
    testhost::CommandScope command(host, &effect, PF_Cmd_USER_CHANGED_PARAM, nullptr);
    fuzzsupport::BareFilter filter;
    filter.Initialize(PF_Cmd_USER_CHANGED_PARAM, &inData, &outData, nullptr, nullptr, nullptr);
    CPathGroup* read = nullptr;
    std::unique_ptr<CPathGroup> group;
    try {
      const int error = filter.GetMultipleAEPaths(-std::numeric_limits<float>::max(), true, &read);
      group.reset(read);
      // Only an empty closed mask names a vertex the host does not have.
      Check(error == 0 || (shape.mVertices.empty() && error == PF_Err_INVALID_INDEX));
    } catch (const std::bad_alloc&) {
      group.reset(read);
    }
    if (group != nullptr) {
      Check(group->GetPathCount() == 1);
      LPath& path = *group->GetPath(0);
      SetAttributes(path, in);
      try {
        MaskFields(path, in);
      } catch (const std::bad_alloc&) {
      }
    }
  }
  Check(testhost::LivePathCheckouts() == 0);
  Check(host.Problems().Total() == 0);
  return 0;
}
