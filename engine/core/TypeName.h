#pragma once

#include <string>
#include <typeinfo>

namespace engine {

// The C++ name of a type as a person reads it ("game::Coin", not its mangled form), for error messages.
std::string TypeName(const std::type_info& type);

}  // namespace engine
