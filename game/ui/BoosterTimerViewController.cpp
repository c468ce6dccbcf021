/*
 * Turns the car's remaining sprint and power-up times into two HUD bars. On each frame Update
 * passes both through RunBar, which starts, refreshes or ends a bar and reports the change, and
 * Update uses that report to assign the display slots. Both bars take their look from
 * currentBooster, which ChangeIcon points into a map built in Start, so Start must run before a
 * lookup can succeed. Bar holds references, so the static helpers write straight to the
 * controller's own flags and lengths.
 */
#include "game/ui/BoosterTimerViewController.h"

#include <fmt/format.h>

#include <algorithm>
#include <set>

#include "engine/core/GameObject.h"
#include "engine/render/RenderFieldCodecs.h"
#include "engine/ui/TweenPosition.h"
#include "engine/ui/TweenScale.h"
#include "engine/ui/UIProgressBar.h"
#include "engine/ui/UISprite.h"
#include "engine/ui/UISpriteMask.h"
#include "game/core/GameController.h"
#include "game/player/Controller.h"
#include "game/ui/PowerUpDisplayController.h"

BV_REFLECT_STRUCT(BoosterTimerViewController::BoosterTimerElements,
                  BV_FIELD(BoosterTimerViewController::BoosterTimerElements, typeItem),
                  BV_FIELD(BoosterTimerViewController::BoosterTimerElements, iconName),
                  BV_FIELD(BoosterTimerViewController::BoosterTimerElements, multiplierIconName),
                  BV_FIELD(BoosterTimerViewController::BoosterTimerElements, spark))

BoosterTimerViewController* BoosterTimerViewController::instance = nullptr;

namespace {

// The search begins at the parent, so a mask on the spark's own object is not considered.
engine::UISpriteMask* MaskAbove(engine::GameObject* spark) {
    engine::Transform* parent = spark->transform()->parent();
    return parent ? parent->gameObject()->GetComponentInParent<engine::UISpriteMask>(true) : nullptr;
}

void SetEnabledIf(engine::Component* component, bool enabled) {
    if (component) component->SetEnabled(enabled);
}

void Replay(engine::UITweener* tween) {
    if (!tween) return;
    // Without the rewind, a tween that had already finished would have no distance left to play.
    tween->ResetToBeginning();
    tween->PlayForward();
}

// Every sprite on a direct child of the bar: its track, fill and icons.
void SwitchChildSprites(const engine::UIProgressBar* bar, bool enabled) {
    if (!bar) return;
    for (engine::Transform* child : bar->transform()->children())
        SetEnabledIf(child->gameObject()->GetComponent<engine::UISprite>(), enabled);
}

}  // namespace

void BoosterTimerViewController::Awake() {
    instance = this;
    // Keeps the sparks from crossing the bars before a bar has started.
    for (engine::GameObject* spark : {sprintSpark, boosterSpark})
        if (spark) SetEnabledIf(spark->GetComponent<engine::TweenPosition>(), false);
}

void BoosterTimerViewController::OnDestroy() {
    // A controller that has since taken over as the instance is left in place.
    if (instance == this) instance = nullptr;
}

void BoosterTimerViewController::Start() {
    // currentBooster points into the map: rebuilding it forgets the pointer with the rows.
    currentBooster = nullptr;
    boosterTimerElementsDictionary.clear();
    // The first row of a kind wins, since emplace ignores a key that is already there.
    for (const BoosterTimerElements& row : boosterTimerElements) boosterTimerElementsDictionary.emplace(row.typeItem, row);
}

void BoosterTimerViewController::ChangeIcon(Item::TypeItem typeItem) {
    // A kind without a row sets the pointer to null, and the next bar to start then keeps its old
    // icons.
    const auto row = boosterTimerElementsDictionary.find(typeItem);
    currentBooster = row == boosterTimerElementsDictionary.end() ? nullptr : &row->second;
}

void BoosterTimerViewController::OpenPanelPlay() {
    SwitchOffSpark(sprintSpark);
    SwitchOffSpark(boosterSpark);
}

// The changes are not reported to the display controller, so the slots keep their positions.
void BoosterTimerViewController::StartPlaying() {
    EndBar(PowerUpBar());
    EndBar(NitroBar());
}

void BoosterTimerViewController::Update() {
    // Paused or not: the bars stand still with the times they show.
    const GameController* run = GameController::Instance();
    const Controller* car = run ? run->GetPlayerController() : nullptr;
    if (!car) return;
    // Must come before the nitro RunBar, which reads the row on its first frame. The nitroEnable
    // test limits the lookup to that frame, so later pickups can change the current row during a
    // sprint.
    if (car->IsSprintActive() && !nitroEnable) ChangeIcon(Item::TypeItem::ItemSprint);
    PowerUpDisplayController* slots = PowerUpDisplayController::Instance();
    // A bar takes its slot on its first frame, by the other bar as it stands at that moment.
    const bool boosterShowing = boosterTime > 0.0f;
    const BarChange nitro = RunBar(NitroBar(), car->IsSprintActive(), car->sprintTime, currentBooster);
    if (slots && nitro == BarChange::Started) slots->SetNitroTimerPosition(boosterShowing);
    // With the sprint over, the booster bar is placed as the only one, whether or not it is
    // showing.
    if (slots && nitro == BarChange::Ended) slots->SetBoosterTimerPosition(false);
    // Read after the nitro bar has run, so a sprint that began on this frame counts. If both start
    // together, nitro is placed as if alone and the booster as second.
    const bool nitroShowing = nitroTime > 0.0f;
    // The booster bar takes the row its pickup left current, not the map's.
    const BarChange booster = RunBar(PowerUpBar(), car->boosterTime > 0.0f, car->boosterTime, currentBooster);
    if (slots && booster == BarChange::Started) slots->SetBoosterTimerPosition(nitroShowing);
    if (slots && booster == BarChange::Ended) slots->SetNitroTimerPosition(false);
}

