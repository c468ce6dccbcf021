/*
 * Turns the carousel's callbacks into views of catalogue entries. A slot carries a shop place,
 * which LookUp converts to a catalogue index; the hooks of the derived class then work with that
 * index and supply the entries, saved selection, prices and purchase. Moving a slot swaps the
 * model under it, while centring one sets selectedIndex_ and redraws the name and buttons. Buy
 * keeps its own buyingIndex_, so an unlock is matched to the entry bought even after the player
 * has scrolled on.
 */
#include "game/meta/ShopItemSelectorOnCircularScroll.h"

#include <memory>

#include "engine/core/Random.h"
#include "engine/ui/UIAnchorPoint.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UISprite.h"
#include "engine/ui/UIWidget.h"
#include "game/core/services/GameData.h"
#include "game/meta/CircularScrollElement.h"
#include "game/meta/PurchaseInfo.h"
#include "game/meta/ShopBannerController.h"

namespace {

void Show(engine::GameObject* go, bool on) {
    if (go) go->SetActive(on);
}

void SetLeftAnchor(engine::UIWidget* widget, float relative, float absolute) {
    if (!widget) return;
    // A widget may have no left anchor yet, so one is made before its values are set.
    if (!widget->leftAnchor) widget->leftAnchor = std::make_shared<engine::UIAnchorPoint>();
    widget->leftAnchor->Set(relative, absolute);
}

// Seen by the camera that sees the slot.
void SetLayer(engine::GameObject* go, int layer) {
    go->layer = layer;
    // Recurses through all descendants. The object must not be null, which holds because
    // OnElementChangedIndex returns first for an entry without a model.
    for (engine::Transform* child : go->transform()->children()) SetLayer(child->gameObject(), layer);
}

engine::UIWidget* WidgetOf(engine::GameObject* go) { return go ? go->GetComponent<engine::UIWidget>() : nullptr; }

}  // namespace

int ShopItemSelectorOnCircularScroll::ElementsCount() const { return EntryCount(); }

int ShopItemSelectorOnCircularScroll::SelectedElementIndex() const { return SavedSelection(); }

int ShopItemSelectorOnCircularScroll::LookUp(int indexInShop) const {
    // Scans in catalogue order: with shop places 2, 0, 1 in the list, looking up place 0 gives
    // catalogue index 1.
    for (int i = 0; i < EntryCount(); ++i)
        if (EntryAt(i).ShopInfo().IndexInShop == indexInShop) return i;
    return -1;
}

void ShopItemSelectorOnCircularScroll::OnElementChangedIndex(CircularScrollElement* slot) {
    const int index = LookUp(slot->Index);
    if (index < 0) return;
    Purchases::ShopInfo& shop = EntryAt(index).ShopInfo();
    engine::GameObject* model = shop.Model();
    engine::Transform* place = slot->transform();
    // Backwards, as each detached child leaves the list.
    for (int i = place->childCount() - 1; i >= 0; --i) {
        engine::Transform* child = place->GetChild(i);
        // The pedestal belongs to the slot and stays; the other children are models left by
        // earlier entries.
        if (child->gameObject()->name == "Pedestal") continue;
        child->gameObject()->SetActive(false);
        // Detached, not destroyed: ShopInfo keeps the model and hands it out again when its entry
        // returns to a slot.
        child->SetParent(nullptr);
    }
    // Checked only after the clearing, so an entry without a model does not leave the previous one
    // standing in the slot.
    if (!model) return;
    model->SetActive(true);
    SetLayer(model, slot->gameObject()->layer);
    model->transform()->SetPosition(place->position());
    model->transform()->SetParent(place, true);
    // Scale and rotation are local to the parent, so they are set after the parenting; this puts
    // the original pose back whichever slot held the model before.
    model->transform()->SetLocalScale(shop.OriginalScale());
    model->transform()->SetLocalEulerAngles(shop.OriginalRotation());
    OnModelShown(model);
}

void ShopItemSelectorOnCircularScroll::InitStartingElements(const std::vector<CircularScrollElement*>& slots) {
    (void)slots;
}

void ShopItemSelectorOnCircularScroll::ShowSelected(bool selected) {
    Show(selectItemButton, !selected);
    Show(itemSelectedWidget, selected);
}

