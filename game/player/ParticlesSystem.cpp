/*
 * Shows, places and hides a vehicle's effect objects. Start measures how long each timed effect
 * lasts, and the Enable methods then show an effect and start a coroutine that hides it after that
 * time. Crash effects go through one coroutine registered by name, so a new crash can cancel a
 * pending hiding. Nitro works differently: its object stays active and only the emission of its
 * systems is switched. Start has to run before the effects are used, since until then the
 * durations are 0 and the nitro list is empty.
 */
#include "game/player/ParticlesSystem.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/ParticleSystem.h"
#include "game/player/Controller.h"
#include "game/player/VehicleEffectParts.h"

namespace {

void SetActive(engine::GameObject* effect, bool active) {
    if (effect) effect->SetActive(active);
}

void SetLocal(engine::GameObject* effect, const glm::vec3& local) {
    if (effect) effect->transform()->SetLocalPosition(local);
}

glm::vec3 MirroredX(const glm::vec3& v) { return {-v.x, v.y, v.z}; }

}  // namespace

ParticlesSystem::ParticlesSystem() {
    // Registered by name because crash hidings are started and stopped through that name. The
    // other timed effects start their coroutine directly and are not reached by that stop.
    RegisterTask<int>("DisableCrash", [this](int crashType) { return DisableCrash(crashType); });
}

void ParticlesSystem::Start() { InitParticles(); }

void ParticlesSystem::InitParticles() {
    // Each effect is paired with the address of its duration member, so the loop below writes the
    // measured time straight into the field that the Enable methods read.
    const std::pair<engine::GameObject*, float*> timed[] = {
        {startNitro, &startNitroDuration}, {crash, &crashDuration},
        {crashSideCar, &crashSideCarDuration}, {crashNitro, &crashNitroDuration},
        {coin, &coinDuration},             {bill, &billDuration},
        {billFall, &billFallDuration},     {item, &itemDuration},
        {fallRamp, &fallRampDuration},     {derrapeInicial, &derrapeInicialDuration},
        {coinBag, &coinBagDuration},       {coinEnemy, &coinEnemyDuration},
    };
    for (const auto& [effect, duration] : timed) {
        // An absent effect keeps its initial duration of 0.
        if (!effect) continue;
        *duration = VehicleEffectParts::MainDuration(effect);
        effect->SetActive(false);
    }
    // Nitro is silenced by its emission, not hidden: whether the object itself is active stays as
    // it was.
    nitroParticles = VehicleEffectParts::SilencedNitroSystems(nitro);
    SetActive(shield, false);
}

// The effect is held by a handle during the wait and turned into a pointer only afterwards, where
// SetActive accepts null.
engine::Task ParticlesSystem::DisableParticle(engine::Handle<engine::GameObject> effect, float duration) {
    co_await engine::WaitForSeconds{duration};
    SetActive(effect, false);
}

void ParticlesSystem::ShowTimed(engine::GameObject* effect, float duration) {
    if (!effect) return;
    effect->SetActive(true);
    StartCoroutine(DisableParticle(engine::Handle<engine::GameObject>(effect), duration));
}

// The effect is moved before it is activated, so it does not appear at its previous place first.
void ParticlesSystem::ShowTimedAt(engine::GameObject* effect, float duration, const glm::vec3& world) {
    if (!effect) return;
    effect->transform()->SetPosition(world);
    ShowTimed(effect, duration);
}

// --- nitro and shield ------------------------------------------------------------------------

void ParticlesSystem::EnableStartNitro() { ShowTimed(startNitro, startNitroDuration); }

// Activating the object alone would not be enough, as Start leaves the emission off. The
// activation is still needed because DisableAll hides the whole object.
void ParticlesSystem::EnableNitro() {
    if (!nitro) return;
    nitro->SetActive(true);
    for (engine::ParticleSystem* system : nitroParticles) system->emission.enabled = true;
}

// Only the emission stops. The object stays active, so particles already in the air can live out
// their time.
void ParticlesSystem::DisableNitro() {
    if (!nitro) return;
    for (engine::ParticleSystem* system : nitroParticles) system->emission.enabled = false;
}

