/*
 * Renders a refraction pass for the lit test filter and records what it was built from. UseLitPass
 * adds the pass's rows, descriptors and render function to the shared filter configuration. On a
 * render, RenderLitPass reads the parameters, fills the light parameters and hands both to a
 * LitPassRenderer, which the render process drives in groups of rows. The renderer turns the
 * source's luminance into heights once, then shades each pixel from its own height and those to
 * its left and above. LastRendered is shared with the tests and holds the latest render's values.
 */
#include "LitPass.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "LitTestFilter.h"
#include "image/PixWorld.h"
#include "image/render/BaseKRVRenderer.h"
#include "image/render/KRVRenderProcess.h"
#include "lighting/AELights.h"
#include "lighting/BlobRIP.h"
#include "lighting/BlobRIPJobs.h"
#include "lighting/KRVLightUI.h"
#include "params/KeyFrame.h"
#include "params/ParamDescriptor.h"
#include "resample/ResamplingServices.h"

namespace littest {

namespace {

using namespace lightgroup;

AEParamInfo Row(uint32_t id, const char* name, int64_t number = 0, const char* text = nullptr) {
  AEParamInfo row;
  row.mParamID = id;
  row.mName = name;
  row.mNumber = number;
  row.mText = text;
  return row;
}

// Luminance in fractions of full, times the height percentage.
std::vector<float> HeightsOf(const PixWorld& source, int width, int height, float percent) {
  // Starts at zero, so positions of the destination beyond the source count as flat ground at
  // height 0.
  std::vector<float> heights(size_t(width) * size_t(height), 0.0f);
  const int w = std::min(width, int(source.GetWidth())), h = std::min(height, int(source.GetHeight()));
  // The luminance weights add up to 1, so a white pixel gives 1.0 at 100 percent and -0.5 at -50
  // percent.
  const float scale = percent / 100.0f / float(kBuildWhiteLevel);
  for (int y = 0; y < h; ++y) {
    const Pix* row = source.Line(y).pixels;
    for (int x = 0; x < w; ++x)
      heights[size_t(y) * size_t(width) + size_t(x)] =
          (0.299f * float(row[x].red) + 0.587f * float(row[x].green) + 0.114f * float(row[x].blue)) * scale;
  }
  return heights;
}

// The source with its colours turned over: the incoming image of the transition shader.
void Inverted(const PixWorld& source, const PixWorld& out) {
  // Alpha is kept and the colours are subtracted from white: with a white of 255, red 200 becomes
  // 55. The cast returns the result to the channel's type after integer promotion. The output must
  // be at least as large as the source.
  for (int y = 0; y < int(source.GetHeight()); ++y) {
    const Pix* in = source.Line(y).pixels;
    Pix* o = out.Line(y).pixels;
    for (int x = 0; x < int(source.GetWidth()); ++x) {
      o[x] = in[x];
      o[x].red = decltype(in[x].red)(BuildTraits::kWhite - in[x].red);
      o[x].green = decltype(in[x].green)(BuildTraits::kWhite - in[x].green);
      o[x].blue = decltype(in[x].blue)(BuildTraits::kWhite - in[x].blue);
    }
  }
}

struct PassSettings {
  Shader shader = kCurrent;
  float refraction = 0.0f, height = 100.0f, cutOutLevel = 0.5f;
  bool cutOut = false;
  float scaleX = 1.0f, scaleY = 1.0f;
};

// One refraction pass. Each job shades through its own copy of the light and the shader, and
// each row restarts the light's noise from the row's seed, so any split gives the same image.
class LitPassRenderer : public BaseKRVRenderer {
 public:
  // The shader keeps the address of mLight, the renderer's own copy, and so does not depend on the
  // caller's light. mLight is declared before mShader and is therefore built first; the height
  // field takes its size from the destination size the base class has set.
  LitPassRenderer(Host* host, BaseKeyFrame& key, const PixWorld& source, const PixWorld& destination,
                  const PixWorld* incoming, const KRVLight& light, const PassSettings& s)
      : BaseKRVRenderer(host, key, &source, &destination, false),
        mSettings(s),
        mLight(light),
        mShader(&source, &destination, &mLight, mResampler, mHighQuality, s.refraction, s.cutOut, s.cutOutLevel,
                s.scaleX, s.scaleY, mCompositionLights),
        mHeights(HeightsOf(source, mDstWidth, mDstHeight, s.height)),
        mIncoming(incoming) {
    // The transition needs a resampler for the second image, which must exist before the shader is
    // given it. The shader is then replaced as a whole, this time without cut-out and without
    // composition lights.
    if (incoming != nullptr) {
      CreateAlternateResampler(incoming);
      mShader = BlobRIP(&source, &destination, incoming, &mLight, mResampler, mAlternateResampler, mHighQuality,
                        s.refraction, false, 0.0f, s.scaleX, s.scaleY, nullptr);
    }
  }

