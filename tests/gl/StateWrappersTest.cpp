// Checks the small value types that wrap single pieces of GL state, and the scope objects that
// save and restore them. Most tests apply a wrapper, read GL back into a second one that starts
// with other values, and compare the fields. The scope tests change state inside a block and look
// at GL after its end; they read blending through BlendFunc::Retrieve, so they depend on what the
// retrieve tests establish. The macro has to stand before the GL headers, because glext.h declares
// its function prototypes only when it is set.
#define GL_GLEXT_PROTOTYPES 1
#include <GL/gl.h>
#include <GL/glext.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <sstream>
#include <vector>

#include "gl/Color.h"
#include "gl/GLWorkerSupport.h"
#include "gl/state/BlendState.h"
#include "gl/state/ColorState.h"
#include "gl/state/MatrixState.h"
#include "gl/state/RasterState.h"
#include "gl/state/Scopes.h"

using namespace OGL_KRV6_AE;

namespace {
// The tolerance is absolute and applies to each channel; passing 0 asks for exact equality.
void ExpectColor(const Color& c, float r, float g, float b, float a, float tolerance = 1e-6f) {
  EXPECT_NEAR(c.r, r, tolerance);
  EXPECT_NEAR(c.g, g, tolerance);
  EXPECT_NEAR(c.b, b, tolerance);
  EXPECT_NEAR(c.a, a, tolerance);
}

// Asks GL itself and not Color::sCurrentColor. The query writes four floats starting at c.r, so r,
// g, b and a have to lie next to each other in that order.
Color CurrentGLColor() {
  Color c;
  glGetFloatv(GL_CURRENT_COLOR, &c.r);
  return c;
}
}  // namespace

TEST(GLColor, PackedValueHasRedInTheLowestByte) {
  // Red is 0x40, 64 / 255 = 0.2509804; green is 0x80, 128 / 255 = 0.5019608; blue is 0xFF, which
  // gives 1. Alpha is 1 although the value names none.
  ExpectColor(Color(0xFF8040ul), 0.2509804f, 0.5019608f, 1.0f, 1.0f);
  ExpectColor(Color(0xFF000000ul), 0, 0, 0, 1);  // the top byte is not alpha
}

TEST(GLColor, NamedColoursAndPrinter) {
  struct Row {
    const Color* color;
    float r, g, b, a;
  };
  const Row rows[] = {
      {&Color::Default, 1, 1, 1, 1},     {&Color::White, 1, 1, 1, 1},        {&Color::Bright, 1, 1, 1, 1},
      {&Color::Off, 0, 0, 0, 0},         {&Color::Transparent, 0, 0, 0, 0},  {&Color::Black, 0, 0, 0, 1},
      {&Color::Normal, 1, 0, 0, 1},      {&Color::Red, 1, 0, 0, 1},          {&Color::Green, 0, 1, 0, 1},
      {&Color::Blue, 0, 0, 1, 1},        {&Color::Yellow, 1, 1, 0, 1},       {&Color::DarkGray, 0.2f, 0.2f, 0.2f, 1},
      {&Color::Gray, 0.4f, 0.4f, 0.4f, 1}, {&Color::LightGray, 0.8f, 0.8f, 0.8f, 1},
      {&Color::LumaScale, 0.3f, 0.59f, 0.11f, 1}, {&Color::MaskRed, 1, 0, 0, 0.5f},
      {&Color::BluishWhite, 0.9f, 0.9f, 1, 1},    {&Color::RedishWhite, 1, 0.9f, 0.9f, 1},
  };
  // Zero tolerance: the constants have to be the very floats written in the table.
  for (const Row& row : rows) ExpectColor(*row.color, row.r, row.g, row.b, row.a, 0.0f);
  std::ostringstream out;
  out << Color(0.5f, 0, 1, 0.25f);
  EXPECT_EQ(out.str(), "(0.5,0,1,0.25)");
}

