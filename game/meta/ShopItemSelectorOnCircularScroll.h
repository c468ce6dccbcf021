#pragma once

#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/data/Reflect.h"
#include "game/meta/BuyButtonGuiReferences.h"
#include "game/meta/ScrollSelectorController.h"

namespace engine {
class UILabel;
}
namespace Purchases {
class PurchaseInfo;
}
class ShopBannerController;

// The garage's adapter over one catalogue list (vehicles or skins): each slot shows the shop
// model of the entry at its shop place, and under the carousel the centred entry's name, its
// new mark and either its price, its select button or the mark that it is the selection.
class ShopItemSelectorOnCircularScroll : public ScrollSelectorController {
    BV_COMPONENT(ShopItemSelectorOnCircularScroll)
public:
    engine::GameObject* itemSelectedWidget = nullptr;
    engine::GameObject* selectItemButton = nullptr;
    BuyButtonGuiReferences buyButtonReferences;
    engine::UILabel* itemName = nullptr;
    engine::GameObject* newItemSprite = nullptr;
    ShopBannerController* unlockAllItemsController = nullptr;

    int ElementsCount() const override;
    // The saved selection, taken as the shop place the carousel starts on.
    int SelectedElementIndex() const override;
    void OnSelectedElementChanged(CircularScrollElement* slot) override;
    void OnElementChangedIndex(CircularScrollElement* slot) override;
    void InitStartingElements(const std::vector<CircularScrollElement*>& slots) override;

    // The catalogue index of the first entry at that shop place; -1 for none.
    int LookUp(int indexInShop) const;
    // The entry the centred slot shows; -1 for none.
    int SelectedCatalogueIndex() const { return selectedIndex_; }

    void OnEnable() override;
    void OnDisable() override;

protected:
    virtual int EntryCount() const = 0;
    virtual Purchases::PurchaseInfo& EntryAt(int catalogueIndex) const = 0;
    virtual bool IsCurrentSelection(int catalogueIndex) const = 0;
    virtual int SavedSelection() const = 0;
    virtual void RefreshPrices() = 0;
    virtual engine::Event<>& UnlockNotification() const = 0;
    virtual void Purchase(int catalogueIndex) = 0;
    // After the centred entry changed (vehicles tell the upgrade bars).
    virtual void OnEntryCentred(int catalogueIndex) { (void)catalogueIndex; }
    // After a model was put on a slot (skins start their figure's animation).
    virtual void OnModelShown(engine::GameObject* model) { (void)model; }

    // The buy and select buttons: both end in the shop service's buy, which selects an owned entry.
    void Buy();
    void Select();

private:
    void OnUnlocked();
    void OnBannerTransactionFinished(bool success);
    void LayOutButtons(float relative, float absolute);
    void ShowSelected(bool selected);

    int selectedIndex_ = -1;
    int buyingIndex_ = -1;
};