BoosterTimerViewController::BarChange BoosterTimerViewController::RunBar(const Bar& bar, bool running, float timeLeft,
                                                                         const BoosterTimerElements* row) {
    if (!running) {
        // A bar that is already hidden reports nothing, so Ended comes once per run.
        if (!bar.showing) return BarChange::None;
        EndBar(bar);
        return BarChange::Ended;
    }
    if (bar.showing) {
        // The full length only grows while the bar shows. Started at 10 with 5 left, the bar reads
        // 0.5; an extension to 12 makes it 1, and 6 left then reads 0.5 again.
        bar.fullLength = std::max(bar.fullLength, timeLeft);
        if (bar.slider) bar.slider->SetValue(timeLeft / bar.fullLength);
        return BarChange::None;
    }
    bar.showing = true;
    bar.fullLength = timeLeft;
    // Without a row the icons stay as the last bar left them, and no spark runs.
    if (row) {
        if (bar.spark) SetSpark(*row, bar.spark);
        if (bar.icon) bar.icon->SetSpriteName(row->iconName);
        if (bar.iconMultiplier) bar.iconMultiplier->SetSpriteName(row->multiplierIconName);
    }
    if (bar.slider) bar.slider->SetValue(1.0f);
    ShowBar(bar);
    return BarChange::Started;
}

void BoosterTimerViewController::EndBar(const Bar& bar) {
    bar.showing = false;
    // Update takes a length above zero to mean the bar is showing, so this must be cleared along
    // with the flag.
    bar.fullLength = 0.0f;
    if (bar.slider) bar.slider->SetValue(0.0f);
    HideBar(bar);
}

void BoosterTimerViewController::ShowBar(const Bar& bar) {
    // The icon's state stands for the whole bar: if it is already on, the sprites are left alone
    // and the scale tween isn't restarted. A bar without an icon switches its sprites on every
    // call.
    if (bar.icon && bar.icon->enabled()) return;
    SwitchChildSprites(bar.slider, true);
    if (!bar.icon) return;
    bar.icon->SetEnabled(true);
    Replay(bar.icon->GetComponent<engine::TweenScale>());
}

void BoosterTimerViewController::HideBar(const Bar& bar) {
    if (bar.icon && !bar.icon->enabled()) return;
    SwitchChildSprites(bar.slider, false);
    SetEnabledIf(bar.icon, false);
}

void BoosterTimerViewController::SetSpark(const BoosterTimerElements& row, engine::GameObject* spark) {
    // A row without a texture leaves the spark object and its mask as they were.
    if (!row.spark) return;
    engine::UISpriteMask* mask = MaskAbove(spark);
    SetEnabledIf(mask, true);
    spark->SetActive(true);
    if (mask) mask->SetTexture(row.spark);
    // Played last, once the spark is active and its mask has the new texture.
    Replay(spark->GetComponent<engine::TweenPosition>());
}

void BoosterTimerViewController::SwitchOffSpark(engine::GameObject* spark) {
    if (!spark) return;
    // Switches off the same mask that SetSpark switches on.
    SetEnabledIf(MaskAbove(spark), false);
    if (auto* tween = spark->GetComponent<engine::TweenPosition>()) tween->ResetToBeginning();
    spark->SetActive(false);
}

void BoosterTimerViewController::CheckLoaded(engine::LoadContext& ctx) const {
    std::set<Item::TypeItem> seen;
    for (std::size_t i = 0; i < boosterTimerElements.size(); ++i) {
        // insert reports false for a kind seen before, so of two equal rows at 0 and 2 the error
        // names index 2.
        if (seen.insert(boosterTimerElements[i].typeItem).second) continue;
        ctx.field += fmt::format(".boosterTimerElements[{}].typeItem", i);
        ctx.Fail(fmt::format("item kind {} has a row already", static_cast<int>(boosterTimerElements[i].typeItem)));
    }
    // Without this row ChangeIcon would find nothing for a sprint and the nitro bar would start
    // with no look of its own.
    if (seen.count(Item::TypeItem::ItemSprint) == 0) {
        ctx.field += ".boosterTimerElements";
        ctx.Fail(fmt::format("no row for the sprint (item kind {}), which the nitro bar shows",
                             static_cast<int>(Item::TypeItem::ItemSprint)));
    }
}

BV_REFLECT(BoosterTimerViewController, engine::Behaviour, BV_FIELD(BoosterTimerViewController, boosterTimerElements),
           BV_FIELD(BoosterTimerViewController, sprintBar), BV_FIELD(BoosterTimerViewController, boosterBar),
           BV_FIELD(BoosterTimerViewController, sprintIcon), BV_FIELD(BoosterTimerViewController, sprintIconMultiplier),
           BV_FIELD(BoosterTimerViewController, boosterIcon),
           BV_FIELD(BoosterTimerViewController, boosterIconMultiplier),
           BV_FIELD(BoosterTimerViewController, sprintSpark), BV_FIELD(BoosterTimerViewController, boosterSpark))
