#pragma once

#include "gl/GLExport.h"
#include "gl/shader/EffectProgram.h"
#include "gl/shader/GLSL.h"
#include "gl/runtime/ApplyModeValues.h"

class XIImage;

namespace OGL_KRV6_AE {

class Texture;

// One blend mode drawn on the card: the multi-texture vertex shader, a driver piece that
// reads the front (unit 0) and back (unit 1) textures and mixes, and the mode's piece that
// defines vec4 apply(vec4 fg, vec4 bg). The driver is fixed by the first draw. Runs on the
// GL worker.
class KRV_GL_EXPORT ApplyMode : public EffectProgram {
 public:
  explicit ApplyMode(char const* applyPiece);
  ~ApplyMode() override = default;

  // Binds front on unit 0 and back on unit 1, makes the program current (listing the
  // standard driver on a first draw) and sets "front", "back" and "apply_mix". The caller
  // then draws the region.
  void Apply(const Texture& front, const Texture& back, float mix) const;
  // The same; a first draw here lists the light driver.
  void ApplyLight(const Texture& front, const Texture& back, float mix) const;
  // "random" := (cos(angle) x 1920, sin(angle) x 1080); the mode must be current.
  void ApplyRandom(float angle) const;
  // Compiles the apply piece now; a failure surfaces when the program is linked.
  void Compile();

  bool DriversPending() const { return mDriversPending; }
  const GLSL::Shader& ApplyPiece() const { return mApplyPiece; }

  // The mode of a value from 0 to 48, null otherwise. For the soft dissolve the next draw
  // sets "random" to (1920, 0) once the program is current.
  static EffectProgram* GetApplyMode(PixelApplyMode mode);
  static ApplyMode* ModeOf(PixelApplyMode mode);
  // The mode of the value drawn through its Apply; a value outside 0 to 48 does nothing.
  static void Apply(const Texture& front, const Texture& back, PixelApplyMode mode, float mix);
  // The mode of the value drawn through its ApplyLight.
  static void ApplyLight(const Texture& front, const Texture& back, PixelApplyMode mode, float mix);
  // The whole-image form: hands its arguments to ApplyModeTheaded.
  static void Apply(const XIImage* front, const XIImage* back, const XIImage* mask, XIImage* destination,
                    PixelApplyMode mode, float mix);

  static GLSL::Shader sMainFragment, sMainLight;
  static ApplyMode sNone, sCopy, sFront, sBack, sUnder;
  static ApplyMode sOver, sLighten, sDarken, sMultiply, sScreen, sDifference, sLighter, sDarker, sScaleMultiply,
      sScaleScreen, sExpandDifference, sExpandDifference2, sAdd, sSubtract, sOverlay, sSoftLight, sHardLight, sHue,
      sSaturation, sColor, sLuminosity, sTransparency, sOpacity, sMoreGray, sLeastGray, sReverseSubtract,
      sClippedSubtract, sLessGray, sMostGray, sBoostExponential1, sBoostExponential2, sBoostEqualPowerPositive,
      sBoostEqualPowerNegative, sBoostEqualPowerBias1, s5050Mix, sDissolve, sDancingDissolve, sAlphaMask,
      sLumaMask, sInverseAlphaMask, sInverseLumaMask, sAddAlpha, sAddPremultiplied, sReverseSubtractBasic,
      sBitwiseAND, sBitwiseOR, sBitwiseXOR, sSoftDissolve, sDancingSoftDissolve;

 private:
  void Draw(const Texture& front, const Texture& back, float mix, GLSL::Shader& driver) const;

  GLSL::Shader mApplyPiece;
  mutable bool mDriversPending = true;
  mutable bool mRandomPending = false;
};

}  // namespace OGL_KRV6_AE
