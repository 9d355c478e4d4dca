/*
 * Decodes a PNG held in memory into rows of 8-bit RGBA using libpng. DecodePng checks the
 * signature and owns the libpng structures, the image and the row pointers; DecodeInto sets the
 * limits, requests the conversions and reads the pixels. A libpng error jumps back into
 * DecodeInto, which then returns false, so success and failure share one cleanup.
 */
#include "platform/pictures/PngDecoder.h"

#include <png.h>

#include <cstring>
#include <new>
#include <vector>

#include "platform/files/RegularFile.h"

namespace {

struct MemorySource {
  const uint8_t* data;
  size_t size;
  size_t position;
};

void ReadFromMemory(png_structp png, png_bytep out, size_t count) {
  auto* source = static_cast<MemorySource*>(png_get_io_ptr(png));
  // position never passes size, so the subtraction cannot wrap, whereas position + count could.
  if (count > source->size - source->position) png_error(png, "truncated");
  std::memcpy(out, source->data + source->position, count);
  source->position += count;
}

// libpng requires an error handler not to return, hence the jump to the setjmp in DecodeInto.
void StopDecoding(png_structp png, png_const_charp) { png_longjmp(png, 1); }
void IgnoreWarning(png_structp, png_const_charp) {}

bool SizeFits(uint32_t width, uint32_t height) {
  // The byte limit is inclusive: 4096 x 4096 x 4 is exactly 64 MiB and passes, 4097 x 4096 does
  // not.
  return width > 0 && height > 0 && width <= kMaxPictureSide && height <= kMaxPictureSide &&
         uint64_t{width} * height * 4 <= kMaxPictureBytes;
}

// Makes room for the rows without letting an allocation failure unwind through the decoder.
bool MakeRows(PictureImage& image, std::vector<png_bytep>& rows) noexcept {
  try {
    image.pixels.assign(static_cast<size_t>(image.rowBytes) * static_cast<size_t>(image.height), 0);
    rows.resize(static_cast<size_t>(image.height));
  } catch (const std::bad_alloc&) {
    return false;
  }
  // These pointers go into image.pixels, which must not be resized until the rows have been read.
  for (long y = 0; y < image.height; ++y) rows[static_cast<size_t>(y)] = image.pixels.data() + y * image.rowBytes;
  return true;
}

// The decoder reports errors by a long jump back into this function, so everything it
// touches after setjmp lives in the caller's frame (image, rows) or is set before.
bool DecodeInto(png_structp png, png_infop info, MemorySource* source, PictureImage& image,
                std::vector<png_bytep>& rows) {
  // This must come before any call that can raise an error. Keep objects with destructors out of
  // this frame, since a jump would skip them.
  if (setjmp(png_jmpbuf(png))) return false;
  png_set_read_fn(png, source, ReadFromMemory);
  png_set_user_limits(png, kMaxPictureSide, kMaxPictureSide);
  png_set_chunk_cache_max(png, 128);
  png_set_chunk_malloc_max(png, 4u << 20);
  png_read_info(png, info);

  const uint32_t width = png_get_image_width(png, info);
  const uint32_t height = png_get_image_height(png, info);
  if (!SizeFits(width, height)) return false;
  const int colorType = png_get_color_type(png, info);
  // Expands palettes to RGB, grey below 8 bits to 8, and a tRNS chunk to an alpha channel.
  png_set_expand(png);
  png_set_strip_16(png);
  if ((colorType & PNG_COLOR_MASK_COLOR) == 0) png_set_gray_to_rgb(png);
  // Opaque alpha is added only where the expansion yields none; a second alpha channel would make
  // five bytes per pixel.
  if ((colorType & PNG_COLOR_MASK_ALPHA) == 0 && !png_get_valid(png, info, PNG_INFO_tRNS)) {
    png_set_add_alpha(png, 0xFF, PNG_FILLER_AFTER);
  }
  png_set_interlace_handling(png);
  png_read_update_info(png, info);
  // libpng writes this many bytes per row, so it must equal the stride the rows are allocated
  // with.
  if (png_get_rowbytes(png, info) != size_t{width} * 4) return false;

  image.width = width;
  image.height = height;
  image.rowBytes = static_cast<long>(width) * 4;
  if (!MakeRows(image, rows)) return false;
  png_read_image(png, rows.data());
  return true;
}

}  // namespace

std::shared_ptr<const PictureImage> DecodePng(const uint8_t* data, size_t size) {
  if (data == nullptr || size < 8 || png_sig_cmp(data, 0, 8) != 0) return nullptr;
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, StopDecoding, IgnoreWarning);
  if (png == nullptr) return nullptr;
  png_infop info = png_create_info_struct(png);
  if (info == nullptr) {
    png_destroy_read_struct(&png, nullptr, nullptr);
    return nullptr;
  }
  // Reading starts at 0 because the signature check consumed nothing; libpng reads those 8 bytes
  // itself.
  MemorySource source{data, size, 0};
  auto image = std::make_shared<PictureImage>();
  std::vector<png_bytep> rows;
  const bool decoded = DecodeInto(png, info, &source, *image, rows);
  png_destroy_read_struct(&png, &info, nullptr);
  if (!decoded) return nullptr;
  return image;
}

std::shared_ptr<const PictureImage> LoadPngFile(const std::string& path) {
  std::vector<uint8_t> bytes;
  if (!ReadRegularFile(path, kMaxPictureFileBytes, bytes)) return nullptr;
  return DecodePng(bytes.data(), bytes.size());
}
