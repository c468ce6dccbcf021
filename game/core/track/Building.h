#pragma once

#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Behaviour.h"
#include "engine/data/Reflect.h"
#include "game/core/GameController.h"

namespace engine {
class Animation;
class LoadContext;
}

class Item;

// A pooled roadside block that the generator places in the building slots of a floor.
// A crossing block (Cross) spans a side street and carries crossing cars, which are
// track items, its two crossing markers and the crossing stop where its cars halt.
// Any block may carry props, shown or hidden at random at every placement, put in one of
// their placements and animated by per-prop tasks; it lights its lights at night and
// holds its clip animations while the run is paused.
class Building : public engine::Behaviour {
    BV_COMPONENT(Building)
public:
    enum class TypeBuilding { Standard = 0, Cross = 1 };

    // One placement of a prop. A non-zero addPos makes the prop a moving one.
    struct AtrezoAttrs {
        BV_STRUCT(AtrezoAttrs)
        glm::vec3 pos{0.0f};
        glm::vec3 rot{0.0f};     // Euler degrees
        glm::vec3 addPos{0.0f};  // per frame, along the prop's own axes
        glm::vec3 addRot{0.0f};  // Euler degrees per frame
    };
    struct FlashEffectAttrs {
        BV_STRUCT(FlashEffectAttrs)
        bool enable = false;
        float flashSpeed = 0.0f;  // seconds per on or off phase
    };
    struct ScaleEffectAttrs {
        BV_STRUCT(ScaleEffectAttrs)
        bool enable = false;
        glm::vec3 min{0.0f};
        glm::vec3 max{0.0f};
        float inc = 0.0f;  // added to each scale axis per physics step
    };
    // One prop.
    struct Atrezo {
        BV_STRUCT(Atrezo)
        engine::Transform* obj = nullptr;
        std::vector<AtrezoAttrs> attr;
        float hideProbability = 0.0f;  // percent
        bool iosOnly = false;          // always hidden on this platform
        float movingDistPlayer = 40.0f;
        int movingOdsRangeMax = 1;  // a moving prop moves with chance 1 in this
        bool movingAfterDeath = false;
        bool moveAlwaysAtNight = false;
        bool hideWhenNotMoving = false;
        bool addFlyEffect = false;
        FlashEffectAttrs addFlashEffect;
        ScaleEffectAttrs scaleEffect;
    };

    TypeBuilding typeBuilding = TypeBuilding::Standard;
    std::vector<Item*> items;  // the track items among the active descendants at creation
    std::vector<glm::vec3> itemsStartPos;
    std::vector<glm::quat> itemsStartRot;
    bool buildingActive = false;
    int buildIndex = 0;  // template index, set and compared by the generator
    engine::Transform* crossMin = nullptr;
    engine::Transform* crossMax = nullptr;
    GameController::CrossStop stop;
    bool stopRightDone = false;
    bool stopLeftDone = false;
    bool crashed = false;
    Item* rightItemToStop = nullptr;
    Item* leftItemToStop = nullptr;
    std::vector<Atrezo> atrezo;
    std::vector<int> randAttr;  // per prop, the placement drawn for it
    std::vector<engine::GameObject*> lights;
    float updateLightT = 0.0f;

    Building();

    void Enable();
    void Disable();
    void Reset();

    const std::vector<Item*>& GetItems() const { return items; }
    const GameController::CrossStop& GetStop() const { return stop; }
    // A new stop, different from the previous one whenever there is another to take.
    void ChooseStop();
    void SetStopRightDone(bool done) { stopRightDone = done; }
    bool GetStopRightDone() const { return stopRightDone; }
    void SetStopLeftDone(bool done) { stopLeftDone = done; }
    bool GetStopLeftDone() const { return stopLeftDone; }
    void SetCrashed(bool c) { crashed = c; }
    bool GetCrashed() const { return crashed; }
    // The first car recorded stays until the next ChooseStop.
    void SetRightItemToStop(Item* it);
    void SetLeftItemToStop(Item* it);
    Item* GetRightItemToStop() const { return rightItemToStop; }
    Item* GetLeftItemToStop() const { return leftItemToStop; }
    // The crossing markers' world positions, farther and nearer along z ("Min" on a tie);
    // the zero vector for a standard block.
    glm::vec3 GetCrossMax() const;
    glm::vec3 GetCrossMin() const;
    // How far a crossing car's front is from its stop border, in its heading; 1000 when it
    // heads neither way or is not before the border.
    float GetItemToStopDist(const Item* it) const;

    void Awake() override;
    void Update() override;
    // Props need their object, a percentage and positive odds and steps; a crossing block
    // needs its markers.
    void CheckLoaded(engine::LoadContext& ctx) const;

private:
    bool IsCross() const { return typeBuilding == TypeBuilding::Cross; }

    void InitAllAtrezo();
    void IniAtrezo(int nAtrezo);
    Atrezo& GetAtrezo(int nAtrezo) { return atrezo[static_cast<std::size_t>(nAtrezo)]; }
    static bool hasAttributes(const Atrezo& atz) { return !atz.attr.empty(); }
    const AtrezoAttrs& GetAtrezoAttr(int nAtrezo);
    static void InitAtrezoPosRot(engine::Transform* obj, const AtrezoAttrs& attr);
    static bool IsMovingAtrezo(const AtrezoAttrs& attr) { return attr.addPos != glm::vec3(0.0f); }
    void ResetAtrezo();

    void LightsOn();
    void LightsOff();
    void UpdateLights();
    void SetLights(bool on);

    engine::Task MovingAtrezo(int nAtrezo);
    engine::Task FlashingAtrezo(int nAtrezo);
    engine::Task ScalingAtrezo(int nAtrezo);
    bool AtrezoMayMove(const Atrezo& atz) const;
    static void SpinWheels(engine::Transform* obj, bool on);

    void OnPause();
    void PlayAnimations(bool play);

    std::vector<engine::Animation*> animations_;  // every clip animation among the descendants
    int stopIndex_ = -1;  // entry of the run controller's crossStops in use; -1 before the first
};
