/*
 * Works from one table, kEffects, whose rows pair a template field with the handle of the effect
 * made from it, so making, taking back and checking are loops over the same rows. Awake fills the
 * handles, looks up the extra parts inside the fresh copies, and ends with ResetPool, which hangs
 * the effects under the pool object. Later ResetPool calls bring back effects that have since been
 * moved under other parents. CheckLoaded tests the templates for the same children that Awake
 * later takes by index or by tag.
 */
#include "game/player/CharacterParticlesPool.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/data/Instantiate.h"
#include "engine/data/LoadContext.h"
#include "engine/render/ParticleSystem.h"

namespace {

// The failure text in CheckLoaded spells this tag out again, so a change here must be made there
// too.
constexpr const char* kTextTag = "ParticleChild";

using EffectSlot = engine::Handle<engine::GameObject> CharacterParticlesPool::*;
using TemplateSlot = engine::PrefabRef CharacterParticlesPool::*;

// Holds pointers to members, not addresses, so the table can be constexpr and is applied to a pool
// with this->*. An effect without a row here is not made, taken back or checked, even if its
// fields exist.
struct PooledEffect {
    // CheckLoaded builds the field's name from it: "coin" becomes ".coin_Pref". It must therefore
    // match the template field without its suffix.
    const char* name;
    TemplateSlot source;
    EffectSlot effect;
};

// The order of the pool: made, taken back and listed in this order.
constexpr PooledEffect kEffects[] = {
    {"startNitro", &CharacterParticlesPool::startNitro_Pref, &CharacterParticlesPool::startNitro},
    {"nitro", &CharacterParticlesPool::nitro_Pref, &CharacterParticlesPool::nitro},
    {"sidecrashObstacle", &CharacterParticlesPool::sidecrashObstacle_Pref, &CharacterParticlesPool::sidecrashObstacle},
    {"sidecrashCar", &CharacterParticlesPool::sidecrashCar_Pref, &CharacterParticlesPool::sidecrashCar},
    {"crashNitro", &CharacterParticlesPool::crashNitro_Pref, &CharacterParticlesPool::crashNitro},
    {"coin", &CharacterParticlesPool::coin_Pref, &CharacterParticlesPool::coin},
    {"bill", &CharacterParticlesPool::bill_Pref, &CharacterParticlesPool::bill},
    {"billFall", &CharacterParticlesPool::billFall_Pref, &CharacterParticlesPool::billFall},
    {"item", &CharacterParticlesPool::item_Pref, &CharacterParticlesPool::item},
    {"fallRamp", &CharacterParticlesPool::fallRamp_Pref, &CharacterParticlesPool::fallRamp},
    {"initialSkid", &CharacterParticlesPool::initialSkid_Pref, &CharacterParticlesPool::initialSkid},
    {"shield", &CharacterParticlesPool::shield_Pref, &CharacterParticlesPool::shield},
    {"coinBag", &CharacterParticlesPool::coinBag_Pref, &CharacterParticlesPool::coinBag},
    {"enemyHitCoins", &CharacterParticlesPool::enemyHitCoins_Pref, &CharacterParticlesPool::enemyHitCoins},
    {"enemyXlHitCoins", &CharacterParticlesPool::enemyXlHitCoins_Pref, &CharacterParticlesPool::enemyXlHitCoins},
    {"enemyCoin", &CharacterParticlesPool::enemyCoin_Pref, &CharacterParticlesPool::enemyCoin},
    {"brokenShield", &CharacterParticlesPool::brokenShield_Pref, &CharacterParticlesPool::brokenShield},
    {"temporaryShield", &CharacterParticlesPool::temporaryShield_Pref, &CharacterParticlesPool::temporaryShield},
    {"magnet", &CharacterParticlesPool::magnet_Pref, &CharacterParticlesPool::magnet},
    {"abracadabra", &CharacterParticlesPool::abracadabra_Pref, &CharacterParticlesPool::abracadabra},
};

// Gives null for an index past the last child. The parent must not be null and the index must not
// be negative, as just the upper end is tested.
engine::GameObject* ChildAt(const engine::GameObject* parent, int index) {
    const engine::Transform* t = parent->transform();
    return index < t->childCount() ? t->GetChild(index)->gameObject() : nullptr;
}

// The first child tagged as the crash text; with none tagged, the last child, as a walk
// that keeps each child in turn would leave it.
engine::GameObject* TextPart(const engine::GameObject* crash) {
    // Stays null when the effect has no children at all. With children A, B (tagged) and C the
    // loop stops at B; with no tag among them it runs out and leaves C.
    engine::GameObject* part = nullptr;
    for (int i = 0; i < crash->transform()->childCount(); ++i) {
        part = ChildAt(crash, i);
        if (part->CompareTag(kTextTag)) break;
    }
    return part;
}

}  // namespace

CharacterParticlesPool* CharacterParticlesPool::instance = nullptr;

