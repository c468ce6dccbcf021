/*
 * Shows a car's effects with objects borrowed from the scene's CharacterParticlesPool. Start
 * caches how long the timed effects last, collects the nitro systems and hides everything; when
 * OnPlay fires, SetParticlesForPlayer hangs the pooled objects on this car's anchors. After that
 * the Enable methods place an anchor where needed and activate the object, and a coroutine hides
 * the timed ones again. Nitro and magnet end by switching emission off, not by hiding the object.
 * Without a pool the effects are skipped, with one warning.
 */
#include "game/player/CharacterParticlesController.h"

#include <cmath>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/data/LoadContext.h"
#include "engine/render/ParticleSystem.h"
#include "game/core/GameController.h"
#include "game/player/CharacterParticlesPool.h"
#include "game/player/Controller.h"
#include "game/player/VehicleEffectParts.h"

namespace {

using VehicleEffectParts::MainDuration;
using VehicleEffectParts::OwnSystem;

// Dereferences without a check, so a path that leads here must have passed HasPool first; the init
// and fire helpers rely on Start or SetParticlesForPlayer having done so.
CharacterParticlesPool& Pool() { return *CharacterParticlesPool::Instance(); }

void SetActive(engine::GameObject* effect, bool active) {
    if (effect) effect->SetActive(active);
}

}  // namespace

// Warns once per component, since the effect methods ask this on each call. The flag changes
// inside a const method.
bool CharacterParticlesController::HasPool() const {
    if (CharacterParticlesPool::Instance()) return true;
    if (!warnedNoPool_) engine::Log::Warn("{}: no vehicle effect pool in the scene, so no effects", gameObject()->name);
    warnedNoPool_ = true;
    return false;
}

void CharacterParticlesController::OnEnable() {
    // Subscribes only if the controller exists at this moment; otherwise the next chance is the
    // next enable.
    if (GameController* run = GameController::Instance())
        run->OnPlay.Add(this, &CharacterParticlesController::SetParticlesForPlayer);
}

void CharacterParticlesController::OnDisable() {
    // Must name the same object and method as the Add in OnEnable, or OnPlay would go on calling a
    // disabled component.
    if (GameController* run = GameController::Instance())
        run->OnPlay.Remove(this, &CharacterParticlesController::SetParticlesForPlayer);
}

void CharacterParticlesController::Start() {
    if (!HasPool()) return;
    InitParticles();
}

void CharacterParticlesController::InitParticles() {
    // The durations have to be in place before an effect is shown, because ShowFor and EnableCrash
    // pass on the stored values.
    initDurations();
    initNitroParticleSystem();
    DisableAll();
}

// Covers the effects that end by themselves. Nitro, the shields and the magnet have no duration
// because they stay until another call ends them.
void CharacterParticlesController::initDurations() {
    const CharacterParticlesPool& pool = Pool();
    startNitroDuration = MainDuration(pool.startNitro);
    sidecrashObstacleDuration = MainDuration(pool.sidecrashObstacle);
    sidecrashCarDuration = MainDuration(pool.sidecrashCar);
    crashNitroDuration = MainDuration(pool.crashNitro);
    coinDuration = MainDuration(pool.coin);
    billDuration = MainDuration(pool.bill);
    billFallDuration = MainDuration(pool.billFall);
    itemDuration = MainDuration(pool.item);
    fallRampDuration = MainDuration(pool.fallRamp);
    initialSkidDuration = MainDuration(pool.initialSkid);
    coinBagDuration = MainDuration(pool.coinBag);
    enemyHitCoinsDuration = MainDuration(pool.enemyHitCoins);
    enemyXLHitCoinsDuration = MainDuration(pool.enemyXlHitCoins);
    enemyCoinDuration = MainDuration(pool.enemyCoin);
}

void CharacterParticlesController::initNitroParticleSystem() {
    // EnableNitro, DisableNitro and IsNitroActive all work on this list; it stays empty when Start
    // found no pool.
    nitroParticles = VehicleEffectParts::SilencedNitroSystems(Pool().nitro);
}

