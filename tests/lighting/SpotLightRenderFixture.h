// A 2D spot light over the test picture, rendered pass by pass through the line jobs, and a
// reference for pass 2 that lights each pixel by the row rules from the light's own values
// of the row: the matte's luminance, the edge light, the outside-span table, the family each
// path uses, the colour alpha, the partial-alpha correction and the alpha from the light.
#pragma once

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "SpotLightApplyReference.h"
#include "SpotLightFixture.h"
#include "image/queue/QueueTestSupport.h"
#include "image/render/SimpleMPRenderer.h"
#include "testhost/TestPicture.h"

namespace spotrender {

using namespace spotlighttest;
using Value = SpotLight::LightValue;
constexpr int kWidth = 720;
constexpr int kHeight = 486;

// Alpha comes first in the arguments. Input is clamped to 0..1 and integer builds round to
// nearest, so 0.5 with a white of 255 becomes 128.
inline Pix FromFloat(double a, double r, double g, double b) {
  auto ch = [](double v) {
    v = std::clamp(v, 0.0, 1.0);
    if constexpr (kInteger) return BuildTraits::Channel(std::lround(v * BuildTraits::kWhite));
    else return BuildTraits::Channel(v);
  };
  Pix p;
  p.alpha = ch(a), p.red = ch(r), p.green = ch(g), p.blue = ch(b);
  return p;
}

template <typename F>
void Fill(PixWorld& world, F pixel) {
  // The callback takes the column first, then the row. Only the visible width is written, so any
  // padding at the end of a row is left alone.
  for (int y = 0; y < int(world.GetHeight()); ++y) {
    Pix* row = world.Line(y).pixels;
    for (int x = 0; x < int(world.GetWidth()); ++x) row[x] = pixel(x, y);
  }
}

// The test picture: colour bars, gradients, a soft alpha edge and a transparent area.
inline void FillTestPicture(PixWorld& world) {
  const int w = int(world.GetWidth()), h = int(world.GetHeight());
  Fill(world, [&](int x, int y) {
    const PF_PixelFloat p = testhost::TestPicturePixel(w, h, x, y);
    return FromFloat(p.alpha, p.red, p.green, p.blue);
  });
}

// A gel or matte: coloured checks with alpha steps, opaque white and clear squares among them.
inline void FillGel(PixWorld& world) {
  // Squares are 24 pixels wide and the white test wins where both tests match, as at square (0,
  // 0). Clear squares keep a grey colour under zero alpha, so a path that ignored alpha would
  // show. Square (1, 0) gets alpha 1, red 5/7, green 0 and blue 1/4.
  Fill(world, [](int x, int y) {
    const int cx = x / 24, cy = y / 24;
    if ((cx + cy) % 7 == 0) return FromFloat(1, 1, 1, 1);
    if ((cx + 2 * cy) % 11 == 0) return FromFloat(0, 0.5, 0.5, 0.5);
    const double a = ((cx * 3 + cy) % 4 + 1) / 4.0;
    return FromFloat(a, ((cx * 5) % 8) / 7.0, ((cy * 3) % 8) / 7.0, ((cx + cy) % 5) / 4.0);
  });
}

inline void FillSecondLayer(PixWorld& world) {
  // Even rows are half transparent and odd rows opaque. The divisors repeat kWidth and kHeight as
  // literals, so a change of frame size has to be made here too.
  Fill(world, [](int x, int y) { return FromFloat(0.5 + (y % 2) * 0.5, x / 720.0, y / 486.0, ((x + y) % 97) / 96.0); });
}

// Tests fill this by position, so a new field belongs at the end, with a default.
struct Case {
  std::string name;
  int kind = 0;            // light source
  bool secondLayer = false;
  int edgeMode = 0;        // 0: no edge light
  bool alphaFromLight = false;
  float ambient = 100, cut = 0;
  // 1 to 20 choose a blend, 21 subtracts the light from alpha and 22 adds it; the reference treats
  // any other number as mode 0.
  int mode = 3;
  float mix = 256;
  float bias = 0;          // negative: a ring
  int quality = 2;
  float intensity = 256;   // 256: up to twice full light under the light
};

class Frame {
 public:
  explicit Frame(const Case& c) : mCase(c), mScene(kWidth, kHeight), mLayer(kWidth, kHeight) {
    FillTestPicture(mScene.mSource);
    FillGel(mScene.mGel);
    FillSecondLayer(mLayer);
    LightApplyDataBlock p = Apply(c.intensity);
    p.mColor = FromFloat(1, 1.0, 0.85, 0.6);
    p.mLightSource = c.kind;
    p.mAlphaFromLight = c.alphaFromLight;
    p.mAmbient = c.ambient;
    p.mAmbientCut = c.cut;
    p.mMode = c.mode;
    p.mMix = c.mix;
    SpotLightDataBlock s = Spot(60, 0.3f, c.bias);
    s.mQuality = c.quality;
    FindEdgesDataBlock edges = EdgesOn();
    edges.mEdgeMode = c.edgeMode;
    edges.mEdgeColor = FromFloat(1, 0.2, 0.4, 1.0);
    // Null pointers, not flags, tell the light that there is no edge light or no second layer.
    mLight = mScene.Make(s, p, c.edgeMode != 0 ? &edges : nullptr, c.secondLayer ? &mLayer : nullptr);
    if (auto* map = const_cast<ProcessMap*>(mLight->EdgeMap())) {
      for (int y = 0; y < map->Rows(); ++y) {
        for (int x = 0; x < map->Columns(); ++x) {
          // Blocks of 8 by 8 cells step through five levels from 0 to full: cell (8, 8) gives (1 +
          // 1) % 5 = 2, which is half of kMapCellFull.
          const double e = ((x / 8 + y / 8) % 5) / 4.0;
          map->Set(y, x, MapCell(e * kMapCellFull));
        }
      }
    }
  }

