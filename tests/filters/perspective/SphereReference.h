// "KRV Sphere" worked out pixel by pixel in double precision: the ray from the eye through
// the layer point, its two crossings of the ball, the longitude/latitude texture position
// with its footprint, the light with its specular term and the texture's shadow on the
// inside, the reflection, the level shading, the front over the back and the rim's fade.
// Images in the build's units; the integer builds' level steps, falloff and over worked with
// their whole-level formulas.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>

#include "../distort/DistortReference.h"
#include "SphereNoiseReference.h"
#include "filters/perspective/sphere/SphereParamIds.h"

namespace spheretest {

using distorttest::AreaAverage;
using distorttest::Image;
using distorttest::kInteger;
using distorttest::kWhite;
using distorttest::Px;
using distorttest::SetFloat;
using distorttest::SetInt;
namespace ids = KRVSphereFilterNS;

// Computes the colour that a ball textured with the layer should have at one destination pixel, as
// a reference for the renderer. Apply writes a set of settings into a key frame for the filter,
// and a SphereModel built from the same settings derives the geometry and light once. Its Pixel
// then follows the ray to the ball, reads the texture with TextureAt and Read, lights it in Shade
// and puts the front over the back with Over. Along the way it raises two flags that tell the
// caller where single precision may fairly give another result.
struct SphereSettings {
  double radius = 0.5, rotX = 0.0, rotY = 0.0, rotZ = 0.0, offsetX = 0.5, offsetY = 0.5;
  int render = 0;
  double lightDirection = -45.0, lightDepth = 0.5;
  double ambient = 0.0625, diffuse = 0.5, specular = 0.5, roughness = 0.03125, reflective = 0.0;
  bool shadows = false, falloff = false;
};

// The offset takes two consecutive ids, x at kOffsetID and y one after it. The key gets
// single-precision values, while the model keeps working from the doubles.
inline void Apply(BaseKeyFrame& key, const SphereSettings& s) {
  SetFloat(key, ids::kRadiusID, float(s.radius));
  SetFloat(key, ids::kRotationXID, float(s.rotX));
  SetFloat(key, ids::kRotationYID, float(s.rotY));
  SetFloat(key, ids::kRotationZID, float(s.rotZ));
  SetFloat(key, ids::kOffsetID, float(s.offsetX));
  SetFloat(key, ids::kOffsetID + 1, float(s.offsetY));
  SetInt(key, ids::kRenderID, s.render);
  SetFloat(key, ids::kLightDirectionID, float(s.lightDirection));
  SetFloat(key, ids::kLightDepthID, float(s.lightDepth));
  SetFloat(key, ids::kAmbientID, float(s.ambient));
  SetFloat(key, ids::kDiffuseID, float(s.diffuse));
  SetFloat(key, ids::kSpecularID, float(s.specular));
  SetFloat(key, ids::kRoughnessID, float(s.roughness));
  SetFloat(key, ids::kReflectiveID, float(s.reflective));
  SetInt(key, ids::kInternalShadowsID, s.shadows ? 1 : 0);
  SetInt(key, ids::kTransparencyFalloffID, s.falloff ? 1 : 0);
}

// In the ray frame the eye is the origin, x runs right, y down and z away from the eye, so a
// negative z points back towards the viewer.
struct V3 {
  double x = 0, y = 0, z = 0;
  V3 operator+(const V3& o) const { return {x + o.x, y + o.y, z + o.z}; }
  V3 operator-(const V3& o) const { return {x - o.x, y - o.y, z - o.z}; }
  V3 operator*(double k) const { return {x * k, y * k, z * k}; }
  double dot(const V3& o) const { return x * o.x + y * o.y + z * o.z; }
};

// Where a texture lookup reads: source pixels, with the box's half sizes.
struct Lookup {
  double x = 0, y = 0, hw = 0.5, hh = 0.5;
  bool nearSeam = false;  // within reach of the longitude's wrap, where either side may be read
};

// The whole-pixel amount a level step applies; `near` when the renderer's single-precision
// geometry (its ray crossing cancels to about 1e-5 of the normal, which a steep highlight
// turns into a tenth of a level) may truncate it to the neighbouring whole number.
struct Level {
  int n = 0;
  bool near = false;
};
// The margin is a quarter of a level: 12.9 counts as near because 13.15 truncates to 13, while
// 12.5 does not, as 12.25 and 12.75 both give 12.
inline Level Truncated(double v) {
  const double t = std::trunc(v);
  return {int(t), std::trunc(v - 0.25) != t || std::trunc(v + 0.25) != t};
}

class SphereModel {
 public:
  // The geometry is set up in full-size layer pixels, so a 50 pixel wide destination at scale 0.5
  // gives a layer 100 wide.
  SphereModel(const SphereSettings& s, long dstW, long dstH, double scaleX = 1.0, double scaleY = 1.0)
      : s_(s), scaleX_(scaleX), scaleY_(scaleY) {
    layerW_ = double(dstW) / scaleX;
    layerH_ = double(dstH) / scaleY;
    const double W = std::trunc(layerW_), H = std::trunc(layerH_);
    texMaxX_ = W - 1;
    texMaxY_ = H - 1;
    // For a 300 × 400 layer this is 250, so a radius setting of 0.5 makes a ball of radius 125,
    // with the eye 1000 in front of the layer.
    const double halfDiagonal = std::hypot(W, H) / 2;
    r_ = s.radius * halfDiagonal;
    eye_ = 4 * halfDiagonal;
    centre_ = {s.offsetX * layerW_, s.offsetY * layerH_, 0};
    texScaleX_ = W / r_;
    texScaleY_ = H / r_;
    reflective_ = std::min(s.reflective, 1.0);
    specular_ = s.specular;
    // Reflection takes its share from the diffuse light; at 1 no diffuse part is left.
    diffuse_ = s.diffuse * (1 - reflective_);
    ambient_ = s.ambient;
    const double sum = specular_ + diffuse_ + ambient_;
    // Keeps the fully lit sum at 1 or below. The defaults add up to 1.0625, so ambient drops from
    // 0.0625 to about 0.0588.
    if (sum > 1) {
      specular_ /= sum;
      diffuse_ /= sum;
      ambient_ /= sum;
    }
    power_ = 1 / s.roughness;
    rot_[0] = s.rotX;
    // The half turn brings the middle of the texture to the front. With no rotation along_ is (0,
    // 0, -1), so the point facing the eye gets h = 1 and u = 0, which TextureAt turns into a
    // longitude of 0.25 + 0.25 = 0.5.
    rot_[1] = 180 - s.rotY;
    rot_[2] = s.rotZ;
    const double a = rot_[0] * M_PI / 180, b = rot_[1] * M_PI / 180, g = rot_[2] * M_PI / 180;
    // Columns of the turn: the texture's across, up and along axes in the ray frame.
    across_ = {std::cos(b) * std::cos(g), std::sin(a) * std::sin(b) * std::cos(g) - std::cos(a) * std::sin(g),
               std::cos(a) * std::sin(b) * std::cos(g) + std::sin(a) * std::sin(g)};
    up_ = {std::cos(b) * std::sin(g), std::sin(a) * std::sin(b) * std::sin(g) + std::cos(a) * std::cos(g),
           std::cos(a) * std::sin(b) * std::sin(g) - std::sin(a) * std::cos(g)};
    along_ = {-std::sin(b), std::sin(a) * std::cos(b), std::cos(a) * std::cos(b)};
    // Direction 0 points up, as y runs down. The defaults of -45 degrees and depth 0.5 give
    // (-0.354, -0.354, -0.5), normalized to (-0.5, -0.5, -0.707): from the upper left on the
    // viewer's side.
    const double phi = (s.lightDirection - 90) * M_PI / 180, k = 1 - std::fabs(s.lightDepth);
    light_ = {k * std::cos(phi), k * std::sin(phi), -s.lightDepth};
    const double len = std::sqrt(light_.dot(light_));
    if (len != 0) light_ = light_ * (1 / len);
  }

