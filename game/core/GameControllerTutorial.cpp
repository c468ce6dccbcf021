/*
 * Leads the player through an ordered list of tutorial steps while a race runs. TutorialInit puts
 * every step back to not done, events and zone entries then arrive at TutorialStepDone, and
 * TutorialUpdateGUI animates the hint of the first step still open. The done flags, tutorialStep
 * and tutorialStepDoneTime tie the two sides together: an event writes them, the next hint frame
 * reads them. Completing the last step starts EndTutorial, which saves the result and tells the
 * road, the HUD and the listeners. The code leans on the step order and zones of the scene data,
 * so CheckTutorialLoaded tests these rules at load.
 */
#include "game/core/GameController.h"

#include <array>
#include <string_view>

#include "engine/physics/Collider.h"
#include "engine/ui/UISprite.h"
#include "game/core/GameAttribute.h"
#include "game/core/services/Bridge.h"
#include "game/core/services/GameData.h"
#include "game/core/track/PatternSystem.h"
#include "game/meta/Missions.h"
#include "game/opponents/ControllerEnemyRandom.h"
#include "game/opponents/EnemyManager.h"
#include "game/player/Controller.h"
#include "game/ui/GUIController.h"

namespace {

// Far beyond any real step index, so TutorialStepsPassed answers true and both events and hints
// are ignored outside the tutorial.
constexpr int kNoTutorialStep = 9999999;
// TutorialGUIStep chooses a hint's motion by these ids, so a new id needs a branch there as well
// as an entry here.
constexpr std::array<std::string_view, 6> kTutorialStepIds{"left", "right", "jump", "nitro", "enemy", "shield"};
// The lane steps come first, in this order: their zones gate them by index.
constexpr std::array<std::string_view, 2> kLaneStepIds{"left", "right"};
constexpr std::array<std::string_view, 2> kTutorialZones{"1", "2"};
constexpr int kTutorialZoneLayer = 31;

// Hint motion, in HUD pixels of the hint's anchor offsets; per frame, as the HUD's artwork was timed.
constexpr float kSlideStep = 5.0f;
constexpr float kRiseStep = 2.0f;
// Compared with the bottom edge, not the top one: the jump hint starts over once its bottom edge
// reaches this offset.
constexpr float kRiseTop = -94.0f;
// Growing more slowly than it falls keeps the nitro hint visible longer than hidden;
// TutorialBlinkStep counts with both values.
constexpr float kBlinkGrow = 0.08f;
constexpr float kBlinkFall = 0.2f;
constexpr float kHintDelay = 0.5f;  // race seconds after a step before the next hint shows

// The hint's widget when it has the anchored edges a motion moves; null otherwise, and the
// hint is then only switched on and off.
engine::UIWidget* HorizontallyAnchored(engine::GameObject* hint) {
    engine::UIWidget* widget = hint->GetComponent<engine::UIWidget>();
    return widget && widget->leftAnchor && widget->rightAnchor ? widget : nullptr;
}

// The vertical counterpart: on null, Rise leaves the hint where it stands.
engine::UIWidget* VerticallyAnchored(engine::GameObject* hint) {
    engine::UIWidget* widget = hint->GetComponent<engine::UIWidget>();
    return widget && widget->bottomAnchor && widget->topAnchor ? widget : nullptr;
}

// The widget must come from HorizontallyAnchored, since both anchors are used untested. Callers
// pass edges that lie one width apart.
void PlaceHorizontally(engine::UIWidget& widget, float left, float right) {
    widget.leftAnchor->absolute = left;
    widget.rightAnchor->absolute = right;
}

// Both edges shift by the same amount, so the hint keeps its width.
void MoveHorizontally(engine::UIWidget& widget, float by) {
    PlaceHorizontally(widget, widget.leftAnchor->absolute + by, widget.rightAnchor->absolute + by);
}

// The hint starts on the right of its travel; it moves left until it has passed -travel.
void PlaceForSlideLeft(engine::GameObject* hint, float travel) {
    if (engine::UIWidget* widget = HorizontallyAnchored(hint)) PlaceHorizontally(*widget, travel - widget->width(), travel);
}

// Mirror of PlaceForSlideLeft: with travel 350 and width 100 the edges start at -350 and -250.
void PlaceForSlideRight(engine::GameObject* hint, float travel) {
    if (engine::UIWidget* widget = HorizontallyAnchored(hint)) PlaceHorizontally(*widget, -travel, widget->width() - travel);
}

void SlideLeft(engine::GameObject* hint, float travel) {
    engine::UIWidget* widget = HorizontallyAnchored(hint);
    if (!widget) return;
    // With travel 350 and width 100 the left edge starts at 250 and loses 5 per call. At -350 it
    // still moves once more, to -355, and the call after that puts it back at 250.
    if (widget->leftAnchor->absolute >= -travel)
        MoveHorizontally(*widget, -kSlideStep);
    else
        PlaceForSlideLeft(hint, travel);
}

void SlideRight(engine::GameObject* hint, float travel) {
    engine::UIWidget* widget = HorizontallyAnchored(hint);
    if (!widget) return;
    // The limit is the left edge at which the right edge reaches travel: with travel 350 and width
    // 100 the hint moves while its left edge is at most 250, then starts again at -350.
    if (widget->leftAnchor->absolute <= travel - widget->width())
        MoveHorizontally(*widget, kSlideStep);
    else
        PlaceForSlideRight(hint, travel);
}

// The top's reset adds the width, not the height: the jump hint's artwork is square.
void Rise(engine::GameObject* hint, float travel) {
    // Unlike the slides, the rise has no placing when the hint appears: it goes on from wherever
    // the anchors last stood.
    engine::UIWidget* widget = VerticallyAnchored(hint);
    if (!widget) return;
    if (widget->bottomAnchor->absolute < kRiseTop) {
        widget->bottomAnchor->absolute += kRiseStep;
        widget->topAnchor->absolute += kRiseStep;
    } else {
        // With travel 350 the bottom edge restarts at -210 and climbs 2 per call, so it reaches
        // -94 after 58 calls and the next call resets it.
        widget->bottomAnchor->absolute = 140.0f - travel;
        widget->topAnchor->absolute = 160.0f - travel + widget->width();
    }
}

void SetFlip(engine::GameObject* hint, engine::UISprite::Flip flip) {
    if (engine::UISprite* sprite = hint->GetComponent<engine::UISprite>()) sprite->SetFlip(flip);
}

}  // namespace

