// The lit height-map road the glass and blob renderers share: one channel of a bump image
// extracted and triangle-blurred into a height map, then every destination pixel shaded by the
// refraction shader from its height and its left and upper neighbours. The two renderers differ
// only in the settings: the shader form, the clip level, the depth of the normal and the scale
// of the heights.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "host/Host.h"
#include "image/render/GenericXYProcess.h"
#include "lighting/BlobRIPJobs.h"
#include "pixelops/floatmap/Float32Map.h"

class AELights;
class AreaResample;
class BaseKeyFrame;
class BlobRIP;
class ChannelProcessMap;
class KRVLight;
struct KRVLightParams;

namespace litheightmap {

// The "Channel" popup (0 to 7) as the map channel it extracts; any other value, negative ones
// included, takes the luma without alpha.
Float32MapChannel MapChannelOf(int32_t popupValue);

// A blur radius the blur can walk over an extent of that many cells: 0 (no blur on that axis)
// for a radius that is not a number or not positive, and no more than covers the extent four
// times over.
float UsableRadius(float radius, int extent);

// The key frame's "Smoothness" as the blur base of the current and the older forms.
inline constexpr float kSmoothnessScale = 0.75f;
inline constexpr float kCompatibilitySmoothnessScale = 0.5625f;

// The height map of the bump image's channel, blurred twice in place by the triangle blur at
// radii smoothness × 19/27 × the render's horizontal and vertical scale (the blur itself divides
// by the pixel aspect; a radius that is not a number or negative blurs nothing on its axis).
// Null for a bump without pixels. *interrupted is set, and the map returned unblurred, when the
// host asks to stop after the extraction.
std::unique_ptr<Float32Map> MakeHeightMap(Host* host, const PixWorld* bump, Float32MapChannel channel,
                                          float smoothness, float scaleX, float scaleY, bool* interrupted);

// The record's height map replaced by a new one (MakeHeightMap at the record's scales); false
// when the host asked to stop.
template <class Params>
bool ReplaceHeightMap(Host* host, Params& p, const PixWorld* bump, Float32MapChannel channel, float smoothness) {
  delete p.mHeightMap;
  p.mHeightMap = nullptr;
  bool interrupted = false;
  p.mHeightMap = MakeHeightMap(host, bump, channel, smoothness, p.mDownsampleX, p.mDownsampleY * p.mFieldAspectY,
                               &interrupted)
                     .release();
  return !interrupted;
}

// The height scale of the integer builds: their maps hold the channel on the pixel's own
// scale, the shaders' heights run 0 to 1.
inline constexpr float kHeightUnit = BuildTraits::kIsInteger ? 1.0f / float(kBuildWhiteLevel) : 1.0f;

enum class Shader {
  kCurrent,                  // BlobRIPRender
  kCompatibility,            // BlobRIPRenderCompatibility (older glass)
  kDuruzududoCompatibility,  // BlobRIPRenderDuruzududoCompatibility (older blobs)
};

struct Settings {
  Shader shader = Shader::kCurrent;
  // Not owned; read only. A null map, and every row and column outside it, reads height 0.
  const Float32Map* map = nullptr;
  // The chooser's weights, or null; outside the map a pixel has full weight.
  const ChannelProcessMap* chooser = nullptr;
  bool modifyHeight = false, modifyDisplacement = false, modifyLighting = false;
  const KRVLightParams* light = nullptr;
  bool areaSample = false;
  float refraction = 0.0f;
  bool clip = false;
  float cutOff = 0.0f;
  float scaleX = 1.0f, scaleY = 1.0f;  // the shader's scales; 1 / them for the host lights
  float heightScale = 1.0f;            // the shader's height factor (sign and unit)
  // The normal's depth: `depth` itself, or with depthFromHeight (here × kHeightUnit − Fh ×
  // cutOff) × depth.
  bool depthFromHeight = false;
  float depth = 1.0f;
  // Compatibility forms: the heights' sign flipped for lighting, the depth squared, the
  // downsample factors their slopes use.
  bool heightNegated = false;
  bool boostDepth = false;
  float downsampleX = 1.0f, downsampleY = 1.0f;
};

// The settings both records give alike; the caller adds the shader, the clip, the heights' scale
// and the depth.
template <class Params>
Settings CommonSettings(const Params& p) {
  Settings s;
  s.map = p.mHeightMap;
  s.chooser = p.mChooserMap;
  s.modifyHeight = p.mModifyHeight;
  s.modifyDisplacement = p.mModifyDisplacement;
  s.modifyLighting = p.mModifyLighting;
  s.light = &p.mLightParams;
  s.areaSample = p.mHighQuality;
  s.refraction = p.mRefraction;
  s.scaleX = p.mDownsampleX * p.mInvPixelAspect;
  s.scaleY = p.mDownsampleY * p.mFieldAspectY;
  s.downsampleX = p.mDownsampleX;
  s.downsampleY = p.mDownsampleY;
  return s;
}

// Rows of the destination; each line group shades through its own light and shader copy, each
// row's noise from its own seed, so the image does not depend on the split. Run by row blocks,
// each group takes short runs of rows from a shared count as it comes free, so a group on a busy
// core holds up no others.
class LitHeightMapPass : public BaseGenericXYPass {
 public:
  LitHeightMapPass(Host* host, const PixWorld& source, const PixWorld& destination, const Settings& settings,
                   int32_t groups, BaseKeyFrame& keyFrame);
  ~LitHeightMapPass() override;

  void RenderLine(uint32_t line, int32_t group) override;
  // Rows claimed from the shared count until none are left; the block itself is not used.
  void RenderBlock(ShortRect& block, int32_t group) override;

  const AELights* HostLights() const { return mHostLights.get(); }

 private:
  // Row y of the map over the destination's width, 0 outside the map (a scratch row of the
  // group when the map does not cover it).
  const float* HeightRow(int32_t y, float* scratch) const;

  Settings mSettings;
  int32_t mWidth;
  std::unique_ptr<KRVLight> mLight;
  std::unique_ptr<AreaResample> mResample;
  std::unique_ptr<AELights> mHostLights;
  std::unique_ptr<BlobRIP> mShader;
  std::unique_ptr<BlobRIPJobs> mJobs;
  std::vector<float> mZeroRow;
  std::vector<std::vector<float>> mScratch;  // two rows per group
  std::vector<std::vector<float>> mDepths;   // a row of normal depths per group
};

// The pass over the destination after the height map is made: nothing when the host asks to
// stop first.
template <class Pass, class Params>
void RenderPass(Host* host, const PixWorld& source, const PixWorld& destination, const Params& params,
                BaseKeyFrame& keyFrame) {
  if (host != nullptr && host->ProgressReport(0, 0, true)) return;
  GenericXYProcess process(host, &source, &destination, false, 0);
  Pass pass(host, source, destination, params, process.GetGroupCount(), keyFrame);
  process.Process(pass, kModeRowBlocks);
}

}  // namespace litheightmap
