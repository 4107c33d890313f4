// The UI's GL objects (shaders, buffers, textures) belong to the GL context that was current when
// they were made. Before drawing, the UI checks that the current context carries the mark of the
// generation those objects were made in; any other context (a fresh one in a test, an Android app
// resuming after losing its context, or an older context made current again) starts a new generation
// and every UI GL object is made again on its next use, from the pixels the UI keeps on the CPU side.
// Names of another context are not deleted: they are not ours to delete in this one.
#pragma once

namespace eng {

class UiGl {
 public:
  static unsigned Generation();
  // Makes sure the UI's objects belong to the current context. False when no context is current.
  static bool SyncContext();
  // Starts a new generation at once (for a host that knows its context is gone).
  static void ContextLost();
};

}  // namespace eng