// Called with the tutorial flag already decided: it either shuts the tutorial's HUD and zones off
// or starts again from step 0. The HUD must exist by then, as gui is used untested.
void GameController::TutorialInit() {
    GUIController* gui = GUIController::Instance();
    if (!tutorial) {
        tutorialStep = kNoTutorialStep;
        gui->DisableTutorial();
        SetTutorialCollidersActive(false);
        Orvane::Bridge::logEventGoogleAnalytics("Game", "Level1", "Start");
        return;
    }
    // A restart (a death in the last seconds) must not run into the end of the run it replaces.
    StopCoroutine("EndTutorial");
    OnTutorialStart.Raise();
    // The live counter, which the police schedule compares with: the stored total lags it
    // within a race, and a restart after a hit would then never send the tutorial's car.
    const Missions* missions = Missions::Instance();
    policeHitsBeforeTutorialStart =
        missions ? static_cast<int>(missions->PoliceHits()) : GameData::LoadTotalPoliceHits();
    gui->EnableTutorial();
    gui->DisableTutorialBack();
    gui->DisableTutorialText();
    // With 0 here the first hint waits until raceTime itself passes kHintDelay.
    tutorialStepDoneTime = 0.0f;
    tutorialStep = 0;
    tutorialPoliceInitialized = false;
    // The sprites must go off as well as the flags: TutorialGUIStep takes an inactive sprite as
    // the sign to place a slide at its start.
    for (TutorialStep& step : tutorialSteps) {
        step.SetDone(false);
        SetActiveIfPresent(step.gui, false);
    }
    // Closes the gates of the lane steps again, so a restarted run has to pass both zones anew.
    inStep1 = inStep2 = false;
    SetTutorialCollidersActive(true);
}

// Only hides: the steps keep their progress, so the next TutorialUpdateGUI brings the current hint
// back, a slide from its start.
void GameController::TutorialHide() {
    for (TutorialStep& step : tutorialSteps) SetActiveIfPresent(step.gui, false);
    HideTutorialBackAndText();
}

void GameController::HideTutorialBackAndText() {
    GUIController* gui = GUIController::Instance();
    if (!gui) return;
    gui->DisableTutorialBack();
    gui->DisableTutorialText();
}

// Also true for a negative index and for an empty list. With six steps, index 5 is the last one
// open and 6 counts as passed.
bool GameController::TutorialStepsPassed() const {
    return tutorialStep < 0 || static_cast<std::size_t>(tutorialStep) >= tutorialSteps.size();
}

