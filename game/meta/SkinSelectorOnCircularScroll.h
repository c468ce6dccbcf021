#pragma once

#include "engine/data/Reflect.h"
#include "game/meta/ShopItemSelectorOnCircularScroll.h"

namespace Purchases {
class CharacterData;
}

// The garage's skin carousel adapter: figures in each skin's texture, each at its own phase
// of the "Shop" animation, under a spot light shown with the carousel.
class SkinSelectorOnCircularScroll : public ShopItemSelectorOnCircularScroll {
    BV_COMPONENT(SkinSelectorOnCircularScroll)
public:
    engine::GameObject* characterSpotLight = nullptr;
    Purchases::CharacterData* selectedCharacter = nullptr;

    SkinSelectorOnCircularScroll();

    void BuyCharacter() { Buy(); }
    void SelectCharacter() { Select(); }
    void InitStartingElements(const std::vector<CircularScrollElement*>& slots) override;
    void OnEnable() override;
    void OnDisable() override;

protected:
    int EntryCount() const override;
    Purchases::PurchaseInfo& EntryAt(int catalogueIndex) const override;
    bool IsCurrentSelection(int catalogueIndex) const override;
    int SavedSelection() const override;
    void RefreshPrices() override;
    engine::Event<>& UnlockNotification() const override;
    void Purchase(int catalogueIndex) override;
    void OnEntryCentred(int catalogueIndex) override;
    void OnModelShown(engine::GameObject* model) override;
};
