/*
 * Builds the region and matte choosers of a frame and draws what they choose as a viewable image.
 * The choosers' weights combine as a product: the first one that matters writes the mask or map,
 * and the next one scales it. A chooser of every pixel would multiply by one, so it is left out.
 * The view mode decides between a plain mask, the source with unchosen pixels tinted red, and the
 * untouched matte source.
 */
#include "chooser/FilterPixelChoosers.h"

#include "chooser/AESplineRenderer.h"
#include "chooser/PixelChooserSetup.h"
#include "host/Host.h"

namespace {

constexpr auto kWhite = BuildTraits::kWhite;
constexpr Pix kOpaqueWhite{{kWhite, kWhite, kWhite, kWhite}};
constexpr Pix kOpaqueBlack{{kWhite, 0, 0, 0}};
constexpr Pix kOpaqueRed{{kWhite, kWhite, 0, 0}};

// The box moved to start at (0, 0): top 10 and bottom 110 become 0 and 100.
ShortRect WholeOf(const PixWorld& out) {
  const ShortRect box = out.Box();
  return ShortRect{0, 0, short(box.bottom - box.top), short(box.right - box.left)};
}

// s + (red - s) x (1 - w) / 2 per channel: unchosen pixels half red, chosen ones unchanged.
Pix TintUnchosen(const Pix& s, MapCell w) {
#if defined(KRV_BUILD_FLOAT)
  const float t = (1.0f - w) * 0.5f;
  const auto mix = [t](float a, float b) { return a + (b - a) * t; };
#else
  const int32_t t = kMapCellFull - std::clamp<int32_t>(w, 0, kMapCellFull);  // twice the move, on 1024
  using C = BuildTraits::Channel;
  // A green of 200 at weight 512 has t = 512 and moves by -200 x 512 / 2048 = -50, to 150; at
  // weight 0 it ends at 100.
  const auto mix = [t](C a, C b) { return C(int32_t(a) + ((int32_t(b) - int32_t(a)) * t) / (2 * kMapCellFull)); };
#endif
  Pix r;
  // Alpha is mixed too, so an unchosen transparent pixel becomes half opaque and its tint shows.
  r.alpha = mix(s.alpha, kOpaqueRed.alpha);
  r.red = mix(s.red, kOpaqueRed.red);
  r.green = mix(s.green, kOpaqueRed.green);
  r.blue = mix(s.blue, kOpaqueRed.blue);
  return r;
}

}  // namespace

FilterPixelChoosers::FilterPixelChoosers(Host* host, const PixWorld& world, PixelChooserSetup& setup)
    : mWorld(world), mViewMode(setup.mViewMode), mIntensity(setup.mIntensity) {
  const uint8_t fields = host && host->GetFieldRendering() ? 1 : 0;
  // Only the region chooser gets the path renderer, as a borrowed pointer; with one set, it
  // chooses by the mask path whatever mode its settings name.
  mChoosers[0] = std::make_unique<PixelChooser>(fields, setup.mRegionParms, world, host, mIntensity, setup.mSpline.get());
  mChoosers[1] = std::make_unique<PixelChooser>(fields, setup.mMatteParms, world, host, mIntensity, nullptr);
}

FilterPixelChoosers::~FilterPixelChoosers() = default;

void FilterPixelChoosers::MaskPixelChooser(const PixWorld& out) {
  const ShortRect a = out.Box(), b = mWorld.Box();
  if (a.top != b.top || a.left != b.left || a.bottom != b.bottom || a.right != b.right) return;
  switch (mViewMode) {
    case kViewOff:
    case kViewChosen: {
      PixelChooser* choosers[2] = {mChoosers[0].get(), mChoosers[1].get()};
      MakePixelChooserMask(choosers, 2, out);
      break;
    }
    case kViewMaskUnchosen: {
      const int height = b.bottom - b.top, width = b.right - b.left;
      ChannelProcessMap map(height, width, false, true);
      Region()->MakeProcessMap(false, &map);
      // Must follow the region's pass, which writes the map that this call scales.
      if (!Matte()->mAllPixels) Matte()->ScaleProcessMap(false, &map);
      const int rows = std::min(height, map.Rows()), columns = std::min(width, map.Columns());
      for (int y = 0; y < rows; ++y) {
        const PixLine source = mWorld.Line(y), target = out.Line(y);
        if (!source.pixels || !target.pixels) continue;
        const MapCell* w = map.Row(y);
        for (int x = 0; x < columns; ++x) target.pixels[x] = TintUnchosen(source.pixels[x], w[x]);
      }
      break;
    }
    case kViewMatteSource:
      mWorld.CopyTo(out);
      break;
    default:
      break;
  }
}

void MakePixelChooserMask(PixelChooser** choosers, int count, const PixWorld& out) {
  bool drawn = false;
  for (int i = 0; i < count; ++i) {
    PixelChooser* c = choosers[i];
    if (!c || c->mAllPixels) continue;
    // The first chooser overwrites out and later ones multiply into it, so old content of out
    // never reaches the mask.
    if (drawn) {
      c->MultiplyOutputMask(out);
    } else {
      c->MakeOutputMask(out);
      drawn = true;
    }
  }
  if (!drawn) out.Fill(WholeOf(out), kOpaqueWhite);
}

void PixelChooser::MakeOutputMask(const PixWorld& out) {
  // The two constant modes never get a map from EnsureOwnMap(), so they are filled in directly.
  if (mMode == kChooseAll) {
    out.Fill(WholeOf(out), kOpaqueWhite);
  } else if (mMode == kChooseNothing) {
    out.Fill(WholeOf(out), kOpaqueBlack);
  } else {
    EnsureOwnMap();
    if (mOwnMap) mOwnMap->TranslateTo(out, false, nullptr);
  }
}

void PixelChooser::MultiplyOutputMask(const PixWorld& out) {
  // Gives a chooser of nothing a map of zeros, which turns the image black. A chooser of
  // everything still has no map, and out stays as it was.
  EnsureScalingMap();
  if (!mOwnMap) return;
  const int rows = std::min(mOwnMap->Rows(), int(out.GetHeight()));
  const int columns = std::min({mWidth, mOwnMap->Columns(), int(out.GetWidth())});
  for (int y = 0; y < rows; ++y) {
    Pix* p = out.Line(y).pixels;
    if (!p) return;
    const MapCell* w = mOwnMap->Row(y);
    for (int x = 0; x < columns; ++x) {
#if defined(KRV_BUILD_FLOAT)
      p[x].red *= w[x];
      p[x].green *= w[x];
      p[x].blue *= w[x];
#else
      using C = BuildTraits::Channel;
      // Clamping to 0..1024 lets the shift by 10 stand for a division: 200 at weight 512 becomes
      // 100. Alpha is left alone, so the mask stays opaque.
      const int32_t k = std::clamp<int32_t>(w[x], 0, kMapCellFull);
      p[x].red = C((int32_t(p[x].red) * k) >> 10);
      p[x].green = C((int32_t(p[x].green) * k) >> 10);
      p[x].blue = C((int32_t(p[x].blue) * k) >> 10);
#endif
    }
  }
}
