// Exercises Texture from its description to its pixels, together with the objects that save
// texture bindings and units. SetType fills a key, binding or creating obtains a buffer that
// matches it, and Finalize hands that buffer back to the pool, whose count the tests use to see
// what happened inside. The loading tests write a known image, load it and read the texture back
// for comparison. Most tests drain GL errors at the start so that the glGetError check at the end
// reports only their own.
#define GL_GLEXT_PROTOTYPES 1
#include <GL/gl.h>
#include <GL/glext.h>
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "gl/GLDriverStrings.h"
#include "gl/GLPixelImage.h"
#include "gl/GLTextureRead.h"
#include "gl/GLWorkerSupport.h"
#include "gl/draw/DefaultState.h"
#include "gl/draw/Hardware.h"
#include "gl/runtime/Errors.h"
#include "gl/state/Scopes.h"
#include "gl/state/State.h"
#include "gl/state/TextureBinding.h"
#include "gl/texture/Texture.h"
#include "gl/texture/TextureBuffer.h"

using namespace OGL_KRV6_AE;
using gltest::Rgba;

namespace {

// Reads from whatever texture is bound to the target on the active unit, so bind and activate
// first.
GLint TexParameter(GLenum target, GLenum name) {
  GLint v = 0;
  glGetTexParameteriv(target, name, &v);
  return v;
}

// For queries that return a single integer; one with several values would write past v. Binding
// queries answer for the active unit only.
GLint Bound(GLenum binding) {
  GLint v = 0;
  glGetIntegerv(binding, &v);
  return v;
}

// An 8-bit ARGB image whose pixel (x, y) in memory order is (alpha, x, y, x + y).
gltest::PixelImage Ramp8(int w, int h, bool bottomUp, std::uint8_t alpha = 255) {
  // Pixel (3, 2) holds the bytes (255, 3, 2, 5). The casts wrap above 255, so x + y has to stay
  // below 256 for values to be comparable.
  gltest::PixelImage image(w, h, 32, 32, 255, bottomUp);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      image.At<std::uint8_t>(x, y, 0) = alpha;
      image.At<std::uint8_t>(x, y, 1) = std::uint8_t(x);
      image.At<std::uint8_t>(x, y, 2) = std::uint8_t(y);
      image.At<std::uint8_t>(x, y, 3) = std::uint8_t(x + y);
    }
  return image;
}

// A texture of exactly w x h in GL_RGBA8 with a buffer.
void MakeExact(Texture& t, int w, int h) {
  // The last argument asks for the exact size; without it the buffer may be larger than w x h. The
  // type has to be set before creation, because the key decides which buffer is made.
  t.SetType(GL_TEXTURE_RECTANGLE_ARB, w, h, GL_RGBA, GL_UNSIGNED_BYTE, true);
  t.CreateTexture();
}

}  // namespace

