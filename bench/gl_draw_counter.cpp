/*
 * Puts two GL draw functions in front of the library's own: each looks up the next definition of
 * its symbol on its first call, adds one to a shared counter and forwards its arguments. The total
 * is not reset here, so callers compare two readings.
 */
#include "gl_draw_counter.h"

#include <dlfcn.h>

#include <atomic>

namespace {

std::atomic<long> gDraws{0};

// The GL types, spelled without the GL headers, which only the renderer includes.
using DrawElements = void (*)(unsigned, int, unsigned, const void*);
using DrawElementsInstanced = void (*)(unsigned, int, unsigned, const void*, int);

template <typename F>
F Next(const char* name) {
  // RTLD_NEXT starts searching after this object, so the lookup cannot return the wrapper itself
  // and recurse.
  return reinterpret_cast<F>(dlsym(RTLD_NEXT, name));
}

}  // namespace

extern "C" {

void glDrawElements(unsigned mode, int count, unsigned type, const void* indices) {
  static const DrawElements next = Next<DrawElements>("glDrawElements");
  gDraws.fetch_add(1, std::memory_order_relaxed);
  if (next) next(mode, count, type, indices);
}

void glDrawElementsInstanced(unsigned mode, int count, unsigned type, const void* indices, int instances) {
  static const DrawElementsInstanced next = Next<DrawElementsInstanced>("glDrawElementsInstanced");
  gDraws.fetch_add(1, std::memory_order_relaxed);
  if (next) next(mode, count, type, indices, instances);
}

}  // extern "C"

namespace bench {

long GlDrawCount() { return gDraws.load(std::memory_order_relaxed); }

}  // namespace bench