  // Runs one pass over the whole frame on the line jobs of the given number of workers.
  void Render(uint32_t pass, unsigned long workers = 16) {
    // The scope has to stay alive until Process returns, since it holds the worker count for the
    // run.
    ProcessorScope scope(workers);
    SimpleRenderProcess process(&mScene.mHost, mLight.get(), false, false, 1, false);
    process.Process(pass, kStyleStrip);
  }

  std::vector<Pix> Output() const {
    std::vector<Pix> out;
    for (int y = 0; y < kHeight; ++y) {
      const Pix* row = mScene.mDestination.Line(y).pixels;
      out.insert(out.end(), row, row + kWidth);
    }
    return out;
  }
  // The fill is neither transparent nor black, so a pixel that a pass fails to write stands out
  // from one it cleared.
  void ClearOutput() { Fill(mScene.mDestination, [](int, int) { return FromFloat(0.25, 0.75, 0.5, 0.125); }); }

  SpotLight& Light() { return *mLight; }
  Scene& GetScene() { return mScene; }

  // Pass 2 by the rules, pixel by pixel.
  std::vector<Pix> Reference() {
    // Light values, gel samples and edge mixing come from the light under test, so an error in
    // those would appear on both sides of a comparison. What is checked is how they are combined
    // with the pixels.
    SpotLight& L = *mLight;
    const Case& c = mCase;
    std::vector<Pix> out(size_t(kWidth) * kHeight);
    const bool edgeOn = L.mEnabled && L.HasEdgeLight();
    const bool general = L.mGeneralPath;
    // Ambient 100 with no cut leaves the surroundings as they are, and the alpha modes never
    // darken them.
    const bool darken = (c.ambient != 100 || c.cut != 0) && c.mode != 21 && c.mode != 22;
    const int kind = L.mLightSource;
#if defined(KRV_BUILD_FLOAT)
    spotref::Light ref;
    ref.colour = {L.mLightColor.red, L.mLightColor.green, L.mLightColor.blue};
    ref.mix = c.mix;
    ref.ambient = c.ambient / 100.0;
    // The cut is a share of the ambient, not of full light: ambient 50 and cut 40 give 0.4 * 0.5 =
    // 0.2.
    ref.cut = c.cut / 100.0 * ref.ambient;
#else
    spotref::IntLight ref;
    ref.colour = L.mLightColor;
    ref.mix = int64_t(c.mix);
    ref.unlit = L.mUnlitLevels;
#endif
    for (int y = 0; y < kHeight; ++y) {
      std::vector<Value> light(kWidth, 0), edge(kWidth, 0);
      Pix opaqueBlack{};
      opaqueBlack.alpha = BuildTraits::kWhite;
      std::vector<Pix> colours(kWidth, opaqueBlack);
      const bool lit = L.LineLit(y);
      // An unlit row gets first = end = kWidth, which sends every pixel to Outside. The lower
      // bound on end keeps an inverted span empty.
      const int first = lit ? std::clamp(L.LineFirst(y), 0, kWidth) : kWidth;
      const int end = lit ? std::clamp(L.LineEnd(y), first, kWidth) : kWidth;
      // Kinds 2 and 4 read the gel at the pixel's own position; only kind 1 projects it.
      const Pix* gel = mScene.mGel.Line(y).pixels;
      if (lit) {
        L.MakeLightValues(y, light.data(), edgeOn ? edge.data() : nullptr, nullptr);
        if (kind == 4) {
          for (int x = first; x < end; ++x) {
            // The matte dims the spot and the edge light alike, and must do so before MixLight
            // combines them.
            light[size_t(x)] = Matte(gel[x], light[size_t(x)]);
            edge[size_t(x)] = Matte(gel[x], edge[size_t(x)]);
          }
        }
        if (edgeOn) L.MixLight(light.data(), L.mLightColor, edge.data(), colours.data(), first, end);
      }
      const Pix* src = mScene.mSource.Line(y).pixels;
      const Pix* layer2 = c.secondLayer ? mLayer.Line(y).pixels : nullptr;
      Pix* dst = out.data() + size_t(y) * kWidth;
      for (int x = 0; x < kWidth; ++x) {
        const Pix& s = src[x];
        if (x < first || x >= end) {
          dst[x] = Outside(s, general, lit, darken);
          continue;
        }
        Value l = light[size_t(x)];
        // Null means the light's single colour. Gel kinds are tested first, so the mixed edge
        // colours are used only for the other kinds, and only on the general path.
        const Pix* colour = nullptr;
        // Declared outside the branches because colour may point to it until the pixel is
        // finished.
        Pix gelColour;
        if (kind == 2) {
          colour = &gel[x];
        } else if (kind == 1) {
          // The projected gel at best quality, else sampled per pixel.
          gelColour = L.mQuality == 0 ? L.mGelImage->Line(y).pixels[x] : L.GelPixel(y, x);
          colour = &gelColour;
        } else if (edgeOn && general) {
          colour = &colours[size_t(x)];
        }
        const Pix t = layer2 != nullptr ? layer2[x] : Pix{};
        const int m = c.mode >= 1 && c.mode <= 20 ? c.mode : 0;
        Pix d;
        if (colour != nullptr) {
          // The colour's alpha scales the light first, so the blend, the correction and the alpha
          // from light all see the reduced value. A fully clear gel pixel thus counts as unlit.
          l = ScaledByAlpha(l, colour->alpha);
          d = Lit(layer2 != nullptr ? spotref::kVariableSecondLayer : spotref::kVariable, m, ref, s, t, l, *colour);
          d = Corrected(d, l, s, *colour);
        } else if (c.mode == 21 || c.mode == 22) {
          d = AlphaMode(c.mode, s, l);
        } else {
          const spotref::Family f =
              !general ? spotref::kDefault : (layer2 != nullptr ? spotref::kSecondLayer : spotref::kGeneral);
          d = Corrected(Lit(f, m, ref, s, t, l, L.mLightColor), l, s, L.mLightColor);
        }
        // Done last, so it multiplies the alpha that the blend or alpha mode produced, not the
        // source's.
        if (c.alphaFromLight) d.alpha = AlphaTimesLight(d.alpha, l);
        dst[x] = d;
      }
    }
    return out;
  }

