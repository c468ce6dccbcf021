/*
 * Turns scene and prefab JSON into live objects. Each public build makes its own loader and runs
 * inside Guarded, which holds a world batch open and destroys everything built if an exception
 * escapes. BuildObject recurses through children and, by way of BuildInstance, into other prefab
 * files. Each file gets its own FileFrame, whose references are resolved once its tree stands; a
 * prefab's are resolved before the including file overrides anything. The include stack, the list
 * of built objects and the parsed files are shared by the whole load.
 */
#include "engine/data/SceneLoader.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <stdexcept>
#include <type_traits>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/TagsAndLayers.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/data/DataError.h"
#include "engine/data/FieldCodec.h"
#include "engine/data/LoadContext.h"
#include "engine/data/ObjectPath.h"
#include "engine/data/PrefabRef.h"
#include "engine/data/Resources.h"
#include "engine/data/TypeRegistry.h"
#include "engine/data/JsonExcerpt.h"

namespace engine {

using nlohmann::json;

namespace {
// Keys outside these lists are errors, so a new key has to be added here as well as to the code
// that reads it.
constexpr std::string_view kObjectKeys[] = {"name",       "tag",      "layer",   "active",   "transform",
                                            "components", "children", "prefab",  "persistent"};
constexpr std::string_view kTransformKeys[] = {"position", "rotation", "scale"};
constexpr std::string_view kSceneKeys[] = {"objects"};

// Roots have no leading slash: "" and "Ship" give "Ship", then "Ship" and "Gun" give "Ship/Gun".
std::string ChildPath(const std::string& parentPath, const std::string& name) {
    return parentPath.empty() ? name : parentPath + "/" + name;
}

template <std::size_t N>
void CheckKeys(const json& j, const std::string_view (&known)[N], LoadContext& ctx) {
    for (const auto& entry : j.items())
        if (std::find(std::begin(known), std::end(known), entry.key()) == std::end(known)) {
            // The error names the offending key itself as the field.
            ctx.field = entry.key();
            ctx.Fail("unknown key");
        }
}

// Accepts a whole number or a layer name. A number written as 3.0 is neither, and ends in the
// "expected a layer number or name" error.
int ReadLayer(const json& value, const LoadContext& ctx) {
    if (value.is_number_integer()) {
        const int layer = value.get<int>();
        if (layer < 0 || layer >= TagsAndLayers::kLayerCount) ctx.Fail("layer numbers run from 0 to 31, got " + JsonExcerpt::Of(value));
        return layer;
    }
    if (!value.is_string()) ctx.Fail("expected a layer number or name, got " + JsonExcerpt::Of(value));
    const int layer = TagsAndLayers::NameToLayer(value.get<std::string>());
    if (layer < 0) ctx.Fail("unknown layer '" + value.get<std::string>() + "' (layers come from settings/tags_layers.json)");
    return layer;
}

// No value means the key is absent, which BuildObject allows for prefab instances; a name that is
// present but empty or not a string is an error.
std::optional<std::string> ReadName(const json& j, LoadContext& ctx) {
    if (!j.contains("name")) return std::nullopt;
    ctx.field = "name";
    if (!j["name"].is_string() || j["name"].get<std::string>().empty()) ctx.Fail("expected a non-empty name, got " + JsonExcerpt::Of(j["name"]));
    // Cleared so that a later error about the object as a whole is not blamed on its name.
    ctx.field.clear();
    return j["name"].get<std::string>();
}

template <class T>
T ReadAs(const json& j, LoadContext& ctx) {
    T value{};
    FieldCodec<T>::Read(j, value, ctx);
    return value;
}

// By the time references are resolved the frame's context has moved on to later objects, so the
// error uses the place stored with the reference.
[[noreturn]] void FailAt(const LoadContext::PendingReference& ref, const std::string& what) {
    throw DataError(ref.file, ref.objectPath, ref.field, what);
}

// The k-th component of exactly this type among `candidates`: the k-th entry of a type in a prefab
// instance's "components" overrides the k-th such component of the prefab's root.
Component* NthOfType(const std::vector<Component*>& candidates, const TypeInfo& type, int k) {
    for (Component* c : candidates) {
        const Component& candidate = *c;
        // The typeid of a reference gives the dynamic type, so a derived class does not match its
        // base. k drops only on a match: for types A, B, A and k = 1, the first A lowers k to 0, B
        // is passed over and the second A is returned.
        if (type.cppType && typeid(candidate) == *type.cppType && k-- == 0) return c;
    }
    return nullptr;
}
}  // namespace

// One file being built: its errors name it, and its references are resolved once it is complete.
struct SceneLoader::FileFrame {
    struct LoadedComponent {
        Component* component;
        const TypeInfo* type;
        // Copied, because the context's path changes with each object that follows.
        std::string objectPath;
    };

