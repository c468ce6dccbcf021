#pragma once

#include <glm/glm.hpp>
#include <string_view>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/data/Reflect.h"

namespace engine {
class BoxCollider;
class MeshCollider;
class ParticleSystem;
}  // namespace engine

class Controller;

// Base of every object a track pattern places in a lane: pickups, obstacles, tunnel
// pieces and walls. The generator, the roadside blocks and the cars handle any item
// through its five overridable operations without knowing its class; the box queries
// serve the cars' and obstacles' geometric tests.
class Item : public engine::Behaviour {
    BV_COMPONENT(Item)
public:
    enum class TypeItem {
        Null = 0,
        Coin = 1,
        Bill = 2,
        Obstacle = 3,
        ItemSprint = 4,
        ItemMagnet = 5,
        ItemMultiplyX2 = 6,
        Moving_Obstacle = 7,
        Obstacle_Barricade = 8,
        Tunnel = 9,
        Throw = 10,
        Mission = 11,
        Cross_Moving_Obstacle = 12,
        Vertical_Obstacle = 13,
        Vertical_Coins = 14,
        TunnelEntrance = 15,
        TunnelCorridor = 16,
        TunnelExit = 17,
        Magic_Box = 18,
        Collect = 19,
        TunnelWall = 20,
        TunnelEntrance2R = 21,
        TunnelCorridor2R = 22,
        TunnelExit2R = 23,
        TunnelEntrance2L = 24,
        TunnelCorridor2L = 25,
        TunnelExit2L = 26,
        ItemShield = 27,
        ItemCoinMultiplyX2 = 28,
        ItemBillMultiply = 29,
        ItemBooster = 30,
        ItemMultiplyX5 = 31,
        ItemMultiplyX10 = 32,
        ItemCoinMultiplyX5 = 33,
        ItemCoinMultiplyX10 = 34,
    };

    int itemID = 0;  // 1-based template index in the generator's pools
    bool itemActive = false;
    TypeItem itemType = TypeItem::Null;
    bool useAbsorb = false;  // a magnet pulls the item: parking waits
    float detectedTime = -100.0f;
    engine::BoxCollider* boxCol = nullptr;
    engine::MeshCollider* meshCol = nullptr;
    int currentPatternIndex = -1;
    bool hasObstacleFall = false;  // a direct child carries an ObstacleFall
    // Every particle system in the item's hierarchy, inactive ones included.
    std::vector<engine::ParticleSystem*> particles;

    // Overridable operations, in slot order.
    virtual void SetItemType() {}
    virtual void ItemGet(Controller* controller);
    virtual void HideObj();
    virtual void Enable();
    virtual void Disable();

    void SetItemActive(bool value);
    bool IsItemActive() const { return itemActive; }
    int CurrentPatternIndex() const { return currentPatternIndex; }
    void SetCurrentPatternIndex(int index) { currentPatternIndex = index; }
    // Looks again at the direct children; answers the new value.
    bool SetHasObstacleFall();
    bool HasObstacleFall() const { return hasObstacleFall; }
    void SetParticles();
    // The item sits inside a booster box: its parent carries a Booster.
    bool IsGenericBooster() const;

    // The kind's name as the enumeration spells it ("Moving_Obstacle", "TunnelWall").
    static std::string_view TypeItemName(TypeItem kind);

    // Whether a forward direction heads right (+x), respectively left, given the world's right.
    static bool LookRight(const glm::vec3& forward, const glm::vec3& right);
    static bool LookLeft(const glm::vec3& forward, const glm::vec3& right);

    // The box collider's local box times the local scale, else the mesh collider's world
    // box times the local scale; the zero vector without either.
    glm::vec3 GetBoxCenter() const;
    glm::vec3 GetBoxSize() const;
    // Corners of the box collider's world bounds, else the mesh collider's.
    glm::vec3 GetBoxMax() const;
    glm::vec3 GetBoxMin() const;

    void Start() override;

protected:
    // The objects of the item's particle systems on or off, the item's own object left alone.
    void SetParticlesActive(bool value);
    // The renderer of every direct child that has one; deeper renderers are the template's.
    void SetChildRenderersEnabled(bool value);

private:
    // Enable may come before Start (a pool places a copy that has not started yet).
    bool particlesCollected_ = false;
};