TEST(GLTexture, DescriptionAndBufferFollowTheKeyRules) {
  gltest::RunOnWorker([] {
    while (glGetError() != GL_NO_ERROR) {
    }
    Texture t;
    EXPECT_EQ(t.Key().target, unsigned(GL_TEXTURE_RECTANGLE_ARB));
    EXPECT_EQ(t.Key().internalFormat, unsigned(GL_RGBA32F_ARB));
    EXPECT_FALSE(t.Key().exact);
    EXPECT_EQ(t.GetWidth(), 0);
    EXPECT_EQ(t.ActualWidth(), 0);
    EXPECT_FALSE(t.Deselect());
    EXPECT_THROW(t.AttachTexture(), OpenGLError);
    // A 0 x 0 texture gets no buffer and cannot be selected.
    t.BindTexture();
    EXPECT_EQ(t.Buffer(), nullptr);
    EXPECT_FALSE(t.Select());
    // The description changes from the default float format to GL_RGBA8, which follows from the
    // GL_RGBA and GL_UNSIGNED_BYTE pair.
    t.SetType(GL_TEXTURE_RECTANGLE_ARB, 640, 480, GL_RGBA, GL_UNSIGNED_BYTE, false);
    EXPECT_EQ(t.Key().internalFormat, unsigned(GL_RGBA8));
    t.BindTexture();
    ASSERT_NE(t.Buffer(), nullptr);
    EXPECT_EQ(t.GetWidth(), 640);
    // GetWidth keeps the 640 that was asked for, while ActualWidth is that of the buffer, which a
    // request that is not exact gets in a larger size.
    EXPECT_GE(t.ActualWidth(), 2048);
    EXPECT_GE(t.ActualHeight(), 1080);
    // The binding snapshot was taken right after binding.
    EXPECT_EQ(Bound(GL_TEXTURE_BINDING_RECTANGLE_ARB), GLint(t.Buffer()->TextureName()));
    EXPECT_TRUE(glIsEnabled(GL_TEXTURE_RECTANGLE_ARB));
    Texture::Disable();
    EXPECT_FALSE(glIsEnabled(GL_TEXTURE_RECTANGLE_ARB));
    t.Apply();
    EXPECT_TRUE(glIsEnabled(GL_TEXTURE_RECTANGLE_ARB));
    EXPECT_EQ(Bound(GL_TEXTURE_BINDING_RECTANGLE_ARB), GLint(t.Buffer()->TextureName()));
    // ApplyNearest leaves linear filtering, exactly as ApplyLinear.
    glTexParameteri(GL_TEXTURE_RECTANGLE_ARB, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    t.ApplyNearest();
    EXPECT_EQ(TexParameter(GL_TEXTURE_RECTANGLE_ARB, GL_TEXTURE_MAG_FILTER), GL_LINEAR);
    EXPECT_EQ(TexParameter(GL_TEXTURE_RECTANGLE_ARB, GL_TEXTURE_MIN_FILTER), GL_LINEAR);
    t.ApplyClampToEdge();
    EXPECT_EQ(TexParameter(GL_TEXTURE_RECTANGLE_ARB, GL_TEXTURE_WRAP_S), GL_CLAMP_TO_EDGE);
    // The disabled texture turns texturing off and binds 0.
    Texture::Disabled.Apply();
    EXPECT_FALSE(glIsEnabled(GL_TEXTURE_RECTANGLE_ARB));
    EXPECT_EQ(Bound(GL_TEXTURE_BINDING_RECTANGLE_ARB), 0);
    // Finalize gives the buffer back to the pool.
    const std::size_t kept = gltest::PooledTextures();
    // The count is taken just before, so the one extra entry is this texture's buffer.
    t.Finalize();
    EXPECT_EQ(t.Buffer(), nullptr);
    EXPECT_EQ(gltest::PooledTextures(), kept + 1);
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
  });
}

TEST(GLTexture, BestTypeFollowsTheCardRules) {
  struct Case {
    const char* renderer;
    const char* extensions;
    unsigned type;
  };
  // With both extensions the FX 4800 prefers full floats and the GeForce 8800 half floats. The FX
  // 4500 and the X1600 never get GL_FLOAT: without half floats they fall back to bytes even when
  // float textures are offered.
  const Case cases[] = {
      {"Quadro FX 4500", "GL_ARB_texture_float", GL_UNSIGNED_BYTE},  // basic Quadro without half floats
      {"Quadro FX 4500", "GL_ARB_texture_float GL_ARB_half_float_pixel", GL_HALF_FLOAT_ARB},
      {"ATI Radeon X1600", "GL_ARB_texture_float", GL_UNSIGNED_BYTE},
      {"ATI Radeon X1600", "GL_ARB_half_float_pixel", GL_HALF_FLOAT_ARB},
      {"Quadro FX 4800", "GL_ARB_texture_float GL_ARB_half_float_pixel", GL_FLOAT},
      {"Quadro FX 4800", "GL_ARB_half_float_pixel", GL_HALF_FLOAT_ARB},
      {"GeForce 8800", "GL_ARB_texture_float GL_ARB_half_float_pixel", GL_HALF_FLOAT_ARB},
      {"GeForce 8800", "GL_ARB_texture_float", GL_FLOAT},
      {"GeForce 8800", "", GL_UNSIGNED_BYTE},
  };
  for (const Case& c : cases) {
    // Lives for one iteration, so each row has its own strings and the check after the loop sees
    // the real driver.
    gltest::FedStrings strings({{GL_RENDERER, c.renderer}, {GL_VERSION, "2.1 Test"}, {GL_VENDOR, "Vendor"},
                                {GL_EXTENSIONS, c.extensions}});
    EXPECT_EQ(Texture::GetBestType(), c.type) << c.renderer << " / " << c.extensions;
  }
  // This machine's llvmpipe: half floats, so the toolkit's textures are GL_RGBA16F.
  EXPECT_EQ(Texture::GetBestType(), unsigned(GL_HALF_FLOAT_ARB));
}

TEST(GLTextureUnits, SaveAndRestoreAtMostFourUnits) {
  gltest::RunOnWorker([] {
    while (glGetError() != GL_NO_ERROR) {
    }
    // A fifth unit is needed to show that the one beyond the limit of four is not restored.
    ASSERT_GE(TextureUnit::MaxUnits(), 5);
    GLuint names[5];
    glGenTextures(5, names);
    // The filter belongs to the bound texture, while the enable and the texture matrix belong to
    // the unit. The matrix mode goes back to model-view so that later matrix calls do not hit a
    // texture matrix.
    auto setUnit = [&](int i, GLuint name, GLint filter, float matrixScale) {
      ActivateTextureUnit(GL_TEXTURE0 + i);
      glBindTexture(GL_TEXTURE_2D, name);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
      glEnable(GL_TEXTURE_2D);
      glMatrixMode(GL_TEXTURE);
      glLoadIdentity();
      glScalef(matrixScale, 1, 1);
      glMatrixMode(GL_MODELVIEW);
    };
    for (int i = 0; i < 5; ++i) setUnit(i, names[i], GL_NEAREST, float(i + 2));
    ActivateTextureUnit(GL_TEXTURE2);
    // Asks for six units; Retrieve cuts the count to four.
    TextureUnits units(6);
    units.Retrieve();
    EXPECT_EQ(units.count, 4);
    EXPECT_EQ(Bound(GL_ACTIVE_TEXTURE), GL_TEXTURE2);  // the active unit comes back
    for (int i = 0; i < 5; ++i) setUnit(i, 0, GL_LINEAR, 9.0f);
    ActivateTextureUnit(GL_TEXTURE0);
    units.Apply();
    EXPECT_EQ(Bound(GL_ACTIVE_TEXTURE), GL_TEXTURE2);
    for (int i = 0; i < 5; ++i) {
      ActivateTextureUnit(GL_TEXTURE0 + i);
      GLfloat m[16];
      glGetFloatv(GL_TEXTURE_MATRIX, m);
      // Units 0 to 3 return to their own texture and to scales 2 to 5; unit 4 keeps the later
      // binding 0 and scale 9.
      if (i < 4) {
        EXPECT_EQ(Bound(GL_TEXTURE_BINDING_2D), GLint(names[i])) << i;
        EXPECT_EQ(TexParameter(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER), GL_NEAREST) << i;
        EXPECT_FLOAT_EQ(m[0], float(i + 2)) << i;
      } else {
        EXPECT_EQ(Bound(GL_TEXTURE_BINDING_2D), 0);
        EXPECT_FLOAT_EQ(m[0], 9.0f);
      }
    }
    // A binding whose name was deleted meanwhile binds 0.
    ActivateTextureUnit(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, names[0]);
    TextureBinding binding;
    binding.Retrieve();
    glDeleteTextures(5, names);
    glBindTexture(GL_TEXTURE_2D, 0);
    // The saved name no longer exists. Binding it as it stands would make GL create a new, empty
    // texture under that name, so Apply has to bind 0 instead.
    binding.Apply();
    EXPECT_EQ(Bound(GL_TEXTURE_BINDING_2D), 0);
    // SetDefault disables texturing on every unit and activates unit 0.
    for (int i = 0; i < 5; ++i) setUnit(i, 0, GL_LINEAR, 1.0f);
    SetDefault();
    EXPECT_EQ(Bound(GL_ACTIVE_TEXTURE), GL_TEXTURE0);
    EXPECT_EQ(Bound(GL_CLIENT_ACTIVE_TEXTURE), GL_TEXTURE0);
    for (int i = 0; i < TextureUnit::MaxUnits(); ++i) {
      ActivateTextureUnit(GL_TEXTURE0 + i);
      EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D)) << i;
    }
    ActivateTextureUnit(GL_TEXTURE0);
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
  });
}