// The first system speaks for the whole list, since EnableNitro and DisableNitro switch all of
// them together. An empty list counts as not active.
bool ParticlesSystem::IsNitroActive() const {
    return !nitroParticles.empty() && nitroParticles.front()->emission.enabled;
}

// Pausing leaves the emission flags alone, so IsNitroActive gives the same answer during a pause
// as before it.
void ParticlesSystem::PauseNitro() {
    if (engine::ParticleSystem* own = VehicleEffectParts::OwnSystem(nitro)) own->Pause();
}

void ParticlesSystem::ResumeNitro() {
    if (engine::ParticleSystem* own = VehicleEffectParts::OwnSystem(nitro)) own->Play();
}

void ParticlesSystem::EnableShield() { SetActive(shield, true); }

void ParticlesSystem::DisableShield() { SetActive(shield, false); }

// --- timed effects ---------------------------------------------------------------------------

void ParticlesSystem::EnableCoin(const glm::vec3& position) {
    // Checked here as well as in ShowTimed, because the ramp branch uses the coin's transform
    // before calling it.
    if (!coin) return;
    const Controller* car = GetComponent<Controller>();
    if (car && car->IsRamp()) {
        // A local position keeps the effect at a fixed offset from its parent on the ramp, and the
        // pickup position is ignored.
        coin->transform()->SetLocalPosition(coinPosRamp);
        ShowTimed(coin, coinDuration);
    } else {
        // Off the ramp the effect is placed in world space and raised by coinY: with the default
        // 0.1, a coin at height 2 shows it at 2.1.
        ShowTimedAt(coin, coinDuration, {position.x, position.y + coinY, position.z});
    }
}

void ParticlesSystem::EnableCoinBag(const glm::vec3& position) {
    ShowTimedAt(coinBag, coinBagDuration, {position.x, position.y + coinBagY, position.z});
}

void ParticlesSystem::EnableCoinEnemy(const glm::vec3& position) { ShowTimedAt(coinEnemy, coinEnemyDuration, position); }

void ParticlesSystem::EnableBill(const glm::vec3& position) {
    ShowTimedAt(bill, billDuration, {position.x, position.y + billY, position.z});
}

// The effect takes x from the pickup but keeps its own current height. itemY is added along z:
// with the default 1.5, a pickup at z 40 puts the effect at z 41.5. Reading that height is why
// null is checked before ShowTimedAt.
void ParticlesSystem::EnableItem(const glm::vec3& position) {
    if (!item) return;
    ShowTimedAt(item, itemDuration, {position.x, item->transform()->position().y, position.z + itemY});
}

void ParticlesSystem::EnableBillFall() { ShowTimed(billFall, billFallDuration); }

void ParticlesSystem::EnableFallRamp() { ShowTimed(fallRamp, fallRampDuration); }

void ParticlesSystem::EnableDerrapeInicial() { ShowTimed(derrapeInicial, derrapeInicialDuration); }

// --- crashes ---------------------------------------------------------------------------------

void ParticlesSystem::EnableCrash(const glm::vec3& obstaclePosition, bool frontCrash, bool sideCrashWithCar,
                                  bool nitroActive) {
    // Nitro takes precedence over a side crash with a car, and that over any other crash. The type
    // is settled by the kind of crash alone, even when the matching effect is absent.
    int crashType = kCrashObstacle;
    if (nitroActive) {
        crashType = kCrashNitro;
        if (crashNitro) {
            RestartCrash(crashNitro);
            SetLocal(crashNitro, crashNitroPos);
        }
    } else if (sideCrashWithCar) {
        crashType = kCrashSideCar;
        if (crashSideCar) {
            RestartCrash(crashSideCar);
            PlaceBySide(crashSideCar, crashSideCarPos, crashSideCarText, crashSideCarPosText, obstaclePosition);
        }
    } else if (crash) {
        RestartCrash(crash);
        // A front crash has one fixed place. Any other crash is placed left or right, depending on
        // where the obstacle is.
        if (frontCrash)
            SetLocal(crash, crashFrontPos);
        else
            PlaceBySide(crash, crashSidePos, crashText, crashPosText, obstaclePosition);
    }
    // Started even when the effect is absent; the coroutine then waits for its duration and hides
    // nothing.
    StartCoroutine("DisableCrash", crashType);
}

