#pragma once

#include <functional>
#include <string>
#include <vector>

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