TEST(GLTexture, StateSnapshotsKeepTwoTextureUnits) {
  gltest::RunOnWorker([] {
    while (glGetError() != GL_NO_ERROR) {
    }
    Texture a, b;
    MakeExact(a, 4, 4);
    MakeExact(b, 4, 4);
    TextureUnit(0, a).Apply();
    a.BindTexture();
    TextureUnit(1).Apply();
    b.BindTexture();
    TextureUnit(0).Apply();
    {
      // Declared before state, so it is destroyed after it and its restore comes last. It saves
      // only the active unit, which is why unit 0 is made active just before the block.
      Push<TextureBinding> binding;  // unit 0's binding
      State state(2);
      state.Retrieve();
      ActivateTextureUnit(GL_TEXTURE1);
      Texture::Disable();
      ActivateTextureUnit(GL_TEXTURE0);
      Texture::Disable();
      state.Apply();
      ActivateTextureUnit(GL_TEXTURE1);
      EXPECT_EQ(Bound(GL_TEXTURE_BINDING_RECTANGLE_ARB), GLint(b.Buffer()->TextureName()));
      EXPECT_TRUE(glIsEnabled(GL_TEXTURE_RECTANGLE_ARB));
      ActivateTextureUnit(GL_TEXTURE0);
      EXPECT_EQ(Bound(GL_TEXTURE_BINDING_RECTANGLE_ARB), GLint(a.Buffer()->TextureName()));
      // Changes unit 0 once more after Apply, so that the end of the scope has something to undo.
      Texture::Disable();
    }
    // Push<TextureBinding> put unit 0 back at scope end.
    EXPECT_EQ(Bound(GL_TEXTURE_BINDING_RECTANGLE_ARB), GLint(a.Buffer()->TextureName()));
    SetDefault();
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
  });
}

