/*
 * Opens the panel named by --panel, once, after the home panel has come up. A single table maps
 * names to the GUIController calls that lead there; Known and Names read the same table, so the
 * command line check and its error text agree with what can be opened. AfterFrame is called after
 * each frame and waits until the interface is ready.
 */
#include "app/PanelOpener.h"

#include <algorithm>
#include <functional>
#include <map>

#include "engine/core/Log.h"
#include "game/meta/PurchasesManager.h"
#include "game/meta/ShopCharacter.h"
#include "game/ui/GUIController.h"

namespace app {

namespace {

// Takes the first vehicle in list order that is still locked and priced in coins, and passes its
// index to the shop. If there is none, it only logs a warning.
void BuyFirstLockedCoinVehicle(GUIController&) {
    ShopCharacter* shop = ShopCharacter::Instance();
    const auto& vehicles = Purchases::PurchasesManager::Instance()->Vehicles();
    for (int i = 0; i < static_cast<int>(vehicles.size()); ++i) {
        const auto& entry = vehicles[static_cast<std::size_t>(i)];
        if (!entry.IsUnlocked() && entry.Currency() == Purchases::CurrencyType::Coin) {
            shop->BuyCar(i);
            return;
        }
    }
    engine::Log::Warn("--panel BuyDialog: every coin vehicle is owned; no dialog to show");
}

using Opener = std::function<void(GUIController&)>;

// Built on first use and kept for the program's life. The keys view string literals, so they stay
// valid. Panels inside another one need their parent opened first, which is why many entries make
// two calls.
const std::map<std::string_view, Opener>& Openers() {
    static const std::map<std::string_view, Opener> openers = {
        {"HomeScreen", [](GUIController& gui) { gui.OpenPanelIni(); }},
        {"PlayerCars", [](GUIController& gui) { gui.OpenPanelPlayer(); }},
        {"PlayerSkins", [](GUIController& gui) { gui.OpenPanelPlayer(); gui.OpenPanelSkin(); }},
        {"PlayerUpgrades", [](GUIController& gui) { gui.OpenPanelPlayer(); gui.OpenPanelOffers(); }},
        {"ShopCoinsPacks", [](GUIController& gui) { gui.OpenPanelShop(); gui.OpenPanelCoins(); }},
        {"ShopBillsPacks", [](GUIController& gui) { gui.OpenPanelShop(); gui.OpenPanelBills(); }},
        {"ShopConsumables", [](GUIController& gui) { gui.OpenPanelShop(); gui.OpenPanelBuyConsum(); }},
        {"ShopBox", [](GUIController& gui) { gui.OpenPanelShop(); gui.OpenPanelBuyBox(); }},
        {"ScoreMultiplierMissions", [](GUIController& gui) { gui.OpenPanelMission(); gui.OpenPanelMissionGP(); }},
        {"DailyMission", [](GUIController& gui) { gui.OpenPanelMission(); gui.OpenPanelMissionDaily(); }},
        {"WeeklyMissions", [](GUIController& gui) { gui.OpenPanelMission(); gui.OpenPanelMissionCollect(); }},
        {"Options", [](GUIController& gui) { gui.OpenPanelOptions(); }},
        {"News", [](GUIController& gui) { if (gui.panelNews) gui.panelNews->SetActive(true); gui.EnableBlur(); }},
        {"Waiting", [](GUIController& gui) { gui.OpenPanelWait(); }},
        {"BuyDialog", BuyFirstLockedCoinVehicle},
    };
    return openers;
}

}  // namespace

const std::vector<std::string_view>& PanelOpener::Names() {
    // Collected once from the map, so the names come out in alphabetical order.
    static const std::vector<std::string_view> names = [] {
        std::vector<std::string_view> all;
        for (const auto& [name, opener] : Openers()) all.push_back(name);
        return all;
    }();
    return names;
}

bool PanelOpener::Known(std::string_view name) { return Openers().contains(name); }

void PanelOpener::AfterFrame() {
    if (done_) return;
    GUIController* gui = GUIController::Instance();
    // There may be no interface yet, or another panel may be showing; both just mean trying again
    // after the next frame.
    if (!gui || !gui->IsPanelIni()) return;
    done_ = true;
    // at throws for an unknown name, so the name must have passed Known beforehand, as
    // AppOptions::Parse ensures.
    Openers().at(name_)(*gui);
    engine::Log::Info("--panel: opened {} (now {})", name_, gui->GetActivePanelName());
}

}  // namespace app
