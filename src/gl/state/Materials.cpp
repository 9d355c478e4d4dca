/*
 * Applies materials, the current colour and the light model to GL, and reads them back for later
 * restoring. Material and the colour come back from shadow copies, while LightModel queries GL
 * itself. The shadows are right only as long as changes go through these classes; a direct
 * glMaterial call would go unnoticed by Retrieve.
 */
#include "gl/state/Materials.h"

#include <GL/glext.h>

#include "gl/state/Scopes.h"

namespace OGL_KRV6_AE {

namespace {
// The named colours' values, written out so these are constant-initialised as well.
constexpr Color kDarkGray(0.2f, 0.2f, 0.2f, 1.0f);
constexpr Color kLightGray(0.8f, 0.8f, 0.8f, 1.0f);
constexpr Color kTransparent(0.0f, 0.0f, 0.0f, 0.0f);
constexpr Material kDefaultMaterial(kDarkGray, kLightGray, kTransparent, kTransparent, 0.0f);

void ApplyFace(GLenum face, const MaterialFace& f) {
  glMaterialfv(face, GL_AMBIENT, &f.ambient.r);
  glMaterialfv(face, GL_DIFFUSE, &f.diffuse.r);
  glMaterialfv(face, GL_SPECULAR, &f.specular.r);
  glMaterialfv(face, GL_EMISSION, &f.emission.r);
  glMaterialfv(face, GL_SHININESS, &f.shininess);
  // GL reads three floats here, the ambient, diffuse and specular indexes, which matter only in
  // colour-index mode.
  glMaterialfv(face, GL_COLOR_INDEXES, f.indexes);
}
}  // namespace

constinit const Material Material::Default = kDefaultMaterial;
// Holds the default until the first Apply, although nothing has been sent to GL by then.
constinit Material Material::sCurrent = kDefaultMaterial;

void Material::Retrieve() { *this = sCurrent; }

void Material::Apply() const {
  ApplyFace(GL_FRONT, front);
  ApplyFace(GL_BACK, back);
  // Keeps the shadow in step with GL; without it a later Retrieve would bring back an older
  // material.
  sCurrent = *this;
}

constinit const ColorMaterial ColorMaterial::Default(kDarkGray, kTransparent);

void ColorMaterial::Retrieve() {
  color = Color::sCurrentColor;
  material.Retrieve();
}

void ColorMaterial::Apply() const {
  SetCurrentColor(color);
  material.Apply();
}

// The saving must come before the Apply, which overwrites the shadow that Retrieve reads. Nested
// scopes unwind correctly because each restores what it found.
PushColorMaterial::PushColorMaterial(const Color& c1, const Color& c2) : mSaved(ColorMaterial::Default) {
  mSaved.Retrieve();
  mRestore = true;
  ColorMaterial(c1, c2).Apply();
}

PushColorMaterial::~PushColorMaterial() {
  if (mRestore) mSaved.Apply();
  mRestore = false;
}

// The viewer counts as infinitely far away (0) and both sides are lit (1).
constinit const LightModel LightModel::Default(kDarkGray, GL_SINGLE_COLOR, 0, 1);

void LightModel::Retrieve() {
  glGetFloatv(GL_LIGHT_MODEL_AMBIENT, &ambient.r);
  GLint value = 0;
  glGetIntegerv(GL_LIGHT_MODEL_COLOR_CONTROL, &value);
  colorControl = GLenum(value);
  glGetIntegerv(GL_LIGHT_MODEL_LOCAL_VIEWER, &localViewer);
  glGetIntegerv(GL_LIGHT_MODEL_TWO_SIDE, &twoSide);
}

void LightModel::Apply() const {
  glLightModelfv(GL_LIGHT_MODEL_AMBIENT, &ambient.r);
  glLightModeli(GL_LIGHT_MODEL_COLOR_CONTROL, GLint(colorControl));
  glLightModeli(GL_LIGHT_MODEL_LOCAL_VIEWER, localViewer);
  glLightModeli(GL_LIGHT_MODEL_TWO_SIDE, twoSide);
}

}  // namespace OGL_KRV6_AE
