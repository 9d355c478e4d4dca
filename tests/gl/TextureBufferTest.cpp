#define GL_GLEXT_PROTOTYPES 1
#include <GL/gl.h>
#include <GL/glext.h>
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "gl/GLPixelImage.h"
#include "gl/GLWorkerSupport.h"
#include "gl/draw/Formats.h"
#include "gl/runtime/Errors.h"
#include "gl/runtime/Resource.h"
#include "gl/state/State.h"
#include "gl/texture/TextureBuffer.h"

using namespace OGL_KRV6_AE;

namespace {

TextureKey Key(unsigned target, int w, int h, unsigned internal, bool exact) {
  TextureKey k;
  k.target = target;
  k.width = w;
  k.height = h;
  k.internalFormat = internal;
  k.exact = exact;
  return k;
}

// The colour buffer of the bound framebuffer, bottom row first.
std::vector<std::array<float, 4>> ReadColor(int w, int h) {
  std::vector<std::array<float, 4>> pixels(std::size_t(w) * h);
  glReadPixels(0, 0, w, h, GL_RGBA, GL_FLOAT, pixels.data());
  return pixels;
}

// Empties both pools first so that each case starts from new buffers.
void EmptyPools() {
  TextureBuffer::ThePool().Empty();
  RenderBuffer::ThePool().Empty();
}

}  // namespace

TEST(GLTextureBuffer, ANewColourBufferIsTransparentAndANewDepthBufferIsNotCleared) {
  gltest::RunOnWorker([] {
    State state(2);
    state.Retrieve();
    // Dirty a texture name first: a recycled GL name must not bring old pixels back.
    TextureBuffer colour(Key(GL_TEXTURE_RECTANGLE_ARB, 64, 32, GL_RGBA8, true));
    ASSERT_NE(colour.TextureName(), 0u);
    ASSERT_TRUE(colour.Select());
    glClearColor(1, 0.5f, 0.25f, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    state.Apply();
    colour.Finalize();
    TextureBuffer fresh(Key(GL_TEXTURE_RECTANGLE_ARB, 64, 32, GL_RGBA8, true));
    ASSERT_TRUE(fresh.Select());
    for (const auto& p : ReadColor(64, 32)) ASSERT_EQ(p, (std::array<float, 4>{0, 0, 0, 0}));
    EXPECT_EQ(fresh.Framebuffer() != 0, true);
    state.Apply();
    // A depth texture gets no framebuffer of its own: nothing selected it.
    TextureBuffer depth(Key(GL_TEXTURE_2D, 16, 16, GL_DEPTH_COMPONENT24, true));
    EXPECT_NE(depth.TextureName(), 0u);
    EXPECT_EQ(depth.Framebuffer(), 0u);
    state.Apply();
  });
}

TEST(GLTextureBuffer, TheKeyEndsWithTheDriversInternalFormatAndTheSizeReadBack) {
  gltest::RunOnWorker([] {
    // GL_RGBA (a base format) is asked; the driver reports a sized one.
    TextureBuffer buffer(Key(GL_TEXTURE_RECTANGLE_ARB, 20, 10, GL_RGBA, true));
    EXPECT_NE(buffer.Key().internalFormat, unsigned(GL_RGBA));
    GLint reported = 0;
    glBindTexture(GL_TEXTURE_RECTANGLE_ARB, buffer.TextureName());
    glGetTexLevelParameteriv(GL_TEXTURE_RECTANGLE_ARB, 0, GL_TEXTURE_INTERNAL_FORMAT, &reported);
    glBindTexture(GL_TEXTURE_RECTANGLE_ARB, 0);
    EXPECT_EQ(buffer.Key().internalFormat, unsigned(reported));
    EXPECT_EQ(buffer.Size(), CalculateTextureSize(20, 10, buffer.Key().internalFormat));
    // A size the driver refuses gives no buffer from the pool.
    EXPECT_EQ(TextureBuffer::Make(Key(GL_TEXTURE_RECTANGLE_ARB, 1 << 20, 4, GL_RGBA8, true)), nullptr);
    while (glGetError() != GL_NO_ERROR) {
    }
  });
}

TEST(GLTextureBuffer, SelectOfAnEmptyBufferAnswersFalseBeforeAnyGLCall) {
  gltest::RunOnWorker([] {
    TextureBuffer buffer(Key(GL_TEXTURE_RECTANGLE_ARB, 8, 8, GL_RGBA8, true));
    const GLuint name = buffer.TextureName();
    // The same object seen with width 0: a texture buffer of width 0 never touches GL.
    TextureBuffer* raw = &buffer;
    const_cast<TextureKey&>(raw->Key()).width = 0;
    GLint boundBefore = -1;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING_EXT, &boundBefore);
    EXPECT_FALSE(buffer.Select());
    GLint boundAfter = -1;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING_EXT, &boundAfter);
    EXPECT_EQ(boundAfter, boundBefore);
    EXPECT_EQ(buffer.TextureName(), name);
    const_cast<TextureKey&>(raw->Key()).width = 8;
  });
}

