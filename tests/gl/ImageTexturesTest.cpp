#define GL_GLEXT_PROTOTYPES 1
#include <GL/gl.h>
#include <GL/glext.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <thread>
#include <vector>

#include "gl/GLDrawTarget.h"
#include "gl/GLPixelImage.h"
#include "gl/GLTestImage.h"
#include "gl/GLTextureRead.h"
#include "gl/GLWorkerSupport.h"
#include "gl/draw/DefaultState.h"
#include "gl/draw/Formats.h"
#include "gl/draw/Primitives.h"
#include "gl/draw/TextureCopies.h"
#include "gl/runtime/Errors.h"
#include "gl/state/State.h"
#include "gl/texture/ImageTextures.h"

using namespace OGL_KRV6_AE;
using gltest::Rgba;

namespace {

// An 8-bit ARGB image whose pixel at (x, y), y counted from the bottom row, is
// (alpha 255, x, y, 7).
gltest::PixelImage Distinct(int w, int h, bool bottomUp) {
  gltest::PixelImage image(w, h, 32, 32, 255, bottomUp);
  for (int y = 0; y < h; ++y) {
    const int row = bottomUp ? y : h - 1 - y;
    for (int x = 0; x < w; ++x) {
      image.At<std::uint8_t>(x, row, 0) = 255;
      image.At<std::uint8_t>(x, row, 1) = std::uint8_t(x);
      image.At<std::uint8_t>(x, row, 2) = std::uint8_t(y);
      image.At<std::uint8_t>(x, row, 3) = 7;
    }
  }
  return image;
}

// Draws the texture (applied on unit 0) over a w x h float target and reads it back.
std::vector<Rgba> Show(const Texture& texture, int w, int h) {
  gltest::DrawTarget out(w, h, false);
  RasterProjection(float(w), float(h));
  glDisable(GL_BLEND);
  ActivateTextureUnit(GL_TEXTURE0);
  texture.Apply();
  sPlane.Draw(0, 0, float(w), float(h), 0);
  auto pixels = out.Read();
  SetDefault();
  return pixels;
}

}  // namespace

TEST(GLImageTextures, ASubImageShowsItsRegionInEitherRowOrder) {
  gltest::RunOnWorker([] {
    for (const bool bottomUp : {true, false}) {
      const gltest::PixelImage image = Distinct(40, 30, bottomUp);
      SubImageTexture texture(&image);
      EXPECT_EQ(texture.Width(), 40);
      texture.SetRegion(Region(5, 7, 20, 10));
      EXPECT_EQ(texture.Width(), 20);
      const auto pixels = Show(texture, 20, 10);
      for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 20; ++x) {
          const Rgba& p = pixels[std::size_t(y) * 20 + x];
          ASSERT_NEAR(p[0] * 255, 5 + x, 0.5) << bottomUp << " " << x << "," << y;
          ASSERT_NEAR(p[1] * 255, 7 + y, 0.5) << bottomUp << " " << x << "," << y;
          ASSERT_NEAR(p[2] * 255, 7, 0.5);
        }
      // The same region again keeps it loaded; a region differing in validity only does not.
      EXPECT_TRUE(texture.IsLoaded());
      texture.SetRegion(Region(5, 7, 20, 10));
      EXPECT_TRUE(texture.IsLoaded());
      Region invalid(5, 7, 20, 10);
      invalid.valid = false;
      texture.SetRegion(invalid);
      EXPECT_FALSE(texture.IsLoaded());
    }
    // ImageTexture shows the whole image.
    const gltest::PixelImage image = Distinct(16, 8, false);
    ImageTexture whole(&image);
    const auto pixels = Show(whole, 16, 8);
    EXPECT_NEAR(pixels[std::size_t(7) * 16 + 15][0] * 255, 15, 0.5);
    EXPECT_NEAR(pixels[std::size_t(7) * 16 + 15][1] * 255, 7, 0.5);
  });
}

