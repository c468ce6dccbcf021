/*
 * Builds a shop entry's model from its prefab on first request, keeps it for later calls, and can
 * hide or destroy it.
 */
#include "game/meta/ShopInfo.h"

#include "engine/core/GameObject.h"
#include "engine/data/Instantiate.h"
#include "engine/data/Resources.h"

namespace Purchases {

BV_REFLECT_STRUCT(ShopInfo, BV_FIELD(ShopInfo, modelResourcesPath), BV_FIELD(ShopInfo, originalScale),
                  BV_FIELD(ShopInfo, originalRotation), BV_FIELD(ShopInfo, IndexInShop), BV_FIELD(ShopInfo, IsNew))

engine::GameObject* ShopInfo::Model() {
    if (!model && !modelResourcesPath.empty()) {
        engine::GameObject* made = engine::Instantiate(engine::Resources::LoadPrefab(modelResourcesPath));
        // Recorded straight after instantiation, before a caller can scale or turn the model.
        originalScale = made->transform()->localScale();
        originalRotation = made->transform()->localEulerAngles();
        model = made;
    }
    return model.get();
}

void ShopInfo::DisableModelIfInstantiated() {
    if (model) model->SetActive(false);
}

void ShopInfo::DestroyModelIfInstantiated() {
    if (model) engine::Object::Destroy(model.get());
    // Cleared so that the next Model call builds a new one.
    model = nullptr;
}

}  // namespace Purchases
