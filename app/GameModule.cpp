#include "app/GameModule.h"

namespace app {

void InstallGame(engine::World&) {}

}  // namespace app