TEST(GLImageTextures, WithoutImageASubImageIsTransparentAndKeepsItsBuffer) {
  gltest::RunOnWorker([] {
    SubImageTexture texture;
    EXPECT_EQ(texture.Width(), 2048);
    const auto pixels = Show(texture, 8, 8);
    for (const Rgba& p : pixels) ASSERT_EQ(p, (Rgba{0, 0, 0, 0}));
    TextureBuffer* first = texture.ColorBuffer();
    ASSERT_NE(first, nullptr);
    // Setters keep the buffer held, even for a larger region later.
    const gltest::PixelImage small = Distinct(10, 10, true);
    texture.SetImage(&small);
    EXPECT_EQ(texture.Width(), 10);
    EXPECT_EQ(texture.ColorBuffer(), first);
    const gltest::PixelImage large = Distinct(1500, 900, true);
    texture.SetImage(&large);
    EXPECT_EQ(texture.ColorBuffer(), first);
    // A mask multiplies alpha: half the mask transparent.
    gltest::PixelImage mask(10, 10, 32, 32, 255, true);
    for (int y = 0; y < 10; ++y)
      for (int x = 0; x < 10; ++x) mask.At<std::uint8_t>(x, y, 0) = x < 5 ? 0 : 255;
    texture.SetImage(&small);
    texture.SetMask(&mask);
    const auto masked = Show(texture, 10, 10);
    EXPECT_EQ(masked[std::size_t(3) * 10 + 2][3], 0.0f);
    EXPECT_EQ(masked[std::size_t(3) * 10 + 8][3], 1.0f);
  });
}

TEST(GLImageTextures, AlphaAndBorderTextures) {
  gltest::RunOnWorker([] {
    AlphaTexture none;
    EXPECT_THROW(none.Load(), OpenGLError);
    gltest::PixelImage alpha = Distinct(12, 6, false);
    AlphaTexture texture(&alpha);
    EXPECT_NO_THROW(texture.Apply());
    EXPECT_NE(texture.ColorBuffer(), nullptr);
    EXPECT_TRUE(texture.IsLoaded());
    // A 100 x 50 image in a transparent one-pixel frame.
    const gltest::PixelImage image = Distinct(100, 50, true);
    BorderTexture border(&image);
    EXPECT_EQ(border.GetWidth(), 102);
    EXPECT_EQ(border.GetHeight(), 52);
    border.Apply();
    const auto pixels = gltest::ReadTexture(border, 102, 52);
    for (int y = 0; y < 52; ++y)
      for (int x = 0; x < 102; ++x) {
        const Rgba& p = pixels[std::size_t(y) * 102 + x];
        const bool frame = x == 0 || y == 0 || x == 101 || y == 51;
        if (frame) {
          ASSERT_EQ(p, (Rgba{0, 0, 0, 0})) << x << "," << y;
        } else {
          ASSERT_NEAR(p[0] * 255, x - 1, 0.5) << x << "," << y;
          ASSERT_NEAR(p[1] * 255, y - 1, 0.5) << x << "," << y;
        }
      }
    BorderTexture empty(nullptr);
    EXPECT_THROW(empty.Load(), OpenGLError);
    TiledImageTexture tiled;
    EXPECT_THROW(tiled.Load(), Error);
  });
}

TEST(GLImageTextures, TiledSizesArePowersOfTwo) {
  struct Case {
    std::uint32_t n, size;
  };
  for (const Case c : {Case{1, 32}, Case{10, 32}, Case{15, 32}, Case{16, 16}, Case{24, 16}, Case{25, 32},
                       Case{32, 32}, Case{48, 32}, Case{49, 64}, Case{64, 64}, Case{1080, 1024}, Case{1920, 2048}})
    EXPECT_EQ(TiledTexture::PowerOfTwo(c.n), c.size) << c.n;
  gltest::RunOnWorker([] {
    struct Size {
      int w, h, pw, ph;
    };
    for (const Size s : {Size{10, 24, 32, 16}, Size{1920, 1080, 2048, 1024}, Size{48, 49, 32, 64}}) {
      TiledTexture t;
      t.Resize(s.w, s.h, GL_RGBA, GL_UNSIGNED_BYTE);
      EXPECT_EQ(t.GetWidth(), s.pw);
      EXPECT_EQ(t.GetHeight(), s.ph);
      EXPECT_EQ(t.Key().target, unsigned(GL_TEXTURE_2D));
      EXPECT_TRUE(t.Key().exact);
      EXPECT_EQ(t.Type(), Texture::GetBestType());
    }
    // A tiled image stretched to 32 x 32 repeats: coordinates past 1 wrap.
    const gltest::PixelImage image = Distinct(20, 20, true);
    TiledImageTexture tiled(&image);
    tiled.SetMipMapped(1);
    tiled.Apply();
    GLint minFilter = 0, wrap = 0;
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, &minFilter);
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, &wrap);
    EXPECT_EQ(minFilter, GL_LINEAR_MIPMAP_LINEAR);
    EXPECT_EQ(wrap, GL_REPEAT);
    Texture::Disable();
  });
}

