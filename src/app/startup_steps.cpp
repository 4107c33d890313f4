/*
 * Logs how long each start-up procedure ran by comparing the running procedure with the one seen
 * at the call before. It must be called once per frame, as its calls are the frame count.
 */
#include "app/startup_steps.h"

#include <SDL.h>
#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <typeinfo>

#include "engine/core/log.h"
#include "framework/procedure/procedure_base.h"

namespace app {
namespace {

std::string NameOf(const fw::ProcedureBase& procedure) {
  int status = 0;
  // The demangled name is allocated with malloc, so it is released with free. If demangling fails
  // the raw name is used; "a::b::C" is cut to "C".
  std::unique_ptr<char, decltype(&std::free)> name(
      abi::__cxa_demangle(typeid(procedure).name(), nullptr, nullptr, &status), &std::free);
  std::string out = status == 0 && name ? name.get() : typeid(procedure).name();
  if (const auto colons = out.rfind("::"); colons != std::string::npos) out.erase(0, colons + 2);
  return out;
}

}  // namespace

void StartupSteps::BetweenFrames(const fw::ProcedureBase* procedure, bool menuWaits) {
  if (done_) return;
  ++frames_;
  // SDL counts from its start, the first thing the process does.
  const std::uint64_t now = SDL_GetTicks64();
  // Entering one step at 120 ms and the next at 450 ms logs 330 ms for the first.
  if (procedure && procedure != last_) {
    const std::string name = NameOf(*procedure);
    if (last_) {
      eng::Log::Info("Start-up: {} at frame {}, {} ms ({} took {} ms)", name, frames_, now, lastName_, now - lastMs_);
    } else {
      eng::Log::Info("Start-up: {} at frame {}, {} ms", name, frames_, now);
    }
    last_ = procedure;
    lastName_ = name;
    lastMs_ = now;
  }
  if (!menuWaits) return;
  done_ = true;
  eng::Log::Info("Start-up: the menu takes a tap at frame {}, {} ms ({} took {} ms)", frames_, now, lastName_,
                 now - lastMs_);
}

}  // namespace app
