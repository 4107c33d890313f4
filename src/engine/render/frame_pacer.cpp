/*
 * Holds one GL fence for the newest presented frame: AfterPresent waits on the older fence,
 * deletes it and puts a new one in its place.
 */
#include "engine/render/frame_pacer.h"

#include <GLES3/gl3.h>

namespace eng {

void FramePacer::AfterPresent() {
  if (inFlight_) {
    auto previous = static_cast<GLsync>(inFlight_);
    // The flush bit sends the fence to the GPU; without it the wait could run to its timeout.
    glClientWaitSync(previous, GL_SYNC_FLUSH_COMMANDS_BIT, kMaxWaitNanoseconds);
    glDeleteSync(previous);
  }
  inFlight_ = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
}

void FramePacer::Release() {
  if (inFlight_) glDeleteSync(static_cast<GLsync>(inFlight_));
  inFlight_ = nullptr;
}

}  // namespace eng