void CharacterParticlesPool::Awake() {
    // The pool that woke last is the one Instance() returns.
    instance = this;
    const glm::vec3 here = transform()->position();
    for (const PooledEffect& e : kEffects) {
        engine::GameObject* source = (this->*e.source).Get();
        // The copy starts at the pool's position with the template's own local rotation. Without a
        // template the handle becomes null, which the lookups below and resetParticle both accept.
        this->*e.effect = source ? engine::Instantiate(source, here, source->transform()->localRotation()) : nullptr;
    }
    // The parts are taken from the copies, not from the templates, so these lookups have to follow
    // the loop above.
    fallRampSecond = fallRamp ? ChildAt(fallRamp, 0) : nullptr;
    sidecrashCarText = sidecrashCar ? TextPart(sidecrashCar) : nullptr;
    nitroFires.clear();
    if (nitro)
        for (int i = 0; i < nitro->transform()->childCount(); ++i) nitroFires.emplace_back(ChildAt(nitro, i));
    // Instantiate was given no parent, so this call is what puts the new effects under the pool.
    ResetPool();
}

void CharacterParticlesPool::OnDestroy() {
    // If a newer pool woke before this one is destroyed, instance already points at the newer one
    // and must be left alone.
    if (instance == this) instance = nullptr;
}

void CharacterParticlesPool::ResetPool() {
    for (const PooledEffect& e : kEffects) resetParticle(this->*e.effect);
}

void CharacterParticlesPool::resetParticle(engine::GameObject* effect) {
    if (!effect) return;
    engine::Transform* t = effect->transform();
    // Read before SetParent and put back after it, so the effect has the same local rotation under
    // the pool as it had under its former parent, whatever the move does to it.
    const glm::quat rotation = t->localRotation();
    t->SetParent(transform(), true);
    t->SetLocalRotation(rotation);
}

void CharacterParticlesPool::CheckLoaded(engine::LoadContext& ctx) const {
    for (const PooledEffect& e : kEffects) {
        const engine::PrefabRef& source = this->*e.source;
        engine::LoadContext::SubField part(ctx, std::string(".") + e.name + "_Pref");
        if (source.empty()) ctx.Fail("the effect's template must be given");
        const engine::GameObject* root = source.Get();
        // Reports against the template's own path and root name, since the mistake lies in that
        // template and not in the pool's field. The name is empty when there is no root.
        const auto fail = [&](const std::string& what) { ctx.FailIn(source.path(), root ? root->name : "", what); };
        // This has to end the check when root is null, because the child count below reads root
        // without a test.
        if (!root || !root->GetComponent<engine::ParticleSystem>())
            fail("the effect's root needs a ParticleSystem: its duration times the effect");
        const int children = root->transform()->childCount();
        // The row is recognised by its member pointer, so the rule follows the field even if the
        // table is reordered. Two is just the lower limit: Awake stores every child of the nitro
        // effect as a flame.
        if (e.source == &CharacterParticlesPool::nitro_Pref && children < 2)
            fail("the nitro effect needs two flames as its first children");
        if (e.source == &CharacterParticlesPool::fallRamp_Pref && children < 1)
            fail("the fall-ramp effect needs its second part as its first child");
        // TextPart falls back to the last child, so its result must be tested for the tag again.
        // The count is tested first because TextPart gives null for an effect without children.
        if (e.source == &CharacterParticlesPool::sidecrashCar_Pref && !(children > 0 && TextPart(root)->CompareTag(kTextTag)))
            fail("the crash-with-car effect needs a child tagged \"ParticleChild\", its text");
    }
}

// Lists the templates alone; the effect handles and derived parts are filled by Awake and do not
// come from data.
BV_REFLECT(CharacterParticlesPool, engine::Behaviour, BV_FIELD(CharacterParticlesPool, startNitro_Pref),
           BV_FIELD(CharacterParticlesPool, nitro_Pref), BV_FIELD(CharacterParticlesPool, sidecrashObstacle_Pref),
           BV_FIELD(CharacterParticlesPool, sidecrashCar_Pref), BV_FIELD(CharacterParticlesPool, crashNitro_Pref),
           BV_FIELD(CharacterParticlesPool, coin_Pref), BV_FIELD(CharacterParticlesPool, bill_Pref),
           BV_FIELD(CharacterParticlesPool, billFall_Pref), BV_FIELD(CharacterParticlesPool, item_Pref),
           BV_FIELD(CharacterParticlesPool, fallRamp_Pref), BV_FIELD(CharacterParticlesPool, initialSkid_Pref),
           BV_FIELD(CharacterParticlesPool, shield_Pref), BV_FIELD(CharacterParticlesPool, coinBag_Pref),
           BV_FIELD(CharacterParticlesPool, enemyHitCoins_Pref), BV_FIELD(CharacterParticlesPool, enemyXlHitCoins_Pref),
           BV_FIELD(CharacterParticlesPool, enemyCoin_Pref), BV_FIELD(CharacterParticlesPool, brokenShield_Pref),
           BV_FIELD(CharacterParticlesPool, temporaryShield_Pref), BV_FIELD(CharacterParticlesPool, magnet_Pref),
           BV_FIELD(CharacterParticlesPool, abracadabra_Pref))