void GameController::TutorialStepDone(const std::string& idStepDone, const std::string& label) {
    // Comes before every early return, so even an event that completes no step lifts the input
    // block that TutorialEnemyStep may have set.
    if (Controller* car = GetPlayerController()) car->EnableInput();
    if (TutorialStepsPassed()) return;
    for (std::size_t i = 0; i < tutorialSteps.size(); ++i) {
        TutorialStep& step = tutorialSteps[i];
        if (step.IsDone()) continue;
        // Strictly in order: an event for a later step is forgotten, not kept for later.
        if (step.GetId() != idStepDone) return;
        // Gated by index, not by id, which is why the load check pins "left" to 0 and "right" to
        // 1.
        if ((i == 0 && !inStep1) || (i == 1 && !inStep2)) return;
        step.SetDone(true);
        tutorialStep = static_cast<int>(i) + 1;
        // Starts the delay before the next step's hint.
        tutorialStepDoneTime = raceTime;
        Orvane::Bridge::logEventGoogleAnalytics("Tutorial", "Step" + std::to_string(tutorialStep), label);
        // tutorialStep is now one past the completed step, so this holds only after the last one.
        // The coroutine is started by name because TutorialInit stops it by that name.
        if (TutorialStepsPassed()) StartCoroutine("EndTutorial");
        return;
    }
}

// The flag has to be set before the event, or the gate in TutorialStepDone would refuse it.
// Entering the zone thus completes the step by itself if it is the open one.
void GameController::PassFirstStep() {
    inStep1 = true;
    TutorialStepDone("left", "SlideLeft");
}

void GameController::PassSecondStep() {
    // Stays set even if "left" is still open and the event below is dropped; a later "right" event
    // can then complete the step once "left" is done.
    inStep2 = true;
    TutorialStepDone("right", "SlideRightx2");
}

int GameController::GetTutorialStepInd(const std::string& id) const {
    for (std::size_t i = 0; i < tutorialSteps.size(); ++i)
        if (tutorialSteps[i].GetId() == id) return static_cast<int>(i);
    return -1;
}

// Only hides the lane hints and completes nothing. For steps after the first two it is false, so
// their hints are never held back by the lane.
bool GameController::IsInCorrectTutorialLane() const {
    const Controller* car = GetPlayerController();
    if (!car) return false;
    const Controller::Position lane = car->GetPositionStand();
    if (tutorialStep == 0) return lane == Controller::Position::Left;
    if (tutorialStep == 1) return lane == Controller::Position::Middle || lane == Controller::Position::Right;
    return false;
}

void GameController::TutorialUpdateGUI() {
    bool animated = false;
    if (!TutorialStepsPassed()) {
        const bool inLane = IsInCorrectTutorialLane();
        for (TutorialStep& step : tutorialSteps) {
            // The animated flag lets just the first open step through; the steps after it are
            // switched off like those already done.
            if (step.IsDone() || inLane || animated) {
                SetActiveIfPresent(step.gui, false);
                continue;
            }
            // The "shield" branch of TutorialGUIStep leaves the HUD alone, so without this the
            // panel and text of the step before would stay. The call below is still made without a
            // sprite, because the enemy step must manage the player's input regardless.
            if (!step.gui) HideTutorialBackAndText();
            TutorialGUIStep(step);
            animated = true;
        }
    }
    if (!animated) HideTutorialBackAndText();
}

void GameController::TutorialGUIStep(TutorialStep& step) {
    const std::string& id = step.GetId();
    // Handled before the delay and the sprite test, since blocking and releasing the input must go
    // on in every frame.
    if (id == "enemy") {
        TutorialEnemyStep(step);
        return;
    }
    if (id == "shield") return;
    // A step completed at race time 12.0 gets its successor's hint only once the clock is past
    // 12.5.
    if (!(raceTime - tutorialStepDoneTime > kHintDelay) || !step.gui) {
        HideTutorialBackAndText();
        return;
    }
    const float travel = static_cast<float>(tutorialGUIoffset);
    // Must be read before ShowTutorialHint turns the sprite on, or a slide would never be placed
    // at its start.
    const bool showing = step.gui->activeSelf();
    if (id == "left") {
        if (!showing) PlaceForSlideLeft(step.gui, travel);
        ShowTutorialHint(step);
        SlideLeft(step.gui, travel);
    } else if (id == "right") {
        if (!showing) PlaceForSlideRight(step.gui, travel);
        ShowTutorialHint(step);
        SlideRight(step.gui, travel);
    } else if (id == "jump") {
        ShowTutorialHint(step);
        Rise(step.gui, travel);
    } else if (id == "nitro") {
        // The order matters: ShowTutorialHint switches the sprite on, and the blink then switches
        // it off in the hidden phase, while panel and text stay.
        ShowTutorialHint(step);
        TutorialBlinkStep(step.gui);
    } else {
        // Not reached with the ids that CheckTutorialLoaded accepts.
        ShowTutorialHint(step);
    }
}

