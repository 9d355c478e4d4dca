#include "lighting/LitTestFilter.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "image/PixWorld.h"
#include "image/render/BaseKRVRenderer.h"
#include "image/render/KRVRenderProcess.h"
#include "lighting/AELights.h"
#include "lighting/BlobRIP.h"
#include "lighting/KRVLightUI.h"
#include "params/KeyFrame.h"
#include "params/ParamDescription.h"
#include "params/ParamDescriptionSlots.h"
#include "params/ParamDescriptor.h"
#include "resample/ResamplingServices.h"
#include "shell/camera/AELight.h"
#include "shell/common/HostIdentification.h"
#include "shell/controls/AEControl.h"
#include "shell/controls/LayerControls.h"
#include "shell/entry/Dispatch.h"
#include "shell/params/ShellParamState.h"
#include "shell/registry/AERegistry.h"
#include "shell/render/RenderEntry.h"

namespace littest {

namespace {

using namespace lightgroup;

AEParamInfo Row(uint32_t id, const char* name, int64_t number = 0, const char* text = nullptr, int64_t flags = 0) {
  AEParamInfo row;
  row.mParamID = id;
  row.mName = name;
  row.mNumber = number;
  row.mText = text;
  row.mFlags = flags;
  return row;
}

// The group in the order the lit filters list it, then the filter's own controls.
const AEParamInfo kRows[] = {
    Row(kUseHostLightsID, "Use Host Lights", 0, nullptr, PF_ParamFlag_SUPERVISE),
    Row(kLightOnID, "Light/Shadow On", 0, nullptr, PF_ParamFlag_SUPERVISE),
    Row(kGeometryGroupID, "Light Geometry"),
    Row(kLightTypeID, "Light Type", 2, kLightTypeItems, PF_ParamFlag_SUPERVISE),
    Row(kElevationID, "Elevation"),
    Row(kDirectionID, "Direction"),
    Row(kPositionID, "Position"),
    Row(kGeometryGroupEndID, ""),
    Row(kPropertiesGroupID, "Light Properties"),
    Row(kIntensityID, "Light Intensity"),
    Row(kColorID, "Light Color"),
    Row(kAmbientID, "Ambient"),
    Row(kDiffuseID, "Diffuse"),
    Row(kSpecularID, "Specular"),
    Row(kSpecularSpreadID, "Specular Spread"),
    Row(kMetallicID, "Metallic"),
    Row(kNoiseID, "Noise"),
    Row(kPropertiesGroupEndID, ""),
    Row(kShaderID, "Shader", 4, kShaderItems),
    Row(kRefractionID, "Refraction"),
    Row(kHeightID, "Height"),
    Row(kCutOutID, "Cut Out"),
    Row(kCutOutLevelID, "Cut Out Level"),
};
constexpr int kRowCount = int(sizeof kRows / sizeof kRows[0]);

class LitTestFilter : public FilterShell {
 public:
  LitTestFilter() { InitParameterMap(*GetCurrentParamDescription(), 0); }
  const char* GetFilterName() const override { return "KRV Lit Test"; }
  int GetThumbnailId() override { return 0; }
  int GetNumberOfParams() const override { return 1 + kRowCount; }
  PF_OutFlags GetMyOutFlags() const override { return 0; }
  PF_OutFlags2 GetOutFlags2() const override { return PF_OutFlag2_I_USE_3D_LIGHTS; }
  PF_Err About(char*) const override { return 0; }

  PF_Err InitParamObjects() override {
    SetControl(0, new AEInputLayerControl(0));
    InitParamObjectArray(kRows, 1, kRowCount);
    return 0;
  }

  int MapControlID(short controlNumber) override {
    if (controlNumber < 1 || controlNumber > kRowCount) return controlNumber;
    return int(kRows[controlNumber - 1].mParamID);
  }

  void InitParameterMap(ParamDescription& map, unsigned flags) override {
    map.Declare(kShaderID, ParamDescriptor(0u, kParamTypePopup, true));
    map.Declare(kRefractionID, ParamDescriptor(-1000.0f, 1000.0f, -100.0f, 100.0f, 10.0f, kParamTypeSlider, 0));
    map.Declare(kHeightID, ParamDescriptor(-1000.0f, 1000.0f, -200.0f, 200.0f, 100.0f, kParamTypeSlider, 0));
    map.Declare(kCutOutID, ParamDescriptor(0u, kParamTypeCheckbox, true));
    map.Declare(kCutOutLevelID, ParamDescriptor(0.0f, 1.0f, 0.5f, kParamTypeSlider, 0));
    KRVLightUI::InitParameterMap(map, LightDefaults(), 0);
    FilterShell::InitParameterMap(map, flags);
  }