TEST(GLColor, RandomUsesItsOwnSequence) {
  std::srand(77);
  const int first = std::rand();
  std::srand(77);
  // Has to be the first Color::Random of the process, because the expected numbers open the
  // sequence. A test that draws earlier in the same run would shift them. The channels are drawn
  // blue, green, red, so 16807 / 2147483648 ends up in blue.
  const Color c = Color::Random();
  EXPECT_EQ(std::rand(), first);  // the C library's sequence did not move
  // The first draw of a process: 31-bit values 16807, 282475249, 1622650073, last one red.
  ExpectColor(c, 1622650073.0f / 2147483648.0f, 282475249.0f / 2147483648.0f, 16807.0f / 2147483648.0f, 1.0f);
  for (int i = 0; i < 100; ++i) {
    const Color d = Color::Random();
    EXPECT_GE(d.r, 0.0f);
    EXPECT_LT(d.r, 1.0f);
    EXPECT_EQ(d.a, 1.0f);
  }
}

TEST(GLStateWrappers, ConstructorsSetTheEnableFromTheFunction) {
  EXPECT_FALSE(AlphaFunc(GL_ALWAYS, 0.5f).enabled);
  EXPECT_TRUE(AlphaFunc(GL_GREATER, 0.0f).enabled);
  EXPECT_FALSE(DepthFunc(GL_ALWAYS).enabled);
  EXPECT_TRUE(DepthFunc::Less.enabled);
  EXPECT_FALSE(DepthFunc::Always.enabled);
  // Each Color is the row that produces one output channel, while m is stored by columns, as GL
  // wants it: row r, column c lies at m[4 * c + r]. The 2 in row 0, column 1 is therefore m[4],
  // and the 5 in row 1, column 0 is m[1].
  const ColorMatrix m(Color(1, 2, 3, 4), Color(5, 6, 7, 8), Color(9, 10, 11, 12), Color(13, 14, 15, 16));
  EXPECT_EQ(m.m[0], 1.0);   // red from red
  EXPECT_EQ(m.m[4], 2.0);   // red from green
  EXPECT_EQ(m.m[1], 5.0);   // green from red
  EXPECT_EQ(m.m[15], 16.0);
  EXPECT_EQ(ProjectionMatrix(true).mode, GLuint(GL_PROJECTION));
  EXPECT_EQ(TextureMatrix::Identity.mode, GLuint(GL_TEXTURE));
  EXPECT_EQ(ModelMatrix::Identity.m[10], 1.0);
}

TEST(GLStateWrappers, BlendValuesComeBackFromRetrieve) {
  const BlendFunc* funcs[] = {&BlendFunc::Add,      &BlendFunc::AlphaAdd, &BlendFunc::BlendOver, &BlendFunc::BlendUnder,
                              &BlendFunc::InvBlend, &BlendFunc::Modulate, &BlendFunc::Replace,   &BlendFunc::Invert,
                              &BlendFunc::Mask,     &BlendFunc::Premultiply};
  const BlendEquation* equations[] = {&BlendEquation::Add, &BlendEquation::Subtract, &BlendEquation::Min,
                                      &BlendEquation::Max};
  gltest::RunOnWorker([&] {
    for (const BlendFunc* f : funcs) {
      f->Apply();
      BlendFunc back;
      back.Retrieve();
      EXPECT_TRUE(back.enabled);
      EXPECT_EQ(back.srcRGB, f->srcRGB);
      EXPECT_EQ(back.dstRGB, f->dstRGB);
      EXPECT_EQ(back.srcAlpha, f->srcAlpha);
      EXPECT_EQ(back.dstAlpha, f->dstAlpha);
    }
    for (const BlendEquation* e : equations) {
      e->Apply();
      // 0 is no blend equation, so a Retrieve that wrote nothing would fail the comparison.
      BlendEquation back(0);
      back.Retrieve();
      EXPECT_TRUE(back.enabled);
      EXPECT_EQ(back.rgb, e->rgb);
      EXPECT_EQ(back.alpha, e->alpha);
    }
    // Different equations for colour and alpha show up a swap of the two, which equal values would
    // hide.
    BlendEquation(GL_FUNC_SUBTRACT, GL_FUNC_ADD).Apply();
    BlendEquation separate(0);
    separate.Retrieve();
    EXPECT_EQ(separate.rgb, GLenum(GL_FUNC_SUBTRACT));
    EXPECT_EQ(separate.alpha, GLenum(GL_FUNC_ADD));
    BlendColor color(Color(0.25f, 0.5f, 0.75f, 1.0f));
    // A disabled wrapper still has to send its colour, and the flag has to come back as false.
    color.enabled = false;
    color.Apply();
    BlendColor colorBack(Color::Black);
    colorBack.Retrieve();
    EXPECT_FALSE(colorBack.enabled);
    ExpectColor(colorBack.color, 0.25f, 0.5f, 0.75f, 1.0f);
    BlendFunc::DisableBlend();
    EXPECT_FALSE(glIsEnabled(GL_BLEND));
  });
}

