/*
 * Turns a mode number into pixel code at compile time: Apply keeps the one branch for M, and
 * BlendMath<P> supplies the arithmetic of the pixel type. Modes that treat the colours alike pass
 * a lambda to EachColourLanes or EachColour; the others choose between whole pixels, build a new
 * alpha or hand both pixels to a BlendMath routine. Nothing carries over between calls except the
 * position of rand, which only the dissolve modes advance.
 */
#pragma once

#include <cmath>
#include <cstring>
#include <type_traits>

#include "pixelops/blend/BlendMath.h"
#include "pixelops/blend/PixelApplyMode.h"
#include "pixelops/blend/StdRand.h"

// The two-line form of mode M for one pixel pair: the bottom b is applied onto the top t,
// which receives the result. Unless a mode says otherwise only R, G and B are written.
namespace BlendModePixel {

template <typename P, typename F>
inline void EachColour(const P& b, P& t, F f) {
  using M = BlendMath<P>;
  using V = typename M::Value;
  t.red = M::Store(f(V(b.red), V(t.red)));
  t.green = M::Store(f(V(b.green), V(t.green)));
  t.blue = M::Store(f(V(b.blue), V(t.blue)));
}

// The same over all four channels of a float pixel at once where f takes FloatLanes (the
// alpha lane is computed and dropped); one channel at a time otherwise.
template <typename P, typename F>
inline void EachColourLanes(const P& b, P& t, F f) {
  if constexpr (std::is_same_v<P, PixFloat>) {
    FloatLanes bv, tv;
    std::memcpy(&bv, &b, sizeof bv);
    std::memcpy(&tv, &t, sizeof tv);
    // The top's alpha lane blended back in: one store of the whole pixel.
    using LaneMask = int32_t __attribute__((vector_size(16)));
    // The mask rests on alpha being the first float of PixFloat; with another member order a
    // colour would stay unblended and alpha would be overwritten.
    constexpr LaneMask kAlphaLane = {-1, 0, 0, 0};
    const FloatLanes r = kAlphaLane ? tv : f(bv, tv);
    std::memcpy(&t, &r, sizeof r);
  } else {
    EachColour(b, t, f);
  }
}

template <typename V>
inline V Magnitude(V x) {
  if constexpr (std::is_integral_v<V>) return x < 0 ? -x : x;
  else return x < 0.0f ? -x : x;
}

template <typename P, int M>
inline void Apply(const P& b, P& t, StdRand& rand) {
  using Math = BlendMath<P>;
  using V = typename Math::Value;
  constexpr V mid = Math::kMid;
  if constexpr (M == kApplyMaximum) {
    EachColourLanes(b, t, [](auto bv, auto tv) { return tv > bv ? tv : bv; });
  } else if constexpr (M == kApplyMinimum) {
    EachColourLanes(b, t, [](auto bv, auto tv) { return tv < bv ? tv : bv; });
  } else if constexpr (M == kApplyMultiply) {
    EachColourLanes(b, t, [](auto bv, auto tv) { return Math::Multiply(bv, tv); });
  } else if constexpr (M == kApplyScreen) {
    EachColourLanes(b, t, [](auto bv, auto tv) { return Math::Screen(bv, tv); });
  } else if constexpr (M == kApplyDifference) {
    EachColourLanes(b, t, [](auto bv, auto tv) { return Magnitude(tv - bv); });
  } else if constexpr (M == kApplyLighter) {
    // This copies the whole pixel, alpha too. In float a full green bottom sums to 150 and
    // replaces a full red top at 77.
    if (Math::LumaSum(b) > Math::LumaSum(t)) t = b;  // equal sums keep the top
  } else if constexpr (M == kApplyDarker) {
    if (Math::LumaSum(t) > Math::LumaSum(b)) t = b;
  } else if constexpr (M == kApplyScaleMultiply) {
    EachColourLanes(b, t, [](auto bv, auto tv) { return Math::ScaleMultiply(bv, tv); });
  } else if constexpr (M == kApplyScaleScreen) {
    EachColourLanes(b, t, [](auto bv, auto tv) { return Math::ScaleScreen(bv, tv); });
  } else if constexpr (M == kApplyDifferenceX2) {
    EachColourLanes(b, t, [](auto bv, auto tv) { return Math::DifferenceX2(bv, tv); });
  } else if constexpr (M == kApplyDifferenceX4) {
    EachColourLanes(b, t, [](auto bv, auto tv) { return Math::DifferenceX4(bv, tv); });
  } else if constexpr (M == kApplyAdd) {
    EachColourLanes(b, t, [](auto bv, auto tv) { return Math::Add(bv, tv); });
  } else if constexpr (M == kApplySubtract) {
    // Results below zero differ by depth: bottom 50 and top 20 wrap to 226 in 8 bits and 32738 in
    // 16 bits, while float folds 0.2 - 0.7 back to 0.5.
    EachColourLanes(b, t, [](auto bv, auto tv) { return Math::Subtract(bv, tv); });
  } else if constexpr (M == kApplyOverlay) {
    EachColourLanes(b, t, [](auto bv, auto tv) { return Math::Overlay(bv, tv); });
  } else if constexpr (M == kApplySoftLight) {
    EachColourLanes(b, t, [](auto bv, auto tv) { return Math::SoftLight(bv, tv); });
  } else if constexpr (M == kApplyHardLight) {
    EachColourLanes(b, t, [](auto bv, auto tv) { return Math::HardLight(bv, tv); });
  } else if constexpr (M == kApplyHue) {
    Math::Hue(b, t);
  } else if constexpr (M == kApplySaturation) {
    Math::Saturation(b, t);
  } else if constexpr (M == kApplyColor) {
    Math::Color(b, t);
  } else if constexpr (M == kApplyLuminosity) {
    Math::Luminosity(b, t);
  } else if constexpr (M == kApplyChannelNearerMid) {
    // Decided per channel, so the result can mix channels of both pixels; equal distances keep the
    // top. Float bottom 0.4 and top 0.9 lie 0.1 and 0.4 from mid, so 0.4 wins.
    EachColour(b, t, [](V bv, V tv) { return Magnitude(tv - mid) > Magnitude(bv - mid) ? bv : tv; });
  } else if constexpr (M == kApplyLumaFartherMid) {
    // One luma decides for the whole pixel, alpha included; the sum is scaled back first because
    // mid is on the scale of a channel.
    if (Magnitude(Math::SumToLuma(Math::LumaSum(b)) - mid) > Magnitude(Math::SumToLuma(Math::LumaSum(t)) - mid))
      t = b;
  } else if constexpr (M == kApplyUnsharp || M == kApplySubtractTop) {
    // Unsharp yields only the difference here; the sharpening is in Math::Unsharp, reached through
    // WithAmount.
    EachColourLanes(b, t, [](auto bv, auto tv) { return Math::NonNegative(bv - tv); });
  } else if constexpr (M == kApplySubtractBottom) {
    EachColourLanes(b, t, [](auto bv, auto tv) { return Math::NonNegative(tv - bv); });
  } else if constexpr (M == kApplyChannelFartherMid) {
    EachColour(b, t, [](V bv, V tv) { return Magnitude(bv - mid) > Magnitude(tv - mid) ? bv : tv; });
  } else if constexpr (M == kApplyLumaNearerMid) {
    if (Magnitude(Math::SumToLuma(Math::LumaSum(t)) - mid) > Magnitude(Math::SumToLuma(Math::LumaSum(b)) - mid))
      t = b;
  } else if constexpr (M == kApplyFiftyFiftyMix) {
    EachColourLanes(b, t, [](auto bv, auto tv) { return Math::FiftyFifty(bv, tv); });
  } else if constexpr (M == kApplyDissolve || M == kApplyDancingDissolve) {
    // One draw is used whichever way it falls. In float, alpha 0.4 keeps the top from a draw of
    // about 0.6001 upward and makes it opaque; below that the whole bottom is taken.
    if (Math::DissolveKeepsTop(rand.Draw(), t.alpha)) t.alpha = Math::Store(Math::kFull);
    else t = b;
  } else if constexpr (M == kApplySoftDissolve || M == kApplyDancingSoftDissolve) {
    if (Math::DissolveKeepsTop(rand.Draw(), t.alpha)) Math::KeepSoftDissolve(t);
    else t = b;
  } else if constexpr (M == kApplyAlphaMask) {
    // The new alpha has to be worked out before t = b overwrites the top's; the three masks below
    // keep the same order. In float, alphas 0.5 and 0.5 give 0.25.
    const auto a = Math::Store(Math::Product(b.alpha, t.alpha));
    t = b;
    t.alpha = a;
  } else if constexpr (M == kApplyLumaMask) {
    const auto a = Math::Store(Math::Product(Math::Product(Math::MaskLuma(t), t.alpha), b.alpha));
    t = b;
    t.alpha = a;
  } else if constexpr (M == kApplyInverseAlphaMask) {
    const auto a = Math::Store(Math::Product(Math::kFull - V(t.alpha), b.alpha));
    t = b;
    t.alpha = a;
  } else if constexpr (M == kApplyInverseLumaMask) {
    // A fully transparent top masks nothing: in float the inner product is 0 and the bottom's
    // alpha stays.
    const auto a = Math::Store(Math::Product(Math::kFull - Math::Product(Math::MaskLuma(t), t.alpha), b.alpha));
    t = b;
    t.alpha = a;
  } else if constexpr (M == kApplyAddAlpha) {
    // In float, top alpha 0.25 and bottom alpha 0.5 add to 0.75, with the colours weighted 1/3 and
    // 2/3. From a sum of 1 upward the top keeps its full weight and the bottom gets the rest.
    Math::AddAlpha(b, t);
  } else if constexpr (M == kApplyAddPremultiplied) {
    Math::AddPremultiplied(b, t);
  } else if constexpr (M == kApplyAnd) {
    // The float bit operations take single values, not lanes, so these three modes go through
    // EachColour.
    EachColour(b, t, [](V bv, V tv) { return Math::BitAnd(bv, tv); });
  } else if constexpr (M == kApplyOr) {
    EachColour(b, t, [](V bv, V tv) { return Math::BitOr(bv, tv); });
  } else if constexpr (M == kApplyXor) {
    EachColour(b, t, [](V bv, V tv) { return Math::BitXor(bv, tv); });
  } else {
    // Normal, the light-only alpha modes, the boost modes (carried out by the boost blends)
    // and unknown values leave the top as it is.
    static_assert(ApplyModeGroups::LeavesTop(M));
  }
}

}  // namespace BlendModePixel
