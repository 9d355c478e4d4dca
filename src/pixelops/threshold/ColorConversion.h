#pragma once

#include <cstdint>

#include "image/PixWorld.h"
#include "image/render/GenericXYProcess.h"

class Host;

// RGB to a YIQ form whose chroma is offset (and, in the current pair, scaled) into the
// channel range, so blurs can treat luminance and chroma apart; and back. Alpha is copied.
enum ColorConversionMode : int32_t {
  kRGBtoYIQ = 0,
  kYIQtoRGB = 1,
  kRGBtoYIQObsolete = 2,  // chroma offset by half, not scaled
  kYIQtoRGBObsolete = 3,
};

namespace ColorConversionTables {
extern const float RGBtoYIV[3][3];
extern const float YIVtoRGB[3][3];
extern const float YIVtoRGB_Obsolete[3][3];  // kept for reference; no conversion uses it
}  // namespace ColorConversionTables

class ColorConversionPass : public BaseGenericXYPass {
 public:
  ColorConversionPass(Host* host, const PixWorld& source, const PixWorld& destination, int32_t mode)
      : BaseGenericXYPass(&source, &destination, host), mMode(mode) {}
  ~ColorConversionPass() override;

  // Rows top .. bottom-1 of the block over the width both images share.
  void RenderBlock(ShortRect& block, int32_t group) override;

 private:
  int32_t mMode;
};

void ConvertRGBtoYIQ(Host* host, const PixWorld& source, const PixWorld& destination);
void ConvertYIQtoRGB(Host* host, const PixWorld& source, const PixWorld& destination);
void ConvertRGBtoYIQObsolete(Host* host, const PixWorld& source, const PixWorld& destination);
void ConvertYIQtoRGBObsolete(Host* host, const PixWorld& source, const PixWorld& destination);
