#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace engine {

class GameObject;

// Paths of object names as data files write references: "Player/Body" is the first root named
// "Player", then its first child named "Body". The first match is taken at every step, so a
// path names one object however many share a name further down.
class ObjectPath {
public:
    static GameObject* Find(const std::vector<GameObject*>& roots, std::string_view path);
    // The same walk among the descendants of `from` ("Body/Wheel" is a grandchild).
    static GameObject* FindBelow(const GameObject& from, std::string_view path);
    // The names from the root down to `go`, for messages.
    static std::string Of(const GameObject& go);
};

}  // namespace engine