TEST(GLTexture, LoadTextureUploadsDirectlyOnlyWhenNothingChanges) {
  gltest::RunOnWorker([] {
    while (glGetError() != GL_NO_ERROR) {
    }
    // The counts depend on an empty pool: a kept buffer that fitted would be taken for the
    // temporary texture and returned, and the count would not grow by one.
    TextureBuffer::ThePool().Empty();
    Texture t;
    MakeExact(t, 16, 8);
    struct Case {
      bool bottomUp;
      bool direct;
    };
    for (const Case c : {Case{true, true}, Case{false, false}}) {
      gltest::PixelImage image = Ramp8(16, 8, c.bottomUp);
      // Removes the pixels of the previous case, which otherwise could pass for a successful load.
      t.ClearTexture(Color::Transparent);
      const std::size_t kept = gltest::PooledTextures();
      t.LoadTexture(&image, Region(16, 8), Region(16, 8));
      // The drawing pass gives its temporary texture back to the pool; the direct path makes none.
      EXPECT_EQ(gltest::PooledTextures(), kept + (c.direct ? 0 : 1)) << c.bottomUp;
      const auto pixels = gltest::ReadTexture(t, 16, 8);
      for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 16; ++x) {
          // GL row 0 is the image's bottom row: its first row when bottom-up, else its last.
          const int row = c.bottomUp ? y : 7 - y;
          // Red, green and blue carry x, the image row and their sum. For a top-down image GL row
          // 0 shows image row 7, so the pixel at x = 3 reads (3, 7, 10).
          const Rgba& p = pixels[std::size_t(y) * 16 + x];
          ASSERT_NEAR(p[0] * 255, x, 0.01) << c.bottomUp << " " << x << "," << y;
          ASSERT_NEAR(p[1] * 255, row, 0.01) << c.bottomUp << " " << x << "," << y;
          ASSERT_NEAR(p[2] * 255, x + row, 0.01);
          ASSERT_NEAR(p[3], 1.0, 1e-6);
        }
    }
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
  });
}

