#pragma once

#include <initializer_list>

#include "ui/spot/SpotShape.h"

struct XY {
  float x = 0.0f;
  float y = 0.0f;
};

// Everything a spot shape is made from, with the positions written (x, y).
struct SpotInput {
  int shape = kSpotTriangle;
  XY p[4];
  float angle = 0.0f;
  int rotateAbout = kRotateAboutCenter;
  float rounding = 0.0f;
  float borderWidth = 50.0f;
};

inline SpotShape MakeSpot(const SpotInput& in) {
  auto v = [](XY p) { return Vector2{p.y, p.x}; };  // positions are stored vertical first
  SpotShape shape(in.shape, v(in.p[0]), v(in.p[1]), v(in.p[2]), v(in.p[3]), in.borderWidth, 1,
                  in.angle, in.rotateAbout, in.rounding);
  shape.InitSpotShape();
  return shape;
}

inline SpotShape MakeSpot(int kind, std::initializer_list<XY> points, float rounding = 0.0f) {
  SpotInput in;
  in.shape = kind;
  int i = 0;
  for (XY p : points) in.p[i++] = p;
  in.rounding = rounding;
  return MakeSpot(in);
}