// The player's input waits only while the tutorial's police car closes in and its pointer can
// say so; otherwise (no pool, no car yet, a car that stopped unhit, no pointer) the player
// drives on. Nor does it wait while an obstacle holds the car: the held car would never be
// reached, and without input it could never leave the obstacle.
void GameController::TutorialEnemyStep(TutorialStep& step) {
    Controller* car = GetPlayerController();
    // Only the first car of the pool counts for the tutorial.
    ControllerEnemyRandom* police = enemyRandInitialized && !enemyRandom.empty() ? enemyRandom.front() : nullptr;
    const bool running = police && police->IsRunning();
    const bool closingIn = running && police->IsReachingPlayer();
    // The hint needs a police car that runs and has finished closing in; until then sprite, panel
    // and text stay off.
    if (!running || closingIn || !step.gui || !car) {
        if (car) {
            if (closingIn && step.gui && !car->IsTutorialObstacleNear())
                car->BlockInput();
            else
                car->EnableInput();
        }
        SetActiveIfPresent(step.gui, false);
        HideTutorialBackAndText();
        return;
    }
    car->EnableInput();
    const float travel = static_cast<float>(tutorialGUIoffset);
    const bool showing = step.gui->activeSelf();
    // The side is judged anew in each frame, and equal positions count as left. If the police car
    // changes sides while the hint shows, the slide turns round from where it is, without a new
    // placing.
    if (police->transform()->position().x > car->transform()->position().x) {
        SetFlip(step.gui, engine::UISprite::Flip::Horizontally);
        if (!showing) PlaceForSlideRight(step.gui, travel);
        ShowTutorialHint(step);
        SlideRight(step.gui, travel);
    } else {
        SetFlip(step.gui, engine::UISprite::Flip::Nothing);
        if (!showing) PlaceForSlideLeft(step.gui, travel);
        ShowTutorialHint(step);
        SlideLeft(step.gui, travel);
    }
}

// Counts calls, not seconds. From 0 the counter passes 1 after 13 visible calls, at 1.04, then
// drops to -0.16 in 6 hidden ones; from there each visible phase takes 15 calls.
void GameController::TutorialBlinkStep(engine::GameObject* hint) {
    if (tutorialBlink) {
        hint->SetActive(true);
        tutorialBlinkCont += kBlinkGrow;
        if (tutorialBlinkCont >= 1.0f) tutorialBlink = false;
    } else {
        hint->SetActive(false);
        tutorialBlinkCont -= kBlinkFall;
        if (tutorialBlinkCont <= 0.0f) tutorialBlink = true;
    }
}

void GameController::ShowTutorialHint(const TutorialStep& step) {
    SetActiveIfPresent(step.gui, true);
    if (GUIController* gui = GUIController::Instance()) {
        gui->EnableTutorialBack();
        gui->EnableTutorialText(step.text);
    }
}

// The tutorial flag stays true during the wait, so a restart in that time runs the whole tutorial
// again.
engine::Task GameController::EndTutorial() {
    for (TutorialStep& step : tutorialSteps) SetActiveIfPresent(step.gui, false);
    co_await engine::WaitForSeconds{5.0f};
    // The tutorial never ends behind the pause panel.
    while (GameAttribute::Instance()->pause) co_await engine::NextFrame{};
    // Flag and saved data change before anyone is told, so the road, the HUD and the listeners
    // already find the tutorial over. One write to disk covers both saved values.
    tutorial = false;
    GameData::SaveTutorial(false);
    GameData::SaveFirstPlay(false);
    GameData::SaveToDisk();
    if (PatternSystem* road = PatternSystem::Instance()) road->TutorialDone();
    if (GUIController* gui = GUIController::Instance()) gui->OnTutorialFinished();
    OnTutorialFinished.Raise();
    Orvane::Bridge::logEventGoogleAnalytics("Game", "Level1", "Start_ftue");
}

