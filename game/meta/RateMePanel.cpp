/*
 * Runs the rating prompt as a state machine advanced from Update: it waits out the first day or a
 * postponement, then waits for a good event and a calm screen, opens the prompt and handles the
 * answer. Awake loads the saved progress before Start looks up the tweens and subscribes to the
 * events. Game events only set a flag and a label, and the answering buttons only set _userAnswer,
 * so the state changes solely in CheckState. Rating ends the cycle for good, while the other three
 * answers postpone it.
 */
#include "game/meta/RateMePanel.h"

#include <string>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/platform/Clock.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/tasks/Waits.h"
#include "engine/ui/TweenAlpha.h"
#include "engine/ui/TweenScale.h"
#include "game/core/services/Bridge.h"
#include "game/core/services/GameData.h"
#include "game/meta/AppEventHandler.h"
#include "game/meta/Missions.h"
#include "game/meta/RateUs.h"
#include "game/meta/ShopBannerController.h"
#include "game/ui/GUICallbacks.h"
#include "game/ui/GUIController.h"

using engine::Clock;
using engine::PlayerPrefs;

namespace {

// The wait before the prompt is deactivated, which leaves its closing tweens time to play.
constexpr float kHideDelaySeconds = 0.6f;

// A missing or empty key reads as `fallback`; a text that does not parse is the smallest date.
std::int64_t LoadDate(const char* key, std::int64_t fallback) {
    // With a date of 0 the stored moment lies far in the past, so an unreadable first-play date
    // ends the first day and an unreadable last-shown date ends the postponement.
    const std::string text = PlayerPrefs::HasKey(key) ? PlayerPrefs::GetString(key) : std::string();
    if (text.empty()) return fallback;
    return Clock::ParseDateTimeText(text).value_or(0);
}

// Whole seconds, with the fraction cut off. The result is negative when the local clock stands
// before the given moment.
std::int64_t SecondsSince(std::int64_t localTicks) {
    return (Clock::LocalNowTicks() - localTicks) / Clock::TicksPerSecond;
}

void PlayTweens(engine::TweenScale* scale, engine::TweenAlpha* alpha, bool forward) {
    if (scale) scale->Play(forward);
    if (alpha) alpha->Play(forward);
}

template <class T>
T* TweenOn(engine::GameObject* panel) {
    return panel ? panel->GetComponent<T>() : nullptr;
}

}  // namespace

RateMePanel::RateMePanel() {
    static constexpr std::pair<const char*, void (RateMePanel::*)()> kButtons[] = {
        {"OpenMainPanel", &RateMePanel::OpenMainPanel},
        {"CloseMainPanel", &RateMePanel::CloseMainPanel},
        {"OpenRatingPanel", &RateMePanel::OpenRatingPanel},
        {"OpenFeedbackPanel", &RateMePanel::OpenFeedbackPanel},
        {"Rate", &RateMePanel::Rate},
        {"CloseRatingPanel", &RateMePanel::CloseRatingPanel},
        {"Feedback", &RateMePanel::Feedback},
        {"CloseFeedbackPanel", &RateMePanel::CloseFeedbackPanel},
        {"RateFromSettings", &RateMePanel::RateFromSettings},
    };
    // The init capture gives each lambda its own copy of the member pointer, because a structured
    // binding cannot be captured directly in C++17.
    for (const auto& [name, method] : kButtons) RegisterMethod(name, [this, method = method] { (this->*method)(); });
}

void RateMePanel::Awake() { Load(); }

void RateMePanel::Load() {
    _completed = PlayerPrefs::GetInt(CompletedKey) == 1;
    _postponed = PlayerPrefs::GetInt(PostponedKey) == 1;
    // The current moment goes through its own text, as a stored one would.
    const std::int64_t now = Clock::ParseDateTimeText(Clock::DateTimeText(Clock::LocalNowTicks())).value_or(0);
    _firstPlayDate = LoadDate(FirstPlayDateKey, now);
    // The rest-days wait counts from this moment, not from the first play.
    _firstPlayDateEnd = _firstPlayDate + Clock::TicksPerDay;
    // Each load during the first day counts as one session. Only the FIRSTDAY state reads the
    // number, so it is left alone afterwards.
    if (IsFirstDay()) _currentNumSessionsFirstDay = PlayerPrefs::GetInt(NumSessionsKey) + 1;
    _popUpLastShown = LoadDate(LastShownKey, Clock::LocalNowTicks());
    _numberTimesPopUpShown = PlayerPrefs::GetInt(NumberTimesPopUpShownKey);
    // Writing back at once stores the fallback dates and the new session count, so the next start
    // measures from the same first day even if no prompt is shown in this run.
    Save();
}

