/*
 * Draws a blend of two textures with the program of the chosen mode. The static forms turn a mode
 * value into an object through ModeOf and call its Apply or ApplyLight, which differ only in the
 * driver they pass to Draw. Draw binds the textures, completes the program on its first use, makes
 * it current and sets the uniforms; the geometry is left to the caller. The soft dissolve
 * additionally needs "random", set either right after the draw or through a pending flag.
 */
#include "gl/shader/ApplyMode.h"

#include <GL/gl.h>
#include <GL/glext.h>

#include <cmath>

#include "gl/draw/ImageOperations.h"
#include "gl/texture/Texture.h"

namespace OGL_KRV6_AE {

namespace {

// Indexed by the PixelApplyMode value, so the order must follow that enumeration: sOver is 0,
// sDancingSoftDissolve 48. Only addresses are stored, so the table is valid before the modes
// themselves are constructed. sNone, sCopy, sFront, sBack and sUnder have no value and are reached
// by name only.
ApplyMode* const kModes[kApplyModeCount] = {
    &ApplyMode::sOver,
    &ApplyMode::sLighten,
    &ApplyMode::sDarken,
    &ApplyMode::sMultiply,
    &ApplyMode::sScreen,
    &ApplyMode::sDifference,
    &ApplyMode::sLighter,
    &ApplyMode::sDarker,
    &ApplyMode::sScaleMultiply,
    &ApplyMode::sScaleScreen,
    &ApplyMode::sExpandDifference,
    &ApplyMode::sExpandDifference2,
    &ApplyMode::sAdd,
    &ApplyMode::sSubtract,
    &ApplyMode::sOverlay,
    &ApplyMode::sSoftLight,
    &ApplyMode::sHardLight,
    &ApplyMode::sHue,
    &ApplyMode::sSaturation,
    &ApplyMode::sColor,
    &ApplyMode::sLuminosity,
    &ApplyMode::sTransparency,
    &ApplyMode::sOpacity,
    &ApplyMode::sMoreGray,
    &ApplyMode::sLeastGray,
    &ApplyMode::sReverseSubtract,
    &ApplyMode::sClippedSubtract,
    &ApplyMode::sLessGray,
    &ApplyMode::sMostGray,
    &ApplyMode::sBoostExponential1,
    &ApplyMode::sBoostExponential2,
    &ApplyMode::sBoostEqualPowerPositive,
    &ApplyMode::sBoostEqualPowerNegative,
    &ApplyMode::sBoostEqualPowerBias1,
    &ApplyMode::s5050Mix,
    &ApplyMode::sDissolve,
    &ApplyMode::sDancingDissolve,
    &ApplyMode::sAlphaMask,
    &ApplyMode::sLumaMask,
    &ApplyMode::sInverseAlphaMask,
    &ApplyMode::sInverseLumaMask,
    &ApplyMode::sAddAlpha,
    &ApplyMode::sAddPremultiplied,
    &ApplyMode::sReverseSubtractBasic,
    &ApplyMode::sBitwiseAND,
    &ApplyMode::sBitwiseOR,
    &ApplyMode::sBitwiseXOR,
    &ApplyMode::sSoftDissolve,
    &ApplyMode::sDancingSoftDissolve,
};

}  // namespace

ApplyMode::ApplyMode(char const* applyPiece) : EffectProgram(), mApplyPiece(GL_FRAGMENT_SHADER, applyPiece) {}

void ApplyMode::Draw(const Texture& front, const Texture& back, float mix, GLSL::Shader& driver) const {
  TextureUnit(0, front).Apply();
  TextureUnit(1, back).Apply();
  // The pieces are listed once per mode; a different driver passed to a later draw has no effect.
  if (mDriversPending) {
    auto* self = const_cast<ApplyMode*>(this);
    self->AddShader(&EffectProgram::sMultiTexture);
    self->AddShader(&driver);
    self->AddShader(&self->mApplyPiece);
    mDriversPending = false;
  }
  // The program must be current before the uniforms below can be set.
  EffectProgram::Apply();
  SetUniform("front", TextureUnit(0));
  SetUniform("back", TextureUnit(1));
  SetUniform("apply_mix", mix);
  if (mRandomPending) {
    mRandomPending = false;
    ApplyRandom(0.0f);
  }
}

void ApplyMode::Apply(const Texture& front, const Texture& back, float mix) const {
  Draw(front, back, mix, sMainFragment);
}

void ApplyMode::ApplyLight(const Texture& front, const Texture& back, float mix) const {
  Draw(front, back, mix, sMainLight);
}

// The angle is in radians: 0 gives (1920, 0), a quarter turn about (0, 1080).
void ApplyMode::ApplyRandom(float angle) const {
  SetUniform("random", p2f(std::cos(angle) * 1920.0f, std::sin(angle) * 1080.0f));
}

void ApplyMode::Compile() {
  try {
    mApplyPiece.Initialize();
  } catch (...) {
    // The link of the program reports it.
  }
}

ApplyMode* ApplyMode::ModeOf(PixelApplyMode mode) {
  // The lower bound matters too, as a negative value cast into the enumeration would index before
  // the table.
  const int value = static_cast<int>(mode);
  return value >= 0 && value < kApplyModeCount ? kModes[value] : nullptr;
}

EffectProgram* ApplyMode::GetApplyMode(PixelApplyMode mode) {
  ApplyMode* found = ModeOf(mode);
  // The uniform can only be set once the program is current: the next draw sets it.
  if (found == &sSoftDissolve) found->mRandomPending = true;
  return found;
}

void ApplyMode::Apply(const Texture& front, const Texture& back, PixelApplyMode mode, float mix) {
  if (ApplyMode* found = ModeOf(mode)) {
    found->Apply(front, back, mix);
    // ModeOf does not raise the pending flag, so "random" is set here, while the draw has just
    // left this program current.
    if (found == &sSoftDissolve) found->ApplyRandom(0.0f);
  }
}

void ApplyMode::ApplyLight(const Texture& front, const Texture& back, PixelApplyMode mode, float mix) {
  if (ApplyMode* found = ModeOf(mode)) {
    found->ApplyLight(front, back, mix);
    if (found == &sSoftDissolve) found->ApplyRandom(0.0f);
  }
}

void ApplyMode::Apply(const XIImage* front, const XIImage* back, const XIImage* mask, XIImage* destination,
                      PixelApplyMode mode, float mix) {
  ApplyModeTheaded(front, back, mask, destination, mode, mix);
}

}  // namespace OGL_KRV6_AE
