/*
 * Draws a layer as a shaded ball by tracing one ray per destination pixel. The constructor turns
 * the parameters into layer units, a rotation matrix and a unit light, and PrepareKernel copies
 * them for the eight-pixel path, so both paths share one setup. RenderLine finds a row's front
 * hits through the kernel or FrontGeometry, and ShadeHit samples, lights and reflects each, adds
 * the back half and fades the rim. The eye is the origin, z runs away from the viewer, and the
 * ball's centre lies at z = 2 * mEye, twice as far as the image plane.
 */
#include "filters/threed/sphere/KRVSphereRenderer.h"

#include <algorithm>
#include <bit>
#include <cmath>

#include "filters/distort/common/SourceSampling.h"
#include "filters/threed/common/LevelShading.h"
#include "filters/threed/common/StraightAlphaOver.h"
#include "filters/threed/sphere/SphereFrontKernel.h"
#include "filters/threed/sphere/SphereNoise.h"
#include "filters/threed/sphere/SphereParamIds.h"
#include "filters/threed/sphere/SpherePixels.h"
#include "image/render/KRVRenderProcess.h"
#include "params/BaseKeyFrame.h"
#include "resample/area/AreaResample.h"

namespace KRVSphereFilterNS {

namespace {

constexpr double kDegreesToRadians = 0.017453292519943295;
constexpr double kInverseTwoPi = 0.159154943092;
constexpr double kInversePi = 0.318309886184;
// The noise turns by 1/60 of a unit per degree of rotation.
constexpr double kNoisePerDegree = 0.016666668;

double Dot(const Vec3d& a, const Vec3d& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
Vec3d Scaled(const Vec3d& a, double k) { return {a.x * k, a.y * k, a.z * k}; }

// Longitude in turns from a quarter turn on: atan(along / across), a half turn more on the
// far side; an across of exactly 0 divides by 0.00001 instead.
double Longitude(double along, double across) {
  // On the near side this gives 0 to 0.5, on the far side 0.5 to 1. With along above 0 both sides
  // meet at 0.5 as across nears 0; with along below 0 one side gives 0 and the other 1, which is
  // the texture's seam.
  const double turn = std::atan(along / (across == 0.0 ? 0.00001 : across)) * kInverseTwoPi + 0.25;
  return across < 0.0 ? turn + 0.5 : turn;
}

// The arccosine of a component of a unit vector; rounding can carry it just past ±1.
double Latitude(double c) { return std::acos(std::clamp(c, -1.0, 1.0)); }

// The footprint's left and right edges held inside the texture's columns.
void HoldFootprint(float hi, float lo, float texMaxX, float& heldHi, float& heldLo) {
  // The two limits differ by 0.01, so a footprint wholly past one edge keeps that width instead of
  // collapsing: with texMaxX 399, edges 420 and 410 become 398.999 and 398.989. At the seam a
  // footprint is cut off; it doesn't wrap to the other side.
  heldHi = std::max(0.01f, std::min(hi, texMaxX - 0.001f));
  heldLo = std::max(0.0f, std::min(lo, texMaxX - 0.001f - 0.01f));
}

// The pixel of `image` under (x, y) when inside both the image and w x h, else transparent.
Pix NearestPixel(const PixWorld& image, float x, float y, float w, float h) {
  // Written as a negated test so that a NaN coordinate also ends here, before the casts to int.
  if (!(x >= 0.0f && x < w && y >= 0.0f && y < h)) return Pix::Transparent;
  const int column = static_cast<int>(x), row = static_cast<int>(y);
  // w and h come from the caller and need not match this image, so its own size is checked before
  // the row is read.
  if (column >= int(image.GetWidth()) || row >= int(image.GetHeight())) return Pix::Transparent;
  return image.Line(row).pixels[column];
}

float ReadFloat(BaseKeyFrame& key, uint32_t id) { return key.GetParamValue(id).Float(); }

}  // namespace

KRVSphereRenderer::KRVSphereRenderer(Host* host, BaseKeyFrame& keyFrame, const PixWorld& source,
                                     const PixWorld& dest, ChannelProcessMap* map, const PixWorld* reflection)
    : BaseKRVDistortionRenderer(host, keyFrame, &source, &dest, map) {
  const float radius = ReadFloat(keyFrame, kRadiusID);
  const float rotX = ReadFloat(keyFrame, kRotationXID);
  const float rotY = ReadFloat(keyFrame, kRotationYID);
  const float rotZ = ReadFloat(keyFrame, kRotationZID);
  const float offsetX = ReadFloat(keyFrame, kOffsetID);
  // The offset takes two parameter numbers: x at kOffsetID, y at the next one.
  const float offsetY = ReadFloat(keyFrame, kOffsetID + 1);
  const int32_t render = keyFrame.GetParamValue(kRenderID).Int();
  const float lightDirection = ReadFloat(keyFrame, kLightDirectionID);
  const float lightDepth = ReadFloat(keyFrame, kLightDepthID);
  const float ambient = ReadFloat(keyFrame, kAmbientID);
  const float diffuse = ReadFloat(keyFrame, kDiffuseID);
  const float specular = ReadFloat(keyFrame, kSpecularID);
  const float roughness = ReadFloat(keyFrame, kRoughnessID);
  const float reflective = ReadFloat(keyFrame, kReflectiveID);
  mInternalShadows = keyFrame.GetParamValue(kInternalShadowsID).Int() != 0;
  mTransparencyFalloff = keyFrame.GetParamValue(kTransparencyFalloffID).Int() != 0;
  // Values beyond the items (damaged projects) draw both halves, as the first item does.
  mDrawFront = render != kRenderBackOnly;
  mDrawBack = render != kRenderFrontOnly;

  // Geometry is kept in layer units so that it doesn't depend on the render resolution: 200
  // destination pixels at an inverse scale of 2 count as 400.
  mLayerWidth = static_cast<float>(mDstWidth) * mInverseScaleX;
  mLayerHeight = static_cast<float>(mDstHeight) * mInverseScaleY;
  const int32_t layerW = levelshading::WholeLevel(mLayerWidth), layerH = levelshading::WholeLevel(mLayerHeight);
  const double halfDiagonal = std::sqrt(double(layerW) * double(layerW) + double(layerH) * double(layerH)) / 2.0;
  // The radius parameter is a share of the layer's half diagonal. A 400 x 300 layer has a half
  // diagonal of 250, so 0.5 gives r = 125.
  const float r = static_cast<float>(double(radius) * halfDiagonal);
  mTexMaxX = static_cast<float>(layerW - 1);
  mTexMaxY = static_cast<float>(layerH - 1);
  mCenterX = offsetX * static_cast<float>(mDstWidth) * mInverseScaleX;
  mCenterY = offsetY * static_cast<float>(mDstHeight) * mInverseScaleY;
  // For the same 400 x 300 layer the eye is 1000 from the image plane and 2000 from the ball's
  // centre.
  mEye = static_cast<float>(4.0 * halfDiagonal);
  mEyeSq = mEye * mEye;
  mTwoEye = 2.0f * mEye;
  // The image plane is halfway to the centre, so the ball covers a disc of about r / 2 on it. The
  // perspective outline is slightly larger, which leaves the rim fade to end inside the true edge.
  mRimOuterSq = (r / 2.0f) * (r / 2.0f);
  mRadiusSq = r * r;
  mRadius = r;
  mInvRadius = 1.0f / r;
  // The fade starts one layer unit inside the outer rim. For r = 250 the squares are 15376 and
  // 15625, and a pixel at 15500 gets (15625 - 15500) / 249, about 0.5.
  mRimInnerSq = ((r - 2.0f) / 2.0f) * ((r - 2.0f) / 2.0f);
  mInvRimWidth = 1.0f / (mRimOuterSq - mRimInnerSq);
  mTexScaleX = static_cast<float>(layerW) / r;
  mTexScaleY = static_cast<float>(layerH) / r;

  // "Reflective" counts as 1 from 1 on, also in the share it takes from the diffuse term, so
  // a damaged value above 1 removes that term rather than turning it negative.
  mReflective = reflective >= 1.0f ? 1.0f : reflective;
  mSpecular = specular;
  mDiffuse = static_cast<float>(double(diffuse) * (1.0 - double(mReflective)));
  mAmbient = ambient;
  const float sum = mSpecular + mDiffuse + mAmbient;
  // Scaling the three weights to a sum of 1 keeps the lit total from passing 1, the brightest
  // level: specular 0.5, diffuse 1 and ambient 0.5 become 0.25, 0.5 and 0.25.
  if (sum > 1.0f) {
    mSpecular /= sum;
    mDiffuse /= sum;
    mAmbient /= sum;
  }
  // A smaller roughness gives a higher power and a tighter highlight: 0.1 gives 10. Roughness 0
  // gives infinity, which PrepareKernel keeps away from the vector path.
  mSpecPower = static_cast<float>(1.0 / double(roughness));

  mRotX = rotX;
  // The half turn brings the middle of the texture to the viewer at rotation 0: the normal (0, 0,
  // -1) then gets longitude 0.5. Without it the seam would face the viewer.
  mRotY = 180.0f - rotY;
  mRotZ = rotZ;
  const double a = double(mRotX) * kDegreesToRadians, b = double(mRotY) * kDegreesToRadians,
               g = double(mRotZ) * kDegreesToRadians;
  const double ca = std::cos(a), sa = std::sin(a), cb = std::cos(b), sb = std::sin(b), cg = std::cos(g),
               sg = std::sin(g);
  const double rotation[9] = {ca * cb, ca * sb * sg - sa * cg, ca * sb * cg + sa * sg,
                              sa * cb, sa * sb * sg + ca * cg, sa * sb * cg - ca * sg,
                              -sb,     cb * sg,                cb * cg};
  std::copy(rotation, rotation + 9, mRotation);

  // Direction 0 points up, since y grows downwards and the angle is turned back by 90 degrees. A
  // depth of 1 or -1 leaves no sideways part; a positive depth gives a negative z, a light on the
  // viewer's side.
  const float phi = (lightDirection - 90.0f) * static_cast<float>(M_PI / 180.0);
  const float k = 1.0f - std::fabs(lightDepth);
  Vec3d light{double(k * std::cos(phi)), double(k * std::sin(phi)), double(-lightDepth)};
  const double length = std::sqrt(Dot(light, light));
  if (length != 0.0) light = Scaled(light, 1.0 / length);
  mLight = light;

  if (reflection != nullptr && mReflective != 0.0f) CreateAlternateResampler(reflection);
  // Has to come last, because it copies the fields computed above; a field changed afterwards
  // would reach the scalar path only.
  PrepareKernel();
}

void KRVSphereRenderer::PrepareKernel() {
  FrontKernelSetup& k = mKernelSetup;
  k.invScaleX = mInverseScaleX;
  k.scaleX = mScaleX;
  k.scaleY = mScaleY;
  k.centerX = mCenterX;
  k.centerY = mCenterY;
  k.eye = mEye;
  k.eyeSq = mEyeSq;
  k.twoEye = mTwoEye;
  k.radiusSq = mRadiusSq;
  k.rimInnerSq = mRimInnerSq;
  k.rimOuterSq = mRimOuterSq;
  k.invRimWidth = mInvRimWidth;
  k.invRadius = mInvRadius;
  for (int i = 0; i < 9; ++i) k.rotation[i] = static_cast<float>(mRotation[i]);
  k.light[0] = static_cast<float>(mLight.x);
  k.light[1] = static_cast<float>(mLight.y);
  k.light[2] = static_cast<float>(mLight.z);
  k.texMaxX = mTexMaxX;
  k.texMaxY = mTexMaxY;
  k.texScaleX = mTexScaleX;
  k.texScaleY = mTexScaleY;
  k.specular = mSpecular;
  k.diffuse = mDiffuse;
  k.ambient = mAmbient;
  k.specPower = mSpecPower;
  // The same condition as in Light, so both paths agree on when a highlight is computed.
  k.withSpecular = mSpecular > 0.0f || mReflective > 0.0f;
  const float values[] = {k.invScaleX, k.scaleX,     k.scaleY,      k.centerX,   k.centerY,   k.eye,
                          k.eyeSq,     k.radiusSq,   k.rimInnerSq,  k.rimOuterSq, k.invRimWidth, k.invRadius,
                          k.light[0],  k.light[1],   k.light[2],    k.texMaxX,   k.texMaxY,   k.texScaleX,
                          k.texScaleY, k.specular,   k.diffuse,     k.ambient,   k.specPower, mReflective,
                          mRotX,       mRotY,        mRotZ};
  // The kernel's power function needs a finite power above 0. The other values can go infinite
  // too: r = 1 makes both rim squares 0.25, and the inverse rim width divides by 0.
  bool finite = mSpecPower > 0.0f;
  for (float v : values) finite = finite && std::isfinite(v);
  // The kernel computes the front alone; without it every pixel takes the scalar path.
  mVectorFront = finite && mDrawFront && FrontKernelAvailable();
}

void KRVSphereRenderer::Render() {
  KRVRenderProcess process(GetHost(), this, false);
  process.Process();
}

// Row and column are scaled to layer units before tracing. Pixels the ball doesn't cover keep what
// the destination already held.
void KRVSphereRenderer::RenderLine(uint32_t line) {
  if (mDestination == nullptr) return;
  Pix* out = mDestination->Line(static_cast<int>(line)).pixels;
  if (out == nullptr) return;
  const float y = static_cast<float>(line) * mInverseScaleY;
  if (mVectorFront) {
    RenderLineWithKernel(out, y);
    return;
  }
  float c = 0.0f;
  for (int column = 0; column < mDstWidth; ++column, c += 1.0f) RaySphere(c * mInverseScaleX, y, out[column]);
}

void KRVSphereRenderer::RenderLineWithKernel(Pix* out, float y) const {
  FrontLanes lanes;
  int column = 0;
  // Only whole groups of eight go through the kernel, so it never writes past the row: a width of
  // 21 sends 16 pixels here and 5 to the scalar loop below.
  for (; column + 8 <= mDstWidth; column += 8) {
    FrontKernel(mKernelSetup, column, y, lanes);
    // Visits the set bits from the lowest up, clearing one per turn: 0b10010 shades lanes 1 and 4.
    // Lanes without a bit hold meaningless values and must not be shaded.
    for (uint32_t bits = lanes.hit; bits != 0; bits &= bits - 1) {
      const int i = std::countr_zero(bits);
      FrontHit hit;
      hit.e = lanes.e[i];
      hit.ray = {lanes.rayX[i], lanes.rayY[i], lanes.rayZ[i]};
      hit.normal = {lanes.normalX[i], lanes.normalY[i], lanes.normalZ[i]};
      hit.b = lanes.b[i];
      hit.w = lanes.w[i];
      hit.level = lanes.level[i];
      hit.shine = lanes.shine[i];
      hit.texel = {lanes.texX[i], lanes.texY[i], lanes.texHalfWidth[i], lanes.texHalfHeight[i]};
      ShadeHit(hit, out[column + i]);
    }
  }
  for (; column < mDstWidth; ++column) RaySphere(static_cast<float>(column) * mInverseScaleX, y, out[column]);
}

KRVSphereRenderer::TexturePosition KRVSphereRenderer::TextureAt(const Vec3d& v, bool footprint) const {
  const double* R = mRotation;
  // The axes are paired in reverse: x, y and z meet rows 2, 1 and 0 of the matrix, and the columns
  // give across, up and along. With an identity matrix these are simply x, y and z. FrontKernel
  // uses the same indices and has to change with this.
  const double across = v.x * R[8] + v.y * R[5] + v.z * R[2];
  const double up = v.x * R[7] + v.y * R[4] + v.z * R[1];
  const double along = v.x * R[6] + v.y * R[3] + v.z * R[0];
  const float lon = static_cast<float>(Longitude(along, across));
  const float lat = static_cast<float>(Latitude(up));
  // y points down, so the ball's top has up = -1 and latitude pi, and the subtraction turns that
  // into texture row 0.
  const float sy = ((1.0f - lat * static_cast<float>(kInversePi)) * mTexMaxY) * mScaleY;
  if (!footprint) return {(lon * mTexMaxX) * mScaleX, sy, 0.5f, 0.5f};

  const float xt = lon * mTexMaxX;
  const float radial = static_cast<float>(v.x * v.x + v.y * v.y);
  // The footprint widens as the surface tilts away: g is 0.5 where the normal faces the viewer
  // along z and 1.5 where it lies in the image plane. The up * up term in the width below adds
  // more towards the poles, where the texture's columns crowd together.
  const float g = radial * radial + 0.5f;
  const float w0 = 0.5f * (mTexScaleX * (static_cast<float>(up * up) + g));
  float hi, lo;
  HoldFootprint(xt + w0, xt - w0, mTexMaxX, hi, lo);
  return {0.5f * (hi + lo) * mScaleX, sy, (hi - lo) / 2.0f, 0.5f * g * mTexScaleY};
}

void KRVSphereRenderer::Sample(const TexturePosition& at, Pix& out) const {
  distort::SampleSource(*this, at.x, at.y, at.halfWidth, at.halfHeight, out);
}

bool KRVSphereRenderer::FrontGeometry(float x, float y, FrontHit& hit) const {
  const float dx = x - mCenterX, dy = y - mCenterY;
  const float rho2 = static_cast<float>(double(dx) * double(dx)) + static_cast<float>(double(dy) * double(dy));
  hit.e = 1.0f;
  if (rho2 > mRimInnerSq) {
    hit.e = (mRimOuterSq - rho2) * mInvRimWidth;
    // The upper bound matters for r below 1, where the inner square exceeds the outer one and
    // pixels outside would get a fade above 1. NaN fails the test as well.
    if (!(hit.e > 0.0f && hit.e <= 1.0f)) return false;
  }
  const float s = std::sqrt(rho2 + mEyeSq);
  hit.ray = {double(dx) / double(s), double(dy) / double(s), double(mEye) / double(s)};
  // b is half the linear coefficient of the ray and ball equation, so the two distances are -b - w
  // for the front and -b + w for the back. ShadeHit relies on this for the far half.
  hit.b = static_cast<float>(-double(mTwoEye) * hit.ray.z);
  const float disc = hit.b * hit.b - (mTwoEye * mTwoEye - mRadiusSq);
  if (!(disc > 0.0f)) return false;
  hit.w = std::sqrt(disc);
  // With only the back drawn, normal, texel and light stay at their defaults; ShadeHit doesn't
  // read them in that mode.
  if (!mDrawFront) return true;
  const double t = -hit.b - hit.w;
  // The hit point minus the centre, divided by the radius. On the front, z is negative, towards
  // the eye.
  hit.normal = {hit.ray.x * t / mRadius, hit.ray.y * t / mRadius, (hit.ray.z * t - double(mTwoEye)) / mRadius};
  hit.texel = TextureAt(hit.normal, true);
  const Lit lit = Light(hit.normal, hit.ray, nullptr);
  hit.level = lit.level;
  hit.shine = lit.shine;
  return true;
}

void KRVSphereRenderer::RaySphere(float x, float y, Pix& q) const {
  FrontHit hit;
  if (FrontGeometry(x, y, hit)) ShadeHit(hit, q);
}

void KRVSphereRenderer::ShadeHit(const FrontHit& hit, Pix& q) const {
  const Vec3d& ray = hit.ray;
  bool showBack;
  if (mDrawFront) {
    Sample(hit.texel, q);
    // Holds for a clear front, which skips the shading below; otherwise it is decided again after
    // the falloff, which may have changed the alpha.
    showBack = true;
    if (!Clear(q)) {
      // The factor rises from 1 where the normal faces the viewer to 2 at the edge, as if looking
      // through a slanted shell: a normal z of -0.5 gives 1.75.
      if (mTransparencyFalloff && !Opaque(q)) ScaleAlpha(q, static_cast<float>(2.0 - hit.normal.z * hit.normal.z));
      Lit lit;
      lit.level = hit.level;
      lit.shine = hit.shine;
      lit.footprintNormal = hit.normal;
      // The hit carries only level and shine, the light values the kernel delivers, so the
      // reflection vector is worked out again here.
      if (mReflective != 0.0f) lit.reflected = Reflected(hit.normal, ray);
      ApplyLight(q, lit, ray);
      showBack = !Opaque(q);
    }
  } else {
    // In this mode q still holds the destination's own pixel, and the back goes underneath it.
    showBack = !Opaque(q);
  }

  if (showBack && mDrawBack) {
    // The far intersection. inner stays in layer units relative to the centre, as the shadow ray
    // in Light needs it; only normal is scaled to unit length.
    const double t2 = hit.w - hit.b;
    const Vec3d inner{ray.x * t2, ray.y * t2, ray.z * t2 - double(mTwoEye)};
    const Vec3d normal = Scaled(inner, 1.0 / mRadius);
    Pix back;
    Sample(TextureAt(normal, true), back);
    if (!Clear(back)) {
      if (mTransparencyFalloff && !Opaque(back)) ScaleAlpha(back, static_cast<float>(2.0 - normal.z * normal.z));
      // The inside of the shell is what shows, so its lit side faces the centre.
      const Vec3d inward = Scaled(normal, -1.0);
      ApplyLight(back, Light(inward, ray, &inner), ray);
      // A clear front leaves the back as it is (the integer over would round it).
      if (!Clear(q)) straightover::Over(q, back);
      q = back;
    }
  }
  // The rim fade comes last so that it acts once on front and back together.
  FadeAlpha(q, hit.e);
}

// Gives the mirrored ray with its sign reversed, pointing back along the reflection. Light
// therefore negates its product with the light, and Reflect reads latitude without the flip
// TextureAt needs.
Vec3d KRVSphereRenderer::Reflected(const Vec3d& normal, const Vec3d& ray) const {
  const float kd = 2.0f * static_cast<float>(Dot(ray, normal));
  return {normal.x * kd - ray.x, normal.y * kd - ray.y, normal.z * kd - ray.z};
}

KRVSphereRenderer::Lit KRVSphereRenderer::Light(const Vec3d& normal, const Vec3d& ray, const Vec3d* innerPoint) const {
  float nd = static_cast<float>(Dot(normal, mLight));
  Lit lit;
  lit.footprintNormal = normal;
  if (mSpecular > 0.0f || mReflective > 0.0f) {
    lit.reflected = Reflected(normal, ray);
    const float base = -static_cast<float>(Dot(lit.reflected, mLight));
    lit.shine = base < 0.0f ? 0.0f : std::pow(base, mSpecPower);
  }
  nd = std::max(0.0f, nd);

  if (innerPoint != nullptr && mInternalShadows) {
    // Follows the light from the inner point to where it entered the ball. With r = 100, the point
    // (0, 0, 100) and a light of (0, 0, -1), beta is -100, d2 is 10000 and sigma is 200, so the
    // entry is (0, 0, -1) on the front.
    const float beta = static_cast<float>(Dot(*innerPoint, mLight));
    const float d2 = beta * beta - (static_cast<float>(Dot(*innerPoint, *innerPoint)) - mRadiusSq);
    if (d2 > 0.0f) {
      const double sigma = double(std::sqrt(d2) - beta);
      const Vec3d entry{(innerPoint->x + mLight.x * sigma) / mRadius, (innerPoint->y + mLight.y * sigma) / mRadius,
                        (innerPoint->z + mLight.z * sigma) / mRadius};
      Pix shadow;
      Sample(TextureAt(entry, false), shadow);
      // An opaque texel at the entry blocks diffuse and highlight entirely, a half transparent one
      // about half. Ambient is left alone, so shadowed parts keep that share.
      const float unshadowed = 1.0f - static_cast<float>(shadow.alpha) / kFull;
      nd *= unshadowed;
      lit.shine *= unshadowed;
      lit.footprintNormal = entry;
    }
  }

  const float total = nd * mDiffuse + lit.shine * mSpecular + mAmbient;
  // A total of 0.5 leaves the pixel unchanged, 1 gives 256 and 0 gives -256.
  lit.level = static_cast<float>(double(total) * 512.0 - 256.0);
  return lit;
}

// The reflection is mixed in after the shading, so dark parts of the ball don't darken it.
void KRVSphereRenderer::ApplyLight(Pix& p, const Lit& lit, const Vec3d& ray) const {
  if (lit.level > 0.0f) levelshading::Brighten(p, levelshading::WholeLevel(lit.level));
  else if (lit.level < 0.0f) levelshading::Darken(p, levelshading::WholeLevel(-lit.level));
  if (mReflective != 0.0f) Reflect(p, lit, ray);
}

void KRVSphereRenderer::Reflect(Pix& p, const Lit& lit, const Vec3d& ray) const {
  const Vec3d& rv = lit.reflected;
  Pix c;
  if (HasReflectionImage()) {
    // The vector is used without the ball's rotation, so the reflected image stays in place while
    // the texture turns.
    const float lon = static_cast<float>(Longitude(rv.z, rv.x));
    const float lat = static_cast<float>(Latitude(rv.y));
    const float xr = lon * mLayerWidth;
    // Blur follows the angle between ray and normal: head on the product is -1 and f is 4.25, at
    // the edge it is 0 and f is 2.25.
    const float f = (static_cast<float>(1.0 - Dot(ray, lit.footprintNormal)) * 4.0f + 0.5f) * 0.5f;
    float hi, lo;
    HoldFootprint(xr + f, xr - f, mTexMaxX, hi, lo);
    const float sx = 0.5f * (hi + lo) * mScaleX;
    const float sy = (mLayerHeight * lat * static_cast<float>(kInversePi)) * mScaleY;
    if (mHighQuality && mAlternateResampler != nullptr)
      mAlternateResampler->ResamplePix(sx + 0.5f, sy + 0.5f, (hi - lo) / 2.0f, f, c);
    else
      c = NearestPixel(*mAlternateImage, sx, sy, mSrcWidthF, mSrcHeightF);
  } else {
    // Here the rotation angles do shift the lookup, so the noise changes as the ball turns.
    const float point[3] = {static_cast<float>(3.0 * rv.x + double(mRotX) * kNoisePerDegree),
                            static_cast<float>(3.0 * rv.y + double(mRotY) * kNoisePerDegree),
                            static_cast<float>(3.0 * rv.z + double(mRotZ) * kNoisePerDegree)};
    c = NoiseGrey(fnoise3(point));
  }
  // The highlight is added to the reflected colour before mixing, so it still shows on a strongly
  // reflective ball: shine 1 with specular 0.25 adds 64.
  levelshading::Brighten(c, levelshading::WholeLevel(lit.shine * mSpecular * 256.0f));
  MixColour(p, c, mReflective);
}

}  // namespace KRVSphereFilterNS
