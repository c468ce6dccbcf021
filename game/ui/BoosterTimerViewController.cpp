#include "game/ui/BoosterTimerViewController.h"

#include <fmt/format.h>

#include <algorithm>
#include <set>

#include "game/core/GameController.h"
#include "game/player/Controller.h"
#include "game/ui/PowerUpDisplayController.h"

BV_REFLECT_STRUCT(BoosterTimerViewController::BoosterTimerElements,
                  BV_FIELD(BoosterTimerViewController::BoosterTimerElements, typeItem),
                  BV_FIELD(BoosterTimerViewController::BoosterTimerElements, iconName),
                  BV_FIELD(BoosterTimerViewController::BoosterTimerElements, multiplierIconName))

BoosterTimerViewController* BoosterTimerViewController::instance = nullptr;

void BoosterTimerViewController::Awake() { instance = this; }

void BoosterTimerViewController::OnDestroy() {
    if (instance == this) instance = nullptr;
}

void BoosterTimerViewController::Start() {
    boosterTimerElementsDictionary.clear();
    for (const BoosterTimerElements& row : boosterTimerElements) boosterTimerElementsDictionary.emplace(row.typeItem, row);
}

void BoosterTimerViewController::ChangeIcon(Item::TypeItem typeItem) {
    const auto row = boosterTimerElementsDictionary.find(typeItem);
    currentBooster = row == boosterTimerElementsDictionary.end() ? nullptr : &row->second;
}

void BoosterTimerViewController::StartPlaying() {
    HideBar(PowerUpBar());
    HideBar(NitroBar());
}

void BoosterTimerViewController::Update() {
    // Paused or not: the bars stand still with the times they show.
    const GameController* run = GameController::Instance();
    const Controller* car = run ? run->GetPlayerController() : nullptr;
    if (!car) return;
    if (car->IsSprintActive() && !nitroEnable) ChangeIcon(Item::TypeItem::ItemSprint);
    PowerUpDisplayController* slots = PowerUpDisplayController::Instance();
    // A bar takes its slot on its first frame, by the other bar as it stands at that moment.
    const bool boosterShowing = boosterTime > 0.0f;
    const BarChange nitro = RunBar(NitroBar(), car->IsSprintActive(), car->sprintTime);
    if (slots && nitro == BarChange::Started) slots->SetNitroTimerPosition(boosterShowing);
    if (slots && nitro == BarChange::Ended) slots->SetBoosterTimerPosition(false);
    const bool nitroShowing = nitroTime > 0.0f;
    const BarChange booster = RunBar(PowerUpBar(), car->boosterTime > 0.0f, car->boosterTime);
    if (slots && booster == BarChange::Started) slots->SetBoosterTimerPosition(nitroShowing);
    if (slots && booster == BarChange::Ended) slots->SetNitroTimerPosition(false);
}

BoosterTimerViewController::BarChange BoosterTimerViewController::RunBar(Bar bar, bool running, float timeLeft) {
    if (!running) {
        if (!bar.showing) return BarChange::None;
        HideBar(bar);
        return BarChange::Ended;
    }
    if (!bar.showing) {
        bar.showing = true;
        bar.fullLength = timeLeft;
        bar.value = 1.0f;
        if (bar.object) bar.object->SetActive(true);
        return BarChange::Started;
    }
    bar.fullLength = std::max(bar.fullLength, timeLeft);
    bar.value = timeLeft / bar.fullLength;
    return BarChange::None;
}

void BoosterTimerViewController::HideBar(Bar bar) {
    bar.showing = false;
    bar.fullLength = 0.0f;
    bar.value = 0.0f;
    if (bar.object) bar.object->SetActive(false);
}

void BoosterTimerViewController::CheckLoaded(engine::LoadContext& ctx) const {
    std::set<Item::TypeItem> seen;
    for (std::size_t i = 0; i < boosterTimerElements.size(); ++i) {
        if (seen.insert(boosterTimerElements[i].typeItem).second) continue;
        ctx.field += fmt::format(".boosterTimerElements[{}].typeItem", i);
        ctx.Fail(fmt::format("item kind {} has a row already", static_cast<int>(boosterTimerElements[i].typeItem)));
    }
    if (seen.count(Item::TypeItem::ItemSprint) == 0) {
        ctx.field += ".boosterTimerElements";
        ctx.Fail(fmt::format("no row for the sprint (item kind {}), which the nitro bar shows",
                             static_cast<int>(Item::TypeItem::ItemSprint)));
    }
}

BV_REFLECT(BoosterTimerViewController, engine::Behaviour, BV_FIELD(BoosterTimerViewController, boosterTimerElements),
           BV_FIELD(BoosterTimerViewController, sprintBar), BV_FIELD(BoosterTimerViewController, boosterBar))