TEST(GLStateWrappers, OtherValuesComeBackFromRetrieve) {
  gltest::RunOnWorker([&] {
    EXPECT_TRUE(AlphaFunc::IsSupported());  // llvmpipe
    AlphaFunc(GL_GREATER, 0.25f).Apply();
    AlphaFunc alpha(GL_ALWAYS, 0);
    alpha.Retrieve();
    EXPECT_TRUE(alpha.enabled);
    EXPECT_EQ(alpha.func, GLenum(GL_GREATER));
    EXPECT_FLOAT_EQ(alpha.ref, 0.25f);

    ColorMask::AlphaOnly.Apply();
    // 9 is a value GL does not return for a mask channel, so each channel must really have been
    // read.
    ColorMask mask(9, 9, 9, 9);
    mask.Retrieve();
    EXPECT_EQ(mask.r, 0);
    EXPECT_EQ(mask.g, 0);
    EXPECT_EQ(mask.b, 0);
    EXPECT_EQ(mask.a, 1);
    ColorMask::Default.Apply();

    CullFace::CullBack.Apply();
    CullFace cull(0, GL_FRONT);
    cull.Retrieve();
    EXPECT_TRUE(cull.enabled);
    EXPECT_EQ(cull.mode, GLenum(GL_BACK));
    CullFace::DisableCull();
    EXPECT_FALSE(glIsEnabled(GL_CULL_FACE));

    // Moves the clear values away from the defaults first, so that the zeros and the depth of 1
    // read below can come only from ClearColor::Default.
    glClearColor(0.5f, 0.5f, 0.5f, 0.5f);
    glClearDepth(0.25);
    ClearColor::Default.Apply();
    ClearColor clear(Color::White, 0);
    clear.Retrieve();
    ExpectColor(clear.color, 0, 0, 0, 0);
    EXPECT_EQ(clear.depth, 1.0f);

    DepthFunc::GreaterEqual.Apply();
    DepthFunc depth(GL_NEVER);
    depth.Retrieve();
    EXPECT_TRUE(depth.enabled);
    EXPECT_EQ(depth.func, GLenum(GL_GEQUAL));
    DepthFunc::Always.Apply();
    // Reads into the same object again: enabled has to go from true back to false, not just be set
    // when the test is on.
    depth.Retrieve();
    EXPECT_FALSE(depth.enabled);

    glPixelTransferf(GL_ALPHA_SCALE, 0.5f);
    // The constructor multiplies by the scale GL holds at that moment: 0.5 * 0.5 = 0.25. Resetting
    // the scale to 1 before Apply makes sure the 0.25 comes from Apply, and back reads it as 1.0 *
    // 0.25.
    const Opacity opacity(0.5f);  // relative to the current scale
    EXPECT_FLOAT_EQ(opacity.scale, 0.25f);
    glPixelTransferf(GL_ALPHA_SCALE, 1.0f);
    opacity.Apply();
    Opacity back(1.0f);
    EXPECT_FLOAT_EQ(back.scale, 0.25f);
  });
}

