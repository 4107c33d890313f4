// orerush_sim: the simulator on its own (`orerush_sim [--simulate] [options]`), the same entry the
// game's --simulate takes.
#include <string>
#include <vector>

#include "app/simulator/simulator.h"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  if (args.empty() || (args.front() != "--simulate" && args.front() != "--simulate-play")) {
    args.insert(args.begin(), "--simulate");
  }
  return app::SimulatorMain(args);
}