  // Every job walks its own rows, through the form that names the job.
  bool GetSourceLoopRange(int32_t groupFirst, int32_t groupLast, int32_t* first, int32_t* last) override {
    *first = groupFirst;
    *last = groupLast;
    return true;
  }

  // Readies the group's job before its rows are drawn, as RenderLine asks for the shader by the
  // same group index.
  void InitTaskData(int32_t group) override { mJobs.Prepare(group); }

  void RenderLine(uint32_t line, int32_t, int32_t, KRVRenderLineSequence* sequence) override {
    // Fetching the shader by row is what ties the noise to the row number rather than to the rows
    // the job drew earlier.
    const BlobRIP& shader = mJobs.ForRow(sequence->mGroupIndex, int32_t(line));
    const int y = int(line), w = mDstWidth;
    const float* row = mHeights.data() + size_t(y) * size_t(w);
    // The top row uses itself as the row above, and the first column below uses itself as its left
    // neighbour. The height difference there is zero, and nothing is read from outside the field.
    const float* above = y > 0 ? row - w : row;
    const bool inSource = y < mSrcHeight;
    // The destination can be taller or wider than the source. Rows without source pixels get a
    // null pointer, and the pixel loop then shades a transparent pixel.
    const Pix* source = inSource ? mSource->Line(y).pixels : nullptr;
    const Pix* incoming = mIncoming != nullptr && y < int(mIncoming->GetHeight()) ? mIncoming->Line(y).pixels : nullptr;
    Pix* out = mDestination->Line(y).pixels;
    const float height = mSettings.height;
    // The height's size and sign travel separately. A height of 200 gives a zN of about 0.5 and
    // 100 about 1; the small term keeps a height of 0 from dividing by zero and gives about 100000
    // instead. A negative height turns kH to -1.
    const float zN = 1.0f / (std::fabs(height) / 100.0f + 0.00001f), kH = height < 0.0f ? -1.0f : 1.0f;
    for (int x = 0; x < w; ++x) {
      const float* h0 = row + x;
      const float* h1 = x > 0 ? h0 - 1 : h0;
      const float* h2 = above + x;
      const Pix here = source != nullptr && x < mSrcWidth ? source[x] : Pix::Transparent;
      switch (mSettings.shader) {
        case kCurrent:
          shader.BlobRIPRender(h0, h1, h2, x, y, &here, out + x, zN, kH, 1.0f, 0.0f, 1.0f, false);
          break;
        case kCompatibility:
          shader.BlobRIPRenderCompatibility(h0, h1, h2, x, y, &here, out + x, zN, kH, 1.0f, 0.0f, 1.0f, false,
                                                mHostDownsampleX, mHostDownsampleY, false);
          break;
        case kDuruzududo:
          shader.BlobRIPRenderDuruzududoCompatibility(h0, h1, h2, x, y, &here, out + x, zN, kH, 1.0f, 0.0f,
                                                          1.0f, false, mHostDownsampleX, mHostDownsampleY);
          break;
        case kTransition: {
          // The incoming image has its own bounds check, as its size is not taken to match the
          // source's.
          const Pix other = incoming != nullptr && x < int(mIncoming->GetWidth()) ? incoming[x] : Pix::Transparent;
          shader.BlobRIPTransitionRender(h0, h1, h2, x, y, &here, &other, out + x, zN);
          break;
        }
      }
    }
  }

  size_t JobCount() const { return mJobs.Count(); }