  // The disc seen on the layer has about half this radius, because the ball's centre is twice as
  // far from the eye as the layer.
  double Radius() const { return r_; }
  V3 Light() const { return light_; }

  // The texture position of a unit vector on the ball.
  Lookup TextureAt(const V3& n, bool footprint) const {
    // The clamp keeps acos defined when rounding takes the product slightly past 1.
    const double u = n.dot(across_), v = std::clamp(n.dot(up_), -1.0, 1.0), h = n.dot(along_);
    double lon = std::atan2(h, u) / (2 * M_PI) + 0.25;
    if (lon < 0) lon += 1;
    Lookup l;
    l.nearSeam = lon < 1e-3 || lon > 1 - 1e-3;
    l.y = (1 - std::acos(v) / M_PI) * texMaxY_ * scaleY_;
    if (!footprint) {
      l.x = lon * texMaxX_ * scaleX_;
      return l;
    }
    // The box grows from the middle of the disc, where g is 0.5, towards the rim, where it nears
    // 1.5, and its width grows again towards the poles through v * v.
    const double radial = n.x * n.x + n.y * n.y, g = radial * radial + 0.5;
    const double xt = lon * texMaxX_, w0 = 0.5 * texScaleX_ * (v * v + g);
    // The box stops at the texture's edge and does not wrap round. The slightly different limits
    // of hi and lo keep it at least 0.01 wide, so the average is never taken over nothing.
    const double hi = std::max(0.01, std::min(xt + w0, texMaxX_ - 0.001));
    const double lo = std::max(0.0, std::min(xt - w0, texMaxX_ - 0.011));
    l.x = 0.5 * (hi + lo) * scaleX_;
    l.hw = (hi - lo) / 2;
    l.hh = 0.5 * g * texScaleY_;
    return l;
  }

