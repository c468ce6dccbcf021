#pragma once

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/FatalError.h"

namespace engine {

// Bad data: the message names the file, the object path and the field. When the file was reached
// through others (a prefab a scene includes, a file a field names), the message ends with that
// path of references, nearest first: "(reached from prefabs/A.json: Root <- scenes/Main.json: Level/A)".
class DataError : public FatalError {
public:
    DataError(const std::string& file, const std::string& objectPath, const std::string& field, const std::string& what,
              std::vector<std::string> trail = {});

    // The same error, reached from one more place ("scenes/Main.json: Level/A").
    static DataError ReachedFrom(const DataError& error, const std::string& place);
    // Where it is, as a trail names it: "scenes/Main.json: Level/A: field 'Spawner.prefab'".
    std::string Place() const;

    const std::string file;
    const std::string objectPath;
    const std::string field;
    const std::string reason;  // the message without the place and the trail
    const std::vector<std::string> trail;
};

}  // namespace engine
