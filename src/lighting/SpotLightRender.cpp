// The spot light's line rendering: the passes of a strip of rows, the row driver that makes a
// row's light values, and the two row renderers.
#include <algorithm>
#include <cstdint>

#include "image/PixWorld.h"
#include "lighting/SpotLight.h"
#include "pixelops/processmap/ProcessMap.h"
#include "pixelops/rows/RowRoutines.h"

namespace {

enum Pass : uint32_t { kGelMapPass = 0, kLightMapPass = 1, kRenderPass = 2, kRenderMapPass = 3 };

bool HasRows(const PixWorld* world, int row, int width) {
  return world != nullptr && world->GetBaseAddress() != nullptr && row >= 0 && row < int(world->GetHeight()) &&
         int(world->GetWidth()) >= width;
}

// A map's cells read as light values: the same bits in every build (the integer builds' map
// cells are signed, the light values unsigned).
SpotLight::LightValue* LightRow(ProcessMap& map, int row) {
  return reinterpret_cast<SpotLight::LightValue*>(map.Row(row));
}

}  // namespace

void SpotLight::AlphaFromLight(Pix* p, const LightValue* light, int n) {
  // The row routine takes light in 256ths, the 8-bit scale; the 16-bit light's full is 32768.
#if defined(KRV_BUILD_16BIT)
  for (int i = 0; i < n; ++i) {
    p[i].alpha = BuildTraits::Channel((uint64_t(p[i].alpha) * std::min<uint32_t>(light[i], 32768u)) >> 15);
  }
#else
  SetAlphaFromLight(p, light, n);
#endif
}

const Pix* SpotLight::SecondLayerRow(int row) const {
  return HasRows(mSecondLayer, row, mWidth) ? mSecondLayer->Line(row).pixels : nullptr;
}

bool SpotLight::MapFits(const ProcessMap* map) const {
  return map != nullptr && map->Rows() == mHeight && map->Columns() == mWidth;
}

void SpotLight::RenderStrip(LongRect& rows, uint32_t pass, SimpleRenderLineSequence* job) {
  const int task = job != nullptr ? int(job->mGroupIndex) : 0;
  if (pass == kGelMapPass) {
    // The gel map has a corner row more than the image: row r bounds pixel rows r - 1 and r.
    const auto lit = [this](int r) { return r >= 0 && r < mHeight && LineLit(r); };
    const int bottom = std::min(int(rows.bottom), mHeight + 1);
    for (int r = std::max(int(rows.top), 0); r < bottom; ++r) {
      if (lit(r) || lit(r - 1)) MakeGelDistortionMapLine(r);
    }
    return;
  }
  if (pass == kLightMapPass && !MapFits(mLightMap)) return;
  if (pass == kRenderMapPass && !MapFits(mRenderMap)) return;
  const int bottom = std::min(int(rows.bottom), mHeight);
  for (int r = std::max(int(rows.top), 0); r < bottom; ++r) {
    switch (pass) {
      case kLightMapPass:
        if (LineLit(r)) {
          MakeLightValues(r, LightRow(*mLightMap, r), nullptr, nullptr);
          mLightMap->SetLine(mAmbientLevel, r, 0, LineFirst(r));
          mLightMap->SetLine(mAmbientLevel, r, LineEnd(r), mLightMap->Columns());
        } else {
          mLightMap->SetLine(mAmbientLevel, r);
        }
        break;
      case kRenderPass:
        RenderLineMP(uint32_t(r), task);
        break;
      case kRenderMapPass:
        if (mGeneralPath) RenderLineGeneral(r, LightRow(*mRenderMap, r), nullptr);
        else RenderLineDefault(r, LightRow(*mRenderMap, r));
        break;
      default:
        return;
    }
  }
}