TEST(GLStateWrappers, ColorMatrixLoadsRowsAndReturnsToModelView) {
  gltest::RunOnWorker([&] {
    const ColorMatrix matrix(Color(0.1f, 0.2f, 0.3f, 0.4f), Color(0, 1, 0, 0), Color(0, 0, 1, 0), Color(0, 0, 0, 1));
    const char* extensions = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
    const bool imaging = extensions != nullptr && std::strstr(extensions, "GL_ARB_imaging") != nullptr;
    glMatrixMode(GL_PROJECTION);
    matrix.Apply();
    GLint mode = 0;
    glGetIntegerv(GL_MATRIX_MODE, &mode);
    EXPECT_EQ(mode, GL_MODELVIEW);  // whatever it was before
    ColorMatrix back;
    back.Retrieve();
    // Without the imaging subset, colour matrix calls raise GL errors. glGetError hands out one
    // flag per call, so the loop runs until none is left for later checks to trip over.
    while (glGetError() != GL_NO_ERROR) {
    }
    if (!imaging) {
      // Mesa has no colour matrix: the read gives the identity, never stale memory.
      for (int i = 0; i < 16; ++i) EXPECT_EQ(back.m[i], i % 5 == 0 ? 1.0 : 0.0) << i;
      return;
    }
    for (int i = 0; i < 16; ++i) EXPECT_NEAR(back.m[i], matrix.m[i], 1e-6) << i;
    EXPECT_NEAR(back.m[4], 0.2, 1e-6);  // red from green
  });
}

TEST(GLStateWrappers, MatrixWrappersKeepTheCurrentMode) {
  gltest::RunOnWorker([&] {
    ProjectionMatrix projection(true);
    // m[0] scales x and m[12] moves x, the first element of the fourth column. Both differ from
    // the identity, so they can be recognised when read back.
    projection.m[0] = 2;
    projection.m[12] = 3;
    glMatrixMode(GL_MODELVIEW);
    projection.Apply();  // never retrieved: stays in its own mode
    GLint mode = 0;
    glGetIntegerv(GL_MATRIX_MODE, &mode);
    EXPECT_EQ(mode, GL_PROJECTION);

    glMatrixMode(GL_TEXTURE);
    ProjectionMatrix back(false);
    // Reads the projection matrix although the texture mode is current, and keeps that current
    // mode in back.mode for Apply to return to.
    back.Retrieve();
    EXPECT_EQ(back.mode, GLuint(GL_TEXTURE));
    EXPECT_EQ(back.m[0], 2.0);
    EXPECT_EQ(back.m[12], 3.0);
    // Wipes the projection, so the 2 and 3 found in rows further down prove that back.Apply loaded
    // its matrix again.
    ProjectionMatrix::Identity.Apply();
    back.Apply();  // returns to the texture mode it read
    glGetIntegerv(GL_MATRIX_MODE, &mode);
    EXPECT_EQ(mode, GL_TEXTURE);
    m44f rows;
    ProjectionMatrix::Retrieve(rows);
    EXPECT_EQ(rows[0].x, 2.0f);
    EXPECT_EQ(rows[3].x, 3.0f);  // row 3 is GL's column 3

    TextureMatrix texture(true);
    texture.m[5] = 4;
    texture.Apply();
    TextureMatrix textureBack(false);
    textureBack.Retrieve();
    EXPECT_EQ(textureBack.m[5], 4.0);
    TextureMatrix::Identity.Apply();

    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glTranslatef(5, 6, 7);
    ModelMatrix::Retrieve(rows);
    // Row 3 holds the translation (5, 6, 7), so its y is GL's element 13.
    EXPECT_EQ(rows[3].y, 6.0f);
  });
}

namespace {
void ExpectBlend(bool enabled, GLenum srcRGB, GLenum dstRGB, GLenum srcAlpha, GLenum dstAlpha) {
  BlendFunc now;
  now.Retrieve();
  EXPECT_EQ(now.enabled, enabled);
  EXPECT_EQ(now.srcRGB, srcRGB);
  EXPECT_EQ(now.dstRGB, dstRGB);
  EXPECT_EQ(now.srcAlpha, srcAlpha);
  EXPECT_EQ(now.dstAlpha, dstAlpha);
}
}  // namespace

