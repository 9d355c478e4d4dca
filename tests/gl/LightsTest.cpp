/*
 * Applies lights, materials and the light model to GL and checks both what GL then reports and
 * what the objects hold. Apply sends an object's fields to GL and Retrieve fills them again, for
 * materials from a static shadow instead of GL. Each test body runs through gltest::RunOnWorker,
 * and the state one step leaves enabled is often what the next one reads, so the order inside a
 * body matters. The last test draws a quad and compares its pixels with the lighting formula
 * computed in double.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "gl/GLDrawTarget.h"
#include "gl/GLWorkerSupport.h"
#include "gl/draw/Primitives.h"
#include "gl/state/Lights.h"
#include "gl/state/Materials.h"

using namespace OGL_KRV6_AE;

namespace {
// glGetLightfv writes four floats from c.r onwards, so Color has to keep r, g, b and a next to
// each other in that order.
Color LightColor(GLenum light, GLenum which) {
  Color c;
  glGetLightfv(light, which, &c.r);
  return c;
}
bool SameColor(const Color& a, const Color& b) { return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a; }
}  // namespace

TEST(GLLights, FixedIndexLightsDriveTheirLight) {
  gltest::RunOnWorker([] {
    // The last three arguments come back below as spot exponent 2, cutoff 30 and quadratic
    // attenuation 0.5.
    SpotLight<3> spot(Color(0.1f, 0.2f, 0.3f, 1), p4f(1, 2, 3, 1), p4f(0, 0, -1, 0), 2.0f, 30.0f, 0.5f);
    spot.Apply();
    EXPECT_TRUE(glIsEnabled(GL_LIGHT3));
    EXPECT_TRUE(glIsEnabled(GL_LIGHTING));
    EXPECT_FALSE(glIsEnabled(GL_LIGHT0));
    EXPECT_TRUE(SameColor(LightColor(GL_LIGHT3, GL_SPECULAR), spot.specular));
    // Starts with values that differ from those applied, so the checks pass only if Retrieve
    // really reads light 3.
    SpotLight<3> back(Color::Black, p4f(), p4f(), 0, 0, 0);
    back.Retrieve();
    EXPECT_EQ(back.position.z, 3.0f);  // identity model-view: eye space is the same
    EXPECT_EQ(back.direction.z, -1.0f);
    EXPECT_EQ(back.spotCutoff, 30.0f);
    EXPECT_EQ(back.spotExponent, 2.0f);
    EXPECT_EQ(back.quadraticAttenuation, 0.5f);
    EXPECT_TRUE(back.lightOn);

    SimpleLight simple(Color(0.5f, 0.25f, 1, 1));
    simple.Apply();
    EXPECT_TRUE(SameColor(LightColor(GL_LIGHT0, GL_AMBIENT), simple.color));
    EXPECT_TRUE(SameColor(LightColor(GL_LIGHT0, GL_DIFFUSE), simple.color));
    EXPECT_TRUE(SameColor(Color::sCurrentColor, simple.color));
    DiffuseLight<5> diffuse(Color::Green);
    // Switching the light off leaves GL_LIGHTING as the earlier Apply calls set it.
    // AmbientLight<5> sees this because both types address the same GL light through their index.
    diffuse.lightOn = false;
    diffuse.Apply();
    EXPECT_FALSE(glIsEnabled(GL_LIGHT5));
    AmbientLight<5> ambient(Color::Black);
    ambient.Retrieve();
    EXPECT_FALSE(ambient.lightOn);
    EXPECT_TRUE(ambient.lightingOn);
  });
}

TEST(GLLights, ParamLightCases) {
  gltest::RunOnWorker([] {
    // Both switches are turned on by hand so that the change can only come from Apply. With
    // enabled false it clears GL_LIGHTING as well as its own light, which darkens the scene for
    // the other lights too.
    glEnable(GL_LIGHTING);
    glEnable(GL_LIGHT2);
    ParamLight two(2);
    two.Apply();  // enabled starts false
    EXPECT_FALSE(glIsEnabled(GL_LIGHT2));
    EXPECT_FALSE(glIsEnabled(GL_LIGHTING));

    ParamLight custom(1);
    custom.spotCutoff = 45.0f;
    custom.linearAttenuation = 3.0f;
    custom.ambientOn = false;
    // Rewrites fields of the object before they reach GL: cutoff 45 becomes 180, linear
    // attenuation 3 becomes 0, and the ambient colour that is switched off becomes transparent.
    custom.ApplyCustom();
    EXPECT_EQ(custom.spotCutoff, 180.0f);  // stays stored
    EXPECT_EQ(custom.linearAttenuation, 0.0f);
    EXPECT_TRUE(SameColor(custom.ambient, Color::Transparent));
    GLfloat cutoff = 0;
    glGetLightfv(GL_LIGHT1, GL_SPOT_CUTOFF, &cutoff);
    EXPECT_EQ(cutoff, 180.0f);

    ParamLight defaults(4);
    defaults.direction = p4f(1, 0, 0, 0);
    // Places the light at z = -2 x 100 and enables it, but keeps the direction set above. The
    // light stays GL_LIGHT4 from the constructor, whatever the second argument says.
    defaults.SetDefaults(100, 7);
    EXPECT_EQ(defaults.position.z, -200.0f);
    EXPECT_EQ(defaults.position.w, 1.0f);
    EXPECT_EQ(defaults.direction.x, 1.0f);
    EXPECT_EQ(defaults.light, GLenum(GL_LIGHT4));
    EXPECT_TRUE(defaults.enabled);
    defaults.Apply();
    ParamLight read(4);
    read.Retrieve();
    EXPECT_TRUE(read.enabled);
    EXPECT_EQ(read.position.z, -200.0f);
    EXPECT_EQ(read.quadraticAttenuation, 64000.0f);
    EXPECT_TRUE(SameColor(read.specular, Color::Transparent));

    GLint maxLights = 0;
    glGetIntegerv(GL_MAX_LIGHTS, &maxLights);
    ParamLights lights;
    // Takes the snapshot that Apply restores further down, so it must come before DisableLights.
    // At most 8 lights are recorded, while DisableLights has to reach every light GL offers.
    lights.Retrieve();
    EXPECT_EQ(lights.count, std::min(maxLights, 8));
    EXPECT_EQ(lights.on[4], 1);
    EXPECT_EQ(lights.lighting, 1);
    ParamLights::DisableLights();
    for (int i = 0; i < maxLights; ++i) EXPECT_FALSE(glIsEnabled(GLenum(GL_LIGHT0 + i))) << i;
    EXPECT_FALSE(glIsEnabled(GL_LIGHTING));
    lights.Apply();
    EXPECT_TRUE(glIsEnabled(GL_LIGHT4));
    EXPECT_TRUE(glIsEnabled(GL_LIGHTING));
  });
}

TEST(GLMaterials, ShadowAndScopes) {
  gltest::RunOnWorker([] {
    // Brings GL and the shadow to the same known values; without it the shadow would hold whatever
    // was applied last.
    Material::Default.Apply();
    const GLfloat odd[4] = {0.9f, 0.1f, 0.1f, 1};
    glMaterialfv(GL_FRONT, GL_AMBIENT, odd);  // not seen: the shadow answers
    Material m(Color::Red, Color::Red, Color::Red, Color::Red, 5);
    m.Retrieve();
    EXPECT_TRUE(SameColor(m.front.ambient, Color::DarkGray));
    EXPECT_TRUE(SameColor(m.back.diffuse, Color::LightGray));
    EXPECT_EQ(m.front.shininess, 0.0f);
    EXPECT_EQ(m.front.indexes[0], 0.0f);

    const Color before = Color::sCurrentColor;
    {
      // Sets the front to blue, the back to yellow and the current colour to the front's. The
      // closing brace ends the scope, and the checks after it expect the earlier colour and
      // material back.
      PushColorMaterial scope(Color::Blue, Color::Yellow);
      EXPECT_TRUE(SameColor(Color::sCurrentColor, Color::Blue));
      EXPECT_TRUE(SameColor(Material::sCurrent.front.ambient, Color::Blue));
      EXPECT_TRUE(SameColor(Material::sCurrent.back.diffuse, Color::Yellow));
      GLfloat diffuse[4];
      // Reads GL itself to show that the scope changed more than the shadow: yellow has green 1
      // and blue 0.
      glGetMaterialfv(GL_BACK, GL_DIFFUSE, diffuse);
      EXPECT_EQ(diffuse[1], 1.0f);
      EXPECT_EQ(diffuse[2], 0.0f);
    }
    EXPECT_TRUE(SameColor(Color::sCurrentColor, before));
    EXPECT_TRUE(SameColor(Material::sCurrent.front.ambient, Color::DarkGray));
    EXPECT_TRUE(SameColor(ColorMaterial::Default.color, Color::DarkGray));
    EXPECT_TRUE(SameColor(ColorMaterial::Default.material.front.diffuse, Color::Transparent));

    LightModel::Default.Apply();
    LightModel model(Color::White, 0, 1, 0);
    model.Retrieve();
    EXPECT_TRUE(SameColor(model.ambient, Color::DarkGray));
    EXPECT_EQ(model.colorControl, GLenum(GL_SINGLE_COLOR));
    EXPECT_EQ(model.localViewer, 0);
    EXPECT_EQ(model.twoSide, 1);
  });
}

// A quad in the plane z = 0 facing +z, lit by one light with the defaults and the default
// material, against the fixed-function formula: emission + model ambient x material ambient
// + attenuation x (light ambient x material ambient + max(n.L, 0) x light diffuse x material
// diffuse); the specular colour is transparent. ApplyCustom makes the non-spot light a point
// light (cutoff 180, spot factor 1). Lighting is per vertex: the positional light stands above
// the centre, so the four corners light alike and every pixel takes the corner's value.
TEST(GLLights, LitQuadMatchesTheLightingFormula) {
  struct Case {
    p4f position;
    float quadratic;
  };
  // Expected values by case: the first light is behind the quad, so only the ambient 0.2 x 0.2 =
  // 0.04 is left. The directional one gives 0.04 + 0.8 x 1 / 1.118 = 0.756. For the third, d² to a
  // corner is 6, so attenuation is 1 / 2.5 = 0.4 and the value 0.04 + 0.4 x 0.816 x 0.8 = 0.301.
  const Case cases[] = {{p4f(0, 0, -200, 1), 64000.0f},  // the defaults: behind the quad
                        {p4f(0.3f, 0.4f, 1.0f, 0.0f), 64000.0f},  // directional: no attenuation
                        {p4f(0.0f, 0.0f, 2.0f, 1.0f), 0.25f}};
  for (const Case& c : cases) {
    gltest::RunOnWorker([&] {
      gltest::DrawTarget target(8, 8, false);
      LightModel::Default.Apply();
      Material::Default.Apply();
      ParamLight light(0);
      light.SetDefaults(100, 0);
      light.position = c.position;
      light.quadraticAttenuation = c.quadratic;
      // Has to follow the field changes, since it is the call that sends them to GL.
      light.ApplyCustom();
      sPlane.Draw(-1, -1, 1, 1, 0);
      const auto pixels = target.Read();
      for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) {
          const double px = 1, py = 1;  // a corner
          double lx = c.position.x, ly = c.position.y, lz = c.position.z, attenuation = 1;
          if (c.position.w != 0) {
            lx -= px;
            ly -= py;
            const double d = std::sqrt(lx * lx + ly * ly + lz * lz);
            attenuation = 1 / (1 + c.quadratic * d * d);
          }
          // Measured again after the corner was subtracted; for a directional light it brings the
          // given direction to unit length.
          const double len = std::sqrt(lx * lx + ly * ly + lz * lz);
          const double diffuse = std::max(lz / len, 0.0);  // n = (0, 0, 1)
          const double value = 0.2 * 0.2 + attenuation * (0.0 * 0.2 + diffuse * 1.0 * 0.8);
          const auto& p = pixels[y * 8 + x];
          EXPECT_NEAR(p[0], value, 1.0 / 255) << x << "," << y << " w " << c.position.w;
          EXPECT_NEAR(p[2], value, 1.0 / 255);
          EXPECT_NEAR(p[3], 1.0, 1.0 / 255);  // the diffuse material's alpha
        }
    });
  }
}
