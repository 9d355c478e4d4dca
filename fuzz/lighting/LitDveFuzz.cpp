// Arbitrary bytes as a lit DVE render: any value word for every light identifier (switches,
// types and modes as any whole number 0..255), any layer transform, the host's quality and a
// 32 x 32 source of any float values, drawn through the DVE with the lights installed. Nothing
// may read or write outside its arrays, and no conversion may leave its range.
#include <cstdint>
#include <exception>

#include "fuzz/support/HostFuzzSupport.h"
#include "host/Host.h"
#include "image/PixWorld.h"
#include "lighting/DVELighting.h"
#include "lighting/LightSettings.h"
#include "params/KeyFrame.h"
#include "params/ParamDescriptionSlots.h"
#include "params/geometry/Matrix4.h"
#include "resample/dve/DVE.h"

namespace {

using fuzzsupport::Input;

// One side length serves the source, the destination, the host's aspect, the matrix distance and
// the geometry box, so that they agree with each other.
constexpr int kSize = 32;

// Answers with constants, apart from the quality. It refuses to supply a source, destination or
// other image, so the render works on the worlds handed to it directly.
class FuzzHost : public Host {
 public:
  int quality = 2;
  int GetDefInterpolation() override { return 0; }
  float GetAspectX() override { return float(kSize); }
  float GetAspectY() override { return float(kSize); }
  float GetFPS() override { return 30.0f; }
  bool CanDownsampleSource() override { return false; }
  // Every output is written before success is returned, and the 1/1 ratios agree with the 1.0f of
  // GetDownsampleX and GetDownsampleY.
  bool GetDownsampleRatios(int* xNum, unsigned* xDen, int* yNum, unsigned* yDen) override {
    *xNum = *yNum = 1;
    *xDen = *yDen = 1;
    return true;
  }
  float GetDownsampleX() override { return 1.0f; }
  float GetDownsampleY() override { return 1.0f; }
  bool GetSource(long, XGWorld&) override { return false; }
  bool GetDestination(XGWorld&) override { return false; }
  bool GetFieldRendering() override { return false; }
  float GetFieldRenderingAspectY() override { return 1.0f; }
  bool IsField2() override { return false; }
  bool IsFieldDoubled() override { return false; }
  bool IsExportingFields() override { return false; }
  float GetProjectFPS() override { return 30.0f; }
  void* GetFrameCache() override { return nullptr; }
  uint32_t GetVideoFormat() override { return 0; }
  bool LoadImage(long, long, XGWorld&) override { return false; }
  int GetQuality() override { return quality; }
  int16_t ReportError() override { return 0; }
};

// FillLights stores these as integers made from one byte, so they stay within 0..255 instead of
// taking arbitrary 32-bit patterns.
constexpr uint32_t kWholeNumberIDs[] = {2070, 2078, 2079, 2080, 2084, 2085, 2086, 2087, 2088, 2089,
                                        2091, 2092, 2093, 0x7D70800, 0x7D70801, 0x7D70802};

void FillLights(KeyFrame& key, Input& in) {
  for (const LightParamIDs& t :
       {kLightXID, kLightYID, kLightHeightID, kAimXID, kAimYID, kConeAngleID, kIntensityID, kSpecularAmountID,
        kLightColourID, kFalloffBiasID, kFalloffWidthID, kAmbientCutID, kLightMixID, kSpecularExponentID,
        kStripDirectionID, kStripWidthID, k3DLightDistance, k3DLightDirection, k3DLightElevation}) {
    // Each identifier costs one byte, and four more only if that byte is odd. An even byte leaves
    // the identifier unset here.
    for (uint32_t id : t.mLight)
      if (in.Take<uint8_t>() & 1) key.SetParamValue(id, ParameterValue::FromBits(in.Take<uint32_t>()));
  }
  for (uint32_t id : kWholeNumberIDs) key.SetParamValue(id, ParameterValue::FromInt(in.Take<uint8_t>()));
  for (uint32_t id : {kLightAmbientID, kEyeXID, kEyeYID, kEyeDistanceID})
    if (in.Take<uint8_t>() & 1) key.SetParamValue(id, ParameterValue::FromBits(in.Take<uint32_t>()));
}

// Writes a plain layer first, then lets the input replace chosen values with raw bits, NaN and
// infinity included. Input with even selector bytes therefore still draws an ordinary layer.
// Opacity is not in the second list, so this function leaves it at 100.
void FillLayer(KeyFrame& key, Input& in) {
  const auto set = [&key](uint32_t id, float v) { key.SetParamValue(id, ParameterValue::FromFloat(v)); };
  set(DVE::kScaleX, 100);
  set(DVE::kScaleY, 100);
  set(DVE::kOpacity, 100);
  set(Matrix4::kPositionX, 0.5f);
  set(Matrix4::kPositionY, 0.5f);
  set(Matrix4::kPivotX, 0.5f);
  set(Matrix4::kPivotY, 0.5f);
  set(kEyeXID, 0.5f);
  set(kEyeYID, 0.5f);
  set(kEyeDistanceID, 2.0f);
  for (uint32_t id : {DVE::kScaleX, DVE::kScaleY, Matrix4::kPositionX, Matrix4::kPositionY, Matrix4::kPositionZ,
                      Matrix4::kRotationX, Matrix4::kRotationY, Matrix4::kRotationZ, Matrix4::kPivotX,
                      Matrix4::kPivotY, DVE::kMotionBlurOn})
    if (in.Take<uint8_t>() & 1) key.SetParamValue(id, ParameterValue::FromBits(in.Take<uint32_t>()));
}

}  // namespace

// The input is consumed in a fixed order: quality, layer, lights, then pixels. Moving a read
// changes what every saved input means.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Input in(data, size);
  FuzzHost host;
  host.quality = in.Take<uint8_t>() % 3;
  KeyFrame key(nullptr, GetFallbackParamDescription());
  // Must run before FillLights, which may replace the eye position and distance set here; the
  // other way round, the defaults would overwrite the input's values.
  FillLayer(key, in);
  FillLights(key, in);
  PixWorld source(kSize, kSize), dest(kSize, kSize);
  for (int y = 0; y < kSize; ++y) {
    Pix* row = source.Line(y).pixels;
    for (int x = 0; x < kSize; ++x) {
      // Channels are read one statement at a time, which fixes their order. A full source uses 32
      // x 32 x 16 = 16384 bytes.
      row[x].alpha = in.Take<float>();
      row[x].red = in.Take<float>();
      row[x].green = in.Take<float>();
      row[x].blue = in.Take<float>();
    }
  }
  // Comes before the DVE is built and drawn, and runs again for every input in the same process.
  InstallDVELighting();
  // Only C++ exceptions are absorbed here; an invalid memory access or a sanitizer's abort still
  // ends the run.
  try {
    Matrix4 matrix(&host);
    matrix.mDistance = float(kSize);
    // Runs with the distance already set, and the DVE below is built from the resulting matrix.
    matrix.PostGeometry(key, 0.0f, ShortRect{0, 0, kSize, kSize});
    DVE dve(&host, key, matrix, dest, false);
    dve.DrawDVE(source, false, kFaceFlipNone, nullptr);
  } catch (...) {
    // Out of memory or a missing service is a reported failure, not a fault.
  }
  return 0;
}
