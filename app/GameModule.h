#pragma once

namespace engine {
class World;
}

namespace app {

// Plugs the game's own pieces into a fresh world, after its subsystems are added (an audio
// system gets the game's clips); shared by the program and the tests.
void InstallGame(engine::World& world);

}  // namespace app
