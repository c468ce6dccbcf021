#pragma once

#include <cstdint>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/data/LoadContext.h"
#include "engine/data/Reflect.h"
#include "engine/tasks/Task.h"

namespace engine {
class GameObject;
class TweenAlpha;
class TweenScale;
}
class RateUs;
class ShopBannerController;

// The rating prompt: at a calm moment after a good event, asks whether the player likes the
// game, then sends them to the store page or offers to write to support. Its progress is
// saved, so it outlives restarts. Dates are local tick counts stored as culture-free text;
// the calm delay runs on real time since start, so no clock jump holds or skips it.
class RateMePanel : public engine::Behaviour {
    BV_COMPONENT(RateMePanel)
public:
    enum class RateMeState {
        INIT = 0,
        FIRSTDAY = 1,
        RESTDAYS = 2,
        POSTPONED = 3,
        PREPARESHOWING = 4,
        SHOWING = 5,
        SHOWINGCOMPLETED = 6,
        COMPLETED = 7
    };

    engine::GameObject* MainPanel = nullptr;
    engine::GameObject* FeedbackPanel = nullptr;
    engine::GameObject* RatingPanel = nullptr;
    engine::TweenScale* _mainPanelScaleTweener = nullptr;
    engine::TweenAlpha* _mainPanelAlphaTweener = nullptr;
    engine::TweenScale* _feedbackPanelScaleTweener = nullptr;
    engine::TweenAlpha* _feedbackPanelAlphaTweener = nullptr;
    engine::TweenScale* _ratingPanelScaleTweener = nullptr;
    engine::TweenAlpha* _ratingPanelAlphaTweener = nullptr;
    RateMeState _currentState = RateMeState::INIT;
    static constexpr const char* FirstPlayDateKey = "RateMeFirstPlayDate";
    static constexpr const char* LastShownKey = "RateMeLastShown";
    static constexpr const char* NumSessionsKey = "RateNumSessions";
    static constexpr const char* PostponedKey = "RateMePosponed";
    static constexpr const char* CompletedKey = "RateMeCompleted";
    static constexpr const char* NumberTimesPopUpShownKey = "RateMeNumberTimesPopUpShown";
    static constexpr const char* PurchaseMadeKey = "PurchaseMade";
    std::int64_t _firstPlayDate = 0;   // local ticks
    std::int64_t _popUpLastShown = 0;  // local ticks
    int _currentNumSessionsFirstDay = 0;
    bool _postponed = false;
    bool _completed = false;
    int _numberTimesPopUpShown = 0;
    int _numSessionsFirstDay = 2;
    int _numSecondsFirstDay = 240;
    int _secondsAfterFirstDay = 0;
    int _secondsfterFirstDayPopUpShown = 172800;
    float _calmConditionsDelay = 0.3f;
    double _calmConditionsStartedTime = 0.0;  // real time since start
    std::int64_t _firstPlayDateEnd = 0;       // local ticks
    bool _calmConditionsStart = false;
    bool _eventHappened = false;
    bool _userAnswer = false;
    bool _isOpen = false;
    std::string _analyticsLabel = "TEST";
    int _minPlayerLevel = 4;  // read by nothing
    int _minScore = 15000;
    engine::GameObject* panelRateMe = nullptr;
    ShopBannerController* shopBannerController = nullptr;
    RateUs* rateUs = nullptr;

    // Registers the operations the prompt's buttons name.
    RateMePanel();

    void OpenMainPanel();
    void CloseMainPanel();
    void OpenRatingPanel();
    void OpenFeedbackPanel();
    void Rate();
    void CloseRatingPanel();
    void Feedback();
    void CloseFeedbackPanel();
    void RateFromSettings();

    // The three panels, each with its scale and alpha tweens.
    void CheckLoaded(engine::LoadContext& ctx) const;

    void Awake() override;
    void Start() override;
    void Update() override;

private:
    void Load();
    void Save() const;
    bool IsFirstDay() const;
    bool IsCalmMoment() const;
    bool CheckCalmConditionsTime();
    void CheckState();
    void OnNewHighScore();
    void OnBoxOpened();
    void OnPurchase();
    void Answer(const char* action);
    engine::Task HidePanel();
};