void SpotLight::RenderLineMP(uint32_t row, int task) {
  if (task < 0 || task >= kTasks || !mTaskReady[task] || int(row) >= mHeight) return;
  const int r = int(row);
  LightValue* light = mLightLines[task].get();
  const bool edgeLight = mEnabled && HasEdgeLight();
  LightValue* edge = edgeLight ? mEdgeLines[task].get() : nullptr;
  Pix* colors = edgeLight ? mColorLines[task].get() : nullptr;
  if (LineLit(r)) {
    MakeLightValues(r, light, edge, nullptr);
    if (mLightSource == 4) MatteLightValues(r, light, edge);
    if (edgeLight) {
      MixLight(light, mLightColor, edge, colors, std::max(LineFirst(r), 0), std::min(LineEnd(r), mWidth));
    }
  }
  if (mGeneralPath) RenderLineGeneral(r, light, colors);
  else RenderLineDefault(r, light);
}

// A row's source and destination pixels and its lit span within the width.
struct SpotLight::RowPixels {
  const Pix* src = nullptr;
  Pix* dst = nullptr;
  int first = 0;
  int end = 0;
};

bool SpotLight::RenderOutsideOfRow(int row, bool general, RowPixels& p) const {
  if (!HasRows(mSource, row, mWidth) || !HasRows(mDestination, row, mWidth)) return false;
  p.src = mSource->Line(row).pixels;
  p.dst = mDestination->Line(row).pixels;
  const bool lit = LineLit(row);
  p.first = lit ? std::clamp(LineFirst(row), 0, mWidth) : mWidth;
  p.end = lit ? std::clamp(LineEnd(row), p.first, mWidth) : mWidth;
  auto outside = [&](int from, int n) {
    if (general) RenderOutsideSpanGeneral(p.src + from, p.dst + from, n, lit);
    else RenderOutsideSpanDefault(p.src + from, p.dst + from, n);
  };
  if (!lit) {
    outside(0, mWidth);
    return false;
  }
  outside(0, p.first);
  outside(p.end, mWidth - p.end);
  return true;
}

void SpotLight::RenderLineDefault(int row, LightValue* light) {
  RowPixels p;
  if (!RenderOutsideOfRow(row, false, p)) return;
  ApplyLightColorDefault(p.src + p.first, p.src + p.end, p.dst + p.first, light + p.first);
  if (mAlphaFromLight) AlphaFromLight(p.dst + p.first, light + p.first, p.end - p.first);
}

void SpotLight::RenderLineGeneral(int row, LightValue* light, const Pix* colors) {
  RowPixels p;
  if (!RenderOutsideOfRow(row, true, p)) return;
  const int first = p.first, end = p.end;
  const Pix* layer2 = SecondLayerRow(row);
  const Pix* s = p.src + first;
  const Pix* sEnd = p.src + end;
  Pix* d = p.dst + first;
  LightValue* l = light + first;
  // The per-pixel colours: the matte's (kind 2), the gel's (kind 1) or the caller's; without
  // them (a gel with no image) the light's own colour.
  const Pix* c = nullptr;
  if (mLightSource == 2 && mColorFromPixels) {
    ApplyLightFromMatte(s, sEnd, d, l, row);
  } else {
    if (mLightSource == 1 && mColorFromPixels) {
      if (mQuality == 0 || mPlacedIn3D) {
        if (mGelImage && HasRows(mGelImage.get(), row, mWidth)) c = mGelImage->Line(row).pixels + first;
      } else if (mGelLines.size() >= size_t(mWidth) * size_t(row + 1)) {
        Pix* g = mGelLines.data() + size_t(row) * size_t(mWidth);
        MakeGelLine(g, row);
        c = g + first;
      }
    } else if (colors != nullptr) {
      c = colors + first;
    }
    if (c != nullptr && layer2 != nullptr) ApplyLightFromPixelsSecondLayer(layer2 + first, s, sEnd, d, l, c);
    else if (c != nullptr) ApplyLightFromPixels(s, sEnd, d, l, c);
    else if (layer2 != nullptr) ApplyLightColorSecondLayer(layer2 + first, s, sEnd, d, l);
    else ApplyLightColorGeneral(s, sEnd, d, l);
  }
  if (mAlphaFromLight) AlphaFromLight(d, l, end - first);
}