// The objects are shared, so this takes them over from whatever they hung on before. Effects or
// anchors that are not set are skipped one by one.
void CharacterParticlesController::SetParticlesForPlayer() {
    if (!HasPool()) return;
    CharacterParticlesPool& pool = Pool();
    setParticlePosition(pool.startNitro, startNitroPosition);
    setParticlePosition(pool.nitro, nitroPosition);
    setParticlePosition(pool.sidecrashObstacle, sidecrashObstaclePosition);
    setParticlePosition(pool.sidecrashCar, sidecrashCarPosition);
    setParticlePosition(pool.crashNitro, crashNitroPosition);
    setParticlePosition(pool.coin, coinPosition);
    setParticlePosition(pool.bill, billPosition);
    setParticlePosition(pool.billFall, billFallPosition);
    setParticlePosition(pool.item, itemPosition);
    setParticlePosition(pool.fallRamp, fallRampPosition);
    setParticlePosition(pool.initialSkid, initialSkidPosition);
    setParticlePosition(pool.shield, shieldPosition);
    setParticlePosition(pool.coinBag, coinBagPosition);
    setParticlePosition(pool.enemyHitCoins, enemyHitCoinsPosition);
    setParticlePosition(pool.enemyXlHitCoins, enemyXlHitCoinsPosition);
    setParticlePosition(pool.enemyCoin, enemyCoinPosition);
    setParticlePosition(pool.brokenShield, brokenShieldPosition);
    setParticlePosition(pool.temporaryShield, temporaryShieldPosition);
    setParticlePosition(pool.magnet, magnetPosition);
    // Comes last because the bike case reads the world position of the nitro effect, which is
    // right only after that effect hangs on its anchor.
    setFirePosition();
}

void CharacterParticlesController::setParticlePosition(engine::GameObject* effect, engine::Transform* anchor) {
    if (!effect || !anchor) return;
    engine::Transform* t = effect->transform();
    // Saved before the reparenting, which may change it, and put back as a local rotation: an
    // effect turned 90 degrees under its old parent is turned 90 degrees relative to the anchor.
    // Position and scale are reset instead.
    const glm::quat rotation = t->localRotation();
    t->SetParent(anchor, true);
    t->SetLocalPosition(glm::vec3(0.0f));
    t->SetLocalRotation(rotation);
    t->SetLocalScale(glm::vec3(1.0f));
}

void CharacterParticlesController::setFirePosition() {
    const CharacterParticlesPool& pool = Pool();
    // Works on a pair of flames; with fewer than two, or without the nitro effect, they stay where
    // they are.
    if (!nitroFirePosition || pool.nitroFires.size() < 2 || !pool.nitro) return;
    const glm::vec3 f = nitroFirePosition->position();
    engine::GameObject* first = pool.nitroFires[0];
    engine::GameObject* second = pool.nitroFires[1];
    if (!first || !second) return;
    if (isBike) {
        // On a bike both flames share one spot: height and depth come from the fire anchor, the
        // sideways position from the nitro effect.
        const glm::vec3 both{pool.nitro->transform()->position().x, f.y, f.z};
        first->transform()->SetPosition(both);
        second->transform()->SetPosition(both);
    } else {
        first->transform()->SetPosition(f);
        // Mirrors the first flame across world x = 0: an anchor at 0.4 puts the flames at 0.4 and
        // -0.4.
        second->transform()->SetPosition({-f.x, f.y, f.z});
    }
}

void CharacterParticlesController::DisableAll() {
    if (!HasPool()) return;
    CharacterParticlesPool& pool = Pool();
    for (engine::GameObject* effect :
         {pool.startNitro.get(), pool.nitro.get(), pool.sidecrashObstacle.get(), pool.sidecrashCar.get(),
          pool.crashNitro.get(), pool.coin.get(), pool.bill.get(), pool.billFall.get(), pool.item.get(),
          pool.fallRamp.get(), pool.initialSkid.get(), pool.shield.get(), pool.coinBag.get(), pool.enemyHitCoins.get(),
          pool.enemyXlHitCoins.get(), pool.enemyCoin.get(), pool.brokenShield.get(), pool.temporaryShield.get()})
        SetActive(effect, false);
    // The magnet is missing from the list above on purpose of its emission switch: its object
    // keeps its active state and only stops emitting.
    engine::ParticleSystem* magnet = OwnSystem(pool.magnet);
    // Points into the particle system, so it is valid only as long as that system lives; each
    // DisableAll call looks it up again.
    magnetEmission = magnet ? &magnet->emission : nullptr;
    if (magnetEmission) magnetEmission->enabled = false;
}

// The handle is taken by value because the coroutine outlives the call; a reference to the
// caller's temporary would dangle after the wait.
engine::Task CharacterParticlesController::DisableParticle(engine::Handle<engine::GameObject> effect, float duration) {
    co_await engine::WaitForSeconds{duration};
    SetActive(effect, false);
}

