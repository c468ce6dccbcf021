#include "engine/core/Log.h"

namespace engine {

void Log::Init(bool verbose) {
    spdlog::set_pattern("%L %v");
    spdlog::set_level(verbose ? spdlog::level::debug : spdlog::level::info);
}

}  // namespace engine
