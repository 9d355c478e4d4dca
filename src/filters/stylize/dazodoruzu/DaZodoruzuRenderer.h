// The picture of "KRV Da. Zodoruzu": one channel of a flow image (a chosen layer or the source
// itself), or the pixel chooser's weights, blurred into a smooth map of values 0..1, each of
// which picks a colour from a 257-entry table sampled from the source along the line from
// "Sample A" to "Sample B". The table is looped, bounced and revolved along that line; the
// pixel chooser may fade the flow toward either end of it. The 8-bit and 16-bit builds keep
// the table in their own pixel type.
#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "image/ImageView.h"
#include "image/PixWorld.h"
#include "image/render/BaseKRVDistortionRenderer.h"
#include "pixelops/floatmap/Float32Map.h"

class ChannelProcessMap;

namespace DaZodoruzuFilterNS {

inline constexpr int kTableEntries = 257;

// The position along A→B (in table steps of the loop's period) of table entry `i` revolved
// by `offset` steps, for "Color Loop" `loopMode`; the period is 257 steps, 128.5 for the two
// bouncing loops.
double LoopPosition(int i, double offset, int32_t loopMode);

class DaZodoruzuRenderer : public BaseKRVDistortionRenderer {
 public:
  // The chooser map (null without the chooser) sets how the chooser acts on the flow; the
  // flow image is not owned and must be the source's size.
  DaZodoruzuRenderer(Host* host, BaseKeyFrame& keyFrame, const PixWorld& source, const PixWorld& destination,
                     ChannelProcessMap* chooserMap, const PixWorld& flowImage);
  ~DaZodoruzuRenderer() override;

  // The flow map, the table, a stop check, then every row.
  void Render();
  // The flow map from the flow image's channel (or the chooser's weights), blurred twice.
  void MakeFlowMap();
  // The 257 colours sampled along A→B.
  void MakeLUT();
  void RenderLine(uint32_t line) override;

  const Float32Map* FlowMap() const { return mFlowMap.get(); }
  const std::array<Pix, kTableEntries>& ColorLUT() const { return mColorLUT; }
  // The blur radii of the flow map before the blur's own widening: horizontal, vertical.
  float BlurRadiusX() const;
  float BlurRadiusY() const;

  const PixWorld* mFlowWorld;
  float mSmoothness = 0.0f;
  float mSampleA[2] = {0.0f, 0.0f};
  float mSampleB[2] = {0.0f, 0.0f};
  int32_t mLoopMode = 0;
  int32_t mFlowChannel = 0;
  float mRevolve = 0.0f;
  int32_t mChooserMode = 0;
  bool mFlowFromChooser = false;
  bool mFadeByChooser = false;
  bool mFadeToA = false;
  ChannelProcessMap* mChooserMap;

 private:
  float UsableSmoothness() const;
  // Table entry i at loop position offset + i along the steps (dx, dy) from A.
  void SampleEntry(int i, double offset, double dx, double dy, float radius, bool area, const ImageView& source);
  std::unique_ptr<Float32Map> mFlowMap;
  std::array<Pix, kTableEntries> mColorLUT;
};

}  // namespace DaZodoruzuFilterNS