void RateMePanel::Save() const {
    PlayerPrefs::SetString(FirstPlayDateKey, Clock::DateTimeText(_firstPlayDate));
    PlayerPrefs::SetString(LastShownKey, Clock::DateTimeText(_popUpLastShown));
    PlayerPrefs::SetInt(NumSessionsKey, _currentNumSessionsFirstDay);
    PlayerPrefs::SetInt(PostponedKey, _postponed ? 1 : 0);
    PlayerPrefs::SetInt(CompletedKey, _completed ? 1 : 0);
    PlayerPrefs::SetInt(NumberTimesPopUpShownKey, _numberTimesPopUpShown);
    PlayerPrefs::Save();
}

void RateMePanel::Start() {
    _mainPanelScaleTweener = TweenOn<engine::TweenScale>(MainPanel);
    _mainPanelAlphaTweener = TweenOn<engine::TweenAlpha>(MainPanel);
    _feedbackPanelScaleTweener = TweenOn<engine::TweenScale>(FeedbackPanel);
    _feedbackPanelAlphaTweener = TweenOn<engine::TweenAlpha>(FeedbackPanel);
    _ratingPanelScaleTweener = TweenOn<engine::TweenScale>(RatingPanel);
    _ratingPanelAlphaTweener = TweenOn<engine::TweenAlpha>(RatingPanel);
    // These assignments replace whatever the fields held before, the header's initial values
    // included, so a change to the timing or the score limit has to be made here to take effect.
    _numSessionsFirstDay = 2;
    _numSecondsFirstDay = 240;
    _secondsAfterFirstDay = 0;
    _secondsfterFirstDayPopUpShown = 172800;
    _calmConditionsDelay = 0.3f;
    _minPlayerLevel = 4;
    _minScore = 15000;
    engine::Transform* self = transform();
    // Only this child is switched on and off. The component's own object stays active, so Update
    // keeps running while the prompt is hidden.
    panelRateMe = self->childCount() > 0 ? self->GetChild(0)->gameObject() : nullptr;
    rateUs = GetComponent<RateUs>();
    GameData::OnNewHighScoreAchieved.Add(this, &RateMePanel::OnNewHighScore);
    if (AppEventHandler* hub = AppEventHandler::Instance()) hub->OnPlayerMadeAPurchase.Add(this, &RateMePanel::OnPurchase);
    if (GUIController* gui = GUIController::Instance()) {
        // OnPlayerOpenedBox is a single callback, not a list of listeners, so the earlier one is
        // captured and called first. The handle is checked on each call because the controller may
        // hold the callback longer than this panel lives.
        gui->OnPlayerOpenedBox = [previous = gui->OnPlayerOpenedBox, self = engine::Handle<RateMePanel>(this)] {
            if (previous) previous();
            if (RateMePanel* panel = self.get()) panel->OnBoxOpened();
        };
    }
}

// 86400 seconds are 24 hours from the first play, not the rest of the calendar day. A clock set
// back before the first play gives a negative span, which also counts as the first day.
bool RateMePanel::IsFirstDay() const { return SecondsSince(_firstPlayDate) < 86400; }

void RateMePanel::OnNewHighScore() {
    // Scores below 15000 do not count as a good event, while exactly 15000 does.
    if (GameData::LoadHighScore() < _minScore) return;
    _eventHappened = true;
    _analyticsLabel = "NewHighScore";
}

void RateMePanel::OnBoxOpened() {
    _eventHappened = true;
    _analyticsLabel = "MagicBox";
}

void RateMePanel::OnPurchase() {
    // Stored apart from the prompt's own progress, for RateFromSettings to report later.
    PlayerPrefs::SetInt(PurchaseMadeKey, 1);
    _eventHappened = true;
    _analyticsLabel = "InAppPurchase";
}

// Calm means that the Ini or the Score panel is up, with no news, reward or shop banner showing.
// Without a GUI controller no moment is calm, while a missing banner controller is simply ignored.
bool RateMePanel::IsCalmMoment() const {
    const GUIController* gui = GUIController::Instance();
    if (!gui) return false;
    if (!gui->IsPanelIni() && !gui->IsPanelScore()) return false;
    if (gui->IsPanelNews() || gui->IsPanelReward()) return false;
    return !(shopBannerController && shopBannerController->IsBannerOpen());
}

