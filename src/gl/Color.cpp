#include "gl/Color.h"

#include <ostream>
#include <random>

namespace OGL_KRV6_AE {

// Every named colour is constant-initialised, so each holds its value before any static
// constructor runs, in this library or in a module that imports it.
constinit const Color Color::Transparent(0.0f, 0.0f, 0.0f, 0.0f);
constinit const Color Color::Default(1.0f, 1.0f, 1.0f, 1.0f);
constinit const Color Color::White(1.0f, 1.0f, 1.0f, 1.0f);
constinit const Color Color::Bright(1.0f, 1.0f, 1.0f, 1.0f);
constinit const Color Color::Off(0.0f, 0.0f, 0.0f, 0.0f);
constinit const Color Color::Black(0.0f, 0.0f, 0.0f, 1.0f);
constinit const Color Color::Normal(1.0f, 0.0f, 0.0f, 1.0f);
constinit const Color Color::Red(1.0f, 0.0f, 0.0f, 1.0f);
constinit const Color Color::Green(0.0f, 1.0f, 0.0f, 1.0f);
constinit const Color Color::Blue(0.0f, 0.0f, 1.0f, 1.0f);
constinit const Color Color::Yellow(1.0f, 1.0f, 0.0f, 1.0f);
constinit const Color Color::DarkGray(0.2f, 0.2f, 0.2f, 1.0f);
constinit const Color Color::Gray(0.4f, 0.4f, 0.4f, 1.0f);
constinit const Color Color::LightGray(0.8f, 0.8f, 0.8f, 1.0f);
constinit const Color Color::LumaScale(0.3f, 0.59f, 0.11f, 1.0f);
constinit const Color Color::MaskRed(1.0f, 0.0f, 0.0f, 0.5f);
constinit const Color Color::BluishWhite(0.9f, 0.9f, 1.0f, 1.0f);
constinit const Color Color::RedishWhite(1.0f, 0.9f, 0.9f, 1.0f);

constinit Color Color::sCurrentColor(-1.0f, -1.0f, -1.0f, -1.0f);

Color Color::Random() {
  // 31-bit values, like the C library's rand(), from a sequence of the toolkit's own.
  static std::minstd_rand0 generator(1u);
  constexpr float kScale = 1.0f / 2147483648.0f;
  const float first = float(generator()) * kScale;
  const float second = float(generator()) * kScale;
  const float third = float(generator()) * kScale;
  return Color(third, second, first, 1.0f);
}

std::ostream& operator<<(std::ostream& out, const Color& c) {
  return out << "(" << double(c.r) << "," << double(c.g) << "," << double(c.b) << "," << double(c.a) << ")";
}

}  // namespace OGL_KRV6_AE
