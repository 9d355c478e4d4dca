#pragma once

// A 3x3 float matrix stored row by row, and the 2-D affine transform held in one. A point is
// a row vector: x' = x·m00 + y·m10 + m20, y' = x·m01 + y·m11 + m21.
class Matrix2Df {
 public:
  Matrix2Df();  // identity
  Matrix2Df(const Matrix2Df&) = default;
  Matrix2Df& operator=(const Matrix2Df&) = default;

  float m[3][3];
};

class Transform2Df : public Matrix2Df {
 public:
  Transform2Df() = default;
  explicit Transform2Df(const Matrix2Df& matrix) : Matrix2Df(matrix) {}

  // This transform followed by a turn about the origin by angle radians (single precision);
  // the third column of the result is (0, 0, 1).
  Transform2Df rotate(float angle) const;

  void Apply(float x, float y, float& outX, float& outY) const {
    outX = x * m[0][0] + y * m[1][0] + m[2][0];
    outY = x * m[0][1] + y * m[1][1] + m[2][1];
  }
};