// Tells whether the calm has lasted without a break for longer than the delay. One call at an
// uncalm moment restarts the count: if calm begins at 10.0 s, a call at 10.2 s gives false and one
// at 10.4 s gives true, but a reward panel seen between them would start it over.
bool RateMePanel::CheckCalmConditionsTime() {
    if (!IsCalmMoment()) {
        _calmConditionsStart = false;
        return false;
    }
    const double now = engine::Time::realtimeSinceStartup();
    if (!_calmConditionsStart) {
        _calmConditionsStart = true;
        _calmConditionsStartedTime = now;
    }
    return now - _calmConditionsStartedTime > _calmConditionsDelay;
}

void RateMePanel::Update() { CheckState(); }

// Makes at most one transition per call, so passing through several states takes as many frames.
// The second switch then looks at the state just entered.
void RateMePanel::CheckState() {
    switch (_currentState) {
    case RateMeState::INIT:
        // Completion is tested first and so outranks a postponement saved earlier.
        if (_completed) {
            _currentState = RateMeState::COMPLETED;
        } else if (_postponed) {
            _currentState = RateMeState::POSTPONED;
        } else {
            _currentState = IsFirstDay() ? RateMeState::FIRSTDAY : RateMeState::RESTDAYS;
        }
        break;
    case RateMeState::FIRSTDAY:
        if (!IsFirstDay()) {
            // Both conditions must hold in the same run: at least the second session of the first
            // day, and 240 seconds since this start of the game. Time played in earlier sessions
            // does not add up.
            _currentState = RateMeState::RESTDAYS;
        } else if (_currentNumSessionsFirstDay >= _numSessionsFirstDay &&
                   engine::Time::realtimeSinceStartup() >= static_cast<float>(_numSecondsFirstDay)) {
            _currentState = RateMeState::PREPARESHOWING;
        }
        break;
    case RateMeState::RESTDAYS:
        // With a wait of 0 seconds this passes as soon as the first day is over.
        if (SecondsSince(_firstPlayDateEnd) >= _secondsAfterFirstDay) _currentState = RateMeState::PREPARESHOWING;
        break;
    case RateMeState::POSTPONED:
        // 172800 seconds are 48 hours since the last answer, counted across restarts because the
        // date is saved.
        if (SecondsSince(_popUpLastShown) >= _secondsfterFirstDayPopUpShown)
            _currentState = RateMeState::PREPARESHOWING;
        break;
    case RateMeState::PREPARESHOWING:
        // The calm check stands first so that its timer runs on every frame, even before an event.
        // With the operands swapped, the delay would only begin once the event had happened.
        if (CheckCalmConditionsTime() && _eventHappened) _currentState = RateMeState::SHOWING;
        break;
    case RateMeState::SHOWING:
        // The answer is consumed here, so one press cannot also close the next showing. Until it
        // comes, _isOpen keeps this state from opening the prompt again on each frame.
        if (_userAnswer) {
            _userAnswer = false;
            _currentState = RateMeState::SHOWINGCOMPLETED;
        } else if (!_isOpen) {
            // Counted and saved before opening, so the answer's analytics label carries the number
            // of this showing and a restart without an answer still counts it.
            ++_numberTimesPopUpShown;
            Save();
            OpenMainPanel();
        }
        break;
    case RateMeState::SHOWINGCOMPLETED:
        // The next showing has to find a fresh stretch of calm.
        _calmConditionsStart = false;
        _calmConditionsStartedTime = engine::Time::realtimeSinceStartup();
        if (_completed) {
            // Nothing is saved on this path because Rate has already stored the completion.
            _currentState = RateMeState::COMPLETED;
        } else {
            _postponed = true;
            // The postponement runs from the answer, not from the moment the prompt opened.
            _popUpLastShown = Clock::LocalNowTicks();
            Save();
            _currentState = RateMeState::POSTPONED;
        }
        _isOpen = false;
        StartCoroutine(HidePanel());
        _eventHappened = false;
        break;
    case RateMeState::COMPLETED:
        break;
    }
    // Events that come during the waiting states are dropped, so a high score from hours ago
    // cannot trigger the prompt. From PREPARESHOWING on, an event is kept until a calm moment
    // arrives.
    switch (_currentState) {
    case RateMeState::INIT:
    case RateMeState::FIRSTDAY:
    case RateMeState::RESTDAYS:
    case RateMeState::POSTPONED:
        _eventHappened = false;
        break;
    default:
        break;
    }
}