  // The expected pixel at destination (c, row) over `source` (and the reflection image, when
  // given), or nothing when the pixel is left unwritten; `undecided` when single precision
  // may land on the other side of a boundary, `loose` when it may take a level step one
  // whole level apart.
  std::optional<Px> Pixel(const Image& source, const Image* reflection, bool best, long c, long row,
                          bool& undecided, bool& loose) const {
    undecided = false;
    loose = false;
    const double x = double(c) / scaleX_, y = double(row) / scaleY_;
    const double dx = x - centre_.x, dy = y - centre_.y, rho2 = dx * dx + dy * dy;
    // The disc ends at r / 2, and the fade covers the last layer pixel inside it. For r = 125 the
    // limits are 62.5 and 61.5; at a distance of 62, e = (3906.25 - 3844) / 124 = 0.502.
    const double outer = r_ * r_ / 4, inner = (r_ - 2) * (r_ - 2) / 4;
    double e = 1;
    if (rho2 > inner) {
      e = (outer - rho2) / (outer - inner);
      if (std::fabs(e) < 1e-3 || std::fabs(e - 1) < 1e-4) undecided = true;
      // Past the rim e is 0 or less. It exceeds 1 only for a ball with r below 1, where inner is
      // larger than outer; such a pixel is left unwritten too.
      if (e <= 0 || e > 1) return std::nullopt;
    }
    const V3 ray = V3{dx, dy, eye_} * (1 / std::sqrt(rho2 + eye_ * eye_));
    const V3 ball{0, 0, 2 * eye_};
    // |t ray - ball| = r
    const double along = ray.dot(ball), disc = along * along - (ball.dot(ball) - r_ * r_);
    if (std::fabs(disc) < 1e-5 * ball.dot(ball)) undecided = true;
    if (disc <= 0) return std::nullopt;
    const double w = std::sqrt(disc);
    Px q{};
    bool showBack = true;
    if (s_.render != ids::kRenderBackOnly) {
      const V3 n = (ray * (along - w) - ball) * (1 / r_);
      q = Read(source, TextureAt(n, true), best, undecided);
      // A clear front needs no lighting, and Over then returns the back unchanged. An opaque front
      // hides the back, which is not worked out at all.
      if (q[0] != 0) {
        // The factor runs from 1 where the surface faces the viewer to 2 at the rim, where the ray
        // passes through more of the shell: with n.z squared at 0.5, an alpha of 100 becomes 150.
        if (s_.falloff && q[0] < kWhite) q[0] = Faded(q[0], 2 - n.z * n.z);
        Shade(q, n, ray, nullptr, source, reflection, best, undecided, loose);
        showBack = q[0] < kWhite;
      }
    }
    if (showBack && s_.render != ids::kRenderFrontOnly) {
      const V3 hb = ray * (along + w) - ball;
      const V3 n = hb * (1 / r_);
      Px b = Read(source, TextureAt(n, true), best, undecided);
      if (b[0] != 0) {
        if (s_.falloff && b[0] < kWhite) b[0] = Faded(b[0], 2 - n.z * n.z);
        // The inside is lit with the inward normal. Passing hb is what lets Shade look for a
        // shadow, so the front gets none.
        Shade(b, n * -1, ray, &hb, source, reflection, best, undecided, loose);
        q = Over(q, b);
      }
    }
    // Only alpha fades at the rim; the colours are straight and stay as they are.
    q[0] = kInteger ? std::trunc(q[0] * e) : q[0] * e;
    return q;
  }

