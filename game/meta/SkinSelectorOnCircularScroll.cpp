/*
 * Connects the shared carousel adapter to the character list: entries, prices and unlock
 * notifications come from PurchasesManager, the current selection and the buying from
 * ShopCharacter. BuyCharacter and SelectCharacter, registered by name, pass through the base's Buy
 * and Select and come back to Purchase here. The manager is used without a null check, so it must
 * exist before the carousel asks for anything; a missing ShopCharacter only means that nothing is
 * selected or bought.
 */
#include "game/meta/SkinSelectorOnCircularScroll.h"

#include "engine/anim/Animator.h"
#include "engine/core/Random.h"
#include "game/core/services/GameData.h"
#include "game/meta/CircularScrollElement.h"
#include "game/meta/PurchasesManager.h"
#include "game/meta/ShopCharacter.h"

namespace {

void PlayShopAtRandomPhase(engine::GameObject* model) {
    // The search includes children, so a single model or a whole slot can be passed in; an object
    // without an animator is skipped.
    engine::Animator* animator = model ? model->GetComponentInChildren<engine::Animator>() : nullptr;
    if (animator) animator->Play("Shop", -1, engine::Random::Range(0.0f, 1.0f));
}

}  // namespace

SkinSelectorOnCircularScroll::SkinSelectorOnCircularScroll() {
    RegisterMethod("BuyCharacter", [this] { BuyCharacter(); });
    RegisterMethod("SelectCharacter", [this] { SelectCharacter(); });
}

int SkinSelectorOnCircularScroll::EntryCount() const {
    return static_cast<int>(Purchases::PurchasesManager::Instance()->Characters().size());
}

Purchases::PurchaseInfo& SkinSelectorOnCircularScroll::EntryAt(int catalogueIndex) const {
    return Purchases::PurchasesManager::Instance()->Characters()[static_cast<std::size_t>(catalogueIndex)];
}

bool SkinSelectorOnCircularScroll::IsCurrentSelection(int catalogueIndex) const {
    const ShopCharacter* shop = ShopCharacter::Instance();
    return shop && shop->GetSelectedSkin() == catalogueIndex;
}

int SkinSelectorOnCircularScroll::SavedSelection() const { return GameData::LoadSelectSkin(); }

void SkinSelectorOnCircularScroll::RefreshPrices() { Purchases::PurchasesManager::Instance()->LoadCharacterPrices(); }

engine::Event<>& SkinSelectorOnCircularScroll::UnlockNotification() const {
    return Purchases::PurchasesManager::Instance()->OnCharacterUnlocked;
}

void SkinSelectorOnCircularScroll::Purchase(int catalogueIndex) {
    Purchases::PurchasesManager& catalogue = *Purchases::PurchasesManager::Instance();
    // The list position is turned into the entry's id and back through the manager, so BuySkin
    // receives the index the manager gives for that id.
    const int index = catalogue.GetCharacterIndex(catalogue.characters[static_cast<std::size_t>(catalogueIndex)].Id());
    if (ShopCharacter* shop = ShopCharacter::Instance()) shop->BuySkin(index);
}

void SkinSelectorOnCircularScroll::OnEntryCentred(int catalogueIndex) {
    // Points at the manager's own entry, not a copy, so it is valid only while that entry stays
    // where it is.
    selectedCharacter = &Purchases::PurchasesManager::Instance()->characters[static_cast<std::size_t>(catalogueIndex)];
}

void SkinSelectorOnCircularScroll::OnModelShown(engine::GameObject* model) { PlayShopAtRandomPhase(model); }

void SkinSelectorOnCircularScroll::InitStartingElements(const std::vector<CircularScrollElement*>& slots) {
    // Covers figures already standing in the slots at the start; models placed later get their
    // phase through OnModelShown.
    for (CircularScrollElement* slot : slots) PlayShopAtRandomPhase(slot->gameObject());
}

void SkinSelectorOnCircularScroll::OnEnable() {
    if (characterSpotLight) characterSpotLight->SetActive(true);
    // The base must still run, as it refreshes the prices and subscribes to the banner; OnDisable
    // undoes that subscription in the same way.
    ShopItemSelectorOnCircularScroll::OnEnable();
}

void SkinSelectorOnCircularScroll::OnDisable() {
    if (characterSpotLight) characterSpotLight->SetActive(false);
    ShopItemSelectorOnCircularScroll::OnDisable();
}

BV_REFLECT(SkinSelectorOnCircularScroll, ShopItemSelectorOnCircularScroll, BV_FIELD(SkinSelectorOnCircularScroll, characterSpotLight))
