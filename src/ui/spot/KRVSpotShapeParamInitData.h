// The defaults a spot filter hands to KRVSpotShapeUI::InitParameterMap. Positions are
// fractions of the layer, vertical component first.
#pragma once

#include <cstdint>

struct KRVSpotShapeParamInitData {
  int32_t mShape = 2;  // Ellipse
  float mPosition1Y = 0.5f, mPosition1X = 0.5f;
  float mPosition2Y = 0.8f, mPosition2X = 0.69f;
  float mPosition3Y = 0.5f, mPosition3X = 0.88f;
  float mPosition4Y = 0.1f, mPosition4X = 0.52f;
  float mBorderWidth = 50.0f;
  int32_t mBorderPosition = 1;  // Centered
  float mAngle = 0.0f;          // degrees
  int32_t mRotateAbout = 0;     // Center
  float mCornerRounding = 0.0f;
};