engine::Task RateMePanel::HidePanel() {
    co_await engine::WaitForSeconds{kHideDelaySeconds};
    if (panelRateMe) panelRateMe->SetActive(false);
}

void RateMePanel::OpenMainPanel() {
    // _isOpen stays true until an answer has been processed, so repeated calls neither restart the
    // tweens nor open the prompt twice.
    if (_isOpen) return;
    if (panelRateMe) panelRateMe->SetActive(true);
    PlayTweens(_mainPanelScaleTweener, _mainPanelAlphaTweener, true);
    _isOpen = true;
}

// Closing the main panel is not an answer. The state stays SHOWING while the rating or feedback
// panel takes over, and only their buttons end it.
void RateMePanel::CloseMainPanel() { PlayTweens(_mainPanelScaleTweener, _mainPanelAlphaTweener, false); }
void RateMePanel::OpenRatingPanel() { PlayTweens(_ratingPanelScaleTweener, _ratingPanelAlphaTweener, true); }
void RateMePanel::OpenFeedbackPanel() { PlayTweens(_feedbackPanelScaleTweener, _feedbackPanelAlphaTweener, true); }

void RateMePanel::Answer(const char* action) {
    _userAnswer = true;
    // Hours since the first play, wrapped at 24: 100000 seconds are 27 whole hours and give 3.
    // With the second showing after a box, the label reads "MagicBox_2_3".
    const std::int64_t hours = SecondsSince(_firstPlayDate) / 3600 % 24;
    Orvane::Bridge::logEventGoogleAnalytics(
        "PopUpRating", action,
        _analyticsLabel + "_" + std::to_string(_numberTimesPopUpShown) + "_" + std::to_string(hours));
}

// The only answer that sets _completed. It is set and saved before Answer, so the next CheckState
// ends in COMPLETED instead of postponing, and a restart does not ask again.
void RateMePanel::Rate() {
    if (rateUs) rateUs->OpenShop();
    _completed = true;
    Save();
    Answer("Yes_Yes");
}

void RateMePanel::CloseRatingPanel() {
    PlayTweens(_ratingPanelScaleTweener, _ratingPanelAlphaTweener, false);
    Answer("Yes_No");
}

// Writing to support still postpones the prompt, so it returns after the wait.
void RateMePanel::Feedback() {
    if (GUICallbacks* callbacks = GUICallbacks::Instance()) callbacks->OnClickMail();
    Answer("No_Yes");
}

void RateMePanel::CloseFeedbackPanel() {
    PlayTweens(_feedbackPanelScaleTweener, _feedbackPanelAlphaTweener, false);
    Answer("No_No");
}

// Only reports the press, with the mission score multiplier and whether a purchase was ever
// recorded. The prompt's state is untouched.
void RateMePanel::RateFromSettings() {
    Orvane::Bridge::logEventGoogleAnalytics("RatingButton", std::to_string(Missions::ScoreMultiplyRewardOrFirst()),
                                            PlayerPrefs::GetInt(PurchaseMadeKey) == 1 ? "Yes" : "No");
}

void RateMePanel::CheckLoaded(engine::LoadContext& ctx) const {
    const struct {
        const char* field;
        engine::GameObject* panel;
    } panels[] = {{"MainPanel", MainPanel}, {"FeedbackPanel", FeedbackPanel}, {"RatingPanel", RatingPanel}};
    // The field path is rebuilt from this copy for each panel, otherwise the names would pile up
    // one after another.
    const std::string type = ctx.field;
    for (const auto& p : panels) {
        ctx.field = type + "." + p.field;
        // This check has to come first, as the two tween checks go through the pointer.
        if (!p.panel) ctx.Fail("the prompt's panel is missing");
        if (!p.panel->GetComponent<engine::TweenScale>()) ctx.Fail("the panel has no scale tween");
        if (!p.panel->GetComponent<engine::TweenAlpha>()) ctx.Fail("the panel has no alpha tween");
    }
    if (gameObject()->transform()->childCount() == 0) {
        ctx.field = type + ".panelRateMe";
        ctx.Fail("the prompt's object has no first child to show");
    }
}

// Only these four references come from the data, while Start finds the tweens, the child and
// RateUs. CheckLoaded leaves out shopBannerController because the prompt works without it.
BV_REFLECT(RateMePanel, engine::Behaviour, BV_FIELD(RateMePanel, MainPanel), BV_FIELD(RateMePanel, FeedbackPanel),
           BV_FIELD(RateMePanel, RatingPanel), BV_FIELD(RateMePanel, shopBannerController))
