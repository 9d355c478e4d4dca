#pragma once

#include "gl/GLExport.h"

class XIImage;

// Debug writers that would dump images, buffers and textures to files. They write nothing and
// answer false.
namespace OGL_KRV6_AE {

class Texture;
template <class PixelType>
class Buffer;

// The channel a debug writer would write.
enum Channel : int { kAllChannels = 0, kRedChannel, kGreenChannel, kBlueChannel, kAlphaChannel, kLumaChannel };

KRV_GL_EXPORT bool WriteImageToFile(const char* path, const XIImage* image, Channel channel);
KRV_GL_EXPORT bool WriteXImageToFile(const char* path, const XIImage* image, Channel channel);
KRV_GL_EXPORT bool WriteBufferToFile(const char* path, int width, int height, Channel channel);
KRV_GL_EXPORT bool WriteBufferToFile(const char* path, Channel channel);
KRV_GL_EXPORT bool WriteTextureToFile(char* path, const Texture& texture, Channel channel);
// One instance per pixel type, defined beside the pixel types.
template <class PixelType>
bool WriteChannelToFile(const char* path, const Buffer<PixelType>& buffer, Channel channel, long first, long second);

// The driver's extensions as the toolkit reports them here: always the empty text. The
// queries that consult the driver are the hardware queries'.
KRV_GL_EXPORT const char* GetOGLExtensions();

}  // namespace OGL_KRV6_AE
