// RenderedTexture::Read and RenderedTexture::BlitWithDepth: the render target's passes that
// run through the conversion and blit programs.
#include <GL/gl.h>
#include <GL/glext.h>

#include "gl/draw/DefaultState.h"
#include "gl/draw/Formats.h"
#include "gl/draw/Primitives.h"
#include "gl/runtime/ClientImage.h"
#include "gl/shader/BlitProgram.h"
#include "gl/shader/Conversion.h"
#include "gl/state/BlendState.h"
#include "gl/state/Scopes.h"
#include "gl/state/State.h"
#include "gl/texture/PixelStorage.h"
#include "gl/texture/RenderedTexture.h"
#include "gl/texture/TextureBuffer.h"

namespace OGL_KRV6_AE {

// Rectangle textures are addressed in texels, so gl_FragCoord picks the texel at the pixel's own
// position. Weight scales all four channels before the test: alpha 0.8 with weight 2 gives 1.6,
// clamped to 1. Depth 1.0 or weighted alpha 0 gives transparent black, yet the depth is still
// written.
const char* const sBlitSource = R"(#extension GL_ARB_texture_rectangle : enable
uniform sampler2DRect color_source;
uniform sampler2DRect depth_source;
uniform float weight;
void main() {
  vec4 color = texture2DRect(color_source, gl_FragCoord.xy) * weight;
  float depth = texture2DRect(depth_source, gl_FragCoord.xy).r;
  if (depth < 1.0 && color.a > 0.0)
    gl_FragColor = clamp(color, 0.0, 1.0);
  else
    gl_FragColor = vec4(0.0);
  gl_FragDepth = depth;
}
)";

GLSL::Shader sBlitShader(GL_FRAGMENT_SHADER, sBlitSource);
// Objects in one file are constructed in order of definition, so the fragment shader is complete
// when its address is passed here.
EffectProgram sBlitProgram(&sBlitShader, &EffectProgram::sVertexShader);

namespace {
Conversion& ReadConversion() {
  // Built on the first read that needs it and kept, so settings of an earlier read are still there
  // until replaced.
  static Conversion conversion;
  return conversion;
}

bool IsByteType(unsigned type) {
  return type == GL_UNSIGNED_BYTE || type == GL_UNSIGNED_INT_8_8_8_8 || type == GL_UNSIGNED_INT_8_8_8_8_REV;
}

GLSL::Shader* ReadShaderFor(const XIImage* image, bool convert) {
  // Read also comes here without a conversion, when only a flip or mReadProcessing forces the
  // drawing pass.
  if (!convert) return nullptr;
  if (image->GetColorSpace() == 32) return &Conversion::sToARGB;
  if (image->GetColorSpace() == PixelFormatCode("BGRA")) return &Conversion::sToBGRA;
  return nullptr;
}

// Recycles a pooled buffer at scope end.
struct PooledBuffer {
  TextureBuffer* buffer;
  ~PooledBuffer() { TextureBuffer::Recycle(buffer); }
};
}  // namespace

// Copies straight from the buffer when neither channel order, row order nor processing changes
// anything. Otherwise it draws the colour buffer into a pooled temporary through the conversion
// program and reads the image from there.
void RenderedTexture::Read(const XIImage* image, const Region& region, bool flipped) {
  if (!IsValid(image) || mBuffer == nullptr) return;
  State state(2);
  // Captured before Select, so the state put back at the end is the caller's.
  state.Retrieve();
  const bool selected = Select();
  // As a destructor this also covers the early returns. It is declared first and so runs last: the
  // temporary is recycled, then this target is deselected, then the caller's state returns.
  struct Restore {
    RenderedTexture* self;
    State& state;
    bool selected;
    ~Restore() {
      if (selected) self->Deselect();
      state.Apply();
    }
  } restore{this, state, selected};
  if (!selected) return;
  const std::int32_t imageHeight = std::int32_t(image->GetHeight());
  Region area = region & Region(std::uint32_t(image->GetWidth()), std::uint32_t(imageHeight));
  const Region dest(area.width, area.height);
  // A bottom-up image is flipped when flipped is true, a top-down one when it is false.
  const bool flip = image->IsBottomUp() == flipped;
  if (flip) area = area.Flip(imageHeight);
  if (!area.valid || image->GetBaseAddress() == nullptr) return;
  unsigned format = 0, type = 0;
  float scale = 1.0f;
  GetColorSpaceFormat(image, format, type, scale);
  const bool convert = NeedToConvert(image, format, type);
  if (!convert && !flip && mReadProcessing == nullptr) {
    mBuffer->ReadImageNative(image, area, 0, 0);
    return;
  }
  TextureKey key;
  key.target = GL_TEXTURE_RECTANGLE_ARB;
  key.width = std::int32_t(area.width);
  key.height = std::int32_t(area.height);
  // Byte images get a texture format of their own type; other types use the best type available,
  // so that the pass does not cut them to 8 bits.
  key.internalFormat = GetInternalFormat(GL_RGBA, IsByteType(type) ? type : Texture::GetBestType());
  key.exact = false;
  PooledBuffer temporary{TextureBuffer::Make(key)};
  if (temporary.buffer == nullptr) return;
  State outer(2);
  outer.Retrieve();
  if (temporary.buffer->Select()) {
    // Source factor one and destination factor zero overwrite whatever the recycled buffer still
    // holds.
    PushBlendFunc blend(BlendFunc::Replace);
    mBuffer->Bind();
    SetTransform(float(area.width), float(area.height), 0, 0);
    if (flip) FlipTransform();
    // The quad is as large as the area, one texel to a pixel, so filtering has nothing to blend.
    ApplyNearest();
    {
      State inner(2);
      inner.Retrieve();
      Conversion& conversion = ReadConversion();
      conversion.SetConversion(ReadShaderFor(image, convert));
      conversion.SetProcessing(mReadProcessing);
      conversion.SetScale(scale);
      conversion.Apply();
      // No texture is set: the program samples unit 0, where the colour buffer is bound.
      conversion.Program().SetUniform("texture", TextureUnit(0));
      sPlane.Draw(0, 0, float(area.width), float(area.height), 0);
      // The read has to come before inner and outer are applied, while the temporary is still
      // selected. After a conversion the shader has already reordered the channels, hence the
      // plain RGBA read.
      if (convert)
        temporary.buffer->ReadImageAsRgba(image, area, dest.x, dest.y);
      else
        temporary.buffer->ReadImageNative(image, area, dest.x, dest.y);
      inner.Apply();
    }
  }
  outer.Apply();
}

void RenderedTexture::BlitWithDepth(const Region& region, float weight) const {
  if (GetWidth() == 0 || GetHeight() == 0 || !region.valid) return;
  RasterProjection(float(GetWidth()), float(GetHeight()));
  ActivateTextureUnit(GL_TEXTURE1);
  ApplyDepth();
  ApplyLinear();
  // Unit 0 is set up last so that it is the active unit when the drawing starts.
  ActivateTextureUnit(GL_TEXTURE0);
  Apply();
  ApplyLinear();
  // Uniform values go to the program in use, so it is applied before they are set.
  sBlitProgram.Apply();
  // Looked up on every blit: the records live as long as the program's table, which the
  // resource clean-up rebuilds.
  sBlitProgram.SetUniform("depth_source", TextureUnit(1));
  sBlitProgram.SetUniform("color_source", TextureUnit(0));
  sBlitProgram.SetUniform("weight", weight);
  // The shader takes its position from gl_FragCoord, so the region decides which pixels are
  // touched, not which texels they receive.
  EffectProgram::DrawRegion(region, 0);
}

}  // namespace OGL_KRV6_AE