TEST(GLImageTextures, MultiImageSlotsKeepToTheBudgetAndApplyByIndex) {
  gltest::RunOnWorker([] {
    // Three, fifteen and sixteen full-HD images (not loaded): 2048 x 1024 x 16 bytes each.
    std::vector<gltest::TestImage> hd;
    for (int i = 0; i < 16; ++i) hd.emplace_back(1920, 1080, 32);
    std::vector<const XIImage*> list;
    for (const auto& image : hd) list.push_back(&image);
    MultiImageTexture multi;
    for (const auto& [count, kept] : {std::pair{3, 3u}, std::pair{15, 15u}, std::pair{16, 15u}}) {
      multi.SetImages(list.data(), count, false, nullptr);
      EXPECT_EQ(multi.GetTextureCount(), kept) << count;
    }
    // A first image alone over the budget makes no slots.
    gltest::TestImage huge(16383, 16383, 32);
    const XIImage* hugeList[] = {&huge};
    multi.SetImages(hugeList, 1, false, nullptr);
    EXPECT_EQ(multi.GetTextureCount(), 0u);
    EXPECT_EQ(multi.ApplyTexture(0, false), -1);
    // Ten small images with pixels.
    std::vector<gltest::PixelImage> small;
    for (int i = 0; i < 10; ++i) small.push_back(Distinct(8, 8, true));
    std::vector<const XIImage*> smallList;
    for (const auto& image : small) smallList.push_back(&image);
    multi.SetImages(smallList.data(), 3, true, nullptr);
    ASSERT_EQ(multi.GetTextureCount(), 3u);
    EXPECT_EQ(multi.ApplyTexture(5, false), 2);
    EXPECT_EQ(multi.ApplyTexture(-1, false), -1);  // a negative index applies nothing
    EXPECT_EQ(multi.ApplyTexture(-4, false), -1);
    EXPECT_TRUE(multi.Slot(2)->IsLoaded());
    multi.SetImages(smallList.data(), 10, false, nullptr);
    int both[] = {3, 7, 9};
    multi.InitializeImages(smallList.data(), 10);
    multi.PreSelectTextures(both, 3);
    EXPECT_EQ(multi.ApplyTexture(7, true), 1);
    int without[] = {3, 9};
    multi.PreSelectTextures(without, 2);
    EXPECT_EQ(multi.ApplyTexture(7, true), -1);
    multi.Reset();
    EXPECT_EQ(multi.Slot(1)->ColorBuffer(), nullptr);
    multi.Finalize();
    EXPECT_EQ(multi.ApplyTexture(0, false), -1);
    Texture::Disable();
  });
}

TEST(GLImageTextures, NoisePlacementComesFromTheSeedAndLeavesTheHostsRandAlone) {
  std::srand(1234);
  const int first = std::rand(), second = std::rand();
  std::srand(1234);
  gltest::RunOnWorker([] {
    NoiseTexture a(77), b(77), c(78);
    EXPECT_EQ(a.Translation().x, b.Translation().x);
    EXPECT_EQ(a.Rotation().z, b.Rotation().z);
    EXPECT_NE(a.Translation().x, c.Translation().x);
    for (const NoiseTexture* t : {&a, &c}) {
      for (float v : {t->Translation().x, t->Translation().y, t->Translation().z}) {
        EXPECT_GE(v, 0.0f);
        EXPECT_LT(v, 1.0f);
      }
      for (float v : {t->Rotation().x, t->Rotation().y, t->Rotation().z}) {
        EXPECT_GE(v, 0.0f);
        EXPECT_LT(v, 360.0f);
      }
    }
    a.Load();
    for (unsigned char byte : NoiseTexture::sMap) ASSERT_LE(byte, 254);
    const unsigned name = NoiseTexture::sName;
    EXPECT_NE(name, 0u);
    EXPECT_TRUE(glIsTexture(name));
    {
      NoiseTexture gone(5);
      gone.Load();
    }
    // Destroying one deletes the shared name; the next load makes a new one.
    EXPECT_EQ(NoiseTexture::sName, 0u);
    b.Load();
    EXPECT_NE(NoiseTexture::sName, 0u);
    EXPECT_TRUE(glIsTexture(NoiseTexture::sName));
    glDisable(GL_TEXTURE_3D);
    glMatrixMode(GL_TEXTURE);
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
  });
  EXPECT_EQ(std::rand(), first);
  EXPECT_EQ(std::rand(), second);
}