    LoadContext ctx;
    std::vector<LoadedComponent> toCheck;  // components whose class judges its own fields
    bool prefab = false;
    GameObject* root = nullptr;  // a prefab file's root: what "./" paths start from
};

SceneLoader::SceneLoader(Scene& scene) : scene_(scene) {}

void SceneLoader::Install(SceneManager& manager) {
    // The builder keeps a reference to the manager, so the manager must outlive it. Persistent
    // roots are handed over only after the whole build has succeeded and its batch is closed.
    manager.SetSceneBuilder([&manager](Scene& scene, const std::string& name) {
        for (GameObject* go : BuildScene(scene, ScenePath(name))) manager.DontDestroyOnLoad(go);
    });
}

std::string SceneLoader::ScenePath(std::string_view sceneName) { return "scenes/" + std::string(sceneName) + ".json"; }

template <class Build>
auto SceneLoader::Guarded(Build&& build) {
    World* world = World::Current();
    if (!world) throw std::logic_error("SceneLoader needs a World");
    world->BeginBatch();
    // Declared outside the try so that it outlives the batch; the build's result type must
    // therefore be default constructible.
    std::invoke_result_t<Build> result;
    try {
        result = build();
    } catch (...) {
        // Destroys while the batch is still open, so that closing it finds no half-built object to
        // wake.
        DestroyBuilt();
        world->EndBatch();
        throw;
    }
    world->EndBatch();
    return result;
}

std::vector<GameObject*> SceneLoader::BuildScene(Scene& scene, const std::string& file) {
    SceneLoader loader(scene);
    return loader.Guarded([&] { return loader.BuildSceneFile(file); });
}

GameObject* SceneLoader::BuildPrefab(Scene& scene, const std::string& file, Transform* parent) {
    SceneLoader loader(scene);
    return loader.Guarded([&] { return loader.BuildPrefabFile(file, parent); });
}

// Frees them at once as well: the template holder's scene lives as long as the world.
void SceneLoader::DestroyBuilt() {
    World* world = World::Current();
    // NewObject records a parent before its children, so walking backwards reaches the children
    // first and no pointer is used after its parent's destruction.
    for (auto it = built_.rbegin(); it != built_.rend(); ++it) world->DestroyImmediate(*it);
    scene_.RemoveDestroyed();
    built_.clear();
}

// Each file is parsed once per load, however many instances use it. Callers hold the returned
// reference while nested prefabs add further files; that works because an unordered_map does not
// move its elements when it grows.
const json& SceneLoader::FileJson(const std::string& file) {
    auto it = files_.find(file);
    if (it == files_.end()) it = files_.emplace(file, Resources::LoadJson(file)).first;
    return it->second;
}

std::vector<GameObject*> SceneLoader::BuildSceneFile(const std::string& file) {
    FileFrame frame;
    frame.ctx.file = file;
    const json& j = FileJson(file);
    if (!j.is_object() || !j.contains("objects") || !j["objects"].is_array())
        frame.ctx.Fail("a scene file is {\"objects\": [ ... ]}");
    CheckKeys(j, kSceneKeys, frame.ctx);
    const json& objects = j["objects"];
    std::vector<GameObject*> persistent;
    for (std::size_t i = 0; i < objects.size(); ++i) {
        // The label, such as "objects[0]", stands in for the name in errors until a name has been
        // read.
        GameObject* root = BuildObject(objects[i], nullptr, frame, "", "objects[" + std::to_string(i) + "]");
        // BuildObject has already checked that the value is a boolean, so reading it here cannot
        // fail on its type.
        if (objects[i].value("persistent", false)) persistent.push_back(root);
    }
    // Waits for all roots, so that an object can refer to one written later in the file.
    ResolveReferences(frame);
    return persistent;
}

GameObject* SceneLoader::BuildPrefabFile(const std::string& file, Transform* parent) {
    // Pushed before the root is built, so that a prefab that includes itself is caught. An
    // exception skips the pop, but it also ends the whole load.
    includes_.push_back(file);
    FileFrame frame;
    frame.ctx.file = file;
    frame.prefab = true;
    frame.root = BuildObject(FileJson(file), parent, frame, "", "root");
    // Before the including file applies its overrides, which may replace fields holding these.
    ResolveReferences(frame);
    includes_.pop_back();
    return frame.root;
}

GameObject* SceneLoader::BuildObject(const json& j, Transform* parent, FileFrame& frame, const std::string& parentPath,
                                     const std::string& label) {
    LoadContext& ctx = frame.ctx;
    ctx.objectPath = ChildPath(parentPath, label);
    ctx.field.clear();
    if (!j.is_object()) ctx.Fail("expected an object, got " + JsonExcerpt::Of(j));
    const std::optional<std::string> name = ReadName(j, ctx);
    if (name) ctx.objectPath = ChildPath(parentPath, *name);
    CheckKeys(j, kObjectKeys, ctx);
    if (j.contains("persistent")) {
        ctx.field = "persistent";
        if (parent || frame.prefab) ctx.Fail("only root objects of a scene can be persistent");
        // Read only to check its type; BuildSceneFile acts on the value.
        ReadAs<bool>(j["persistent"], ctx);
    }
    if (!j.contains("prefab") && !name) {
        ctx.field = "name";
        ctx.Fail("every object needs a name");
    }
    // built_ also counts the objects of nested prefabs. The check comes before creation, so 10000
    // objects pass and the next one is refused.
    if (built_.size() >= kMostObjects)
        ctx.Fail("more than " + std::to_string(kMostObjects) + " objects in one load, prefab instances included");
    // The instance's object is the prefab's own root, not a wrapper around it; the keys below are
    // then laid over that root.
    GameObject* go = j.contains("prefab") ? BuildInstance(j, parent, frame) : NewObject(*name, parent);
    if (name) go->name = *name;
    // An instance may take its name from the prefab, so the path is final only now:
    // "Ship/children[2]" becomes "Ship/Turret".
    const std::string path = ChildPath(parentPath, go->name);
    ctx.objectPath = path;
    ApplyObjectKeys(j, *go, frame);
    if (j.contains("components")) ApplyComponents(j["components"], *go, frame);
    if (j.contains("children")) {
        ctx.field = "children";
        if (!j["children"].is_array()) ctx.Fail("expected an array of objects");
        const json& children = j["children"];
        // These are added beside the children a prefab brought along; a child of the same name is
        // not merged with them.
        for (std::size_t i = 0; i < children.size(); ++i)
            BuildObject(children[i], go->transform(), frame, path, "children[" + std::to_string(i) + "]");
    }
    return go;
}

GameObject* SceneLoader::BuildInstance(const json& j, Transform* parent, FileFrame& frame) {
    LoadContext& ctx = frame.ctx;
    ctx.field = "prefab";
    if (!j["prefab"].is_string()) ctx.Fail("expected a prefab file such as \"prefabs/x.json\", got " + JsonExcerpt::Of(j["prefab"]));
    const std::string file = j["prefab"].get<std::string>();
    // includes_ holds only the files still being built, so using one prefab twice side by side is
    // no cycle. With a.json including b.json, which includes a.json again, the message reads
    // a.json -> b.json -> a.json.
    if (auto at = std::find(includes_.begin(), includes_.end(), file); at != includes_.end()) {
        std::string cycle;
        for (; at != includes_.end(); ++at) cycle += *at + " -> ";
        ctx.Fail("prefab include cycle: " + cycle + file);
    }
    PrefabRef::CheckPath(file, ctx);
    const std::string place = ctx.file + ": " + ctx.objectPath;
    try {
        return BuildPrefabFile(file, parent);
    } catch (const DataError& e) {
        // Each level of nesting adds its own place, so the error leads from the bad prefab back to
        // the outermost file.
        throw DataError::ReachedFrom(e, place);
    }
}

GameObject* SceneLoader::NewObject(std::string name, Transform* parent) {
    // The scene owns the object from here on; built_ keeps a plain pointer for the rollback and
    // the object count.
    GameObject* go = scene_.Adopt(std::make_unique<GameObject>(std::move(name)));
    if (parent) go->transform()->SetParent(parent, false);
    built_.push_back(go);
    return go;
}

// Only the keys given: a new object keeps its defaults for the rest, a prefab instance the prefab's values.
void SceneLoader::ApplyObjectKeys(const json& j, GameObject& go, FileFrame& frame) {
    LoadContext& ctx = frame.ctx;
    if (j.contains("tag")) {
        ctx.field = "tag";
        if (!j["tag"].is_string()) ctx.Fail("expected a tag name, got " + JsonExcerpt::Of(j["tag"]));
        const std::string tag = j["tag"].get<std::string>();
        if (!TagsAndLayers::IsTag(tag)) ctx.Fail("unknown tag '" + tag + "' (tags come from settings/tags_layers.json)");
        go.tag = tag;
    }
    if (j.contains("layer")) {
        ctx.field = "layer";
        go.layer = ReadLayer(j["layer"], ctx);
    }
    if (j.contains("active")) {
        ctx.field = "active";
        go.SetActive(ReadAs<bool>(j["active"], ctx));
    }
    if (j.contains("transform")) ApplyTransform(j["transform"], *go.transform(), frame);
}

void SceneLoader::ApplyTransform(const json& j, Transform& t, FileFrame& frame) {
    LoadContext& ctx = frame.ctx;
    ctx.field = "transform";
    if (!j.is_object()) ctx.Fail("expected {\"position\": [x,y,z], \"rotation\": [x,y,z], \"scale\": [x,y,z]}");
    CheckKeys(j, kTransformKeys, ctx);
    if (j.contains("position")) {
        ctx.field = "transform.position";
        t.SetLocalPosition(ReadAs<glm::vec3>(j["position"], ctx));
    }
    if (j.contains("rotation")) {
        ctx.field = "transform.rotation";
        t.SetLocalRotation(ReadAs<glm::quat>(j["rotation"], ctx));
    }
    if (j.contains("scale")) {
        ctx.field = "transform.scale";
        t.SetLocalScale(ReadAs<glm::vec3>(j["scale"], ctx));
    }
}

void SceneLoader::ApplyComponents(const json& list, GameObject& go, FileFrame& frame) {
    LoadContext& ctx = frame.ctx;
    ctx.field = "components";
    if (!list.is_array()) ctx.Fail("expected an array of {\"type\": \"ClassName\", ...}");
    // Taken before anything is added, so a component this list creates is not overridden by a
    // later entry of the same type. The transform is left out because it has its own key.
    std::vector<Component*> existing;
    for (const auto& c : go.components())
        if (c.get() != go.transform()) existing.push_back(c.get());
    std::unordered_map<const TypeInfo*, int> seen;
    for (std::size_t i = 0; i < list.size(); ++i) {
        const json& entry = list[i];
        ctx.field = "components[" + std::to_string(i) + "]";
        if (!entry.is_object() || !entry.contains("type") || !entry["type"].is_string())
            ctx.Fail("expected {\"type\": \"ClassName\", ...}, got " + JsonExcerpt::Of(entry));
        const std::string typeName = entry["type"].get<std::string>();
        const TypeInfo* type = TypeRegistry::Find(typeName);
        if (!type) ctx.Fail("unknown component type '" + typeName + "'");
        // The count starts at 0 for each type and rises after use. If the prefab's root has one
        // component of a type and the list has two entries, the first (k = 0) overrides it and the
        // second (k = 1) finds none and adds another.
        Component* c = NthOfType(existing, *type, seen[type]++);
        if (!c) {
            if (!type->add) ctx.Fail("'" + typeName + "' cannot be added from data (abstract, or no default constructor)");
            c = type->add(go);
        }
        ApplyFields(entry, *c, *type, frame);
        // A prefab's component was already checked with its own file; an entry that overrides it
        // queues it again, so the changed values are judged too.
        if (type->checkLoaded) frame.toCheck.push_back({c, type, ctx.objectPath});
    }
}

void SceneLoader::ApplyFields(const json& entry, Component& c, const TypeInfo& type, FileFrame& frame) {
    LoadContext& ctx = frame.ctx;
    // nlohmann::json keeps object keys sorted, so fields are read in alphabetical order and not as
    // written. "type" and "enabled" are taken before the field lookup, so a class field of either
    // name cannot be reached from data.
    for (const auto& item : entry.items()) {
        if (item.key() == "type") continue;
        ctx.field = type.name + "." + item.key();
        if (item.key() == "enabled") {
            c.SetEnabled(ReadAs<bool>(item.value(), ctx));
            continue;
        }
        const FieldInfo* field = type.FindField(item.key());
        if (!field) ctx.Fail("unknown field of " + type.name);
        field->read(c, item.value(), ctx);
    }
}

// Works in two passes: all references of the file first, then the class checks, so that a check
// sees every field already filled in.
void SceneLoader::ResolveReferences(FileFrame& frame) {
    // Scene paths search all roots of the scene, including any that were there before this file;
    // prefab paths start at the prefab's own root.
    const std::vector<GameObject*> roots = frame.prefab ? std::vector<GameObject*>{} : scene_.GetRootGameObjects();
    for (LoadContext::PendingReference& ref : frame.ctx.pending) {
        const bool relative = ref.path == "." || ref.path.starts_with("./");
        if (ref.path.empty()) FailAt(ref, "an empty path; write null for no reference");
        if (frame.prefab && !relative)
            FailAt(ref, "'" + ref.path + "': inside a prefab a path starts at its root, \"./Child\" (\".\" is the root itself)");
        if (!frame.prefab && relative)
            FailAt(ref, "'" + ref.path + "': \"./\" paths belong in prefab files; a scene path starts with a root's name");
        // In a prefab "." gives the root, and "./Gun/Barrel" loses its first two characters and is
        // searched as "Gun/Barrel" below it.
        GameObject* target = !frame.prefab      ? ObjectPath::Find(roots, ref.path)
                             : ref.path == "." ? frame.root
                                               : ObjectPath::FindBelow(*frame.root, std::string_view(ref.path).substr(2));
        if (!target) FailAt(ref, "no object at '" + ref.path + "'");
        // Tested before resolve, so a target of the wrong kind is reported at the reference and
        // never stored.
        if (!ref.accepts(target)) FailAt(ref, "'" + ref.path + "' has no " + ref.expectedType);
        ref.resolve(target);
    }
    frame.ctx.pending.clear();
    for (const FileFrame::LoadedComponent& loaded : frame.toCheck) {
        // A fresh context, since the frame's own still names the last object read; the component's
        // class stands in as the field.
        LoadContext ctx;
        ctx.fileRoots = frame.prefab ? std::vector<GameObject*>{frame.root} : roots;
        ctx.file = frame.ctx.file;
        ctx.objectPath = loaded.objectPath;
        ctx.field = loaded.type->name;
        loaded.type->checkLoaded(*loaded.component, ctx);
    }
    frame.toCheck.clear();
}

}  // namespace engine