TEST(GLTextureBuffer, LoadsAndReadsMoveImageRegions) {
  gltest::RunOnWorker([] {
    while (glGetError() != GL_NO_ERROR) {
    }
    State state(2);
    state.Retrieve();
    // An 8-bit ARGB image of 6 x 4 with padded rows: byte (a, r, g, b) per pixel.
    gltest::PixelImage image(6, 4, 32, 32, 255, true, 8);
    for (int y = 0; y < 4; ++y)
      for (int x = 0; x < 6; ++x)
        for (int c = 0; c < 4; ++c) image.At<std::uint8_t>(x, y, c) = std::uint8_t(10 * y + x + 60 * c);
    TextureBuffer buffer(Key(GL_TEXTURE_RECTANGLE_ARB, 8, 8, GL_RGBA8, true));
    // Native: GL_BGRA with 8_8_8_8 takes (a, r, g, b) as they lie.
    buffer.LoadImageNative(&image, Region(1, 1, 3, 2), Region(2, 3, 3, 2));
    ASSERT_TRUE(buffer.Select());
    const auto native = ReadColor(8, 8);
    for (int y = 0; y < 2; ++y)
      for (int x = 0; x < 3; ++x) {
        const auto& p = native[std::size_t(3 + y) * 8 + 2 + x];
        const int base = 10 * (1 + y) + 1 + x;
        EXPECT_NEAR(p[3] * 255, base, 0.01);        // a
        EXPECT_NEAR(p[0] * 255, base + 60, 0.01);   // r
        EXPECT_NEAR(p[1] * 255, base + 120, 0.01);  // g
        EXPECT_NEAR(p[2] * 255, base + 180, 0.01);  // b
      }
    EXPECT_EQ(native[0], (std::array<float, 4>{0, 0, 0, 0}));
    // As RGBA: the first byte of each pixel goes to red.
    buffer.LoadImageAsRgba(&image, Region(0, 0, 6, 4), Region(0, 0, 6, 4));
    const auto raw = ReadColor(8, 8);
    for (int y = 0; y < 4; ++y)
      for (int x = 0; x < 6; ++x)
        for (int c = 0; c < 4; ++c)
          EXPECT_NEAR(raw[std::size_t(y) * 8 + x][c] * 255, 10 * y + x + 60 * c, 0.01);
    // Reading back as RGBA returns the bytes as loaded, into the image region only; reading
    // natively packs (r, g, b, a) as the bytes (a, r, g, b).
    for (const bool native : {false, true}) {
      gltest::PixelImage back(6, 4, 32, 32, 255, true, 8);
      if (native)
        buffer.ReadImageNative(&back, Region(2, 1, 3, 2), 0, 0);
      else
        buffer.ReadImageAsRgba(&back, Region(2, 1, 3, 2), 0, 0);
      for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 6; ++x)
          for (int c = 0; c < 4; ++c) {
            const bool inside = x >= 2 && x < 5 && y >= 1 && y < 3;
            const int channel = native ? (c + 3) % 4 : c;
            const int want = inside ? 10 * (y - 1) + (x - 2) + 60 * channel : 0;
            EXPECT_EQ(back.At<std::uint8_t>(x, y, c), want) << native << " " << x << "," << y << "," << c;
          }
    }
    // The saved pack and unpack states come back.
    GLint rowLength = -1, unpackRowLength = -1;
    glGetIntegerv(GL_PACK_ROW_LENGTH, &rowLength);
    glGetIntegerv(GL_UNPACK_ROW_LENGTH, &unpackRowLength);
    EXPECT_EQ(rowLength, 0);
    EXPECT_EQ(unpackRowLength, 0);
    // Null images throw; an image without pixels or an invalid region moves nothing.
    EXPECT_THROW(buffer.LoadImageNative(nullptr, Region(1, 1), Region(1, 1)), OpenGLError);
    EXPECT_THROW(buffer.ReadImageAsRgba(nullptr, Region(1, 1), 0, 0), OpenGLError);
    EXPECT_NO_THROW(buffer.LoadImageNative(&image, Region(), Region(1, 1)));
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));  // the client-storage hint is not sent to Mesa
    state.Apply();
  });
}

