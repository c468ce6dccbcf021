/*
 * Decides whether a bill appears on the track and pays it out when collected. Enable combines a
 * chance with a minimum race time since the last bill. A pickup adds to the race total first, then
 * reports to missions and analytics, shows the effects and hides the bill.
 */
#include "game/track_contents/Bill.h"

#include <string>

#include "engine/core/Transform.h"
#include "game/core/GameAttribute.h"
#include "game/core/GameController.h"
#include "game/core/services/Bridge.h"
#include "game/core/services/GameData.h"
#include "game/core/services/SoundManager.h"
#include "game/meta/Missions.h"
#include "game/player/CharacterParticlesController.h"
#include "game/player/Controller.h"
#include "game/ui/GUIController.h"

void Bill::Start() {
    CollectableType::Start();
    SetItemType();
}

void Bill::SetItemType() { itemType = TypeItem::Bill; }

void Bill::Enable() {
    GameController* run = GameController::Instance();
    // The odds are drawn before the time is checked, so each call makes a draw even when it is too
    // early for a bill.
    const bool odds = OddsPass(run->billOdds);
    EnableWhen(odds && run->raceTime - run->billTime > run->billMinTime, run->billTime);
}

void Bill::ItemGet(Controller* controller) {
    if (!Collects(controller)) return;
    HitBill(controller);
    if (SoundManager* sound = SoundManager::Instance()) sound->Play("GetBill");
}

// The controller must not be null; ItemGet calls this only after Collects has accepted it.
void Bill::HitBill(Controller* controller) {
    const int bills = value * GameController::Instance()->billMultiplyValue;
    GameAttribute* race = GameAttribute::Instance();
    race->bill += bills;
    if (Missions* missions = Missions::Instance()) missions->AddBills(static_cast<float>(bills));
    // The race total already includes this pickup: with 100 stored, 5 in the race and 2 new bills,
    // the reported balance is 107.
    Orvane::Bridge::logEventGoogleAnalytics("BucksBalanceChange", "Gameplay+" + std::to_string(bills),
                                            std::to_string(GameData::LoadBill() + race->bill));
    if (controller->particles) controller->particles->EnableBill(transform()->position());
    if (GUIController* gui = GUIController::Instance()) gui->HighlightBillIcon();
    HideObj();
}

BV_REFLECT(Bill, CollectableType, BV_FIELD(Bill, value))
