// Running the lookup-table renderers of the colour filters on a row of pixels, outside the
// host, with a key frame of explicit values.
#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

#include "image/BuildPixel.h"
#include "image/PixWorld.h"
#include "params/BaseKeyFrame.h"
#include "ui/spot/ValueKeyFrame.h"

namespace colortest {

// The pixels a renderer made of `in`, laid out in rows of up to 1024 (image sides are short
// integers): render(source, dest) builds and runs it.
template <typename Render>
std::vector<Pix> RenderPixels(const std::vector<Pix>& in, Render&& render) {
  constexpr size_t kRow = 1024;
  const int width = int(std::min(in.size(), kRow)), height = int((in.size() + kRow - 1) / kRow);
  const PixWorld source(width, height), dest(width, height);
  for (size_t i = 0; i < in.size(); ++i) source.Line(int(i / kRow)).pixels[i % kRow] = in[i];
  render(source, dest);
  std::vector<Pix> out(in.size());
  for (size_t i = 0; i < in.size(); ++i) out[i] = dest.Line(int(i / kRow)).pixels[i % kRow];
  return out;
}

// A key frame that must not be read: callers that fill the parameters themselves.
class UnreadKeyFrame : public BaseKeyFrame {
 public:
  UnreadKeyFrame() : BaseKeyFrame(ParamDescriptionRef{}) {}
  ParameterValue GetParamValue(uint32_t id) override {
    ADD_FAILURE() << "the key frame was read for " << id;
    return {};
  }
  void SetParamValue(uint32_t, ParameterValue) override { ADD_FAILURE() << "the key frame was written"; }
};

inline Pix Grey(double level) {
  const auto c = BuildTraits::Channel(level);
  return Pix{{BuildTraits::kWhite, c, c, c}};
}

// A colour parameter's word as the host stores it.
inline ParameterValue ColourWord(uint8_t red, uint8_t green, uint8_t blue, uint8_t alpha = 255) {
  return ParameterValue::FromColour(Pix32{{alpha, red, green, blue}});
}

}  // namespace colortest