TEST(GLRenderBuffer, SizesAndSamplesAreClampedToTheDriversLimits) {
  gltest::RunOnWorker([] {
    GLint maxSamples = 0, maxSize = 0;
    glGetIntegerv(GL_MAX_SAMPLES_EXT, &maxSamples);
    glGetIntegerv(GL_MAX_RENDERBUFFER_SIZE_EXT, &maxSize);
    ASSERT_TRUE(RenderBuffer::IsMultiSampleSupported());
    EXPECT_EQ(RenderBuffer::ClampMultisample(1), 0);
    EXPECT_EQ(RenderBuffer::ClampMultisample(2), std::min(2, maxSamples));
    EXPECT_EQ(RenderBuffer::ClampMultisample(8), std::min(8, maxSamples));
    EXPECT_EQ(RenderBuffer::ClampMultisample(64), maxSamples);
    EXPECT_EQ(RenderBuffer::ClampBufferSize(maxSize + 5), maxSize);
    EXPECT_EQ(RenderBuffer::ClampBufferSize(100), 100);
    RenderKey key;
    key.width = maxSize + 1000;
    key.height = 4;
    key.format = GL_DEPTH_COMPONENT;
    key.type = GL_UNSIGNED_INT;
    RenderBuffer buffer(key);
    EXPECT_NE(buffer.Name(), 0u);
    EXPECT_EQ(buffer.Width(), maxSize);
    EXPECT_EQ(buffer.Height(), 4);
    EXPECT_NE(buffer.Key().internalFormat, 0u);
    EXPECT_EQ(buffer.Size(), CalculateTextureSize(maxSize, 4, buffer.Key().internalFormat));
  });
}

TEST(GLTexturePool, NonExactRequestsShareLargeBuffersWithinTheBudget) {
  gltest::RunOnWorker([] {
    EmptyPools();
    const TextureKey loose = Key(GL_TEXTURE_RECTANGLE_ARB, 100, 100, GL_RGBA8, false);
    TextureBuffer* first = TextureBuffer::Make(loose);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->Width(), 2048);
    EXPECT_EQ(first->Height(), 1080);
    TextureBuffer::Recycle(first);
    // A later full-HD request is served by the same buffer.
    TextureBuffer* hd = TextureBuffer::Make(Key(GL_TEXTURE_RECTANGLE_ARB, 1920, 1080, GL_RGBA8, false));
    EXPECT_EQ(hd, first);
    TextureBuffer::Recycle(hd);
    // An exact 100 x 100 is made at its size and does not take the kept one.
    TextureBuffer* exact = TextureBuffer::Make(Key(GL_TEXTURE_RECTANGLE_ARB, 100, 100, GL_RGBA8, true));
    ASSERT_NE(exact, nullptr);
    EXPECT_NE(exact, first);
    EXPECT_EQ(exact->Width(), 100);
    EXPECT_EQ(TextureBuffer::ThePool().KeptCount(), 1u);
    TextureBuffer::Recycle(exact);
    // Many large releases never keep more than the budget.
    std::vector<TextureBuffer*> made;
    for (int i = 0; i < 12; ++i)
      made.push_back(TextureBuffer::Make(Key(GL_TEXTURE_RECTANGLE_ARB, 2048, 1080 + i, GL_RGBA32F_ARB, true)));
    for (TextureBuffer* b : made) {
      ASSERT_NE(b, nullptr);
      TextureBuffer::Recycle(b);
      EXPECT_LE(TextureBuffer::ThePool().KeptBytes(), kTexturePoolBudget);
    }
    EXPECT_LT(TextureBuffer::ThePool().KeptCount(), 14u);
    // After the factory is finalized a recycled buffer is not kept.
    TextureBuffer* last = TextureBuffer::Make(loose);
    TextureBuffer::ThePool().Finalize();
    EXPECT_EQ(TextureBuffer::ThePool().KeptCount(), 0u);
    TextureBuffer::Recycle(last);
    EXPECT_EQ(TextureBuffer::ThePool().KeptCount(), 0u);
    delete last;
    // Render buffers keep to their own budget.
    RenderKey depth;
    depth.width = 1024;
    depth.height = 1024;
    depth.format = GL_DEPTH_COMPONENT;
    depth.type = GL_UNSIGNED_INT;
    std::vector<RenderBuffer*> depths;
    for (int i = 0; i < 6; ++i) depths.push_back(RenderBuffer::Make(depth));
    for (RenderBuffer* b : depths) {
      ASSERT_NE(b, nullptr);
      RenderBuffer::Recycle(b);
      EXPECT_LE(RenderBuffer::ThePool().KeptBytes(), kRenderBufferPoolBudget);
    }
    EXPECT_EQ(RenderBuffer::ThePool().Kept()->front(), depths.back());
    EmptyPools();
  });
}