  PF_Err HandleUserChangedSupervisorParameter() override {
    KRVLightUI::HandleUserChangedSupervisorParameter(ParamState().mParamCopy.data(), GetParamUtilsSuite(), *this,
                                                     kKRVLightFollowsCheckbox);
    return 0;
  }

  PF_Err Render(const PixWorld& source, const PixWorld& destination) override;
};

FilterShell* CreateLitFilter() { return new LitTestFilter(); }

// Luminance in fractions of full, times the height percentage.
std::vector<float> HeightsOf(const PixWorld& source, int width, int height, float percent) {
  std::vector<float> heights(size_t(width) * size_t(height), 0.0f);
  const int w = std::min(width, int(source.GetWidth())), h = std::min(height, int(source.GetHeight()));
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
  LitPassRenderer(Host* host, BaseKeyFrame& key, const PixWorld& source, const PixWorld& destination,
                  const PixWorld* incoming, const KRVLight& light, const AELights* hostLights, const PassSettings& s)
      : BaseKRVRenderer(host, key, &source, &destination, false),
        mSettings(s),
        mLight(light),
        mShader(&source, &destination, &mLight, mResampler, mHighQuality, s.refraction, s.cutOut, s.cutOutLevel,
                s.scaleX, s.scaleY, hostLights),
        mHeights(HeightsOf(source, mDstWidth, mDstHeight, s.height)),
        mIncoming(incoming) {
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

  void InitTaskData(int32_t group) override {
    if (mJobs.size() <= size_t(group)) mJobs.resize(size_t(group) + 1);
    mJobs[size_t(group)] = std::make_unique<Job>(Job{mLight, mShader});
    mJobs[size_t(group)]->shader.UseLight(&mJobs[size_t(group)]->light);
  }

  void RenderLine(uint32_t line, int32_t, int32_t, KRVRenderLineSequence* sequence) override {
    Job& job = *mJobs[size_t(sequence->mGroupIndex)];
    job.light.SeedForRow(int32_t(line));
    const int y = int(line), w = mDstWidth;
    const float* row = mHeights.data() + size_t(y) * size_t(w);
    const float* above = y > 0 ? row - w : row;
    const bool inSource = y < mSrcHeight;
    const Pix* source = inSource ? mSource->Line(y).pixels : nullptr;
    const Pix* incoming = mIncoming != nullptr && y < int(mIncoming->GetHeight()) ? mIncoming->Line(y).pixels : nullptr;
    Pix* out = mDestination->Line(y).pixels;
    const float height = mSettings.height;
    const float zN = 1.0f / (std::fabs(height) / 100.0f + 0.00001f), kH = height < 0.0f ? -1.0f : 1.0f;
    for (int x = 0; x < w; ++x) {
      const float* h0 = row + x;
      const float* h1 = x > 0 ? h0 - 1 : h0;
      const float* h2 = above + x;
      const Pix here = source != nullptr && x < mSrcWidth ? source[x] : Pix::Transparent;
      switch (mSettings.shader) {
        case kCurrent:
          job.shader.BlobRIPRender(h0, h1, h2, x, y, &here, out + x, zN, kH, 1.0f, 0.0f, 1.0f, false);
          break;
        case kCompatibility:
          job.shader.BlobRIPRenderCompatibility(h0, h1, h2, x, y, &here, out + x, zN, kH, 1.0f, 0.0f, 1.0f, false,
                                                mHostDownsampleX, mHostDownsampleY, false);
          break;
        case kDuruzududo:
          job.shader.BlobRIPRenderDuruzududoCompatibility(h0, h1, h2, x, y, &here, out + x, zN, kH, 1.0f, 0.0f,
                                                          1.0f, false, mHostDownsampleX, mHostDownsampleY);
          break;
        case kTransition: {
          const Pix other = incoming != nullptr && x < int(mIncoming->GetWidth()) ? incoming[x] : Pix::Transparent;
          job.shader.BlobRIPTransitionRender(h0, h1, h2, x, y, &here, &other, out + x, zN);
          break;
        }
      }
    }
  }

  size_t JobCount() const { return mJobs.size(); }

 private:
  struct Job {
    KRVLight light;
    BlobRIP shader;
  };
  PassSettings mSettings;
  KRVLight mLight;
  BlobRIP mShader;
  std::vector<float> mHeights;
  const PixWorld* mIncoming;
  std::vector<std::unique_ptr<Job>> mJobs;
};

PF_Err LitTestFilter::Render(const PixWorld& source, const PixWorld& destination) {
  BaseKeyFrame* key = GetKeyFrame();
  if (key == nullptr) return PF_Err_INTERNAL_STRUCT_DAMAGED;
  PassSettings s;
  s.shader = Shader(std::min(int(GetParameterPopup(kShaderID)), 3));
  s.refraction = key->GetParamValue(kRefractionID).Float();
  s.height = key->GetParamValue(kHeightID).Float();
  s.cutOut = key->GetParamValue(kCutOutID).Int() != 0;
  s.cutOutLevel = key->GetParamValue(kCutOutLevelID).Float();
  s.scaleX = GetDownsampleX() / GetPixelAspect();
  s.scaleY = GetDownsampleY() * GetFieldRenderingAspectY();

  LastRender& last = LastRendered();
  KRVLightUI::InitializeLightParams(last.params, *this, source, s.scaleX, s.scaleY, false);
  const KRVLight light(last.params);
  std::unique_ptr<AELights> hostLights;
  last.hostLights = -1;
  if (SupportsAELights() && key->GetParamValue(kUseHostLightsID).Int() != 0) {
    std::vector<AELight> lights;
    GetAELights(lights, 10000, 0, 0, true);
    hostLights = std::make_unique<AELights>(lights, *key, 1.0f / s.scaleX, 1.0f / s.scaleY);
    last.hostLights = hostLights->Count();
  }
  PixWorld incoming;
  if (s.shader == kTransition) {
    if (!incoming.Size(source, false)) return PF_Err_OUT_OF_MEMORY;
    Inverted(source, incoming);
  }
  LitPassRenderer renderer(GetHost(), *key, source, destination, s.shader == kTransition ? &incoming : nullptr, light,
                           hostLights.get(), s);
  KRVRenderProcess process(GetHost(), &renderer);
  const bool stopped = process.Process();
  last.jobs = int(renderer.JobCount());
  return stopped ? PF_Interrupt_CANCEL : PF_Err_NONE;
}

PF_PixelFormat ModuleFormat() {
  return kBuildBitsPerPixel == 32   ? PF_PixelFormat_ARGB32
         : kBuildBitsPerPixel == 64 ? PF_PixelFormat_ARGB64
                                    : PF_PixelFormat_ARGB128;
}

}  // namespace

KRVLightParamInitData& LightDefaults() {
  static KRVLightParamInitData defaults;
  return defaults;
}

LastRender& LastRendered() {
  static LastRender last;
  return last;
}

void RegisterLitFilter() {
  // The module's one-time start-up installs the shell's hooks; run it before adding a filter.
  sAEFilterMgr()->Init();
  ResetHostIdentification();
  AERegistry::RegisterFilter(kLitFilterId, &CreateLitFilter, nullptr);
  PurgeDesciptionArray();
  InitDesciptionArray(kParamDescriptionSlotCount);
  SetCurrentParamDesciption(kLitFilterId, true, true);
  InstallRenderEntryHooks();
  // The renderers' area resamplers come from the resampling room.
  InstallResamplingServices();
}

HostedLit::HostedLit(testhost::HostProfile profile)
    : module(&KrvMultifilterEntry, &KrvMain),
      host((profile.mWorldFormat = ModuleFormat(), std::move(profile))),
      effect((host.UseModule(module), host.AddEffect(kLitFilterId))),
      dispatcher(effect) {}

int HostedLit::IndexOf(uint32_t id) const {
  const testhost::ParamStore& params = effect.Params();
  for (int i = 1; i < params.Count(); ++i)
    if (uint32_t(params.Declared(i).uu.id) == id) return i;
  return 0;
}

void HostedLit::BindSource(const testhost::LayerSource& layer) {
  effect.Params().BindLayer(0, std::make_shared<testhost::LayerSource>(layer));
}

}  // namespace littest
