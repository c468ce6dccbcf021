#pragma once

#include <cmath>

#include "engine/input/ScriptedInputSource.h"
#include "game/core/GameAttribute.h"
#include "game/core/GameController.h"
#include "game/core/Item.h"
#include "game/core/track/ActiveObstacleList.h"
#include "game/core/track/PatternSystem.h"
#include "game/opponents/ControllerEnemyRandom.h"
#include "game/player/Controller.h"
#include "game/player/Shield.h"

namespace testing_support {

// Plays the first-run tutorial through scripted input as a player reads the road: out of a lane
// an obstacle blocks, towards the lane step's side once it is clear, a jump at the jump step's
// obstacle, a double tap for the nitro, a swipe into the police car's side once it is beside the
// car, onto the shield. Call Play() every few frames of a running tutorial race; header-only so
// the benchmarks drive the same run.
class TutorialPlayer {
public:
    using Lane = Controller::Position;

    explicit TutorialPlayer(engine::ScriptedInputSource& input) : input_(&input) {}

    static bool Done() { return Step() >= static_cast<int>(Run().tutorialSteps.size()); }
    static int Step() { return Run().tutorialStep; }

    // One look at the road.
    void Play() {
        const int step = Step();
        if (step == Index("jump")) {
            if (Race().speed < Race().starterSpeed && input_->finished()) SwipeUp();
            return;
        }
        if (step == Index("nitro")) {
            if (input_->finished()) DoubleTap();
            return;
        }
        if (step == Index("enemy")) {
            if (const ControllerEnemyRandom* police = PoliceBeside()) {
                const float dx = police->transform()->position().x - Car().transform()->position().x;
                if (std::abs(dx) > 0.9f && input_->finished() && !Car().IsChangingLane())
                    SwipeSideways(dx > 0.0f ? 150.0f : -150.0f);
                return;
            }
        }
        if (step == Index("shield")) {
            if (const Shield* shield = ShieldAhead()) {
                SteerTowards(LaneAt(shield->transform()->position().x));
                return;
            }
        }
        SteerTowards(Wanted());
    }

private:
    static GameController& Run() { return *GameController::Instance(); }
    static GameAttribute& Race() { return *GameAttribute::Instance(); }
    static Controller& Car() { return *Run().GetPlayerController(); }
    static int Index(const char* id) { return Run().GetTutorialStepInd(id); }

    void SwipeSideways(float dx) { input_->Swipe({270, 500}, {270 + dx, 500}, 3); }
    void SwipeUp() { input_->Swipe({270, 400}, {270, 560}, 3); }
    void DoubleTap() { input_->Tap({270, 500}).Wait(8).Tap({280, 500}); }

    static float LaneX(Lane lane) { return lane == Lane::Left ? -1.8f : lane == Lane::Right ? 1.8f : 0.0f; }
    static int Column(Lane lane) { return lane == Lane::Left ? -1 : lane == Lane::Right ? 1 : 0; }
    static Lane LaneAt(float x) { return x < -0.9f ? Lane::Left : x > 0.9f ? Lane::Right : Lane::Middle; }

    // An obstacle of the road in `lane` within `reach` ahead of the car.
    bool Blocked(Lane lane, float reach) const {
        const float carZ = Car().transform()->position().z;
        const float x = LaneX(lane);
        for (engine::GameObject* go : PatternSystem::Instance()->GetActiveObstacles().items()) {
            const Item* item = go->GetComponent<Item>();
            if (!item || !go->activeInHierarchy()) continue;
            const glm::vec3 lo = item->GetBoxMin();
            const glm::vec3 hi = item->GetBoxMax();
            if (lo.x < x && x < hi.x && hi.z > carZ && lo.z < carZ + reach) return true;
        }
        return false;
    }

    // One swipe towards `lane` when every lane on the way is clear; true when the car stands in it.
    bool SteerTowards(Lane lane) {
        const Lane at = Car().positionStand;
        if (at == lane) return true;
        if (Car().IsChangingLane() || !input_->finished()) return false;
        const Lane next = Column(lane) < Column(at) ? (at == Lane::Right ? Lane::Middle : Lane::Left)
                                                    : (at == Lane::Left ? Lane::Middle : Lane::Right);
        if (!Blocked(next, 12.0f)) SwipeSideways(Column(next) < Column(at) ? -150.0f : 150.0f);
        return false;
    }

    // The lane the player heads for: out of a blocked lane first, then the step's lane once its
    // way is clear.
    Lane Wanted() const {
        const Lane at = Car().positionStand;
        if (Blocked(at, 20.0f)) {
            for (Lane lane : {Lane::Middle, Lane::Left, Lane::Right})
                if (!Blocked(lane, 20.0f)) return lane;
            return at;
        }
        const Lane target = Step() == 0 ? Lane::Left : Step() == 1 ? Lane::Right : at;
        return Blocked(target, 30.0f) ? at : target;
    }

    // The nearest shield pickup showing ahead of the car (the road's pool holds them).
    const Shield* ShieldAhead() const {
        const Shield* nearest = nullptr;
        const float carZ = Car().transform()->position().z;
        for (engine::GameObject* item : PatternSystem::Instance()->item_Obj)
            for (Shield* shield : item->GetComponentsInChildren<Shield>(false)) {
                const float z = shield->transform()->position().z;
                if (z > carZ + 2.0f && (!nearest || z < nearest->transform()->position().z)) nearest = shield;
            }
        return nearest;
    }

    static ControllerEnemyRandom* PoliceBeside() {
        for (ControllerEnemyRandom* police : Run().GetEnemyRandomController())
            if (police->IsRunning() && !police->IsReachingPlayer()) return police;
        return nullptr;
    }

    engine::ScriptedInputSource* input_;
};

}  // namespace testing_support
