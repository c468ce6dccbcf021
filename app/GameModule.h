#pragma once

#include <string>

namespace engine {
class World;
}

namespace app {

// Plugs the game's own pieces into a fresh world, after its subsystems are added (an audio
// system gets the game's clips); shared by the program and the tests.
void InstallGame(engine::World& world);

// The scene to load when `asked` is the first one: the game scene runs on the track that the
// loading scene builds (pools, patterns), so asking for it starts the loading scene, which
// opens it once the track is built. Every other scene starts as asked.
std::string FirstSceneToLoad(const std::string& asked);

}  // namespace app
