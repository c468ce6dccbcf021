#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/data/DataError.h"

namespace engine {

class Object;

// Where a value being read comes from, so errors can name it; and the references
// waiting for the whole file to exist before they are resolved.
class LoadContext {
public:
    std::string file;
    std::string objectPath;
    std::string field;

    [[noreturn]] void Fail(const std::string& what) const { throw DataError(file, objectPath, field, what); }
    // The fault lies in another file this field names (a prefab without what the field's owner needs):
    // the error names that file, reached from here.
    [[noreturn]] void FailIn(const std::string& otherFile, const std::string& otherObjectPath, const std::string& what) const {
        throw DataError(otherFile, otherObjectPath, "", what, {DataError(file, objectPath, field, "").Place()});
    }

    // For CheckLoaded: a count from data that sizes what is made or reserved at load must lie in
    // min..max; `member` (".amount") is appended to the field in the error.
    void CheckCount(long long value, long long min, long long max, const std::string& member) {
        if (value >= min && value <= max) return;
        field += member;
        Fail("expected " + std::to_string(min) + " to " + std::to_string(max) + ", got " + std::to_string(value));
    }

    // The roots of the file being checked, for CheckLoaded (empty while fields are read).
    std::vector<GameObject*> fileRoots;
    // Whether the file holds a T anywhere (inactive objects included): for components that rely on
    // another one being in their scene.
    template <class T>
    bool FileHolds() const {
        for (GameObject* root : fileRoots)
            if (root->GetComponentInChildren<T>(true)) return true;
        return false;
    }

    // Names the part of the field being read ("route[2].wait") in errors and deferred references.
    class SubField {
    public:
        SubField(LoadContext& ctx, const std::string& part) : ctx_(ctx), length_(ctx.field.size()) { ctx.field += part; }
        ~SubField() { ctx_.field.resize(length_); }
        SubField(const SubField&) = delete;
        SubField& operator=(const SubField&) = delete;

    private:
        LoadContext& ctx_;
        std::size_t length_;
    };

    // `accepts` and `resolve` receive the GameObject the path names (null for an explicit null).
    using Resolver = std::function<void(Object* target)>;
    struct PendingReference {
        std::string path;
        std::string file, objectPath, field;
        std::string expectedType;
        std::function<bool(Object*)> accepts;  // type check of the target
        Resolver resolve;
    };
    void DeferReference(std::string path, std::string expectedType, std::function<bool(Object*)> accepts,
                        Resolver resolve) {
        pending.push_back({std::move(path), file, objectPath, field, std::move(expectedType), std::move(accepts),
                           std::move(resolve)});
    }
    std::vector<PendingReference> pending;
};

}  // namespace engine