void ShopItemSelectorOnCircularScroll::OnSelectedElementChanged(CircularScrollElement* slot) {
    // With no slot, or a place no entry has, the index becomes -1, and Buy and Select then do
    // nothing.
    selectedIndex_ = slot ? LookUp(slot->Index) : -1;
    if (selectedIndex_ < 0) return;
    Purchases::PurchaseInfo& entry = EntryAt(selectedIndex_);
    if (itemName) itemName->SetText(entry.Name());
    // An owned entry never shows the new mark or a price, whatever IsNew says; a locked one hides
    // both selection widgets and shows its price.
    if (entry.IsUnlocked()) {
        Show(newItemSprite, false);
        buyButtonReferences.HideButton();
        ShowSelected(IsCurrentSelection(selectedIndex_));
    } else {
        Show(newItemSprite, entry.ShopInfo().IsNew);
        Show(selectItemButton, false);
        Show(itemSelectedWidget, false);
        buyButtonReferences.SetPrice(entry.Currency(), entry.PriceText());
    }
    OnEntryCentred(selectedIndex_);
}

void ShopItemSelectorOnCircularScroll::OnEnable() {
    RefreshPrices();
    // Without a banner controller the prices are still refreshed, but the buttons keep the anchors
    // they were set up with.
    if (!unlockAllItemsController) return;
    unlockAllItemsController->OnTransactionFinished.Add(this, &ShopItemSelectorOnCircularScroll::OnBannerTransactionFinished);
    if (unlockAllItemsController->IsBannerAvailable())
        LayOutButtons(0.5f, 0.0f);
    else
        LayOutButtons(0.0f, 30.0f);
}

void ShopItemSelectorOnCircularScroll::OnDisable() {
    if (unlockAllItemsController)
        unlockAllItemsController->OnTransactionFinished.Remove(this, &ShopItemSelectorOnCircularScroll::OnBannerTransactionFinished);
}

void ShopItemSelectorOnCircularScroll::OnBannerTransactionFinished(bool success) {
    // The same anchors OnEnable uses when no banner is available; a failed transaction leaves the
    // layout as it is.
    if (success) LayOutButtons(0.0f, 30.0f);
}

void ShopItemSelectorOnCircularScroll::LayOutButtons(float relative, float absolute) {
    SetLeftAnchor(buyButtonReferences.ButtonSpriteComponent(), relative, absolute);
    SetLeftAnchor(WidgetOf(selectItemButton), relative, absolute);
    SetLeftAnchor(WidgetOf(itemSelectedWidget), relative, absolute);
}

void ShopItemSelectorOnCircularScroll::Buy() {
    if (selectedIndex_ < 0) return;
    buyingIndex_ = selectedIndex_;
    engine::Event<>& unlocked = UnlockNotification();
    // Removing first keeps repeated presses from subscribing this handler twice.
    unlocked.Remove(this, &ShopItemSelectorOnCircularScroll::OnUnlocked);
    unlocked.Add(this, &ShopItemSelectorOnCircularScroll::OnUnlocked);
    // Comes after the subscription, so an unlock raised during the call itself is also heard.
    Purchase(buyingIndex_);
}

// Answers only the purchase this adapter started, and only while that entry is still centred.
void ShopItemSelectorOnCircularScroll::OnUnlocked() {
    const int bought = buyingIndex_;
    // The notification does not say which entry was unlocked, so the bought one is asked. If it is
    // still locked, the subscription and buyingIndex_ stay for a later notification.
    if (bought < 0 || !EntryAt(bought).IsUnlocked()) return;
    UnlockNotification().Remove(this, &ShopItemSelectorOnCircularScroll::OnUnlocked);
    buyingIndex_ = -1;
    // With entry 3 bought and entry 5 now centred, the purchase is closed above but the buttons,
    // which describe entry 5, are left alone.
    if (bought != selectedIndex_) return;
    buyButtonReferences.HideButton();
    ShowSelected(true);
}

void ShopItemSelectorOnCircularScroll::Select() {
    if (selectedIndex_ < 0) return;
    ShowSelected(true);
    Purchase(selectedIndex_);
}

BV_REFLECT(ShopItemSelectorOnCircularScroll, ScrollSelectorController,
           BV_FIELD(ShopItemSelectorOnCircularScroll, itemSelectedWidget),
           BV_FIELD(ShopItemSelectorOnCircularScroll, selectItemButton),
           BV_FIELD(ShopItemSelectorOnCircularScroll, buyButtonReferences),
           BV_FIELD(ShopItemSelectorOnCircularScroll, itemName), BV_FIELD(ShopItemSelectorOnCircularScroll, newItemSprite),
           BV_FIELD(ShopItemSelectorOnCircularScroll, unlockAllItemsController))