TEST(GLTexture, FitCentresFromTheOriginAndStretchFillsTheDestination) {
  gltest::RunOnWorker([] {
    while (glGetError() != GL_NO_ERROR) {
    }
    Texture t;
    MakeExact(t, 100, 100);
    gltest::PixelImage wide(200, 100, 32, 32, 255, true);
    for (int y = 0; y < 100; ++y)
      for (int x = 0; x < 200; ++x) {
        wide.At<std::uint8_t>(x, y, 0) = 255;
        wide.At<std::uint8_t>(x, y, 2) = 255;  // green
      }
    // Red appears nowhere in the image, so pixels that the load left alone can be told from those
    // it wrote or cleared.
    t.ClearTexture(Color(1, 0, 0, 1));
    t.SetFit();
    // Fitting halves 200 x 100 to 100 x 50 and leaves (100 - 50) / 2 = 25 rows above and below.
    // Those rows become transparent instead of staying red, so a fitted load also clears the rest.
    t.LoadTexture(&wide, Region(200, 100), Region(100, 100));
    auto pixels = gltest::ReadTexture(t, 100, 100);
    for (int y = 0; y < 100; ++y) {
      const bool inside = y >= 25 && y < 75;
      const Rgba want = inside ? Rgba{0, 1, 0, 1} : Rgba{0, 0, 0, 0};
      // Steps of 11 run from 0 to 99, so both edge columns are among the samples.
      for (int x = 0; x < 100; x += 11) ASSERT_EQ(pixels[std::size_t(y) * 100 + x], want) << x << "," << y;
    }
    // Stretched into a smaller destination, the image covers exactly that region.
    t.ClearTexture(Color(1, 0, 0, 1));
    t.SetStretch();
    // The destination starts at (10, 20) and is 30 x 40, which covers columns 10 to 39 and rows 20
    // to 59. The red around it has to survive, unlike in the fitted load.
    t.LoadTexture(&wide, Region(200, 100), Region(10, 20, 30, 40));
    pixels = gltest::ReadTexture(t, 100, 100);
    for (int y = 0; y < 100; ++y)
      for (int x = 0; x < 100; ++x) {
        const bool inside = x >= 10 && x < 40 && y >= 20 && y < 60;
        ASSERT_EQ(pixels[std::size_t(y) * 100 + x], inside ? Rgba({0, 1, 0, 1}) : Rgba({1, 0, 0, 1})) << x << "," << y;
      }
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
  });
}

TEST(GLTexture, MaskTextureMultipliesOnlyAlpha) {
  gltest::RunOnWorker([] {
    while (glGetError() != GL_NO_ERROR) {
    }
    Texture t;
    MakeExact(t, 32, 4);
    t.ClearTexture(Color(0.2f, 0.4f, 0.6f, 0.8f));
    gltest::PixelImage mask(32, 4, 32, 32, 255, true);
    for (int y = 0; y < 4; ++y)
      for (int x = 0; x < 32; ++x) {
        mask.At<std::uint8_t>(x, y, 0) = std::uint8_t(x * 8);  // alpha
        mask.At<std::uint8_t>(x, y, 1) = 17;                   // colour must not matter
      }
    // Reads the texture before masking, since the stored 8-bit values and not the clear colour are
    // what the mask multiplies.
    const auto before = gltest::ReadTexture(t, 32, 4);
    t.MaskTexture(&mask, Region(32, 4), Region(32, 4));
    const auto after = gltest::ReadTexture(t, 32, 4);
    for (int y = 0; y < 4; ++y)
      for (int x = 0; x < 32; ++x) {
        const std::size_t i = std::size_t(y) * 32 + x;
        for (int c = 0; c < 3; ++c) ASSERT_EQ(after[i][c], before[i][c]);
        // The mask alpha is x * 8. At x = 16 a stored alpha of 204 becomes 204 * 128 / 255 =
        // 102.4, which 8 bits cannot hold exactly; the tolerance of one step allows for that
        // rounding.
        EXPECT_NEAR(after[i][3] * 255, before[i][3] * 255 * (x * 8) / 255.0, 1.0) << x;
      }
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
  });
}
