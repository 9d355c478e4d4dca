#include "filters/transition/twister/TwisterRenderer.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>

#include "filters/transition/common/TransitionParamIds.h"
#include "filters/transition/twister/TwisterIds.h"
#include "host/Host.h"
#include "image/BuildPixel.h"
#include "image/PixWorld.h"
#include "image/PixWorldAccessor.h"
#include "params/BaseKeyFrame.h"
#include "resample/area/AreaResample.h"

namespace TwisterFilterNS {

namespace {

constexpr float kPi = 3.14159265358979f;
// The largest float below 1000: the stretch of a cross-section seen edge-on.
constexpr float kEdgeOnStretch = 999.99994f;

// v inside [low, high]; not a number gives `fallback`.
float Limit(float v, float low, float high, float fallback) {
  if (std::isnan(v)) return fallback;
  return std::clamp(v, low, high);
}

// Row `row` of an image counted from the top, bottom-up images included.
inline Pix* TopDownRow(const PixWorld& world, int32_t row) {
  const long index = world.IsBottomUp() ? world.GetHeight() - 1 - row : row;
  return reinterpret_cast<Pix*>(static_cast<uint8_t*>(world.GetBaseAddress()) + index * world.GetRowBytes());
}

using Channel = PixelTraits<Pix>::Channel;

// A colour channel scaled by k (front faces) or moved toward white by k (back faces); the
// integer builds round to the nearest level and saturate.
inline Channel Darken(Channel v, float k) {
  if constexpr (BuildTraits::kIsInteger) {
    return Channel(std::clamp(float(v) * k + 0.5f, 0.0f, float(BuildTraits::kWhite)));
  } else {
    return v * k;
  }
}
inline Channel Lighten(Channel v, float k) {
  if constexpr (BuildTraits::kIsInteger) {
    const float white = float(BuildTraits::kWhite);
    return Channel(std::clamp(float(v) + (white - float(v)) * k + 0.5f, 0.0f, white));
  } else {
    return v + (1.0f - v) * k;
  }
}

void Shade(Pix& p, const Twist& w, float k) {
  if (w.face == Twist::kFront) {
    if (k >= 1.0f) return;
    if (k <= 0.0f) {
      p.red = p.green = p.blue = 0;
      return;
    }
    p.red = Darken(p.red, k);
    p.green = Darken(p.green, k);
    p.blue = Darken(p.blue, k);
  } else {
    if (!(k > 0.0f)) return;
    if (k >= 1.0f) {
      p.red = p.green = p.blue = Channel(BuildTraits::kWhite);
      return;
    }
    p.red = Lighten(p.red, k);
    p.green = Lighten(p.green, k);
    p.blue = Lighten(p.blue, k);
  }
}

}  // namespace

TwistFrame MakeTwistFrame(const TwisterParams& p, int32_t width, int32_t height, const PixWorld* back) {
  TwistFrame t;
  // At least one unit each way, so the corners never fall on one point across the axis.
  const float W = float(std::max<int64_t>(1, int64_t(std::min(double(width) / double(p.mScaleX), 1e9))));
  const float H = float(std::max<int64_t>(1, int64_t(std::min(double(height) / double(p.mScaleY), 1e9))));
  t.cx = p.mCenterX;
  t.cy = p.mCenterY;
  t.ux = std::cos(p.mTheta);
  t.uy = std::sin(p.mTheta);
  t.nx = -t.uy;
  t.ny = t.ux;
  const float corners[4][2] = {{0.0f, 0.0f}, {W, 0.0f}, {W, H}, {0.0f, H}};
  float nmin = 0, nmax = 0, umin = 0, umax = 0;
  for (int i = 0; i < 4; ++i) {
    const float dx = corners[i][0] - t.cx, dy = corners[i][1] - t.cy;
    const float n = t.nx * dx + t.ny * dy, u = t.ux * dx + t.uy * dy;
    nmin = i == 0 ? n : std::min(nmin, n);
    nmax = i == 0 ? n : std::max(nmax, n);
    umin = i == 0 ? u : std::min(umin, u);
    umax = i == 0 ? u : std::max(umax, u);
  }
  t.nmin = nmin;
  t.length = nmax - nmin;
  t.acrossScale = 2.0f / (umax - umin);
  if (back != nullptr) {
    t.offsetX = 0.5f * (float(back->GetWidth()) / p.mScaleX - W);
    t.offsetY = 0.5f * (float(back->GetHeight()) / p.mScaleY - H);
  }
  return t;
}

Twist TwistAt(const TwistFrame& t, float done, float x, float y) {
  Twist w;
  const float dx = x - t.cx, dy = y - t.cy;
  const float a = t.ux * dx + t.uy * dy, b = t.nx * dx + t.ny * dy;
  w.across = a;
  const float D = t.length;
  const float Y = (b - t.nmin) + D - 2.0f * done * D;
  if (Y >= D) return w;
  float q = 1.0f;
  if (Y <= 0.0f) {
    w.face = Twist::kBack;
  } else {
    const float P = -std::cos(kPi * Y / D);
    if (std::fabs(P) < 0.001f) {
      q = kEdgeOnStretch;
      w.face = Twist::kFront;
    } else {
      q = 1.0f / P;
      if (q == 1.0f) return w;
      w.face = q > 0.0f ? Twist::kFront : Twist::kBack;
      if (q < 0.0f) q = -q;
    }
  }
  w.q = q;
  w.sx = t.cx + a * q * t.ux + b * t.nx;
  w.sy = t.cy + a * q * t.uy + b * t.ny;
  if (w.face == Twist::kBack) {
    w.sx += t.offsetX;
    w.sy += t.offsetY;
  }
  return w;
}

float ShadeFactor(const TwistFrame& t, const Twist& w) {
  const float g = 1.0f - 1.0f / w.q;
  const float s = 3.0f * w.across * t.acrossScale * g;
  return w.face == Twist::kFront ? 1.0f - s : -s;
}

TwisterRenderer::TwisterRenderer(Host* host, BaseKeyFrame& keyFrame, const PixWorld& source,
                                 const PixWorld& destination, TwisterParams& params)
    : BaseRenderer(host, keyFrame), mSource(source), mDestination(destination), mParams(params) {
  auto value = [&](uint32_t id) { return keyFrame.GetParamValue(id).Float(); };
  TwisterParams& p = mParams;
  p.mShading = keyFrame.GetParamValue(kShadingID).Int() != 0;
  const float fx = Limit(value(kCenterID), 0.0f, 1.0f, 0.5f), fy = Limit(value(kCenterID + 1), 0.0f, 1.0f, 0.5f);
  p.mCenterX = fx * float(destination.GetWidth()) / p.mScaleX;
  p.mCenterY = fy * float(destination.GetHeight()) / p.mScaleY;
  const float axis = Limit(value(kAxisID), -35999.0f, 35999.0f, -120.0f);
  p.mTheta = float((double(axis) + 180.0) * 3.141592653589793 / 180.0);
  float done = float(1.0 - 0.01 * double(value(transitionparams::kPercentDoneID)));
  p.mDone = std::isnan(done) ? 0.0f : std::clamp(done, 0.0f, 1.0f);
  p.mHighQuality = host != nullptr && host->GetQuality() == 2;
}

void TwisterRenderer::Render() {
  const TwisterParams& p = mParams;
  if (p.mDone < 0.00001f) {
    mSource.CopyTo(mDestination);
    return;
  }
  const PixWorld* back = p.mBackLayer;
  if (p.mDone > 0.99999f) {
    if (back == nullptr) return;
    if (back->GetWidth() == mDestination.GetWidth() && back->GetHeight() == mDestination.GetHeight()) {
      back->CopyTo(mDestination);
      return;
    }
  }
  GenericXYProcess process(GetHost(), &mSource, &mDestination, false, 0);
  TwisterPass pass(GetHost(), &mSource, &mDestination, p, 0);
  process.Process(pass, kModeRowBlocks);
}

TwisterPass::TwisterPass(Host* host, const PixWorld* source, const PixWorld* destination, const TwisterParams& params,
                         int)
    : BaseGenericXYPass(source, destination, host), mParams(params) {
  try {
    mResampler = std::make_unique<AreaResample>(host, *source, true);
    mAccessor = std::make_unique<PixWorldAccessor>(*source);
    if (params.mBackLayer != nullptr) {
      mBackResampler = std::make_unique<AreaResample>(host, *params.mBackLayer, true);
      mBackAccessor = std::make_unique<PixWorldAccessor>(*params.mBackLayer);
    }
    // Neither layer changes while the pass reads it: the boxes over wholly opaque rows are
    // summed without weighting each pixel by its alpha (the same pixels, less work).
    if (params.mHighQuality) {
      mResampler->KeepRowOpacity();
      if (mBackResampler != nullptr) mBackResampler->KeepRowOpacity();
    }
  } catch (const std::bad_alloc&) {
    throw int(4);
  }
}

TwisterPass::~TwisterPass() = default;

void TwisterPass::RenderBlock(ShortRect&, int32_t) {
  if (mDestination == nullptr || mDestination->GetBaseAddress() == nullptr || mSource->GetBaseAddress() == nullptr)
    return;
  // The rows are handed out in small runs as the jobs come free, so a job on a busy core
  // holds up no others; a pixel does not depend on which job renders it.
  const int32_t height = int32_t(mDestination->GetHeight());
  for (;;) {
    const int32_t top = mNextRow.fetch_add(kRowsPerClaim, std::memory_order_relaxed);
    if (top >= height) return;
    RenderRows(top, std::min(height, top + kRowsPerClaim));
  }
}

void TwisterPass::RenderRows(int32_t top, int32_t bottom) {
  const TwisterParams& p = mParams;
  const int32_t width = int32_t(mDestination->GetWidth());
  const int32_t sourceWidth = int32_t(mSource->GetWidth()), sourceHeight = int32_t(mSource->GetHeight());
  const TwistFrame t = MakeTwistFrame(p, sourceWidth, sourceHeight, p.mBackLayer);
  const float sx = p.mScaleX, sy = p.mScaleY, isx = p.mInverseScaleX, isy = p.mInverseScaleY;
  const float ac = std::fabs(std::cos(p.mTheta)), as = std::fabs(std::sin(p.mTheta));
  for (int32_t row = top; row < bottom; ++row) {
    Pix* out = TopDownRow(*mDestination, row);
    const Pix* in = row < sourceHeight ? TopDownRow(*mSource, row) : nullptr;
    const float y = float(row) * isy;
    for (int32_t x = 0; x < width; ++x) {
      const Twist w = TwistAt(t, p.mDone, float(x) * isx, y);
      if (w.face == Twist::kCopy) {
        out[x] = in != nullptr && x < sourceWidth ? in[x] : Pix::Transparent;
        continue;
      }
      const bool front = w.face == Twist::kFront;
      if (!front && p.mBackLayer == nullptr) continue;
      const float bx = w.sx * sx, by = w.sy * sy;
      Pix sample;
      if (p.mHighQuality) {
        const float stretch = 1.0f - w.q;
        const float hw = std::min(std::fabs(ac * stretch) + 0.5f, 64.0f);
        const float hh = std::min(std::fabs(as * stretch) + 0.5f, 64.0f);
        (front ? *mResampler : *mBackResampler).ResamplePix(bx + 0.5f, by + 0.5f, hw, hh, sample);
      } else {
        sample = (front ? *mAccessor : *mBackAccessor).Pixel(bx, by);
      }
      if (p.mShading) Shade(sample, w, ShadeFactor(t, w));
      out[x] = sample;
    }
  }
}

}  // namespace TwisterFilterNS
