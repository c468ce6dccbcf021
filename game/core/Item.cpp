#include "game/core/Item.h"

#include <algorithm>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/MeshCollider.h"
#include "game/core/Constants.h"
#include "game/core/track/PatternSystem.h"
#include "game/track_contents/ObstacleFall.h"

void Item::Start() {
    boxCol = GetComponent<engine::BoxCollider>();
    meshCol = GetComponent<engine::MeshCollider>();
    SetHasObstacleFall();
}

bool Item::SetHasObstacleFall() {
    const auto& children = transform()->children();
    hasObstacleFall = std::any_of(children.begin(), children.end(), [](const engine::Transform* child) {
        return child->gameObject()->GetComponent<ObstacleFall>() != nullptr;
    });
    return hasObstacleFall;
}

void Item::ItemGet(Controller*) {}

void Item::HideObj() {
    if (useAbsorb) return;
    transform()->SetParent(nullptr);
    transform()->SetPosition(PatternSystem::posStart);
}

void Item::Enable() { SetItemActive(true); }

void Item::Disable() { SetItemActive(false); }

void Item::SetItemActive(bool value) {
    itemActive = value;
    gameObject()->SetActive(value);
}

bool Item::LookRight(const glm::vec3& forward, const glm::vec3& right) { return glm::dot(forward, right) > 0.9f; }

bool Item::LookLeft(const glm::vec3& forward, const glm::vec3& right) { return glm::dot(forward, right) < -0.9f; }

glm::vec3 Item::GetBoxCenter() const {
    const glm::vec3 scale = transform()->localScale();
    if (boxCol) return boxCol->center * scale;
    if (meshCol) return meshCol->bounds().center * scale;
    return Constants::VectorZero;
}

glm::vec3 Item::GetBoxSize() const {
    const glm::vec3 scale = transform()->localScale();
    if (boxCol) return boxCol->size * scale;
    if (meshCol) return meshCol->bounds().size() * scale;
    return Constants::VectorZero;
}

glm::vec3 Item::GetBoxMax() const {
    if (boxCol) return boxCol->bounds().max();
    if (meshCol) return meshCol->bounds().max();
    return Constants::VectorZero;
}

glm::vec3 Item::GetBoxMin() const {
    if (boxCol) return boxCol->bounds().min();
    if (meshCol) return meshCol->bounds().min();
    return Constants::VectorZero;
}

BV_REFLECT(Item, engine::Behaviour, BV_FIELD(Item, itemType))