// Callers pass a non-null effect. Switching it off and on makes it start afresh, and the pending
// hiding must go first or it would cut the new showing short: with a 1 s duration and crashes at 0
// s and 0.6 s, the effect would vanish at 1 s instead of 1.6 s.
void ParticlesSystem::RestartCrash(engine::GameObject* effect) {
    if (effect->activeSelf()) {
        StopCoroutine("DisableCrash");
        effect->SetActive(false);
    }
    effect->SetActive(true);
}

void ParticlesSystem::PlaceBySide(engine::GameObject* effect, const glm::vec3& at, engine::GameObject* text,
                                  const glm::vec3& textAt, const glm::vec3& obstaclePosition) {
    const float ownX = transform()->localPosition().x;
    // With equal x there is no side to choose, so the effect keeps the place it had.
    if (obstaclePosition.x == ownX) return;
    // The configured offsets apply as they are on the positive side and with x negated on the
    // other: for an offset of (1.2, 0, 0), own x 0 and an obstacle at x -3, the effect goes to
    // (-1.2, 0, 0).
    const bool positiveSide = obstaclePosition.x > ownX;
    SetLocal(effect, positiveSide ? at : MirroredX(at));
    SetLocal(text, positiveSide ? textAt : MirroredX(textAt));
}

engine::Task ParticlesSystem::DisableCrash(int crashType) {
    // Indexed by crash type, so the rows must stay in the order of the CrashType values: nitro 0,
    // side car 1, obstacle 2.
    const std::pair<engine::GameObject*, float> byType[] = {
        {crashNitro, crashNitroDuration}, {crashSideCar, crashSideCarDuration}, {crash, crashDuration}};
    const auto [effect, duration] = byType[crashType];
    // The pointer is turned into a handle before the wait, for the same reason as in
    // DisableParticle.
    const engine::Handle<engine::GameObject> shown(effect);
    co_await engine::WaitForSeconds{duration};
    SetActive(shown, false);
}

// Hides the objects without touching nitro emission or pending coroutines, so IsNitroActive does
// not change here. The two crash texts are not in the list.
void ParticlesSystem::DisableAll() {
    for (engine::GameObject* effect : {startNitro, nitro, crashSideCar, crashNitro, crash, coin, bill, billFall, item,
                                       fallRamp, derrapeInicial, shield, coinBag, coinEnemy})
        SetActive(effect, false);
}

// Shortens the field list below. The durations and the nitro systems are left out because Start
// works them out from the effects.
#define BV_EFFECT(member) BV_FIELD(ParticlesSystem, member)
BV_REFLECT(ParticlesSystem, engine::Behaviour, BV_EFFECT(startNitro), BV_EFFECT(nitro), BV_EFFECT(crash),
           BV_EFFECT(crashText), BV_EFFECT(crashSideCar), BV_EFFECT(crashSideCarText), BV_EFFECT(crashNitro),
           BV_EFFECT(coin), BV_EFFECT(bill), BV_EFFECT(billFall), BV_EFFECT(item), BV_EFFECT(fallRamp),
           BV_EFFECT(derrapeInicial), BV_EFFECT(shield), BV_EFFECT(coinBag), BV_EFFECT(coinEnemy),
           BV_EFFECT(crashSidePos), BV_EFFECT(crashPosText), BV_EFFECT(crashSideCarPos),
           BV_EFFECT(crashSideCarPosText), BV_EFFECT(crashNitroPos), BV_EFFECT(crashFrontPos), BV_EFFECT(coinY),
           BV_EFFECT(coinPosRamp), BV_EFFECT(billY), BV_EFFECT(itemY), BV_EFFECT(coinBagY))
#undef BV_EFFECT
