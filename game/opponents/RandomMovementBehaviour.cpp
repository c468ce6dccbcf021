/*
 * Runs a chain of timers: each decision may ask the mover for a lane and then queues the next
 * decision after a new random wait. InitBehaviour starts the chain and StopBehaviour breaks it by
 * removing the timers owned by this object. Nothing is decided on enabling alone.
 */
#include "game/opponents/RandomMovementBehaviour.h"

#include <cmath>

#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "game/core/GameController.h"
#include "game/core/services/TimerManager.h"
#include "game/opponents/LanePosition.h"
#include "game/opponents/MovementController.h"
#include "game/player/Controller.h"

namespace {

// Well under half the 1.8 between lanes, so a player midway between two lanes is on neither.
constexpr float kOnPlayersLane = 0.3f;

void RemoveTimersOf(const engine::Object* owner) {
    if (auto* timers = Orvane::Timer::TimerManager::Instance()) timers->RemoveAllTimersFrom(owner);
}

}  // namespace

void RandomMovementBehaviour::Start() { movementController = GetComponent<MovementController>(); }

// Drops a decision left over from an earlier run, so the object waits for InitBehaviour.
void RandomMovementBehaviour::OnEnable() { RemoveTimersOf(this); }

void RandomMovementBehaviour::InitBehaviour() {
    // Without this a second call would start a second chain and double the rate of decisions.
    RemoveTimersOf(this);
    AddNextDecision();
}

void RandomMovementBehaviour::StopBehaviour() { RemoveTimersOf(this); }

void RandomMovementBehaviour::AddNextDecision() {
    auto* timers = Orvane::Timer::TimerManager::Instance();
    if (!timers) return;
    const float wait = engine::Random::Range(minimunTimeBetweenLaneChanges, maximunTimeBetweenLaneChanges);
    timers->AddTimer(wait, [this] { changeLane(); }, this, false);
}

void RandomMovementBehaviour::changeLane() {
    if (movementController && canChangeLane()) movementController->MoveTo(newTargetLane());
    // Queued whether or not a move was made; otherwise one refused decision would end the chain.
    AddNextDecision();
}

bool RandomMovementBehaviour::canChangeLane() const {
    if (!isOnPlayersLane()) return true;
    // With a chance of 0.25, about one decision in four moves off the player's lane.
    return engine::Random::value() <= changeLaneProbabilityOnPlayersLane;
}

bool RandomMovementBehaviour::isOnPlayersLane() const {
    const GameController* run = GameController::Instance();
    const Controller* player = run ? run->GetPlayerController() : nullptr;
    // Without a player the boss counts as off the lane, so it changes freely.
    if (!player || !movementController) return false;
    return std::abs(movementController->CurrentLane().centralLanePosition - player->transform()->position().x) < kOnPlayersLane;
}

// Draws again until the lane differs from the current one. From Left a draw of Right still moves
// only to Middle, because the mover takes a single step.
const LanePosition& RandomMovementBehaviour::newTargetLane() const {
    const auto lanes = LanePosition::Lanes();
    const LanePosition* lane = &movementController->CurrentLane();
    while (lane == &movementController->CurrentLane()) lane = lanes[static_cast<std::size_t>(engine::Random::Range(0, 3))];
    return *lane;
}

void RandomMovementBehaviour::CheckLoaded(engine::LoadContext& ctx) const {
    // Written as a test for the valid range so that NaN, which fails both comparisons, is reported
    // too. Both 0 and 1 are accepted.
    if (changeLaneProbabilityOnPlayersLane >= 0.0f && changeLaneProbabilityOnPlayersLane <= 1.0f) return;
    ctx.field += ".changeLaneProbabilityOnPlayersLane";
    ctx.Fail("a chance must lie in 0..1, got " + std::to_string(changeLaneProbabilityOnPlayersLane));
}

BV_REFLECT(RandomMovementBehaviour, engine::Behaviour,
           BV_FIELD(RandomMovementBehaviour, minimunTimeBetweenLaneChanges),
           BV_FIELD(RandomMovementBehaviour, maximunTimeBetweenLaneChanges),
           BV_FIELD(RandomMovementBehaviour, changeLaneProbabilityOnPlayersLane))
