#pragma once

#include <stdexcept>
#include <string>

namespace engine {

// Bad data: the message names the file, the object path and the field.
class DataError : public std::runtime_error {
public:
    DataError(const std::string& file, const std::string& objectPath, const std::string& field, const std::string& what);

    const std::string file;
    const std::string objectPath;
    const std::string field;
};

}  // namespace engine
