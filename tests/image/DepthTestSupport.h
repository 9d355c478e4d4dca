#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include <memory>

#include "image/ImageView.h"
#include "image/PixWorld.h"
#include "image/XIImageNative.h"
#include "image/PixelTraits.h"

// Helpers for tests that run the same case over the three pixel types.
using AllPixelTypes = ::testing::Types<PixFloat, Pix32, Pix64>;

template <typename P>
P MakePix(double a, double r, double g, double b) {
  // Fractions of full scale, rounded for the integer types.
  using C = typename PixelTraits<P>::Channel;
  auto c = [](double v) -> C {
    if constexpr (PixelTraits<P>::kIsInteger) return C(v * double(PixelTraits<P>::kWhiteLevel) + 0.5);
    else return C(v);
  };
  P p;
  p.alpha = c(a);
  p.red = c(r);
  p.green = c(g);
  p.blue = c(b);
  return p;
}

template <typename P>
bool SamePixel(const P& x, const P& y) {
  return x.alpha == y.alpha && x.red == y.red && x.green == y.green && x.blue == y.blue;
}

// A heap image of P pixels with an optional row padding, viewed as an ImageView.
template <typename P>
struct TestImage {
  long width, height, rowBytes;
  std::vector<uint8_t> bytes;
  TestImage(long w, long h, long padBytes = 0)
      : width(w), height(h), rowBytes(w * long(sizeof(P)) + padBytes), bytes(size_t(rowBytes * h), 0) {}
  ImageView View() {
    return ImageView{bytes.data(), rowBytes, width, height, PixelTraits<P>::kBitsPerPixel};
  }
  P& At(long x, long y) { return reinterpret_cast<P*>(bytes.data() + y * rowBytes)[x]; }
};

// A world viewing native storage of any depth; the storage outlives the world.
struct WrappedNative {
  std::unique_ptr<XIImageNative> image;
  PixWorld world;
  WrappedNative(long depth, long w, long h)
      : image(new XIImageNative(depth, w, h)), world(static_cast<const XIImage*>(image.get())) {}
  template <typename P>
  P& At(long x, long y) {
    return reinterpret_cast<P*>(static_cast<uint8_t*>(image->GetBaseAddress()) + y * image->GetRowBytes())[x];
  }
};
