// Owns the GL objects behind textures and render buffers and moves pixels between them and client
// images. A texture is made by Initialize and gets its framebuffer at the first Select; Finalize
// deletes both, and a later Bind makes the texture again. Uploads save and restore the unpack
// state and the texture binding around the transfer. Reads take their pixels from the bound
// framebuffer, so the wanted target has to be selected before them. Both kinds of buffer come from
// pools through Make and go back through Recycle. The define has to precede the GL headers, which
// declare the extension functions only when it is set.
#define GL_GLEXT_PROTOTYPES 1
#include "gl/texture/TextureBuffer.h"

#include <GL/gl.h>
#include <GL/glext.h>

#include "gl/Color.h"
#include "gl/draw/Clears.h"
#include "gl/draw/DefaultState.h"
#include "gl/draw/Formats.h"
#include "gl/draw/Hardware.h"
#include "gl/runtime/ClientImage.h"
#include "gl/runtime/Errors.h"
#include "gl/state/GLQuery.h"
#include "gl/state/State.h"
#include "gl/texture/HalfFloatRead.h"
#include "gl/texture/PixelStorage.h"

#ifndef GL_UNPACK_CLIENT_STORAGE_APPLE
#define GL_UNPACK_CLIENT_STORAGE_APPLE 0x85B2
#endif

namespace OGL_KRV6_AE {

namespace {
// Restores the texture bound to a target at scope end.
class SavedBinding {
 public:
  // Has to be constructed before the new bind, since it asks GL for the current name. A target
  // other than GL_TEXTURE_2D is taken to be the rectangle target.
  explicit SavedBinding(GLenum target)
      : mTarget(target),
        mName(glquery::GetInt(target == GL_TEXTURE_2D ? GL_TEXTURE_BINDING_2D : GL_TEXTURE_BINDING_RECTANGLE_ARB)) {}
  ~SavedBinding() { glBindTexture(mTarget, static_cast<GLuint>(mName)); }
  SavedBinding(const SavedBinding&) = delete;
  SavedBinding& operator=(const SavedBinding&) = delete;

 private:
  GLenum mTarget;
  GLint mName;
};

// The client-storage hint on for one upload, only where the driver offers it; glFinish after.
class UploadScope {
 public:
  UploadScope() : mHint(IsExtensionSupported("GL_APPLE_client_storage")) {
    // Without the extension the enum is unknown to GL and even asking for its value would raise an
    // error, so both the query and the change depend on the hint.
    if (mHint) {
      mSaved = glquery::GetInt(GL_UNPACK_CLIENT_STORAGE_APPLE);
      glPixelStorei(GL_UNPACK_CLIENT_STORAGE_APPLE, GL_TRUE);
    }
  }
  ~UploadScope() {
    if (mHint) glPixelStorei(GL_UNPACK_CLIENT_STORAGE_APPLE, mSaved);
    // Returns only when GL has carried out all earlier commands, the upload among them.
    glFinish();
  }
  UploadScope(const UploadScope&) = delete;
  UploadScope& operator=(const UploadScope&) = delete;

