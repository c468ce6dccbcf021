/*
 * Converts between objects and slash-separated name paths. Find and FindBelow split the path and
 * pass the names to Walk, which goes down one child per name; Of goes the other way, climbing
 * through the parents.
 */
#include "engine/data/ObjectPath.h"

#include <span>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace engine {

namespace {
// The names of a path; none at all when any is empty ("A//B", "A/", "").
std::vector<std::string_view> Split(std::string_view path) {
    std::vector<std::string_view> names;
    for (std::size_t start = 0;;) {
        const std::size_t slash = path.find('/', start);
        const std::string_view name = path.substr(start, slash == std::string_view::npos ? slash : slash - start);
        if (name.empty()) return {};
        names.push_back(name);
        if (slash == std::string_view::npos) return names;
        start = slash + 1;
    }
}

GameObject* ChildNamed(const GameObject& parent, std::string_view name) {
    for (Transform* child : parent.transform()->children())
        if (child->gameObject()->name == name) return child->gameObject();
    return nullptr;
}

// A miss at one step ends the walk, with no return to try a later sibling of the same name. When
// `names` is empty the result is `from` itself, which is how "Player" alone finds a root.
GameObject* Walk(GameObject* from, std::span<const std::string_view> names) {
    for (std::string_view name : names) {
        if (!from) return nullptr;
        from = ChildNamed(*from, name);
    }
    return from;
}
}  // namespace

GameObject* ObjectPath::Find(const std::vector<GameObject*>& roots, std::string_view path) {
    const std::vector<std::string_view> names = Split(path);
    if (names.empty()) return nullptr;
    for (GameObject* root : roots)
        if (root->name == names.front()) return Walk(root, std::span(names).subspan(1));
    return nullptr;
}

GameObject* ObjectPath::FindBelow(const GameObject& from, std::string_view path) {
    const std::vector<std::string_view> names = Split(path);
    return names.empty() ? nullptr : Walk(const_cast<GameObject*>(&from), names);
}

// The result need not lead back to `go` through Find: an earlier sibling with the same name, or a
// slash inside a name, changes what is found.
std::string ObjectPath::Of(const GameObject& go) {
    const Transform* parent = go.transform()->parent();
    return parent ? Of(*parent->gameObject()) + "/" + go.name : go.name;
}

}  // namespace engine