  // The lit colour step of level `level` (T * 512 - 256): brightening above 1, darkening
  // below -1 (down to -1 in float).
  static void LevelStep(Px& p, double level, bool& loose) {
    if (level > 0) Brighten(p, level, loose);
    else if (level < 0) Darken(p, -level, loose);
  }

  static void Brighten(Px& p, double level, bool& loose) {
    const Level l = Truncated(level);
    loose = loose || l.near;
    const int n = l.n;
    // A step of 1 changes nothing in any build, whereas Darken skips it only in the integer
    // builds.
    if (n <= 1) return;
    for (int k = 1; k < 4; ++k) {
      double& c = p[size_t(k)];
      if constexpr (!kInteger) {
        const double e = n / 255.0;
        if (c <= 1) c = e > 1 ? 1 : c * (1 - e) + e;
      } else if constexpr (kWhite == 255) {
        // With n = 128, a channel of 100 becomes 127 + 50 = 177.
        c = n >= 256 ? 255 : (n - 1) + std::floor((256 - n) * c / 256);
      } else {
        const int N = n * 128;
        // N moves in steps of 128. At n = 256 it is exactly 32768 and the result is 32767, one
        // below white; larger steps give 32768.
        c = (N == 32768 || N < 32641) ? (N - 1) + std::floor(c * (32768 - N) / 32768) : 32768;
      }
    }
  }

  static void Darken(Px& p, double level, bool& loose) {
    const Level l = Truncated(level);
    loose = loose || l.near;
    const int n = l.n;
    if (kInteger && n <= 1) return;
    for (int k = 1; k < 4; ++k) {
      double& c = p[size_t(k)];
      if constexpr (!kInteger) {
        const double s = n / 255.0;
        if (s > 1) c = c < 0 ? c : 0;
        else if (c > 0) c *= 1 - s;
      } else if constexpr (kWhite == 255) {
        // With n = 128, a channel of 100 becomes 50; from 256 on it is 0.
        c = n > 255 ? 0 : std::floor(c * (256 - n) / 256);
      } else {
        const int K = n * 128;
        c = (K == 32768 || K < 32641) ? std::floor(c * (32768 - K) / 32768) : 0;
      }
    }
  }