 private:
  bool mHint;
  GLint mSaved = 0;
};

// GL_BGR and GL_BGRA as RGB and RGBA, packed 8-bit types as bytes.
void AsRgba(unsigned& format, unsigned& type) {
  // Only the labels change and no byte moves. Pixels stored as B, G, R, A therefore land with blue
  // in the texture's red channel, and whoever samples the texture has to allow for that.
  if (format == GL_BGR) format = GL_RGB;
  if (format == GL_BGRA) {
    format = GL_RGBA;
    // Packed types place channels by their position in a 32-bit word, so their byte order depends
    // on the machine. Read as bytes, the order is that of memory.
    if (type == GL_UNSIGNED_INT_8_8_8_8 || type == GL_UNSIGNED_INT_8_8_8_8_REV) type = GL_UNSIGNED_BYTE;
  }
}

bool IsHalfFloatRgba(std::uint32_t internalFormat) { return internalFormat == GL_RGBA16F_ARB; }

// Whether the bound read framebuffer reads the texture: its colour attachment 0, read buffer.
bool IsReadBuffer(GLuint texture) {
  // Framebuffer 0 has no attachment objects, and asking it for GL_COLOR_ATTACHMENT0_EXT would be a
  // GL error, so it is ruled out before the queries below.
  if (texture == 0 || !IsFrameBufferSupported() || glquery::GetInt(GL_FRAMEBUFFER_BINDING_EXT) == 0) return false;
  if (glquery::GetEnum(GL_READ_BUFFER) != GL_COLOR_ATTACHMENT0_EXT) return false;
  GLint type = 0, name = 0;
  glGetFramebufferAttachmentParameterivEXT(GL_FRAMEBUFFER_EXT, GL_COLOR_ATTACHMENT0_EXT,
                                           GL_FRAMEBUFFER_ATTACHMENT_OBJECT_TYPE_EXT, &type);
  glGetFramebufferAttachmentParameterivEXT(GL_FRAMEBUFFER_EXT, GL_COLOR_ATTACHMENT0_EXT,
                                           GL_FRAMEBUFFER_ATTACHMENT_OBJECT_NAME_EXT, &name);
  // The type counts as well as the name: textures and render buffers are numbered separately, so a
  // render buffer can carry the same number as this texture.
  return type == GL_TEXTURE && GLuint(name) == texture;
}

void FormatOf(const XIImage* image, unsigned& format, unsigned& type) {
  // The call below needs a scale to write to; its value is dropped here.
  float scale = 1.0f;
  GetColorSpaceFormat(image, format, type, scale);
}
}  // namespace

TextureBuffer::TextureBuffer(const TextureKey& key) : mKey(key) {
  // When a constructor throws, the object's destructor does not run, so names already generated
  // have to be deleted here.
  try {
    Initialize();
  } catch (...) {
    Finalize();
    throw;
  }
}

TextureBuffer::~TextureBuffer() { TextureBuffer::Finalize(); }

// Also called by the methods that find no texture, so a finalized buffer can come back to life
// with the same key.
void TextureBuffer::Initialize() {
  if (mTexture != 0) return;
  glGenTextures(1, &mTexture);
  if (mTexture == 0) throw OpenGLError(0, nullptr, 0);
  unsigned format = 0, type = 0;
  {
    SavedBinding saved(mKey.target);
    glBindTexture(mKey.target, mTexture);
    GetColorSpaceFormat(mKey.internalFormat, format, type);
    // The null pointer allocates storage without filling it; the contents are undefined until the
    // clear below.
    glTexImage2D(mKey.target, 0, static_cast<GLint>(mKey.internalFormat), mKey.width, mKey.height, 0, format, type,
                 nullptr);
    GLint width = 0, height = 0, internal = 0;
    glGetTexLevelParameteriv(mKey.target, 0, GL_TEXTURE_WIDTH, &width);
    glGetTexLevelParameteriv(mKey.target, 0, GL_TEXTURE_HEIGHT, &height);
    // GL reports a refused allocation only through its error state, so the size is read back: a
    // new texture whose allocation failed has no level of the wanted size. The saved binding is
    // restored as the exception leaves the block.
    if (width != mKey.width || height != mKey.height) throw OpenGLError(0, nullptr, 0);
    glGetTexLevelParameteriv(mKey.target, 0, GL_TEXTURE_COMPONENTS, &internal);
    // The key takes the format the driver really chose, which may differ from the one asked for.
    // Size, HoldsHalfFloatRgba and PoolKey go by this value.
    mKey.internalFormat = static_cast<std::uint32_t>(internal);
  }
  // A depth texture cannot be a colour attachment, which is how Select attaches it, so it is left
  // uncleared.
  if (format != GL_DEPTH_COMPONENT) {
    State state(2);
    state.Retrieve();
    // The texture name is already set, so the Bind inside Select does not come back into
    // Initialize.
    if (Select()) {
      ClearColorBuffer(Color::Transparent);
      Deselect();
    }
    state.Apply();
  }
}

// Makes this buffer the render target with a projection in pixels. The framebuffer object is
// generated once and kept, and the texture is attached again on each call. The previous target is
// not remembered, so the caller saves the state first.
bool TextureBuffer::Select() {
  if (mKey.width == 0 || mKey.height == 0) return false;
  Bind();
  if (!IsFrameBufferSupported()) throw OffscreenUnsupported();
  if (mFramebuffer == 0) glGenFramebuffersEXT(1, &mFramebuffer);
  if (mFramebuffer == 0) return false;
  glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, mFramebuffer);
  Attach(GL_COLOR_ATTACHMENT0_EXT);
  if (glCheckFramebufferStatusEXT(GL_FRAMEBUFFER_EXT) != GL_FRAMEBUFFER_COMPLETE_EXT) {
    // Drops the texture along with the framebuffer, so its contents are lost. The next Bind starts
    // again with an empty texture.
    Finalize();
    return false;
  }
  glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, mFramebuffer);
  SetDefault();
  Orthogonal(-10000.0, 10000.0);
  return true;
}

