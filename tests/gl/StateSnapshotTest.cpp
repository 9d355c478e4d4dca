/*
 * Checks that a State snapshot can put back GL state that other code has changed since it was
 * retrieved. Start sets known values, Observed::Read records them, Fixture::Change overwrites
 * them, and a new reading is compared with the first after Apply. The attribute stack depth is
 * followed alongside, because Retrieve leaves one push outstanding that Pop or the destructor has
 * to take off. The GL work runs inside lambdas handed to RunOnWorker.
 */
#include <gtest/gtest.h>

#include <array>

#include "gl/GLDrawTarget.h"
#include "gl/GLWorkerSupport.h"
#include "gl/state/State.h"

using namespace OGL_KRV6_AE;

namespace {
// What the snapshot must put back, read with glGet.
struct Observed {
  GLint blendSrc = 0, blendDst = 0, depthFunc = 0, matrixMode = 0, framebuffer = 0, program = 0;
  GLboolean blend = 0, depth = 0;
  std::array<GLint, 4> viewport{}, mask{};
  std::array<GLdouble, 16> modelView{}, projection{};

  static Observed Read() {
    Observed o;
    glGetIntegerv(GL_BLEND_SRC_RGB, &o.blendSrc);
    glGetIntegerv(GL_BLEND_DST_RGB, &o.blendDst);
    glGetIntegerv(GL_DEPTH_FUNC, &o.depthFunc);
    glGetIntegerv(GL_MATRIX_MODE, &o.matrixMode);
    glGetIntegerv(GL_FRAMEBUFFER_BINDING_EXT, &o.framebuffer);
    glGetIntegerv(GL_CURRENT_PROGRAM, &o.program);
    glGetBooleanv(GL_BLEND, &o.blend);
    glGetBooleanv(GL_DEPTH_TEST, &o.depth);
    glGetIntegerv(GL_VIEWPORT, o.viewport.data());
    glGetIntegerv(GL_COLOR_WRITEMASK, o.mask.data());
    glGetDoublev(GL_MODELVIEW_MATRIX, o.modelView.data());
    glGetDoublev(GL_PROJECTION_MATRIX, o.projection.data());
    return o;
  }
  // Compares the matrices as exact doubles, so a restored matrix may not differ even by rounding.
  bool operator==(const Observed&) const = default;
};

GLint AttribDepth() {
  GLint depth = 0;
  glGetIntegerv(GL_ATTRIB_STACK_DEPTH, &depth);
  return depth;
}

// Starts from a state of its own, with an FBO and a program to bind, and changes everything
// the snapshot covers.
struct Fixture {
  GLuint framebuffer = 0, texture = 0, program = 0;
  Fixture() {
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 4, 4, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glBindTexture(GL_TEXTURE_2D, 0);
    glGenFramebuffersEXT(1, &framebuffer);
    glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, framebuffer);
    glFramebufferTexture2DEXT(GL_FRAMEBUFFER_EXT, GL_COLOR_ATTACHMENT0_EXT, GL_TEXTURE_2D, texture, 0);
    glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, 0);
    program = gltest::MakeFragmentProgram("void main() { gl_FragColor = vec4(1.0); }");
  }
  // Unbinds before deleting, since GL only marks a program for deletion while it is still current.
  ~Fixture() {
    glUseProgram(0);
    glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, 0);
    glDeleteProgram(program);
    glDeleteFramebuffersEXT(1, &framebuffer);
    glDeleteTextures(1, &texture);
  }
  // Picks values that differ from those Start sets, and ends in GL_TEXTURE matrix mode where Start
  // ends in GL_MODELVIEW. glTranslatef multiplies onto the current model-view matrix, so that
  // result depends on what was there before.
  void Change() const {
    glEnable(GL_BLEND);
    glBlendFunc(GL_DST_COLOR, GL_ONE);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_GREATER);
    glColorMask(GL_FALSE, GL_TRUE, GL_FALSE, GL_TRUE);
    glViewport(1, 2, 3, 4);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(0, 10, 0, 20, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glTranslatef(3, 4, 5);
    glMatrixMode(GL_TEXTURE);
    glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, framebuffer);
    glUseProgram(program);
  }
};

// Leaves the colour mask, framebuffer and program as it finds them, so the test compares with a
// recorded reading and not with constants.
void Start() {
  glDisable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glDisable(GL_DEPTH_TEST);
  glDepthFunc(GL_LESS);
  glViewport(0, 0, 16, 16);
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  glScalef(2, 2, 1);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  glRotatef(30, 0, 0, 1);
}
}  // namespace

TEST(GLStateSnapshot, ApplyPutsBackWhatRetrieveRead) {
  gltest::RunOnWorker([] {
    Fixture fixture;
    Start();
    const Observed before = Observed::Read();
    const GLint depthBefore = AttribDepth();
    {
      State state(2);
      state.Retrieve();
      EXPECT_TRUE(state.IsPushed());
      EXPECT_EQ(AttribDepth(), depthBefore + 1);
      fixture.Change();
      // Guards the check after Apply: without a visible change, an Apply that did nothing would
      // still pass.
      EXPECT_FALSE(Observed::Read() == before);
      state.Apply();
      EXPECT_TRUE(Observed::Read() == before);
      EXPECT_EQ(AttribDepth(), depthBefore + 1);  // pushed again

      // A second time, from another change: the same state again.
      fixture.Change();
      state.Apply();
      EXPECT_TRUE(Observed::Read() == before);

      // Retrieve twice keeps a single push outstanding.
      state.Retrieve();
      EXPECT_EQ(AttribDepth(), depthBefore + 1);
      state.Pop();
      EXPECT_FALSE(state.IsPushed());
      EXPECT_EQ(AttribDepth(), depthBefore);
      // With nothing pushed any more, Pop has to leave the stack alone, or it would take off a
      // level it does not own.
      state.Pop();
      EXPECT_EQ(AttribDepth(), depthBefore);
    }
    EXPECT_EQ(AttribDepth(), depthBefore);
    {
      State state(2);
      state.Retrieve();
      fixture.Change();
    }  // the destructor only pops: attributes back, matrices, framebuffer and program not
    EXPECT_EQ(AttribDepth(), depthBefore);
    const Observed after = Observed::Read();
    EXPECT_EQ(after.blend, before.blend);
    EXPECT_EQ(after.viewport, before.viewport);
    EXPECT_EQ(after.mask, before.mask);
    // The current program is not part of the attribute stack, so popping leaves the fixture's
    // program in use.
    EXPECT_EQ(after.program, GLint(fixture.program));
    glUseProgram(0);
    State program(2);
    program.Retrieve();
    glUseProgram(fixture.program);
    program.ApplyProgram();
    // Starts at -1 so that a query that wrote nothing cannot pass for program 0.
    GLint current = -1;
    glGetIntegerv(GL_CURRENT_PROGRAM, &current);
    EXPECT_EQ(current, 0);
  });
}

TEST(GLStateSnapshot, WorkerRequestsLeaveTheStateAsTheyFoundIt) {
  Observed before, after;
  // The lambda fills a local of the test by reference, so RunOnWorker has to finish it before
  // returning.
  gltest::RunOnWorker([&] { before = Observed::Read(); });
  gltest::RunOnWorker([] {
    glEnable(GL_BLEND);
    glViewport(5, 5, 1, 1);
    glMatrixMode(GL_PROJECTION);
    glTranslatef(1, 1, 1);
  });
  gltest::RunOnWorker([&] { after = Observed::Read(); });
  EXPECT_TRUE(after == before);
}
