// Texture::LoadTexture and Texture::MaskTexture: the drawing passes that run images through
// the conversion programs on their way into a texture.
#include <GL/gl.h>
#include <GL/glext.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "gl/draw/Clears.h"
#include "gl/draw/Formats.h"
#include "gl/draw/Primitives.h"
#include "gl/runtime/ClientImage.h"
#include "gl/shader/Conversion.h"
#include "gl/state/BlendState.h"
#include "gl/state/ColorState.h"
#include "gl/state/RasterState.h"
#include "gl/state/Scopes.h"
#include "gl/state/State.h"
#include "gl/texture/HalfFloatWrite.h"
#include "gl/texture/PixelStorage.h"
#include "gl/texture/Texture.h"
#include "gl/texture/TextureBuffer.h"

namespace OGL_KRV6_AE {

namespace {
// What a load needs to know of the image.
struct Source {
  unsigned format = 0, type = 0;
  // Loads divide by this, while RenderedTexture::Read passes it on unchanged.
  float scale = 1.0f;
  bool convert = false;
  // True when the rows already run in GL's order; when false, the drawing passes flip the
  // transform.
  bool bottomUp = true;
};

Source Describe(const XIImage* image) {
  Source s;
  // Has to come first: the format and type it fills in are what NeedToConvert examines.
  GetColorSpaceFormat(image, s.format, s.type, s.scale);
  s.convert = NeedToConvert(image, s.format, s.type);
  s.bottomUp = image->IsBottomUp();
  return s;
}

GLSL::Shader* UploadShaderFor(const XIImage* image, bool convert) {
  if (!convert) return nullptr;
  if (image->GetColorSpace() == 32) return &Conversion::sFromARGB;
  if (image->GetColorSpace() == PixelFormatCode("BGRA")) return &Conversion::sFromBGRA;
  return nullptr;
}

// The temporary source texture with the image's area at (0, 0).
void UploadSource(Texture& temp, const XIImage* image, const Region& source, bool convert) {
  temp.BindTexture();
  TextureBuffer* buffer = temp.Buffer();
  if (buffer == nullptr) return;
  // The temporary is exactly as large as the source area, which lets the callers build their
  // transform from the source size alone.
  const Region at(0, 0, source.width, source.height);
  if (convert)
    buffer->LoadImageAsRgba(image, source, at);
  else
    buffer->LoadImageNative(image, source, at);
}

// The rectangle a fitted source of sw x sh takes in a d.width x d.height area, measured from (0, 0).
Region FittedRegion(const Region& d, std::uint32_t sw, std::uint32_t sh) {
  // The smaller ratio keeps the whole source inside. A 50 x 50 source in 200 x 100 has ratios 4
  // and 2, so s is 2 and the result is 100 x 100 at (50, 0). Fractions are cut: 30 x 70 in 100 x
  // 100 is 42.86 wide and becomes 42 at x 28. Both sw and sh must be above zero.
  const float s = std::min(float(d.width) / float(sw), float(d.height) / float(sh));
  const auto x = static_cast<std::int32_t>((float(d.width) - s * float(sw)) / 2);
  const auto y = static_cast<std::int32_t>((float(d.height) - s * float(sh)) / 2);
  return Region(x, y, static_cast<std::uint32_t>(s * float(sw)), static_cast<std::uint32_t>(s * float(sh)));
}

void DrawOver(const Region& r) {
  // Draw takes two corners, not a size: (50, 0) with 100 x 100 becomes 50, 0, 150, 100.
  sPlane.Draw(float(r.x), float(r.y), float(r.x) + float(r.width), float(r.y) + float(r.height), 0.0f);
}

Conversion& LoadConversion() {
  static Conversion conversion;
  return conversion;
}

Conversion& MaskConversion() {
  static Conversion conversion;
  return conversion;
}
}  // namespace

// Tries the cheapest way first: a direct upload, then a conversion on the CPU, then a drawing pass
// through a temporary texture. Only the last one touches the drawing state and can resize, fit or
// run mLoadProcessing.
void Texture::LoadTexture(const XIImage* image, const Region& source, const Region& destination) {
  if (mBuffer == nullptr || image == nullptr) return;
  const Region d = destination.valid ? destination : Region(source.width, source.height);
  const Source s = Describe(image);
  const bool resized = source.width != d.width || source.height != d.height;
  if (!s.convert && s.bottomUp && !resized && mLoadProcessing == nullptr) {
    mBuffer->LoadImageNative(image, source, d);
    return;
  }
  // A 16-bit ARGB image into half floats as they are: reordered, scaled and rounded here, on
  // several threads, instead of a 16-bit texture and a conversion draw.
  if (s.convert && image->GetColorSpace() == 32 && s.type == GL_UNSIGNED_SHORT && !resized && !mFit &&
      mLoadProcessing == nullptr && mBuffer->HoldsHalfFloatRgba()) {
    std::vector<std::uint16_t> texels;
    // The factor maps the 16-bit range to 0..1 and divides by the scale: 65535 becomes 1.0 at
    // scale 1 and 2.0 at scale 0.5. When this answers false, the load falls through to the drawing
    // pass.
    if (Argb16ToHalfRgba(image, source, float(1.0 / (65535.0 * double(s.scale))), texels)) {
      mBuffer->LoadHalfFloatRgba(texels.data(), d);
      return;
    }
  }
  State state(2);
  state.Retrieve();
  const bool selected = mBuffer->Select();
  {
    PushBlendFunc blend(BlendFunc::Replace);
    DepthFunc depth(GL_ALWAYS);
    depth.Retrieve();
    // The caller's depth function was saved just above; Always keeps the depth test from rejecting
    // the quad.
    DepthFunc::Always.Apply();
    // White leaves texels unchanged where the fixed pipeline multiplies them by the current
    // colour.
    PushColor color(Color::White);
    {
      // The inner block ends the temporary after the draw but before the states are restored.
      Texture temp;
      temp.SetType(GL_TEXTURE_RECTANGLE_ARB, static_cast<int>(source.width), static_cast<int>(source.height), GL_RGBA,
                   s.type, false);
      UploadSource(temp, image, source, s.convert);
      if (s.convert || !(s.scale == 1.0f) || mLoadProcessing != nullptr) {
        Conversion& conversion = LoadConversion();
        conversion.SetConversion(UploadShaderFor(image, s.convert));
        conversion.SetProcessing(mLoadProcessing);
        // The Conversion outlives temp, so each load must set the texture again before Apply.
        conversion.SetTexture(&temp);
        conversion.SetScale(1.0f / s.scale);
        conversion.Apply();
      } else {
        // Reached when only the size, fit or row order differs; the fixed pipeline can do that
        // without a shader.
        GLSL::Program::UseProgram(0);
      }
      SetTransform(float(source.width), float(source.height), 0.0f, 0.0f);
      if (!s.bottomUp) FlipTransform();
      ApplyLinear();
      if (mFit) {
        // A fitted image may leave bars at the sides, which would otherwise keep old content.
        ClearColorBuffer(Color::Transparent);
        DrawOver(FittedRegion(d, source.width, source.height));
      } else {
        DrawOver(d);
      }
    }
    depth.Apply();
  }
  if (selected) mBuffer->Deselect();
  state.Apply();
}

// Multiplies the texture's alpha by the image's alpha and leaves its colour alone. The image goes
// through a temporary texture as in a drawn load, but there is no direct path, because the result
// depends on what the texture already holds.
void Texture::MaskTexture(const XIImage* image, const Region& source, const Region& destination) {
  if (mBuffer == nullptr || image == nullptr) return;
  const Region d = destination.valid ? destination : Region(source.width, source.height);
  const Source s = Describe(image);
  State outer(2);
  outer.Retrieve();
  const bool selected = mBuffer->Select();
  {
    Texture temp;
    temp.SetType(GL_TEXTURE_RECTANGLE_ARB, static_cast<int>(source.width), static_cast<int>(source.height), s.format,
                 s.type, false);
    UploadSource(temp, image, source, s.convert);
    SetTransform(float(source.width), float(source.height), 0.0f, 0.0f);
    if (!s.bottomUp) FlipTransform();
    ApplyLinear();
    ApplyModulate();
    {
      PushBlendFunc blend(BlendFunc::Mask);
      ColorMask mask(1, 1, 1, 1);
      mask.Retrieve();
      // BlendFunc::Mask already keeps the destination colour; the write mask closes the colour
      // channels as well.
      ColorMask::AlphaOnly.Apply();
      {
        State inner(2);
        inner.Retrieve();
        if (s.convert || !(s.scale == 1.0f)) {
          Conversion& conversion = MaskConversion();
          conversion.SetConversion(UploadShaderFor(image, s.convert));
          // mLoadProcessing is for loads and is not run on a mask.
          conversion.SetProcessing(nullptr);
          conversion.SetScale(1.0f / s.scale);
          conversion.SetTexture(&temp);
          conversion.Apply();
        } else {
          GLSL::Program::UseProgram(0);
        }
        // Nothing is cleared here, so with mFit the alpha outside the fitted rectangle stays as it
        // was.
        DrawOver(mFit ? FittedRegion(d, source.width, source.height) : d);
        inner.Apply();
      }
      // The saved write mask returns first, then the blend function at the end of this block.
      mask.Apply();
    }
  }
  if (selected) mBuffer->Deselect();
  outer.Apply();
}

}  // namespace OGL_KRV6_AE
