/*
 * Draws quads, a triangle and region rectangles in immediate mode, straight into the current GL
 * context. The tessellated quads share DrawBands, which interpolates positions along two opposite
 * edges and then across, and asks a callback for the texture coordinate at the same (s, t). Their
 * callers set the normal first, since DrawBands sets none.
 */
#include "gl/draw/Primitives.h"

#include <GL/gl.h>

#include "gl/draw/VectorMath.h"

namespace OGL_KRV6_AE {

using namespace vecmath;

// constinit forces these objects to be initialised at compile time, so static initialisers
// elsewhere can use them in whatever order they run.
constinit const p3f sNormal(0.0f, 0.0f, 1.0f);
constinit const SimplePlane sPlane;
constinit Triangle sTriangle;

namespace {
void Vertex(const p3f& p) { glVertex3f(p.x, p.y, p.z); }
void Normal(const p3f& n) { glNormal3f(n.x, n.y, n.z); }

// The strips of a quad tessellated in rows - 1 bands of columns vertices each way.
template <class TexAt>
void DrawBands(const p3f& p0, const p3f& p1, const p3f& p2, const p3f& p3, int columns, int rows, TexAt texAt) {
  // Fewer than 2 rows would divide by zero in du.
  if (rows < 2 || columns < 1) return;
  const float du = 1.0f / float(rows - 1);
  const float dv = columns > 1 ? 1.0f / float(columns - 1) : 0.0f;
  for (int k = 0; k + 1 < rows; ++k) {
    // A band's b is computed exactly like the next band's a, so both place the same vertices on
    // their common edge and no crack opens. With 3 rows the bands run from 0 to 0.5 and from 0.5
    // to 1.
    const float a = float(k) * du, b = float(k + 1) * du;
    const p3f la = Lerp(p0, p3, a), ra = Lerp(p1, p2, a);
    const p3f lb = Lerp(p0, p3, b), rb = Lerp(p1, p2, b);
    glBegin(GL_TRIANGLE_STRIP);
    float s = 0.0f;
    for (int j = 0; j < columns; ++j, s += dv) {
      const p2f ta = texAt(s, a), tb = texAt(s, b);
      glTexCoord2f(ta.x, ta.y);
      Vertex(Lerp(la, ra, s));
      glTexCoord2f(tb.x, tb.y);
      Vertex(Lerp(lb, rb, s));
    }
    glEnd();
  }
}
}  // namespace

void SimplePlane::Draw(float x0, float y0, float x1, float y1, float e) const {
  glBegin(GL_QUADS);
  Normal(sNormal);
  // An inset e of 0.01 maps the quad to 0.01 to 0.99 of the texture.
  glTexCoord2f(1 - e, 1 - e);
  glVertex3f(x1, y1, 0);
  glTexCoord2f(e, 1 - e);
  glVertex3f(x0, y1, 0);
  glTexCoord2f(e, e);
  glVertex3f(x0, y0, 0);
  glTexCoord2f(1 - e, e);
  glVertex3f(x1, y0, 0);
  glEnd();
}

void Triangle::Draw() {
  glBegin(GL_TRIANGLES);
  Normal(sNormal);
  glTexCoord2f(0.0001f, 0.9999f);
  glVertex3f(-0.5f, 1.0f, 0.0f);
  glTexCoord2f(0.4999f, 0.0001f);
  glVertex3f(0.0f, -1.0f, 0.0f);
  glTexCoord2f(0.9999f, 0.9999f);
  glVertex3f(0.5f, 1.0f, 0.0f);
  glEnd();
}

void DrawQuad(const p3f& p0, const p3f& p1, const p3f& p2, const p3f& p3) {
  glBegin(GL_TRIANGLE_STRIP);
  // Crosses the two diagonals, so all four corners count even when the quad is not flat.
  Normal(Cross(Sub(p3, p1), Sub(p2, p0)).normalize());
  glTexCoord2f(0, 0);
  Vertex(p0);
  glTexCoord2f(1, 0);
  Vertex(p1);
  glTexCoord2f(0, 1);
  // p3 comes before p2 because a strip zigzags: its triangles p0 p1 p3 and p3 p1 p2 share the
  // diagonal from p1 to p3.
  Vertex(p3);
  glTexCoord2f(1, 1);
  Vertex(p2);
  glEnd();
}

void DrawRoundedQuad(const p3f& p0, const p3f& p1, const p3f& p2, const p3f& p3, float) { DrawQuad(p0, p1, p2, p3); }

void DrawQuad(const p3f& p0, const p3f& p1, const p3f& p2, const p3f& p3, int columns, int rows, bool flip) {
  p3f n = Cross(Sub(p3, p1), Sub(p2, p0)).normalize();
  if (flip) n = Mul(n, -1.0f);
  Normal(n);
  DrawBands(p0, p1, p2, p3, columns, rows, [](float s, float t) { return p2f(s, t); });
}

void DrawQuad(const p3f& p0, const p2f& t0, const p3f& p1, const p2f& t1, const p3f& p2, const p2f& t2,
              const p3f& p3, const p2f& t3, int columns, int rows) {
  // Starts from p1 - p3, the reverse of the other overloads, so the same corners get the opposite
  // normal here.
  Normal(Cross(Sub(p1, p3), Sub(p2, p0)).normalize());
  DrawBands(p0, p1, p2, p3, columns, rows,
            [&](float s, float t) { return Lerp(Lerp(t0, t3, t), Lerp(t1, t2, t), s); });
}

void DrawTexturedRegion(const Region& r) {
  const float x0 = float(r.x), y0 = float(r.y);
  // Added in 64 bits, because x + width can exceed the int range.
  const float x1 = float(std::int64_t(r.x) + r.width), y1 = float(std::int64_t(r.y) + r.height);
  glBegin(GL_TRIANGLE_STRIP);
  glNormal3f(0, 0, -1);
  glTexCoord2f(0, 0);
  glVertex3f(x0, y0, 0);
  glTexCoord2f(1, 0);
  glVertex3f(x1, y0, 0);
  glTexCoord2f(0, 1);
  glVertex3f(x0, y1, 0);
  glTexCoord2f(1, 1);
  glVertex3f(x1, y1, 0);
  glEnd();
}

void DrawRegion(const Region& r) {
  const int x0 = r.x, x1 = r.x + int(r.width);
  int y[5];
  y[0] = r.y;
  y[4] = r.y + int(r.height);
  // Integer halving makes the bands uneven: y 0 with height 10 gives 0, 2, 5, 7, 10. Heights below
  // 4 repeat a row, and those bands have no area.
  y[2] = (y[0] + y[4]) / 2;
  y[1] = (y[0] + y[2]) / 2;
  y[3] = (y[2] + y[4]) / 2;
  glBegin(GL_TRIANGLE_STRIP);
  for (int k = 0; k < 5; ++k) {
    glVertex2i(x0, y[k]);
    glVertex2i(x1, y[k]);
  }
  glEnd();
}

}  // namespace OGL_KRV6_AE