// For effects that end by themselves. A missing effect starts no timer.
void CharacterParticlesController::ShowFor(engine::GameObject* effect, float duration) {
    if (!effect) return;
    effect->SetActive(true);
    StartCoroutine(DisableParticle(engine::Handle<engine::GameObject>(effect), duration));
}

// Moves the anchor and not the effect: the effect hangs at the anchor's local zero and goes along.
void CharacterParticlesController::MoveAnchor(engine::Transform* anchor, const glm::vec3& world) {
    if (anchor) anchor->SetPosition(world);
}

// --- nitro -------------------------------------------------------------------------------

void CharacterParticlesController::EnableStartNitro() {
    if (HasPool()) ShowFor(Pool().startNitro, startNitroDuration);
}

void CharacterParticlesController::EnableNitro() {
    if (!HasPool()) return;
    // Both switches are needed: DisableAll turns the object off, while DisableNitro turns off only
    // the emission.
    SetActive(Pool().nitro, true);
    for (engine::ParticleSystem* system : nitroParticles) system->emission.enabled = true;
}

// Stops new particles while those already in the air live out their time, since the object stays
// active. Needs no pool check, because the list is empty without one.
void CharacterParticlesController::DisableNitro() {
    for (engine::ParticleSystem* system : nitroParticles) system->emission.enabled = false;
}

bool CharacterParticlesController::IsNitroActive() const {
    // The first system speaks for all, as enabling and disabling treat the whole list alike. An
    // empty list counts as inactive.
    return !nitroParticles.empty() && nitroParticles.front()->emission.enabled;
}

// Leaves the emission flags alone, so IsNitroActive gives the same answer during a pause.
void CharacterParticlesController::PauseNitro() {
    if (!HasPool()) return;
    if (engine::ParticleSystem* own = OwnSystem(Pool().nitro)) own->Pause();
}

void CharacterParticlesController::ResumeNitro() {
    if (!HasPool()) return;
    if (engine::ParticleSystem* own = OwnSystem(Pool().nitro)) own->Play();
}

// --- shields and magnet --------------------------------------------------------------------

void CharacterParticlesController::EnableShield() {
    if (!HasPool()) return;
    // The whole and the broken shield are swapped as a pair, here and in DisableShield, so these
    // two methods never leave both showing.
    SetActive(Pool().shield, true);
    SetActive(Pool().brokenShield, false);
}

void CharacterParticlesController::DisableShield() {
    if (!HasPool()) return;
    SetActive(Pool().shield, false);
    // Has no timer: the broken shield stays until EnableShield or DisableAll hides it.
    SetActive(Pool().brokenShield, true);
}

void CharacterParticlesController::EnableTemporaryShield() {
    if (HasPool()) SetActive(Pool().temporaryShield, true);
}

void CharacterParticlesController::DisableTemporaryShield() {
    if (HasPool()) SetActive(Pool().temporaryShield, false);
}

void CharacterParticlesController::EnableMagnet() {
    if (!HasPool()) return;
    SetActive(Pool().magnet, true);
    // Undoes the emission switch of DisableAll and DisableMagnet; activating the object alone
    // would not bring the particles back.
    if (engine::ParticleSystem* own = OwnSystem(Pool().magnet)) own->emission.enabled = true;
}

void CharacterParticlesController::DisableMagnet() {
    if (!HasPool()) return;
    if (engine::ParticleSystem* own = OwnSystem(Pool().magnet)) own->emission.enabled = false;
}

// --- pickups and landings -------------------------------------------------------------------

void CharacterParticlesController::EnableCoin(const glm::vec3& position) {
    if (!HasPool()) return;
    // On a ramp the pickup position is ignored and the anchor takes the fixed local offset
    // coinPosRamp. Otherwise the anchor goes to the pickup, raised by coinY: a pickup at height
    // 0.5 with coinY 1 shows at 1.5. A missing Controller counts as no ramp.
    const Controller* car = GetComponentInParent<Controller>();
    if (car && car->IsRamp()) {
        if (coinPosition) coinPosition->SetLocalPosition(coinPosRamp);
    } else {
        MoveAnchor(coinPosition, {position.x, position.y + coinY, position.z});
    }
    ShowFor(Pool().coin, coinDuration);
}

void CharacterParticlesController::EnableBill(const glm::vec3& position) {
    if (!HasPool()) return;
    MoveAnchor(billPosition, {position.x, position.y + billY, position.z});
    ShowFor(Pool().bill, billDuration);
}

