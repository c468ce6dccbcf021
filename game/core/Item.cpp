/*
 * Gives track items their shared behaviour: caching colliders and particle systems, switching on
 * and off, parking out of play, and answering box queries. Start fills the caches, and the box
 * queries give zero until it has run. Enable and Disable go through SetItemActive, which keeps the
 * itemActive flag and the object's active state together. HideObj is separate: it moves the item
 * away without touching that flag.
 */
#include "game/core/Item.h"

#include <algorithm>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "game/core/Constants.h"
#include "game/core/track/PatternSystem.h"
#include "game/track_contents/Booster.h"
#include "game/track_contents/ObstacleFall.h"
#include "game/track_contents/MaterialSelector.h"

void Item::Start() {
    boxCol = GetComponent<engine::BoxCollider>();
    meshCol = GetComponent<engine::MeshCollider>();
    SetParticles();
    SetHasObstacleFall();
}

// The answer is stored, so call this again after children are added or removed, or HasObstacleFall
// stays stale.
bool Item::SetHasObstacleFall() {
    const auto& children = transform()->children();
    hasObstacleFall = std::any_of(children.begin(), children.end(), [](const engine::Transform* child) {
        return child->gameObject()->GetComponent<ObstacleFall>() != nullptr;
    });
    return hasObstacleFall;
}

// Passing true includes inactive objects; without it, systems switched off by an earlier
// SetParticlesActive(false) would be missed and never switched back on.
void Item::SetParticles() {
    particles = gameObject()->GetComponentsInChildren<engine::ParticleSystem>(true);
    particlesCollected_ = true;
}

bool Item::IsGenericBooster() const {
    const engine::Transform* parent = transform()->parent();
    return parent && parent->gameObject()->GetComponent<Booster>();
}

void Item::SetParticlesActive(bool value) {
    for (engine::ParticleSystem* system : particles)
        // A system on the item's own object would take the item with it: parking leaves it active.
        if (system->gameObject() != gameObject()) system->gameObject()->SetActive(value);
}

void Item::SetChildRenderersEnabled(bool value) {
    for (engine::Transform* child : transform()->children())
        if (auto* renderer = child->gameObject()->GetComponent<engine::MeshRenderer>()) renderer->SetEnabled(value);
}

// The base item does nothing when taken; derived classes give the effect.
void Item::ItemGet(Controller*) {}

// Parks the item by detaching it and moving it to the shared start position. The object stays
// active; switching it off is Disable's work.
void Item::HideObj() {
    if (useAbsorb) return;
    // An item in a booster box stays attached to it, so the box is what gets detached and moved,
    // carrying the item along. Its particle objects are left as they are.
    if (IsGenericBooster()) {
        engine::Transform* box = transform()->parent();
        box->SetParent(nullptr);
        box->SetPosition(PatternSystem::posStart);
        return;
    }
    transform()->SetParent(nullptr);
    transform()->SetPosition(PatternSystem::posStart);
    SetParticlesActive(false);
}

// The item's object goes active first, then the look is chosen, then the particle objects come on.
// The list is gathered here if Start has not done so yet.
void Item::Enable() {
    SetItemActive(true);
    if (MaterialSelector* look = GetComponent<MaterialSelector>()) look->SelectMaterial();
    if (!particlesCollected_) SetParticles();
    SetParticlesActive(true);
}

void Item::Disable() { SetItemActive(false); }

// Write the flag through here: setting itemActive or the object's state alone would let the two
// disagree.
void Item::SetItemActive(bool value) {
    itemActive = value;
    gameObject()->SetActive(value);
}

std::string_view Item::TypeItemName(TypeItem kind) {
    using K = TypeItem;
    switch (kind) {
        case K::Null: return "Null";
        case K::Coin: return "Coin";
        case K::Bill: return "Bill";
        case K::Obstacle: return "Obstacle";
        case K::ItemSprint: return "ItemSprint";
        case K::ItemMagnet: return "ItemMagnet";
        case K::ItemMultiplyX2: return "ItemMultiplyX2";
        case K::Moving_Obstacle: return "Moving_Obstacle";
        case K::Obstacle_Barricade: return "Obstacle_Barricade";
        case K::Tunnel: return "Tunnel";
        case K::Throw: return "Throw";
        case K::Mission: return "Mission";
        case K::Cross_Moving_Obstacle: return "Cross_Moving_Obstacle";
        case K::Vertical_Obstacle: return "Vertical_Obstacle";
        case K::Vertical_Coins: return "Vertical_Coins";
        case K::TunnelEntrance: return "TunnelEntrance";
        case K::TunnelCorridor: return "TunnelCorridor";
        case K::TunnelExit: return "TunnelExit";
        case K::Magic_Box: return "Magic_Box";
        case K::Collect: return "Collect";
        case K::TunnelWall: return "TunnelWall";
        case K::TunnelEntrance2R: return "TunnelEntrance2R";
        case K::TunnelCorridor2R: return "TunnelCorridor2R";
        case K::TunnelExit2R: return "TunnelExit2R";
        case K::TunnelEntrance2L: return "TunnelEntrance2L";
        case K::TunnelCorridor2L: return "TunnelCorridor2L";
        case K::TunnelExit2L: return "TunnelExit2L";
        case K::ItemShield: return "ItemShield";
        case K::ItemCoinMultiplyX2: return "ItemCoinMultiplyX2";
        case K::ItemBillMultiply: return "ItemBillMultiply";
        case K::ItemBooster: return "ItemBooster";
        case K::ItemMultiplyX5: return "ItemMultiplyX5";
        case K::ItemMultiplyX10: return "ItemMultiplyX10";
        case K::ItemCoinMultiplyX5: return "ItemCoinMultiplyX5";
        case K::ItemCoinMultiplyX10: return "ItemCoinMultiplyX10";
    }
    // Reached by a value outside the enumeration, such as an integer cast to TypeItem.
    return "";
}

// With unit vectors, 0.9 admits about 25 degrees either side of right. A heading at 45 degrees
// gives 0.71, so neither this nor LookLeft holds.
bool Item::LookRight(const glm::vec3& forward, const glm::vec3& right) { return glm::dot(forward, right) > 0.9f; }

bool Item::LookLeft(const glm::vec3& forward, const glm::vec3& right) { return glm::dot(forward, right) < -0.9f; }

// For a box collider this is the scaled offset from the object's origin, with neither rotation nor
// position applied.
glm::vec3 Item::GetBoxCenter() const {
    const glm::vec3 scale = transform()->localScale();
    if (boxCol) return boxCol->center * scale;
    if (meshCol) return meshCol->bounds().center * scale;
    return Constants::VectorZero;
}

// A box of size (2, 1, 4) under local scale (0.5, 1, 1) gives (1, 1, 4). The scale of parents does
// not enter for a box collider.
glm::vec3 Item::GetBoxSize() const {
    const glm::vec3 scale = transform()->localScale();
    if (boxCol) return boxCol->size * scale;
    if (meshCol) return meshCol->bounds().size() * scale;
    return Constants::VectorZero;
}

// Unlike the centre and size above, the corners take no extra scaling, because world bounds
// already contain it.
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