  // Straight-alpha top over bottom.
  static Px Over(const Px& top, const Px& bottom) {
    const double at = top[0], ab = bottom[0];
    if (at == 0) return bottom;
    if (at >= kWhite || ab == 0) return top;
    Px out{};
    if constexpr (!kInteger) {
      if (ab >= 1) {
        out[0] = 1;
        for (size_t k = 1; k < 4; ++k) out[k] = bottom[k] + at * (top[k] - bottom[k]);
        return out;
      }
      const double m = (1 - at) * ab, a = at + m;
      out[0] = a;
      for (size_t k = 1; k < 4; ++k) out[k] = (m * bottom[k] + at * top[k]) / a;
    } else if constexpr (kWhite == 255) {
      if (ab >= 255) {
        out[0] = 255;
        // The weight is divided by 256, not 255, and rounded down, also for negative differences.
        for (size_t k = 1; k < 4; ++k) out[k] = bottom[k] + std::floor(at * (top[k] - bottom[k]) / 256);
        return out;
      }
      // Adding 128 and folding the high byte back in divides by 255 with rounding. For both alphas
      // at 128, 127 * 128 = 16256 gives 64, so the new alpha is 192. W is then 341, and colours of
      // 200 over 100 come out as 166.
      long o = long((255 - at) * ab) + 128;
      o = ((o >> 8) + o) >> 8;
      const long W = 65536 / (long(at) + o);
      out[0] = at + double(o);
      for (size_t k = 1; k < 4; ++k) out[k] = double((W * (o * long(bottom[k]) + long(at) * long(top[k]))) >> 16);
    } else {
      if (ab >= 32768) {
        out[0] = 32768;
        for (size_t k = 1; k < 4; ++k) out[k] = bottom[k] + std::floor(at * (top[k] - bottom[k]) / 32768);
        return out;
      }
      const long C = long((32768 - at) * ab) >> 15;
      out[0] = at + double(C);
      for (size_t k = 1; k < 4; ++k) out[k] = double((long(bottom[k]) * C + long(at) * long(top[k])) / (long(at) + C));
    }
    return out;
  }

 private:
  // The integer builds truncate before the clamp, and the clamp is needed because k can be as
  // large as 2.
  static double Faded(double alpha, double k) {
    const double a = kInteger ? std::trunc(alpha * k) : alpha * k;
    return std::clamp(a, 0.0, kWhite);
  }

  Px Read(const Image& image, const Lookup& at, bool best, bool& undecided) const {
    undecided = undecided || at.nearSeam;
    // Best quality averages the box around the position. Otherwise the one pixel that holds the
    // position is taken, and a position outside the image reads as clear.
    if (best) return AreaAverage(image, at.x + 0.5, at.y + 0.5, at.hw, at.hh);
    if (distorttest::NearPixelEdge(at.x, at.y, 2e-3)) undecided = true;
    if (at.x >= 0 && at.y >= 0 && at.x < double(image.w) && at.y < double(image.h)) return image.at(long(at.x), long(at.y));
    return {};
  }