 private:
  PassSettings mSettings;
  KRVLight mLight;
  BlobRIP mShader;
  std::vector<float> mHeights;
  const PixWorld* mIncoming;
  // Members are built in the order they are declared, so this has to stay below the light and the
  // shader it is given.
  BlobRIPJobs mJobs{mLight, mShader};
};

PF_Err RenderLitPass(FilterShell& filter, const PixWorld& source, const PixWorld& destination) {
  BaseKeyFrame* key = filter.GetKeyFrame();
  if (key == nullptr) return PF_Err_INTERNAL_STRUCT_DAMAGED;
  PassSettings s;
  // Caps the popup at the last shader, so a larger value still gives a case the switch in
  // RenderLine knows.
  s.shader = Shader(std::min(int(filter.GetParameterPopup(kShaderID)), 3));
  s.refraction = key->GetParamValue(kRefractionID).Float();
  s.height = key->GetParamValue(kHeightID).Float();
  s.cutOut = key->GetParamValue(kCutOutID).Int() != 0;
  s.cutOutLevel = key->GetParamValue(kCutOutLevelID).Float();
  s.scaleX = filter.GetDownsampleX() / filter.GetPixelAspect();
  s.scaleY = filter.GetDownsampleY() * filter.GetFieldRenderingAspectY();

  LastRender& last = LastRendered();
  // Fills the shared record directly, so the tests see the very parameters the light on the next
  // line is built from, including the noise seed.
  KRVLightUI::InitializeLightParams(last.params, filter, source, s.scaleX, s.scaleY, false);
  const KRVLight light(last.params);
  // Declared before the renderer, which keeps a pointer to it, so it is destroyed after the
  // renderer.
  PixWorld incoming;
  if (s.shader == kTransition) {
    if (!incoming.Size(source, false)) return PF_Err_OUT_OF_MEMORY;
    Inverted(source, incoming);
  }
  LitPassRenderer renderer(filter.GetHost(), *key, source, destination, s.shader == kTransition ? &incoming : nullptr, light,
                           s);
  // The host's lights, when the box is checked, come with the renderer.
  last.hostLights = renderer.mCompositionLights != nullptr ? renderer.mCompositionLights->Count() : -1;
  KRVRenderProcess process(filter.GetHost(), &renderer);
  const bool stopped = process.Process();
  // Read after the process has run, because jobs are prepared group by group during it.
  last.jobs = int(renderer.JobCount());
  return stopped ? PF_Interrupt_CANCEL : PF_Err_NONE;
}

}  // namespace

// One record for the whole program, overwritten by each render; read it before rendering again.
LastRender& LastRendered() {
  static LastRender last;
  return last;
}

// Appends to the light group's rows, so the pass's controls come after them. It must run before
// the effect is created: the filter's constructor declares the descriptors and copies the rows.
void UseLitPass() {
  LitFilterSetup& setup = LitFilter();
  setup.rows.push_back(Row(kShaderID, "Shader", 4, kShaderItems));
  setup.rows.push_back(Row(kRefractionID, "Refraction"));
  setup.rows.push_back(Row(kHeightID, "Height"));
  setup.rows.push_back(Row(kCutOutID, "Cut Out"));
  setup.rows.push_back(Row(kCutOutLevelID, "Cut Out Level"));
  setup.ownDescriptions = {
      {kShaderID, ParamDescriptor(0u, kParamTypePopup, true)},
      {kRefractionID, ParamDescriptor(-1000.0f, 1000.0f, -100.0f, 100.0f, 10.0f, kParamTypeSlider, 0)},
      {kHeightID, ParamDescriptor(-1000.0f, 1000.0f, -200.0f, 200.0f, 100.0f, kParamTypeSlider, 0)},
      {kCutOutID, ParamDescriptor(0u, kParamTypeCheckbox, true)},
      {kCutOutLevelID, ParamDescriptor(0.0f, 1.0f, 0.5f, kParamTypeSlider, 0)},
  };
  setup.render = &RenderLitPass;
  // Clears the record, so a test that has not rendered yet cannot read the previous test's values.
  LastRendered() = LastRender{};
  // The renderers' area resamplers come from the resampling room.
  InstallResamplingServices();
}

testhost::HostProfile LitProfile() {
  testhost::HostProfile profile = testhost::HostProfile::AfterEffects();
  // Rows of the host's worlds are read as this build's Pix, so the world format has to match the
  // pixel type compiled in.
  profile.mWorldFormat = ModuleFormat();
  return profile;
}

}  // namespace littest
