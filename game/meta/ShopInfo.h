#pragma once

#include <string>

#include <glm/vec3.hpp>

#include "engine/core/Handle.h"
#include "engine/data/Reflect.h"

namespace engine {
class GameObject;
}

namespace Purchases {

// How a vehicle or skin shows in the shop: its shop model (made on first use and kept) and
// its place in the carousel.
struct ShopInfo {
    BV_STRUCT(ShopInfo)
    std::string modelResourcesPath;
    glm::vec3 originalScale{1.0f};
    glm::vec3 originalRotation{0.0f};
    int IndexInShop = 0;
    bool IsNew = false;
    engine::Handle<engine::GameObject> model;

    // Made from modelResourcesPath on first use; the pose it was made with is kept as the
    // original scale and rotation. Null when the entry names no model.
    engine::GameObject* Model();
    void DisableModelIfInstantiated();
    // The next Model() makes a new one.
    void DestroyModelIfInstantiated();
    glm::vec3 OriginalScale() const { return originalScale; }
    glm::vec3 OriginalRotation() const { return originalRotation; }
};

}  // namespace Purchases