TEST(GLScopes, PushBlendFuncRestoresEveryForm) {
  gltest::RunOnWorker([&] {
    BlendFunc::BlendUnder.Apply();
    // Turning blending off leaves the factors in place, so restoring has to bring back both the
    // factors and the disabled state.
    BlendFunc::DisableBlend();
    auto expectRestored = [] {
      ExpectBlend(false, GL_ONE_MINUS_DST_ALPHA, GL_DST_ALPHA, GL_ONE_MINUS_DST_ALPHA, GL_ONE);
    };
    {
      // The two-factor form uses the same pair for colour and alpha.
      PushBlendFunc scope(GL_ONE, GL_ONE);
      ExpectBlend(true, GL_ONE, GL_ONE, GL_ONE, GL_ONE);
    }
    expectRestored();
    {
      PushBlendFunc scope(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ZERO);
      ExpectBlend(true, GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ZERO);
    }
    expectRestored();
    {
      PushBlendFunc scope(GL_ONE, GL_ZERO, GL_ONE, GL_ZERO);
      ExpectBlend(true, GL_ONE, GL_ZERO, GL_ONE, GL_ZERO);
    }
    expectRestored();
    {
      // A disabled function still sends its factors. Blending is on before the scope and is
      // switched off inside it, so only the enable saved at construction can explain that it is on
      // afterwards.
      BlendFunc off = BlendFunc::Modulate;
      off.enabled = false;
      glEnable(GL_BLEND);
      PushBlendFunc scope(off);
      ExpectBlend(false, GL_ZERO, GL_SRC_COLOR, GL_ZERO, GL_SRC_COLOR);
      glDisable(GL_BLEND);
    }
    ExpectBlend(true, GL_ONE_MINUS_DST_ALPHA, GL_DST_ALPHA, GL_ONE_MINUS_DST_ALPHA, GL_ONE);  // enable saved on entry
    glDisable(GL_BLEND);
    {
      // Without arguments the scope changes nothing and only saves; Add then turns blending on for
      // the end of the block to undo.
      PushBlendFunc scope;
      BlendFunc::Add.Apply();
    }
    expectRestored();
  });
}

TEST(GLScopes, PushColorKeepsTheShadow) {
  gltest::RunOnWorker([&] {
    const Color before = Color::sCurrentColor;
    ExpectColor(before, -1, -1, -1, -1);  // nothing has set it yet
    // Goes to GL directly, past the shadow, which therefore stays at -1. The scope saves the
    // shadow and not GL's colour, so its end sends -1 and the 0.5 is lost.
    glColor4f(0.5f, 0.5f, 0.5f, 0.5f);
    { PushColor scope; }
    ExpectColor(Color::sCurrentColor, -1, -1, -1, -1);
    ExpectColor(CurrentGLColor(), -1, -1, -1, -1);  // the unknown shadow is sent as it is
    {
      PushColor scope(Color::Yellow);
      ExpectColor(Color::sCurrentColor, 1, 1, 0, 1);
      ExpectColor(CurrentGLColor(), 1, 1, 0, 1);
      {
        PushColor inner(Color::Blue);
        ExpectColor(CurrentGLColor(), 0, 0, 1, 1);
      }
      ExpectColor(CurrentGLColor(), 1, 1, 0, 1);
    }
    ExpectColor(Color::sCurrentColor, -1, -1, -1, -1);
  });
}

TEST(GLScopes, PushOfAWrapperAppliesItAtScopeEnd) {
  gltest::RunOnWorker([&] {
    BlendFunc::Premultiply.Apply();
    {
      // Construction reads the current state into the object itself, which is why its fields can
      // be checked directly. Its end has to undo both the factors from Mask and the disable.
      Push<BlendFunc> scope;
      EXPECT_EQ(scope.srcRGB, GLenum(GL_SRC_ALPHA));
      BlendFunc::Mask.Apply();
      BlendFunc::DisableBlend();
    }
    ExpectBlend(true, GL_SRC_ALPHA, GL_ZERO, GL_ONE, GL_ZERO);
  });
}

TEST(GLScopes, AScopeOnTheHeapAppliesWhenDeleted) {
  gltest::RunOnWorker([&] {
    BlendFunc::Premultiply.Apply();
    auto* scope = new Push<BlendFunc>;
    BlendFunc::Mask.Apply();
    BlendFunc::DisableBlend();
    // The restore happens at this delete and not at the end of a block, so it has to stay inside
    // the worker's lambda.
    delete scope;
    ExpectBlend(true, GL_SRC_ALPHA, GL_ZERO, GL_ONE, GL_ZERO);
  });
}