// Sets only the flag and its saved copy; the steps themselves are reset by the next TutorialInit.
void GameController::TutorialReset() {
    tutorial = true;
    GameData::SaveTutorial(true);
    GameData::SaveToDisk();
}

// Switches the zones under the parent, not the parent itself. Without a parent nothing happens.
void GameController::SetTutorialCollidersActive(bool active) {
    if (!tutorialColliders) return;
    for (engine::Transform* zone : tutorialColliders->transform()->children()) zone->gameObject()->SetActive(active);
}

namespace {

bool IsTutorialStepId(std::string_view id) {
    for (std::string_view known : kTutorialStepIds)
        if (id == known) return true;
    return false;
}

std::string KnownStepIds() {
    std::string ids;
    for (std::string_view id : kTutorialStepIds) ids += (ids.empty() ? "\"" : ", \"") + std::string(id) + "\"";
    return ids;
}

// A negative count or a pool without templates is the pool's own data error, named by its check.
bool SceneHasRandomPolice(const engine::LoadContext& ctx) {
    // The first EnemyManager found answers for the whole scene, and a scene without one has no
    // random police.
    for (engine::GameObject* root : ctx.fileRoots)
        if (const EnemyManager* pool = root->GetComponentInChildren<EnemyManager>(true))
            return pool->maxRandomEnemies != 0;
    return false;
}

}  // namespace

void GameController::CheckTutorialLoaded(engine::LoadContext& ctx) const {
    {
        // The enclosing block closes this field before the one for the zones opens, so a message
        // names one or the other.
        engine::LoadContext::SubField steps(ctx, ".tutorialSteps");
        // With an empty list TutorialStepsPassed is true from the start, so TutorialStepDone
        // returns before it can start EndTutorial.
        if (tutorialSteps.empty()) ctx.Fail("needs at least one step: a tutorial without steps would never end");
        for (std::size_t i = 0; i < tutorialSteps.size(); ++i) {
            engine::LoadContext::SubField idField(ctx, "[" + std::to_string(i) + "].id_NeverChange");
            const std::string& id = tutorialSteps[i].GetId();
            if (!IsTutorialStepId(id)) ctx.Fail("unknown step id \"" + id + "\"; the ids are " + KnownStepIds());
            // The lookup returns the first match, so a repeated id shows up as a smaller index:
            // "jump" at 2 and 4 gives 2 when i is 4.
            const int first = GetTutorialStepInd(id);
            if (first != static_cast<int>(i))
                ctx.Fail("the step \"" + id + "\" is already step " + std::to_string(first) + "; each step comes once");
            if (i < kLaneStepIds.size() && id != kLaneStepIds[i])
                ctx.Fail("step " + std::to_string(i) + " must be \"" + std::string(kLaneStepIds[i]) +
                         "\": the lane steps \"left\" and \"right\" come first, gated by the zones \"1\" and \"2\"");
            if (i >= kLaneStepIds.size() && (id == kLaneStepIds[0] || id == kLaneStepIds[1]))
                ctx.Fail("the lane step \"" + id + "\" must be step " + (id == kLaneStepIds[0] ? "0" : "1"));
            // Without such a car TutorialEnemyStep would never show its hint.
            if (id == "enemy" && !SceneHasRandomPolice(ctx))
                ctx.Fail("the step \"enemy\" needs a random police car: the scene's EnemyManager has none");
        }
    }
    engine::LoadContext::SubField zones(ctx, ".tutorialColliders");
    // The loop below uses the parent untested, so it counts on Fail not returning; the test for a
    // missing child does the same.
    if (!tutorialColliders) ctx.Fail("must be given: the parent of the tutorial zones \"1\" and \"2\"");
    for (std::string_view name : kTutorialZones) {
        const std::string zone = "zone \"" + std::string(name) + "\" under " + tutorialColliders->name;
        engine::Transform* child = nullptr;
        // If several children share the name, the last one is checked.
        for (engine::Transform* t : tutorialColliders->transform()->children())
            if (t->gameObject()->name == name) child = t;
        if (!child) ctx.Fail("the " + zone + " is missing");
        if (child->gameObject()->layer != kTutorialZoneLayer)
            ctx.Fail("the " + zone + " must be on layer " + std::to_string(kTutorialZoneLayer) + ", is on " +
                     std::to_string(child->gameObject()->layer));
        const engine::Collider* trigger = child->gameObject()->GetComponent<engine::Collider>();
        if (!trigger || !trigger->isTrigger) ctx.Fail("the " + zone + " needs a trigger collider");
    }
}
