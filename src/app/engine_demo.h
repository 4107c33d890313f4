// A small scene that shows the engine at work: lit shapes with shadows, a particle fountain, a world
// text, and an interface with a button and the joystick, which drives the golden sphere.
#pragma once

namespace eng {
class World;
}

namespace app {

void BuildEngineDemo(eng::World& world);

}  // namespace app