void CharacterParticlesController::EnableItem(const glm::vec3& position) {
    if (!HasPool()) return;
    // Unlike the coin and bill offsets, itemY is added to z, and the anchor keeps its own height:
    // a pickup at z 20 with itemY 2 shows at z 22. The null check is needed here because the
    // anchor is read before MoveAnchor could test it.
    if (itemPosition) MoveAnchor(itemPosition, {position.x, itemPosition->position().y, position.z + itemY});
    ShowFor(Pool().item, itemDuration);
}

void CharacterParticlesController::EnableCoinBag(const glm::vec3& position) {
    if (!HasPool()) return;
    MoveAnchor(coinBagPosition, {position.x, position.y + coinBagY, position.z});
    ShowFor(Pool().coinBag, coinBagDuration);
}

void CharacterParticlesController::EnableEnemyCoin(const glm::vec3& position) {
    if (!HasPool()) return;
    // Placed exactly at the given point, with no lift.
    MoveAnchor(enemyCoinPosition, position);
    ShowFor(Pool().enemyCoin, enemyCoinDuration);
}

void CharacterParticlesController::EnableBillFall() {
    if (HasPool()) ShowFor(Pool().billFall, billFallDuration);
}

void CharacterParticlesController::EnableFallRamp() {
    if (!HasPool()) return;
    // Chosen on each landing, so a pool last used by a bike shows the second effect again for a
    // car.
    SetActive(Pool().fallRampSecond, !isBike);
    ShowFor(Pool().fallRamp, fallRampDuration);
}

void CharacterParticlesController::EnableInitialSkid() {
    if (HasPool()) ShowFor(Pool().initialSkid, initialSkidDuration);
}

void CharacterParticlesController::EnableEnemyHitCoins() {
    if (HasPool()) ShowFor(Pool().enemyHitCoins, enemyHitCoinsDuration);
}

void CharacterParticlesController::EnableEnemyXLHitGetCoins() {
    if (HasPool()) ShowFor(Pool().enemyXlHitCoins, enemyXLHitCoinsDuration);
}

// --- crashes ----------------------------------------------------------------------------------

void CharacterParticlesController::EnableCrash(const glm::vec3& obstaclePosition, bool frontCrash,
                                               bool sideCrashWithCar, bool nitroActive) {
    if (!HasPool()) return;
    CharacterParticlesPool& pool = Pool();
    engine::GameObject* shown = nullptr;
    float duration = 0.0f;
    // Nitro outranks the other two flags, and a side crash with a car outranks frontCrash. The
    // nitro effect needs no placing, as it stays on the anchor it got when play began.
    if (nitroActive) {
        enableCrash(shown = pool.crashNitro);
        duration = crashNitroDuration;
    } else if (sideCrashWithCar) {
        setCrashPosition(sidecrashCarPosition, pool.sidecrashCarText, obstaclePosition);
        enableCrash(shown = pool.sidecrashCar);
        duration = sidecrashCarDuration;
    } else {
        // Front and side crashes share one effect, so it is hung on the right anchor every time;
        // the crash before may have left it on the other one.
        engine::Transform* anchor = frontCrash ? frontObstaclePosition : sidecrashObstaclePosition;
        setParticlePosition(pool.sidecrashObstacle, anchor);
        enableCrash(shown = pool.sidecrashObstacle);
        // Only a side crash has a side to pick. Moving the anchor after activation still works,
        // since the effect is its child by now.
        if (!frontCrash) setCrashPosition(anchor, nullptr, obstaclePosition);
        duration = sidecrashObstacleDuration;
    }
    // Started after enableCrash, which may stop the stored timer; in the other order it could stop
    // the new one.
    if (shown) crashTask = StartCoroutine(DisableParticle(engine::Handle<engine::GameObject>(shown), duration));
}

// The stored crash timer is the last one of any kind, so restarting one crash effect may
// leave another shown until it is restarted or everything is hidden.
void CharacterParticlesController::enableCrash(engine::GameObject* effect) {
    if (!effect) return;
    // Switching off and on restarts an effect that is still showing. Its old timer has to stop
    // first: with a duration of 1 s and crashes at 0 and 0.6 s, it would hide the second crash at
    // 1 s instead of 1.6 s.
    if (effect->activeSelf()) {
        StopCoroutine(crashTask);
        effect->SetActive(false);
    }
    effect->SetActive(true);
}