 private:
#if defined(KRV_BUILD_FLOAT)
  template <typename R>
  static Pix Lit(spotref::Family f, int m, const R& ref, const Pix& s, const Pix& t, Value l, const Pix& c) {
    const lightref::Pixel p = spotref::Lit(f, m, ref, {s.alpha, s.red, s.green, s.blue},
                                           {t.alpha, t.red, t.green, t.blue}, l, {c.red, c.green, c.blue});
    Pix d;
    d.alpha = float(p.a), d.red = float(p.r), d.green = float(p.g), d.blue = float(p.b);
    return d;
  }
  static Value Matte(const Pix& p, Value l) {
    // The weights are 77, 150 and 29 over 256, the same as in the integer builds, and add up to 1.
    return l * (float(0.30078125 * p.red + 0.5859375 * p.green + 0.11328125 * p.blue) * p.alpha);
  }
  static Value ScaledByAlpha(Value l, float a) { return a < 1 ? l * a : l; }
  static Pix Corrected(Pix d, Value l, const Pix& s, const Pix& c) {
    const double a = s.alpha;
    if (l == 0 || !(a < 1)) return d;
    // w is how much of the lit result survives against the light's colour. With a = 0.5 and l =
    // 0.25 it is 0.5 + 0.5 * 0.75 * 0.25 / 0.5 = 0.6875; once l reaches a it is just a, and at
    // zero alpha only the colour remains.
    const double w = a == 0 ? 0 : (a > l ? a + (1 - a) * (1 - std::min<double>(l, 1)) * (a - l) / a : a);
    d.red = float(c.red + w * (d.red - c.red));
    d.green = float(c.green + w * (d.green - c.green));
    d.blue = float(c.blue + w * (d.blue - c.blue));
    return d;
  }
  static Pix AlphaMode(int mode, const Pix& s, Value l) {
    Pix d = s;
    if (l != 0) d.alpha = mode == 21 ? (s.alpha > l ? s.alpha - l : 0.0f) : std::min(s.alpha + l, 1.0f);
    return d;
  }
  static float AlphaTimesLight(float a, Value l) { return a * l; }
  static Pix Darkened(const Pix& s, double level) {
    Pix d = s;
    d.red = float(s.red * level), d.green = float(s.green * level), d.blue = float(s.blue * level);
    return d;
  }
#else
  template <typename R>
  static Pix Lit(spotref::Family f, int m, const R& ref, const Pix& s, const Pix& t, Value l, const Pix& c) {
    return spotref::Lit(f, m, ref, s, t, l, c);
  }
  static Value Matte(const Pix& p, Value l) {
    const uint64_t sum = 77ull * p.red + 150ull * p.green + 29ull * p.blue;
    if (spotref::k8Bit) {
      // Multiplying by 32897 and shifting by 15 turns the division by 256 into nearly one by 255.
      // White at alpha 128 gives 65280, then 32640, then 32768, exactly half the light after the
      // last shift.
      const uint64_t m = p.alpha != 255 ? (((sum * p.alpha) >> 8) * 32897) >> 15 : sum;
      return Value((m * l) >> 16);
    }
    uint64_t g = sum >> 7;
    if (p.alpha < 32768) g = (g * p.alpha) >> 15;
    // The shifts drop the light's two lowest bits: under opaque white g is 65536, so 1003 becomes
    // 250 * 8192 >> 11 = 1000.
    return Value(((uint64_t(l) >> 2) * (g >> 3)) >> 11);
  }
  static Value ScaledByAlpha(Value l, uint32_t a) {
    // Opaque is tested apart because 255 / 256 would dim the light slightly.
    if (spotref::k8Bit) return a != 255 ? Value((uint64_t(a) * l) >> 8) : l;
    return a < 32768 ? Value((uint64_t(a) * l) >> 15) : l;
  }
  static Pix Corrected(Pix d, Value l, const Pix& s, const Pix& c) {
    // Integer builds call the light's own pull, so here the reference decides only when it
    // applies: lit pixels that are not opaque.
    if (l != 0 && s.alpha < BuildTraits::kWhite) SpotLight::PullTowardColour(d, l, s, c);
    return d;
  }
  static Pix AlphaMode(int mode, const Pix& s, Value l) {
    Pix d = s;
    // Signed, so that a light larger than the alpha goes below zero instead of wrapping.
    const int64_t a = s.alpha;
    if (l != 0) d.alpha = decltype(d.alpha)(spotref::Channel(mode == 21 ? a - int64_t(l) : a + int64_t(l)));
    return d;
  }
  static BuildTraits::Channel AlphaTimesLight(uint32_t a, Value l) {
    const uint64_t top = uint64_t(spotref::kTop);
    // Light above kTop counts as kTop here, while the float build multiplies without a cap.
    return BuildTraits::Channel((uint64_t(a) * std::min<uint64_t>(l, top)) >> spotref::kShift);
  }
  static Pix Darkened(const Pix& s, double level) {
    // The level is in 256ths: ambient 30 becomes 76, and a channel of 200 gives 200 * 76 >> 8 =
    // 59.
    const int64_t f = int64_t(level);
    Pix d = s;
    d.red = decltype(d.red)(spotref::Channel((s.red * f) >> 8));
    d.green = decltype(d.green)(spotref::Channel((s.green * f) >> 8));
    d.blue = decltype(d.blue)(spotref::Channel((s.blue * f) >> 8));
    return d;
  }
#endif

  // Outside the lit span, the whole row when it is unlit.
  Pix Outside(const Pix& s, bool general, bool lit, bool darken) const {
    if (!general) return mCase.alphaFromLight ? Pix::Transparent : s;
    if (mCase.alphaFromLight) {
      // Only a lit row with no darkening keeps its colour under the zero alpha; every other case
      // clears the pixel entirely.
      if (lit && !darken) {
        Pix d = s;
        d.alpha = 0;
        return d;
      }
      return Pix::Transparent;
    }
    if (!darken) return s;
    // The cut plays no part in the level, though a cut alone is enough to get here.
    const double level = kInteger ? std::trunc(mCase.ambient * 2.56) : mCase.ambient / 100.0;
    // Black is written directly rather than by multiplying, since zero times an infinite float
    // channel is not a number.
    if (level == 0) {
      Pix d{};
      d.alpha = s.alpha;
      return d;
    }
    return Darkened(s, level);
  }

  Case mCase;
  Scene mScene;
  PixWorld mLayer;
  // Declared last, so the light is destroyed before the scene and the layer it was made from.
  std::unique_ptr<SpotLight> mLight;
};

}  // namespace spotrender