TEST(GLImageTextures, CopyTextureStretchesATargetOverTheImageFromAnyThread) {
  RenderedTexture* source = nullptr;
  gltest::RunOnWorker([&] {
    source = new RenderedTexture();
    source->Resize(4, 2, GL_RGBA, 0);
    State state(2);
    state.Retrieve();
    ASSERT_TRUE(source->Select());
    gltest::PixelImage image = Distinct(4, 2, true);
    for (int y = 0; y < 2; ++y)
      for (int x = 0; x < 4; ++x) image.At<std::uint8_t>(x, y, 1) = std::uint8_t(80 * x);
    source->WriteFit(&image);
    state.Apply();
  });
  auto check = [](const gltest::PixelImage& out) {
    // 4 x 2 stretched over 40 x 20: the near-corner blocks keep their source pixel.
    for (int y = 0; y < 5; ++y)
      for (int x = 0; x < 5; ++x) {
        ASSERT_EQ(out.At<std::uint8_t>(x, y, 1), 0) << x << "," << y;
        ASSERT_EQ(out.At<std::uint8_t>(x, y, 2), 0) << x << "," << y;
        ASSERT_EQ(out.At<std::uint8_t>(x, y, 0), 255);
      }
    // Between the first two columns' centres the red channel rises from 0 to 80.
    ASSERT_NEAR(out.At<std::uint8_t>(10, 2, 1), 80.0 * (10.5 / 10 - 0.5), 1.5);
  };
  gltest::PixelImage fromThread(40, 20, 32, 32, 255, true);
  CopyTexture(*source, &fromThread);  // posted to the worker
  check(fromThread);
  gltest::PixelImage onWorker(40, 20, 32, 32, 255, true);
  gltest::RunOnWorker([&] { CopyTexture(*source, &onWorker); });
  check(onWorker);
  EXPECT_EQ(fromThread.mPixels, onWorker.mPixels);
  gltest::RunOnWorker([&] { delete source; });
}

TEST(GLImageTextures, WriteTextureDrawsTheAreaOverTheRegionAndReloadsOnlyOnAChange) {
  gltest::RunOnWorker([] {
    gltest::PixelImage image = Distinct(40, 30, true);
    SubImageTexture texture(&image);
    gltest::DrawTarget out(40, 30, false);
    RasterProjection(40, 30);
    glDisable(GL_BLEND);
    const Region region(10, 5, 12, 8);
    WriteTexture(texture, region);
    EXPECT_TRUE(texture.IsLoaded());
    const auto pixels = out.Read();
    for (int y = 0; y < 30; ++y)
      for (int x = 0; x < 40; ++x) {
        const Rgba& p = pixels[std::size_t(y) * 40 + x];
        const bool inside = x >= 10 && x < 22 && y >= 5 && y < 13;
        if (!inside) {
          ASSERT_EQ(p, (Rgba{0, 0, 0, 0})) << x << "," << y;
          continue;
        }
        // The image's own area at the region: pixel (x, y) shows the image's (x, y).
        ASSERT_NEAR(p[0] * 255, x, 0.5) << x << "," << y;
        ASSERT_NEAR(p[1] * 255, y, 0.5) << x << "," << y;
      }
    // The same area again is not reloaded: a change to the image's pixels does not show.
    for (auto& byte : image.mPixels) byte = 0;
    WriteTexture(texture, region);
    EXPECT_EQ(out.Read(), pixels);
    // Another area loads again, now from the changed pixels.
    WriteTexture(texture, Region(10, 5, 12, 9));
    EXPECT_EQ(out.Read()[std::size_t(6) * 40 + 12][3], 0.0f);
    SetDefault();
  });
}