void CharacterParticlesController::setCrashPosition(engine::Transform* anchor, engine::GameObject* text,
                                                    const glm::vec3& obstaclePosition) {
    if (!anchor) return;
    // The side comes from world x, and an obstacle level with the car counts as the positive side.
    const float side = obstaclePosition.x - transform()->position().x >= 0.0f ? 1.0f : -1.0f;
    const glm::vec3 local = anchor->localPosition();
    // Taking the absolute value first makes repeated calls independent of the last side: with a
    // local x of -0.8 and the car at x 1, an obstacle at 2 gives 0.8 and one at 0 gives -0.8.
    anchor->SetLocalPosition({std::abs(local.x) * side, local.y, local.z});
    if (!text) return;
    const glm::vec3 textLocal = text->transform()->localPosition();
    // Read back after the move above, so the text follows the side just chosen. An anchor at local
    // x 0 gives the positive side.
    const float textSide = anchor->localPosition().x >= 0.0f ? 1.0f : -1.0f;
    // The distance comes from sidecrashCarTextPosition and replaces the text's own x; height and
    // depth are kept.
    text->transform()->SetLocalPosition({sidecrashCarTextPosition * textSide, textLocal.y, textLocal.z});
}

// The effect methods skip a missing anchor quietly, so this is where one is reported. The table
// also holds frontObstaclePosition and nitroFirePosition, which SetParticlesForPlayer does not
// pass to setParticlePosition.
void CharacterParticlesController::CheckLoaded(engine::LoadContext& ctx) const {
    const std::pair<const char*, engine::Transform*> anchors[] = {
        {"startNitroPosition", startNitroPosition},
        {"nitroPosition", nitroPosition},
        {"nitroFirePosition", nitroFirePosition},
        {"sidecrashObstaclePosition", sidecrashObstaclePosition},
        {"frontObstaclePosition", frontObstaclePosition},
        {"sidecrashCarPosition", sidecrashCarPosition},
        {"crashNitroPosition", crashNitroPosition},
        {"coinPosition", coinPosition},
        {"billPosition", billPosition},
        {"billFallPosition", billFallPosition},
        {"itemPosition", itemPosition},
        {"fallRampPosition", fallRampPosition},
        {"initialSkidPosition", initialSkidPosition},
        {"coinBagPosition", coinBagPosition},
        {"enemyCoinPosition", enemyCoinPosition},
        {"enemyHitCoinsPosition", enemyHitCoinsPosition},
        {"enemyXlHitCoinsPosition", enemyXlHitCoinsPosition},
        {"brokenShieldPosition", brokenShieldPosition},
        {"magnetPosition", magnetPosition},
        {"shieldPosition", shieldPosition},
        {"temporaryShieldPosition", temporaryShieldPosition},
    };
    for (const auto& [name, anchor] : anchors) {
        if (anchor) continue;
        // The path grows only for a missing anchor, so the message names that one.
        ctx.field += std::string(".") + name;
        ctx.Fail("the anchor must be set: the pooled effect hangs there");
    }
}

// Shortens the list below, which also carries the offsets and isBike. A new anchor belongs both
// here and in the CheckLoaded table, or its absence goes unreported.
#define BV_ANCHOR(member) BV_FIELD(CharacterParticlesController, member)
BV_REFLECT(CharacterParticlesController, engine::Behaviour, BV_ANCHOR(startNitroPosition), BV_ANCHOR(nitroPosition),
           BV_ANCHOR(nitroFirePosition), BV_ANCHOR(sidecrashObstaclePosition), BV_ANCHOR(frontObstaclePosition),
           BV_ANCHOR(sidecrashCarPosition), BV_ANCHOR(crashNitroPosition), BV_ANCHOR(coinPosition),
           BV_ANCHOR(billPosition), BV_ANCHOR(billFallPosition), BV_ANCHOR(itemPosition), BV_ANCHOR(fallRampPosition),
           BV_ANCHOR(initialSkidPosition), BV_ANCHOR(coinBagPosition), BV_ANCHOR(enemyCoinPosition),
           BV_ANCHOR(enemyHitCoinsPosition), BV_ANCHOR(enemyXlHitCoinsPosition), BV_ANCHOR(brokenShieldPosition),
           BV_ANCHOR(magnetPosition), BV_ANCHOR(shieldPosition), BV_ANCHOR(temporaryShieldPosition),
           BV_ANCHOR(coinY), BV_ANCHOR(billY), BV_ANCHOR(itemY), BV_ANCHOR(coinBagY),
           BV_ANCHOR(sidecrashCarTextPosition), BV_ANCHOR(coinPosRamp), BV_ANCHOR(isBike))
#undef BV_ANCHOR
