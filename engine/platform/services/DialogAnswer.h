#pragma once

namespace engine {

// How a native dialog of the services plug-in ends.
enum class DialogAnswer { Yes, No, Closed };

}  // namespace engine