  void Shade(Px& p, const V3& m, const V3& ray, const V3* hb, const Image& source, const Image* reflection, bool best,
             bool& undecided, bool& loose) const {
    double nd = std::max(0.0, m.dot(light_)), spec = 0;
    V3 rv;
    if (specular_ > 0 || reflective_ > 0) {
      // This is the mirrored ray with its sign reversed, which is why the highlight below uses the
      // negated product with the light.
      rv = m * (2 * ray.dot(m)) - ray;
      const double base = -rv.dot(light_);
      // A negative base would give no number for a fractional power, so a highlight facing away
      // counts as 0.
      spec = base < 0 ? 0 : std::pow(base, power_);
    }
    V3 footprintNormal = m;
    if (hb != nullptr && s_.shadows) {
      // Goes from the far hit towards the light until it meets the ball again. The texture's alpha
      // there blocks the light: an alpha of one half halves the diffuse and specular parts, while
      // ambient stays.
      const double beta = hb->dot(light_), d2 = beta * beta - (hb->dot(*hb) - r_ * r_);
      if (d2 > 0) {
        const V3 entry = (*hb + light_ * (std::sqrt(d2) - beta)) * (1 / r_);
        const double a = Read(source, TextureAt(entry, false), best, undecided)[0] / kWhite;
        nd *= 1 - a;
        spec *= 1 - a;
        // From here the size of the reflection's box follows the point where the light enters, not
        // the point being lit.
        footprintNormal = entry;
      }
    }
    // A light sum of 0.5 leaves the colour alone, 1 gives +256 and 0 gives -256. With the defaults
    // and only ambient light it is 0.0588 * 512 - 256 = -225.9, so Darken takes 225 levels.
    LevelStep(p, (nd * diffuse_ + spec * specular_ + ambient_) * 512 - 256, loose);
    if (reflective_ == 0) return;

    Px c;
    if (reflection != nullptr) {
      double lon = std::atan2(rv.z, rv.x) / (2 * M_PI) + 0.25;
      if (lon < 0) lon += 1;
      if (lon < 1e-3 || lon > 1 - 1e-3) undecided = true;
      const double lat = std::acos(std::clamp(rv.y, -1.0, 1.0));
      // The box is smallest where the surface is seen edge on, with f = 2.25, and reaches 4.25
      // where it faces the ray.
      const double xr = lon * layerW_, f = ((1 - ray.dot(footprintNormal)) * 4 + 0.5) * 0.5;
      const double hi = std::max(0.01, std::min(xr + f, texMaxX_ - 0.001));
      const double lo = std::max(0.0, std::min(xr - f, texMaxX_ - 0.011));
      const Lookup at{0.5 * (hi + lo) * scaleX_, layerH_ * lat / M_PI * scaleY_, (hi - lo) / 2, f};
      c = Read(*reflection, at, best, undecided);
    } else {
      // Without a reflection image, grey noise is mirrored instead. The rotation shifts the place
      // where it is sampled, 1 unit for each 60 degrees, so the pattern changes as the ball turns.
      const double g = ReferenceNoise(float(3 * rv.x + rot_[0] / 60), float(3 * rv.y + rot_[1] / 60),
                                      float(3 * rv.z + rot_[2] / 60));
      c = {kWhite, 0, 0, 0};
      double grey;
      if constexpr (!kInteger) grey = std::clamp(0.5 * g + 0.5, 0.0, 1.0);
      else if constexpr (kWhite == 255) grey = std::clamp(std::trunc(128 * g + 127), 0.0, 255.0);
      else grey = std::clamp(std::trunc(16384 * g + 16383), 0.0, 32768.0);
      c[1] = c[2] = c[3] = grey;
    }
    // The highlight is added to the reflection as well, before the mix, so a strongly reflective
    // ball keeps it.
    Brighten(c, spec * specular_ * 256, loose);
    for (size_t k = 1; k < 4; ++k) {
      // The loop starts at 1, so the reflection changes the colours but never the ball's alpha.
      const double v = reflective_ * c[k] + (1 - reflective_) * p[k];
      p[k] = kInteger ? std::clamp(std::trunc(v), 0.0, kWhite) : v;
    }
  }

  SphereSettings s_;
  // Lengths stay in layer pixels. The two scales apply only where a destination position comes in
  // and where a lookup position goes out.
  double scaleX_, scaleY_, layerW_, layerH_, texMaxX_, texMaxY_, r_, eye_;
  V3 centre_, across_, up_, along_, light_;
  double texScaleX_, texScaleY_, specular_, diffuse_, ambient_, power_, reflective_;
  double rot_[3];
};

}  // namespace spheretest
