// The game is held to one frame ahead of the GL driver.
#include "engine/render/frame_pacer.h"

#include <GLES3/gl3.h>
#include <gtest/gtest.h>

#include "support/offscreen_gl.h"

namespace {

// Work the software driver takes a while over: many clears of a large target.
class SlowFrames {
 public:
  // The new framebuffer stays bound after construction, so Complete and Draw act on it without
  // binding anything. A GL context must already be current.
  SlowFrames() {
    glGenRenderbuffers(1, &colour_);
    glBindRenderbuffer(GL_RENDERBUFFER, colour_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, kSize, kSize);
    glGenFramebuffers(1, &framebuffer_);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colour_);
    glViewport(0, 0, kSize, kSize);
  }
  ~SlowFrames() {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glDeleteFramebuffers(1, &framebuffer_);
    glDeleteRenderbuffers(1, &colour_);
  }
  bool Complete() const { return glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE; }
  void Draw() {
    // Forty clears of 2048 x 2048 pixels write about 168 million pixels a frame. Red alternates
    // between 0 and 1, so neighbouring clears differ.
    for (int i = 0; i < 40; ++i) {
      glClearColor(static_cast<float>(i % 2), 0.5f, 0.25f, 1.0f);
      glClear(GL_COLOR_BUFFER_BIT);
    }
    // Flushing submits the clears without waiting for them, so Draw can return while the driver is
    // still busy.
    glFlush();
  }

 private:
  static constexpr int kSize = 2048;
  GLuint colour_ = 0;
  GLuint framebuffer_ = 0;
};

// Asks for the state without waiting, so true means the work before the fence had finished by the
// time of the call.
bool Signalled(GLsync sync) {
  GLint status = GL_UNSIGNALED;
  glGetSynciv(sync, GL_SYNC_STATUS, 1, nullptr, &status);
  return status == GL_SIGNALED;
}

TEST(FramePacer, WhenAFrameIsPresentedTheOneBeforeIsDrawn) {
  testing_support::OffscreenGl gl(32, 32);
  ASSERT_TRUE(gl.Ok()) << gl.Error();
  SlowFrames frames;
  ASSERT_TRUE(frames.Complete());
  eng::FramePacer pacer;

  frames.Draw();
  // Placed after the clears, the fence signals once this whole frame is drawn.
  GLsync firstFrameDrawn = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
  pacer.AfterPresent();
  EXPECT_TRUE(pacer.HasFrameInFlight());

  frames.Draw();
  GLsync secondFrameDrawn = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
  pacer.AfterPresent();
  EXPECT_TRUE(Signalled(firstFrameDrawn)) << "the game ran two frames ahead of the driver";
  EXPECT_TRUE(pacer.HasFrameInFlight());

  pacer.Release();
  EXPECT_FALSE(pacer.HasFrameInFlight());
  pacer.Release();  // twice is harmless
  // Release may leave the second frame unfinished, so the test waits for it, up to the pacer's own
  // limit.
  glClientWaitSync(secondFrameDrawn, GL_SYNC_FLUSH_COMMANDS_BIT, eng::FramePacer::kMaxWaitNanoseconds);
  glDeleteSync(firstFrameDrawn);
  glDeleteSync(secondFrameDrawn);
}

}  // namespace
