// The depth-of-field post blur of a 3840 x 2160 pass texture holding a depth ramp, with the
// largest reach 16 pixels: three stripe gathers of up to 33 texels per pixel on llvmpipe.
// Against three cv::filter2D passes with 33-tap line kernels at 45, 105 and 165 degrees on 16
// threads.
#define GL_GLEXT_PROTOTYPES 1
#include <GL/gl.h>
#include <GL/glext.h>
#include <benchmark/benchmark.h>
#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <random>

#include "gl/GLWorkerSupport.h"
#include "gl/draw/AntiAliasRender.h"
#include "gl/texture/RenderedTexture.h"
#include "support/Ratio.h"

namespace {

// Prepare draws a depth ramp into a texture once, Blur renders the blurred picture from it in each
// timed round, and three chained OpenCV line filters serve as the yardstick. Both steps share the
// one Scene that main owns, which must be built, used and deleted on the worker thread, where the
// GL context lives.
constexpr int kWidth = 3840, kHeight = 2160, kThreads = 16;
constexpr float kFocus = 100, kAperture = 33.8f;

using namespace OGL_KRV6_AE;

struct Scene {
  RenderedTexture pass, target;
  AntiAliasRender aa{0, kFocus, kAperture};
};

void Prepare(Scene& s) {
  s.aa.SetViewportSize(kWidth, kHeight);
  for (RenderedTexture* t : {&s.pass, &s.target, &s.aa.DistanceTexture(), &s.aa.BlurTexture(0), &s.aa.BlurTexture(1)}) {
    t->Resize(kWidth, kHeight, GL_RGBA, GL_FLOAT);
    t->Clear();
  }
  // A colour and depth ramp over the whole pass texture.
  s.pass.Select();
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  glEnable(GL_DEPTH_TEST);
  // Depth is written only while the depth test is enabled, so the test stays on and GL_ALWAYS
  // passes each fragment whatever depth was there before.
  glDepthFunc(GL_ALWAYS);
  glBegin(GL_QUADS);
  glColor4f(1, 0, 0, 1);
  // With identity matrices z maps straight to the default depth range: -0.999 at the left edge
  // becomes 0.0005 and 0.999 at the right 0.9995, just inside the clip planes.
  glVertex3f(-1, -1, -0.999f);
  glColor4f(0, 1, 0, 1);
  glVertex3f(1, -1, 0.999f);
  glColor4f(0, 0, 1, 1);
  glVertex3f(1, 1, 0.999f);
  glColor4f(1, 1, 1, 1);
  glVertex3f(-1, 1, -0.999f);
  glEnd();
  // Waits for the ramp to be drawn, so that none of its cost spills into the timed rounds.
  glFinish();
  float smallest = 0, largest = 0;
  s.aa.CoCFromDepth(kAperture / 1.9318519f, 0, 1, smallest, largest);
  std::printf("largest reach %g pixels\n", std::ceil(largest / 2) + 1);
}

void Blur(Scene& s) {
  gltest::RunOnWorker([&] {
    s.target.Select();
    s.aa.RenderDofBlur(&s.pass, kAperture, Region3d(p3f(0, 0, 0), p3f(kWidth, kHeight, 1)));
    glUseProgram(0);
  });
}

cv::Mat LineKernel(double angle) {
  cv::Mat k = cv::Mat::zeros(33, 33, CV_32F);
  // 33 equal taps through the centre cell (16, 16), rows by sine and columns by cosine: at 45
  // degrees i = 16 gives 11.31, rounded to 11, so that end lands in cell (27, 27).
  for (int i = -16; i <= 16; ++i)
    k.at<float>(16 + int(std::lround(i * std::sin(angle))), 16 + int(std::lround(i * std::cos(angle)))) = 1.0f / 33;
  return k;
}

}  // namespace

int main(int argc, char** argv) {
  ::setenv("LP_NUM_THREADS", "16", 1);
  benchmark::Initialize(&argc, argv);
  Scene* scene = nullptr;
  gltest::RunOnWorker([&] {
    scene = new Scene();
    Prepare(*scene);
  });
  cv::setNumThreads(kThreads);
  cv::Mat image(kHeight, kWidth, CV_32FC4), a, b, c;
  cv::randu(image, 0, 1);
  const cv::Mat k45 = LineKernel(0.7853982), k105 = LineKernel(1.8325958), k165 = LineKernel(2.8797934);
  krvbench::CompareTimes(
      "gl_dof_post_blur_r16_float_t16_vs_opencv_filter2d_3lines", [&] { Blur(*scene); },
      [&] {
        cv::filter2D(image, a, -1, k45);
        cv::filter2D(a, b, -1, k105);
        cv::filter2D(b, c, -1, k165);
      },
      5);
  gltest::RunOnWorker([&] { delete scene; });
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