void TextureBuffer::Bind() {
  // The two targets are enabled separately and the rectangle target wins over 2D, so one left on
  // could hide the texture bound here.
  glDisable(GL_TEXTURE_2D);
  glDisable(GL_TEXTURE_RECTANGLE_ARB);
  if (mTexture == 0) Initialize();
  // Initialize can return without a texture, because the Select in its clear finalizes the buffer
  // when the framebuffer is incomplete.
  if (mTexture == 0) return;
  glEnable(mKey.target);
  glBindTexture(mKey.target, mTexture);
}

void TextureBuffer::Attach(unsigned int attachment) {
  if (mTexture == 0) Initialize();
  // The filters go to whatever texture is bound to the target, which is why Select calls Bind
  // before Attach. Only level 0 exists, and the default minifying filter of a 2D texture expects
  // mipmaps.
  glTexParameteri(mKey.target, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(mKey.target, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glFramebufferTexture2DEXT(GL_FRAMEBUFFER_EXT, attachment, mKey.target, mTexture, 0);
}

// One unit is one pixel with the origin at the bottom left: on a 640 x 480 buffer, (640, 480) is
// the top right corner. An empty size returns early because glOrtho rejects equal left and right.
// The modelview matrix is left current.
void TextureBuffer::Orthogonal(double nearPlane, double farPlane) const {
  if (mKey.width == 0 || mKey.height == 0) return;
  glViewport(0, 0, mKey.width, mKey.height);
  glScissor(0, 0, mKey.width, mKey.height);
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  glOrtho(0.0, mKey.width, 0.0, mKey.height, nearPlane, farPlane);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
}

void TextureBuffer::Reset() const {
  SetDefault();
  Orthogonal(-10000.0, 10000.0);
}

bool TextureBuffer::IsResident() const {
  if (mTexture == 0) return false;
  GLboolean resident = GL_FALSE;
  return glAreTexturesResident(1, &mTexture, &resident) != GL_FALSE || resident != GL_FALSE;
}

std::int32_t TextureBuffer::Size() const { return CalculateTextureSize(mKey.width, mKey.height, mKey.internalFormat); }

// The names are zeroed, so a second call deletes nothing. The framebuffer function is called only
// if a framebuffer was made, so it is not needed on a card without that support.
void TextureBuffer::Finalize() {
  if (mTexture != 0) glDeleteTextures(1, &mTexture);
  if (mFramebuffer != 0) glDeleteFramebuffersEXT(1, &mFramebuffer);
  mTexture = 0;
  mFramebuffer = 0;
}

void TextureBuffer::LoadSubTexture(const XIImage* image, const Region& source, const Region& destination,
                                   unsigned format, unsigned type) {
  // The upload goes into this buffer's texture whatever is bound; the binding comes back.
  if (mTexture == 0) Initialize();
  SavedBinding saved(mKey.target);
  glBindTexture(mKey.target, mTexture);
  // Declared after the saved binding and so destroyed before it: the hint is reset and glFinish
  // runs while this texture is still bound.
  UploadScope scope;
  // The size comes from the source and only the position from the destination, so nothing is
  // scaled: a 100 x 50 source at (10, 20) fills x 10 to 109 and y 20 to 69. The base address is
  // passed unmoved because the source offset is in the unpack state set by Upload.
  glTexSubImage2D(mKey.target, 0, destination.x, destination.y, static_cast<GLsizei>(source.width),
                  static_cast<GLsizei>(source.height), format, type, image->GetBaseAddress());
}

void TextureBuffer::Upload(const XIImage* image, const Region& source, const Region& destination, unsigned format,
                           unsigned type) {
  // Pixel-store settings are global to the context, so they are read before the image's own are
  // applied and put back on both ways out. The upload can throw when the texture has to be made
  // first.
  PixelUnpack saved(4, 0, 0, 0, 0);
  saved.Retrieve();
  PixelUnpack(image, source.x, source.y).Apply();
  try {
    LoadSubTexture(image, source, destination, format, type);
  } catch (...) {
    saved.Apply();
    throw;
  }
  saved.Apply();
}

void TextureBuffer::LoadImageNative(const XIImage* image, const Region& source, const Region& destination) {
  if (image == nullptr) throw OpenGLError(0, nullptr, 0);
  // An image without pixels or an invalid region is skipped quietly; only a null image is an
  // error.
  if (image->GetBaseAddress() == nullptr || !source.valid || !destination.valid) return;
  unsigned format = 0, type = 0;
  FormatOf(image, format, type);
  Upload(image, source, destination, format, type);
}

void TextureBuffer::LoadHalfFloatRgba(const std::uint16_t* texels, const Region& destination) {
  if (texels == nullptr || !destination.valid) return;
  // Done before the unpack state is touched, so an exception from here leaves that state as it
  // was.
  if (mTexture == 0) Initialize();
  PixelUnpack saved(4, 0, 0, 0, 0);
  saved.Retrieve();
  // A texel takes 4 x 2 = 8 bytes, so a row of any width ends on a multiple of 8 (3 texels make 24
  // bytes) and needs no padding.
  PixelUnpack(4, 0, 0, 0, 0).Apply();
  {
    SavedBinding binding(mKey.target);
    glBindTexture(mKey.target, mTexture);
    UploadScope scope;
    glTexSubImage2D(mKey.target, 0, destination.x, destination.y, static_cast<GLsizei>(destination.width),
                    static_cast<GLsizei>(destination.height), GL_RGBA, GL_HALF_FLOAT_ARB, texels);
  }
  saved.Apply();
}

bool TextureBuffer::HoldsHalfFloatRgba() const { return IsHalfFloatRgba(mKey.internalFormat); }

void TextureBuffer::LoadImageAsRgba(const XIImage* image, const Region& source, const Region& destination) {
  if (image == nullptr) throw OpenGLError(0, nullptr, 0);
  if (mTexture == 0) Initialize();
  if (image->GetBaseAddress() == nullptr || !source.valid || !destination.valid) return;
  unsigned format = 0, type = 0;
  FormatOf(image, format, type);
  AsRgba(format, type);
  Upload(image, source, destination, format, type);
}

void TextureBuffer::Read(const XIImage* image, const Region& region, std::int32_t x, std::int32_t y, unsigned format,
                         unsigned type) const {
  // Float RGBA out of this buffer's half floats: the driver hands over its own half floats and
  // they are widened here, on several threads. The result is the same, exactly.
  if (format == GL_RGBA && type == GL_FLOAT && IsHalfFloatRgba(mKey.internalFormat) && IsReadBuffer(mTexture) &&
      ReadHalfFloatPixels(image, region, x, y))
    return;
  // Also reached when the half-float path above answers false, so that path may decline a read
  // without losing it.
  PixelPack saved(4, 0, 0, 0, 0);
  saved.Retrieve();
  // The region says where the pixels go in the image; x and y say where they come from in the
  // framebuffer.
  PixelPack(image, region.x, region.y).Apply();
  glReadPixels(x, y, static_cast<GLsizei>(region.width), static_cast<GLsizei>(region.height), format, type,
               image->GetBaseAddress());
  saved.Apply();
}

void TextureBuffer::ReadImageNative(const XIImage* image, const Region& region, std::int32_t x, std::int32_t y) const {
  if (image == nullptr) throw OpenGLError(0, nullptr, 0);
  if (image->GetBaseAddress() == nullptr || !region.valid) return;
  unsigned format = 0, type = 0;
  FormatOf(image, format, type);
  Read(image, region, x, y, format, type);
}

void TextureBuffer::ReadImageAsRgba(const XIImage* image, const Region& region, std::int32_t x, std::int32_t y) const {
  if (image == nullptr) throw OpenGLError(0, nullptr, 0);
  if (image->GetBaseAddress() == nullptr || !region.valid) return;
  unsigned format = 0, type = 0;
  FormatOf(image, format, type);
  // The same relabelling as on upload, so bytes loaded by LoadImageAsRgba come back in their
  // original order.
  AsRgba(format, type);
  Read(image, region, x, y, format, type);
}

// Turns a GL failure into null for the pool. Other exceptions, such as std::bad_alloc, pass
// through.
TextureBuffer* TextureBuffer::New(const TextureKey& key) {
  try {
    return new TextureBuffer(key);
  } catch (const OpenGLError&) {
    return nullptr;
  }
}

TextureBuffer::Pool& TextureBuffer::ThePool() {
  static Pool* pool = new Pool();  // lives to the end of the process, on the resource list
  return *pool;
}

TextureBuffer* TextureBuffer::Make(const TextureKey& key) { return ThePool().Acquire(key); }

void TextureBuffer::Recycle(TextureBuffer* buffer) { ThePool().Release(buffer); }

// Render buffers.

namespace {
// Driver answers kept for the whole process. Each has its own flag because 0 and false are valid
// answers and cannot mean "not asked yet".
struct Limits {
  bool sizeAsked = false;
  int maxSize = 0;
  bool multisampleAsked = false;
  bool multisample = false;
  bool samplesAsked = false;
  int maxSamples = 0;
};
Limits& TheLimits() {
  static Limits limits;
  return limits;
}
}  // namespace

// The first call queries GL and so needs a current context; later calls use the stored limit.
int RenderBuffer::ClampBufferSize(int size) {
  Limits& l = TheLimits();
  if (!l.sizeAsked) {
    l.maxSize = glquery::GetInt(GL_MAX_RENDERBUFFER_SIZE_EXT);
    l.sizeAsked = true;
  }
  return size < l.maxSize ? size : l.maxSize;
}

bool RenderBuffer::IsMultiSampleSupported() {
  Limits& l = TheLimits();
  if (!l.multisampleAsked) {
    l.multisample = IsExtensionSupported("GL_EXT_framebuffer_object") &&
                    IsExtensionSupported("GL_EXT_framebuffer_blit") &&
                    IsExtensionSupported("GL_EXT_framebuffer_multisample");
    l.multisampleAsked = true;
  }
  return l.multisample;
}

int RenderBuffer::ClampMultisample(int samples) {
  // Returning here also keeps GL_MAX_SAMPLES_EXT from being queried on a driver that does not know
  // it. With a limit of 4, a request for 8 gives 4 and a request for 1 gives 0.
  if (!IsMultiSampleSupported() || samples < 2) return 0;
  Limits& l = TheLimits();
  if (!l.samplesAsked) {
    l.maxSamples = glquery::GetInt(GL_MAX_SAMPLES_EXT);
    l.samplesAsked = true;
  }
  return samples < l.maxSamples ? samples : l.maxSamples;
}

RenderBuffer::RenderBuffer(const RenderKey& key) : mKey(key) {
  try {
    Initialize();
  } catch (...) {
    Finalize();
    throw;
  }
}

RenderBuffer::~RenderBuffer() { RenderBuffer::Finalize(); }

void RenderBuffer::Initialize() {
  if (mRenderBuffer != 0) return;
  glGenRenderbuffersEXT(1, &mRenderBuffer);
  if (mRenderBuffer == 0) throw OpenGLError(0, nullptr, 0);
  // The render buffer stays bound afterwards; unlike the texture path, nothing restores the
  // earlier binding.
  glBindRenderbufferEXT(GL_RENDERBUFFER_EXT, mRenderBuffer);
  // The clamped size is written back to the key, so Width and Height report what was allocated:
  // with a limit of 8192, a request for 10000 becomes 8192. The check below compares against this
  // value.
  mKey.width = ClampBufferSize(mKey.width);
  mKey.height = ClampBufferSize(mKey.height);
  glRenderbufferStorageEXT(GL_RENDERBUFFER_EXT, GetInternalFormat(mKey.format, mKey.type), mKey.width, mKey.height);
  GLint width = 0, height = 0, internal = 0;
  glGetRenderbufferParameterivEXT(GL_RENDERBUFFER_EXT, GL_RENDERBUFFER_WIDTH_EXT, &width);
  glGetRenderbufferParameterivEXT(GL_RENDERBUFFER_EXT, GL_RENDERBUFFER_HEIGHT_EXT, &height);
  if (width != mKey.width || height != mKey.height) throw OpenGLError(0, nullptr, 0);
  glGetRenderbufferParameterivEXT(GL_RENDERBUFFER_EXT, GL_RENDERBUFFER_INTERNAL_FORMAT_EXT, &internal);
  mKey.internalFormat = static_cast<std::uint32_t>(internal);
  // Computed last, because it needs both the clamped size and the format the driver chose; the
  // pool counts these bytes.
  mKey.size = CalculateTextureSize(mKey.width, mKey.height, mKey.internalFormat);
}

void RenderBuffer::Attach(unsigned int attachment) {
  // Does nothing while the buffer exists and makes it again after Finalize. The attachment goes to
  // the framebuffer bound at the time of the call.
  Initialize();
  glFramebufferRenderbufferEXT(GL_FRAMEBUFFER_EXT, attachment, GL_RENDERBUFFER_EXT, mRenderBuffer);
}

void RenderBuffer::Finalize() {
  if (mRenderBuffer != 0) glDeleteRenderbuffersEXT(1, &mRenderBuffer);
  mRenderBuffer = 0;
}

RenderBuffer* RenderBuffer::New(const RenderKey& key) {
  try {
    return new RenderBuffer(key);
  } catch (const OpenGLError&) {
    return nullptr;
  }
}

RenderBuffer::Pool& RenderBuffer::ThePool() {
  // Never deleted, so no destructor makes GL calls for this pool at process exit.
  static Pool* pool = new Pool();
  return *pool;
}

RenderBuffer* RenderBuffer::Make(const RenderKey& key) { return ThePool().Acquire(key); }

void RenderBuffer::Recycle(RenderBuffer* buffer) { ThePool().Release(buffer); }

}  // namespace OGL_KRV6_AE
