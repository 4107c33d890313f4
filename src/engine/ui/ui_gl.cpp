#include "engine/ui/ui_gl.h"

#include <GLES3/gl3.h>

namespace eng {
namespace {

unsigned gGeneration = 1;
bool gMarked = false;

// The mark is the sample-coverage value, a state only used with GL_SAMPLE_COVERAGE enabled, which
// nothing in the engine enables. A new context has 1.0; marks are below 1 and differ per generation.
float MarkOf(unsigned generation) { return static_cast<float>(generation % 1000u + 1u) / 1024.0f; }

}  // namespace

unsigned UiGl::Generation() { return gGeneration; }

bool UiGl::SyncContext() {
  GLfloat value = -1.0f;
  glGetFloatv(GL_SAMPLE_COVERAGE_VALUE, &value);
  if (value < 0.0f) return false;  // no context: the call reached GL's no-op dispatch
  if (!gMarked || value != MarkOf(gGeneration)) {
    if (gMarked) ContextLost();
    glSampleCoverage(MarkOf(gGeneration), GL_FALSE);
    gMarked = true;
  }
  return true;
}

void UiGl::ContextLost() {
  ++gGeneration;
  gMarked = false;
}

}  // namespace eng
