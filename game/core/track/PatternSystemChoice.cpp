/*
 * Decides what the next floor carries: a building pattern, an item pattern and a floor material,
 * mostly by random draws that are repeated until one passes the rules of race time, difficulty,
 * theme, tunnel and tutorial. The choices meet in shared run state: a theme change made while
 * choosing buildings sets makeTunnel, which then steers the item choice and the material.
 * getItemPattern reads randomBuilding, so the building choice has to be stored there first. An
 * answer of -1 means that the floor gets no pattern of that kind. Most draws are capped, and what
 * they return after the last try has not passed the rules.
 */
#include "game/core/track/PatternSystem.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/data/DataError.h"
#include "engine/data/LoadContext.h"
#include "engine/data/Instantiate.h"
#include "engine/render/MeshRenderer.h"
#include "game/core/track/Building.h"
#include "game/core/track/BuildingPatternSet.h"
#include "game/core/track/ColliderSpawnCheck.h"
#include "game/core/Constants.h"
#include "game/core/DevSettings.h"
#include "game/core/GameAttribute.h"
#include "game/core/GameController.h"
#include "game/core/Item.h"
#include "game/core/track/ItemPatternSet.h"
#include "game/core/track/RoadLane.h"
#include "game/core/track/RoadSide.h"
#include "game/core/track/TrackPatternCheck.h"
#include "game/opponents/BossManager.h"
#include "game/opponents/HelicopterBomberBossBehaviour.h"
#include "game/track_contents/FloorMaterialSelector.h"
#include "game/track_contents/ObstacleType.h"
#include "game/core/track/ListIndex.h"

using ListIndex::Contains;

// --- queries on the data -------------------------------------------------------------------

int PatternSystem::GetNumThemes() {
    // Computed once and then kept, so theme ids added later are not counted. The result is the
    // highest id plus one, not the number of different ids: themes 0 and 2 give 3. It stays -1
    // while the theme list is empty.
    if (numThemes == -1 && !buildingPatternTheme.empty())
        numThemes = *std::max_element(buildingPatternTheme.begin(), buildingPatternTheme.end()) + 1;
    return numThemes;
}

bool PatternSystem::IsTunnelTheme(int themeId) const { return Contains(tunnelTheme, themeId); }

bool PatternSystem::patternIndexContainsTunnel(int p) const {
    for (const auto& [kind, patterns] : tunnelPatternIndexesByTunnelType)
        if (Contains(patterns, p)) return true;
    return false;
}

// The scan goes on after a kind that lists p but has another building type, so a pattern listed
// under several kinds is found under each of them.
bool PatternSystem::patternIndexContainsTunnelOfType(int p, TunnelType::BuildingType buildingType) const {
    for (const auto& [kind, patterns] : tunnelPatternIndexesByTunnelType)
        if (kind->TypeOfBuilding() == buildingType && Contains(patterns, p)) return true;
    return false;
}

bool PatternSystem::isBuildingPatternWithCross(int i) const { return Contains(patternCrossIndex, i); }

bool PatternSystem::IsTutorialItemPattern(int p) const {
    return std::any_of(tutorialPattern.begin(), tutorialPattern.end(),
                       [p](const TutorialPattern& t) { return t.itemPattern == p; });
}

MultiplePatternResponse PatternSystem::getMultipleItemPattern(int p) const {
    MultiplePatternResponse response;
    for (std::size_t m = 0; m < multiplePatterns.size(); ++m)
        for (std::size_t s = 0; s < multiplePatterns[m].patterns.size(); ++s)
            if (multiplePatterns[m].patterns[s] == p) {
                // There is no early exit, so the last match wins: a pattern that is step 2 of
                // entry 0 and step 0 of entry 3 is reported as entry 3, step 0. Without a match
                // the response keeps its default values.
                response.multiplePatternsInd = static_cast<int>(m);
                response.patternInd = static_cast<int>(s);
            }
    return response;
}

// --- item pattern choice -------------------------------------------------------------------

int PatternSystem::getItemPattern(bool isInitialFloor) {
    // Counted before any return, so boss floors and crossings use up the empty opening floors too.
    nItemPatterns += 1;
    if (const BossManager* bosses = BossManager::Instance(); !shouldInstantiateItems && bosses && bosses->BossIsOnScene())
        return BossPattern();
    const bool counted = CountedSaveMe();
    // With nEmptyPatterns at 1 only the first counted floor is empty; after a counted save-me with
    // nEmptyPatternsSaveMe at 2, the first two are. Leaving here skips everything below, so a
    // tutorial, a multi-step pattern or previousRamp stands still across an empty floor and
    // resumes on the next one.
    if ((!counted && nItemPatterns <= nEmptyPatterns) || (counted && nItemPatterns <= nEmptyPatternsSaveMe) ||
        isBuildingPatternWithCross(randomBuilding))
        return -1;
    CheckDifficulty();
    int answer;
    // The order is the priority: a forced pattern, then the tutorial, then the rest of a
    // multi-step pattern, then a free draw or a tunnel piece. After a ramp a tunnel in progress
    // has to wait, because the free draw is used and tunnelPatternIsAllowed also refuses while
    // previousRamp is set.
    if (const std::optional<int> forced = DevSettings::ItemPattern(patternItem.size()))
        answer = *forced;
    else if (DoingTutorial() && tutorialPatternStep < static_cast<int>(tutorialPattern.size()))
        answer = getTutorialPatternIndex();
    else if (mpInd != -1)
        answer = getNextStepIndexFromMultiplePattern();
    else if (!makeTunnel || previousRamp)
        answer = selectAnyItemPattern(isInitialFloor);
    else
        answer = getTunnelPatternIndex(isInitialFloor);
    // Kept for the next floor's choice, which must not follow a ramp with a tunnel piece or a
    // theme change.
    previousRamp = Contains(patternRampIndex, answer);
    return answer;
}

int PatternSystem::BossPattern() const {
    const BossBehaviour* boss = BossManager::Instance()->SelectedBoss();
    // typeid compares the exact class, so a class derived from the helicopter bomber also gets
    // kBossRoadPattern.
    if (!boss || typeid(*boss) != typeid(HelicopterBomberBossBehaviour)) return kBossRoadPattern;
    if (bossPatterns.empty()) return kBossRoadPattern;
    const int d = static_cast<const HelicopterBomberBossBehaviour*>(boss)->EvaluateDifficulty();
    // A weighted draw: c runs from 0 to 99, and the probabilities of the entries for difficulty d
    // are summed until they reach it. With entries of 30 and 70, c = 30 picks the first and c = 31
    // the second. If the sum never reaches c, the last entry of the whole table is used, whatever
    // its difficulty.
    const int c = engine::Random::Range(0, 100);
    float sum = 0.0f;
    for (const PatternDifficulty& entry : bossPatterns) {
        if (entry.difficulty != d) continue;
        sum += entry.probability;
        if (sum >= static_cast<float>(c)) return entry.pattern;
    }
    return bossPatterns.back().pattern;
}

void PatternSystem::CheckDifficulty() {
    // The top level is difficultyTimeMin.size(), one more than the last index, so there is no
    // window left to read at that level.
    if (difficulty >= static_cast<int>(difficultyTimeMin.size())) return;
    const float rt = RaceTime();
    const auto n = static_cast<std::size_t>(difficulty);
    // A level without an entry in difficultyTimeMax is never forced onward by the maximum; it
    // moves on by chance once its minimum has passed.
    const bool maxReached = n < difficultyTimeMax.size() && rt > static_cast<float>(difficultyTimeMax[n]);
    // Rises by one level at most per call. With a minimum of 40 and a maximum of 60, a call at
    // time 50 rises with a chance of one in four, and a call at 61 rises for certain. Level 0 also
    // ends as soon as difficultyIniDuration is reached.
    if ((rt > static_cast<float>(difficultyTimeMin[n]) && (maxReached || engine::Random::Range(0, 100) < 25)) ||
        (difficulty == 0 && rt >= static_cast<float>(difficultyIniDuration)))
        difficulty += 1;
}

bool PatternSystem::patternHasAppropiateDifficulty(int p) const {
    if (!ListIndex::Valid(p, itemPatternDifficulty.size())) return false;
    const int d = itemPatternDifficulty[static_cast<std::size_t>(p)];
    // Harder patterns stay available once their level is reached. Patterns of difficulty 0 have a
    // gap instead: with a duration of 40 and a reappearance at 115 they are refused between those
    // times and return afterwards.
    if (d != 0) return d <= difficulty;
    const float rt = RaceTime();
    return rt <= static_cast<float>(difficultyIniDuration) || rt >= static_cast<float>(difficultyIniReappear);
}

bool PatternSystem::IsInvalidMultiplePattern(int p, bool isInitialFloor) const {
    const MultiplePatternResponse step = getMultipleItemPattern(p);
    // A later step is refused so that a draw enters a sequence at its start. On an initial floor
    // even the first step is refused, so no sequence begins there.
    return step.patternInd > 0 || (step.patternInd == 0 && isInitialFloor);
}

bool PatternSystem::isAllowedPattern(int p, bool isInitialFloor) const {
    if (IsTutorialItemPattern(p) || IsInvalidMultiplePattern(p, isInitialFloor)) return false;
    return patternHasAppropiateDifficulty(p) && !(isInitialFloor && patternIndexContainsTunnel(p));
}

int PatternSystem::getTutorialPatternIndex() {
    const int s = tutorialPatternStep;
    const int j = tutorialRepeatPatternInd;
    // Only entry j is compared with the step, so the repeat entries must be in ascending order of
    // patternInd and at least two apart, since leaving a repeat skips past s + 1. While the run's
    // tutorialStep has not passed stepInd, the same pattern is laid again and nothing advances.
    if (ListIndex::Valid(j, tutorialRepeatPattern.size()) && s == tutorialRepeatPattern[static_cast<std::size_t>(j)].patternInd) {
        const GameController* run = GameController::Instance();
        if (run && run->tutorialStep <= tutorialRepeatPattern[static_cast<std::size_t>(j)].stepInd)
            return tutorialPattern[static_cast<std::size_t>(s)].itemPattern;
        showItemPatternFaster = true;
        showItemPatternFasterFloor = 1;
        tutorialRepeatPatternInd = j + 1;
        // The step after the repeated one is laid at once, so the counter moves by two: leaving a
        // repeat at step 3 lays step 4 now and continues at 5. A repeated step therefore needs
        // another tutorial pattern behind it.
        tutorialPatternStep = s + 2;
        return tutorialPattern[static_cast<std::size_t>(s + 1)].itemPattern;
    }
    if (s == 6 || s == 7) {
        showItemPatternFaster = true;
        showItemPatternFasterFloor = 1;
    }
    tutorialPatternStep = s + 1;
    return tutorialPattern[static_cast<std::size_t>(s)].itemPattern;
}

int PatternSystem::getNextStepIndexFromMultiplePattern() {
    // Advanced before reading, because pInd names the step already laid. A sequence of three
    // entered at step 0 yields step 1, then step 2, and the last one clears both indices so that
    // the next floor is chosen freely.
    pInd += 1;
    int answer = -1;
    if (ListIndex::Valid(mpInd, multiplePatterns.size())) {
        const std::vector<int>& steps = multiplePatterns[static_cast<std::size_t>(mpInd)].patterns;
        if (ListIndex::Valid(pInd, steps.size())) {
            answer = steps[static_cast<std::size_t>(pInd)];
            if (pInd == static_cast<int>(steps.size()) - 1) mpInd = pInd = -1;
            return answer;
        }
    }
    mpInd = pInd = -1;
    return answer;
}

void PatternSystem::SetMultiplePatternFrom(int p) {
    const MultiplePatternResponse step = getMultipleItemPattern(p);
    // The lookup's answer is taken as it is. If an unchecked last pick lands on a later step, the
    // sequence carries on from that step.
    mpInd = step.multiplePatternsInd;
    pInd = step.patternInd;
}

int PatternSystem::selectAnyItemPattern(bool isInitialFloor) {
    int p = getRandomItemPattern(isInitialFloor);
    // Drawing a tunnel pattern only signals that a tunnel may begin. The drawn piece itself is
    // dropped: either an entrance for nextTunnelLaneType takes its place, or a pattern without a
    // tunnel is drawn.
    if (patternIndexContainsTunnel(p)) {
        if (tunnelPatternIsAllowed()) {
            makeTunnel = true;
            tunnelTime = RaceTime();
            p = tryGetRandomTunnelPatternOfType(TunnelType::BuildingType::Entrance, nextTunnelLaneType, isInitialFloor);
        } else {
            p = getRandomPatternNoTunnel(isInitialFloor);
        }
    }
    SetMultiplePatternFrom(p);
    return p;
}

int PatternSystem::getRandomItemPattern(bool isInitialFloor) {
    for (int tries = 0; tries < 199; ++tries) {
        const int p = engine::Random::Range(0, static_cast<int>(patternItem.size()));
        if (isAllowedPattern(p, isInitialFloor)) return p;
    }
    // Returned without being tested against difficulty, tutorial or tunnel rules, so that index
    // has to suit any floor.
    return kFallbackPattern;
}

int PatternSystem::getRandomPatternNoTunnel(bool isInitialFloor) {
    for (int tries = 0; tries < 199; ++tries) {
        const int p = engine::Random::Range(0, static_cast<int>(patternItem.size()));
        if (isAllowedPattern(p, isInitialFloor) && !patternIndexContainsTunnel(p)) return p;
    }
    return kFallbackPattern;
}

int PatternSystem::getTunnelPatternIndex(bool isInitialFloor) {
    const TunnelType::LaneType lanes = nextTunnelLaneType;
    const float rt = RaceTime();
    const float sinceStart = rt - tunnelTime;
    int p;
    // Set by a theme change, which starts the tunnel before any piece is laid. A tunnel begun in
    // selectAnyItemPattern has laid its entrance already and does not need the flag.
    if (makeTunnelEntrance) {
        p = tryGetRandomTunnelPatternOfType(TunnelType::BuildingType::Entrance, lanes, isInitialFloor);
        makeTunnelEntrance = false;
    } else if (sinceStart > tunnelTimeMin && (sinceStart > tunnelTimeMax || engine::Random::Range(0, 100) <= 24) &&
               !isInitialFloor) {
        p = tryGetRandomTunnelPatternOfType(TunnelType::BuildingType::Exit, lanes, isInitialFloor);
        makeTunnel = false;
        // Tied to themes, the exit starts the new theme's time instead of the gap between tunnels.
        if (tunnelWithTheme)
            themeTime = rt;
        else
            noTunnelTime = rt;
    } else {
        p = getRandomPatternIndexWithTunnelOfType(TunnelType::CorridorWith(lanes), isInitialFloor);
    }
    SetMultiplePatternFrom(p);
    return p;
}

int PatternSystem::tryGetRandomTunnelPatternOfType(TunnelType::BuildingType buildingType,
                                                   TunnelType::LaneType laneType, bool isInitialFloor) {
    return tryGetRandomTunnelPatternOfType(TunnelType::GetTunnel(buildingType, laneType), isInitialFloor);
}

int PatternSystem::tryGetRandomTunnelPatternOfType(const TunnelType* tunnelType, bool isInitialFloor) {
    // A kind that does not exist yet at this difficulty is replaced by a corridor with the same
    // lanes, so the tunnel keeps its width.
    if (!existsTunnelAtCurrentDifficultyOfType(tunnelType)) tunnelType = TunnelType::CorridorWith(tunnelType->TypeOfLane());
    return getRandomPatternIndexWithTunnelOfType(tunnelType, isInitialFloor);
}

int PatternSystem::getRandomPatternIndexWithTunnelOfType(const TunnelType* tunnelType, bool isInitialFloor) {
    // The map is keyed by pointer, so callers must pass the shared TunnelType objects; at() throws
    // for a key it does not hold. A kind without patterns gives -1.
    const std::vector<int>& patterns = tunnelPatternIndexesByTunnelType.at(tunnelType);
    if (patterns.empty()) return -1;
    for (int pick = 0;; ++pick) {
        const int p = patterns[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(patterns.size())))];
        // The twentieth pick is returned even if it is not allowed, so a tunnel request yields a
        // piece of the tunnel and not kFallbackPattern.
        if (pick == 19 || isAllowedPattern(p, isInitialFloor)) return p;
    }
}

bool PatternSystem::existsTunnelAtCurrentDifficultyOfType(const TunnelType* tunnelType) const {
    const std::vector<bool>& available = tunnelTypesAvailableForEachDifficulty.at(tunnelType);
    const float rt = RaceTime();
    for (int level = 0; level <= difficulty && level < static_cast<int>(available.size()); ++level) {
        if (!available[static_cast<std::size_t>(level)]) continue;
        // Level 0 follows the gap of the difficulty 0 patterns. With 40 and 115, a kind available
        // only at level 0 does not exist at time 60, even though that level has been passed.
        if (level != 0 || rt < static_cast<float>(difficultyIniDuration) || rt > static_cast<float>(difficultyIniReappear))
            return true;
    }
    return false;
}

bool PatternSystem::tunnelPatternIsAllowed() const {
    // With tunnelWithTheme set, free draws never open a tunnel; that is left to theme changes.
    return RaceTime() - noTunnelTime > static_cast<float>(noTunnelTimeMin) && !previousRamp &&
           existsTunnelAtCurrentDifficultyOfType(TunnelType::CorridorWith(nextTunnelLaneType)) && !DoingTutorial() &&
           !tunnelWithTheme;
}

// --- building pattern and theme choice -----------------------------------------------------

int PatternSystem::selectNextBuildingPattern(bool isInitialFloor) {
    // Inside a tunnel no building pattern is laid. The theme change below returns -1 for the same
    // reason, since it has just set makeTunnel.
    if (makeTunnel) return -1;
    if (timeToChangeThemeReached() && itemPatternSystemAllowThemeChange(isInitialFloor) && GetNumThemes() >= 2) {
        changeTheme();
        return -1;
    }
    const int i = getBuildingPatternIndex(isInitialFloor);
    if (isBuildingPatternWithCross(i)) crossTime = RaceTime();
    return i;
}

int PatternSystem::getBuildingPatternIndex(bool isInitialFloor) {
    if (const std::optional<int> forced = DevSettings::BuildingPattern(patternBuilding.size())) return *forced;
    for (int draw = 0;; ++draw) {
        const int i = engine::Random::Range(0, static_cast<int>(patternBuilding.size()));
        // The hundredth draw is taken unchecked, so the loop ends even when no pattern fits the
        // theme.
        if (draw == 99 || isAllowedBuildingPattern(i, isInitialFloor)) return i;
    }
}

bool PatternSystem::isAllowedBuildingPattern(int i, bool isInitialFloor) const {
    if (!buildingIsAllowedForCurrentTheme(i)) return false;
    return !isBuildingPatternWithCross(i) || buildingPatternWithCrossAllowed(isInitialFloor);
}

bool PatternSystem::buildingIsAllowedForCurrentTheme(int i) const {
    // An index beyond the theme list has no theme of its own and fits every one.
    return !ListIndex::Valid(i, buildingPatternTheme.size()) || buildingPatternTheme[static_cast<std::size_t>(i)] == theme;
}

bool PatternSystem::buildingPatternWithCrossAllowed(bool isInitialFloor) const {
    // A crossing makes getItemPattern answer -1, so it would tear a gap into the tutorial or a
    // multi-step pattern.
    if (isInitialFloor || DoingTutorial() || !shouldInstantiateItems || mpInd != -1) return false;
    return minTimeBetweenCrossesReached();
}

bool PatternSystem::minTimeBetweenCrossesReached() const {
    const float rt = RaceTime();
    // With 15 and 5, no crossing comes up to time 15, and one laid at 20 allows the next from 25
    // on.
    return rt > crossMinStart && rt - crossTime >= crossMin;
}

bool PatternSystem::timeToChangeThemeReached() const {
    const float sinceChange = RaceTime() - themeTime;
    // The chance is drawn anew on each call between the two limits. With 45 and 75 and a theme
    // begun at 100, a change is possible after 145 and certain after 175.
    return sinceChange > themeMinTime && (sinceChange > themeMaxTime || engine::Random::value() < 0.25f);
}

bool PatternSystem::itemPatternSystemAllowThemeChange(bool isInitialFloor) const {
    // Theme changes wait only a third of the gap that free tunnels need. The division is on
    // integers: 30 gives 10, and so does 31.
    return RaceTime() - noTunnelTime > static_cast<float>(noTunnelTimeMin / 3) && !previousRamp && !isInitialFloor &&
           mpInd == -1 && !DoingTutorial() && shouldInstantiateItems;
}

void PatternSystem::changeTheme() {
    selectNextTheme();
    themeTime = RaceTime();
    prepareTunnelForThemeChanging();
    // Raised last, so listeners see the new theme and the prepared tunnel. It is raised even if no
    // other theme qualified and the theme stayed the same.
    OnThemeChanged.Raise();
}

void PatternSystem::selectNextTheme() {
    // Saved before the draw: the condition below compares with it, and the tunnel entrance is
    // later blended from this old theme.
    lastTheme = theme;
    const bool fromTunnelTheme = IsTunnelTheme(theme);
    DrawThemeWhere([this, fromTunnelTheme](int t) {
        return t != lastTheme && !(tunnelWithTheme && fromTunnelTheme && IsTunnelTheme(t));
    });
}

void PatternSystem::DrawThemeWhere(const std::function<bool(int)>& qualifies) {
    // Drawn among the themes that qualify, so the draw always ends; none leaves the theme.
    int count = 0;
    // Calling GetNumThemes here also fills numThemes, which the second loop reads directly.
    for (int t = 0; t < GetNumThemes(); ++t) count += qualifies(t) ? 1 : 0;
    if (count == 0) return;
    int pick = engine::Random::Range(0, count);
    // The pick counts down over the qualifying themes only: with 0, 2 and 3 qualifying and a pick
    // of 1, theme 2 is set. The loop runs on after that, so qualifies must not read theme, which
    // has changed by then; the caller's condition uses lastTheme and a copied flag.
    for (int t = 0; t < numThemes; ++t)
        if (qualifies(t) && pick-- == 0) theme = t;
}

void PatternSystem::prepareTunnelForThemeChanging() {
    // The lane type is drawn first, as every piece of the coming tunnel uses it. tunnelTime
    // restarts here, so the time to the exit counts from the theme change and not from the
    // entrance.
    selectNextTunnelLaneType();
    tunnelTime = RaceTime();
    makeTunnel = makeTunnelEntrance = true;
}

void PatternSystem::selectNextTunnelLaneType() {
    const auto& laneTypes = TunnelType::LaneTypes();
    for (int draw = 0;; ++draw) {
        const TunnelType::LaneType lanes = laneTypes[static_cast<std::size_t>(engine::Random::Range(0, 3))];
        // After a hundred draws the last lane type is taken even without a corridor for it at this
        // difficulty.
        if (draw == 99 || existsTunnelAtCurrentDifficultyOfType(TunnelType::CorridorWith(lanes))) {
            nextTunnelLaneType = lanes;
            return;
        }
    }
}

// --- floor materials -----------------------------------------------------------------------

void PatternSystem::selectFloorMaterial(QueueFloor* floor, int patternIndex) {
    if (!floorMaterialSelector) return;
    const FloorMaterialSelector& materials = *floorMaterialSelector;
    // Asked separately because getTunnelPatternIndex clears makeTunnel when it chooses an exit,
    // and that floor is still tunnel floor.
    const bool exit = patternIndexContainsTunnelOfType(patternIndex, TunnelType::BuildingType::Exit);
    if (!makeTunnel && !exit) {
        setFloorMaterial(floor, materials.GetMaterialForTheme(theme));
        return;
    }
    // The whole floor is covered first, then one end is overwritten; in the other order the
    // transition material would be lost.
    setFloorMaterial(floor, materials.TunnelFloorMaterial());
    if (exit) {
        setFloorMaterialAtEnd(floor, materials.GetTransitionMaterialBetweenTunnelAndTheme(theme));
        // From here both names agree, so a later tunnel that begins without a theme change blends
        // its entrance from the current theme.
        lastTheme = theme;
    }
    if (patternIndexContainsTunnelOfType(patternIndex, TunnelType::BuildingType::Entrance))
        setFloorMaterialAtBegining(floor, materials.GetTransitionMaterialBetweenTunnelAndTheme(lastTheme));
}

const std::vector<engine::MeshRenderer*>& PatternSystem::FloorRenderers(QueueFloor* floor) {
    return floorRenderers_.at(floor);
}

void PatternSystem::setFloorMaterial(QueueFloor* floor, const std::shared_ptr<engine::Material>& material) {
    const std::vector<engine::MeshRenderer*>& renderers = FloorRenderers(floor);
    for (engine::MeshRenderer* renderer : renderers)
        if (renderer->CompareTag("Floor")) renderer->SetSharedMaterial(material);
    // Resets the front piece whether or not it carries the tag; an empty list is left alone.
    if (!renderers.empty()) renderers.front()->transform()->SetLocalRotation(Constants::RotationZero);
}

void PatternSystem::setFloorMaterialAtEnd(QueueFloor* floor, const std::shared_ptr<engine::Material>& material) {
    const std::vector<engine::MeshRenderer*>& renderers = FloorRenderers(floor);
    // The last renderer in the list counts as the floor's far end and the first as its beginning,
    // so the order of the list matters. The tag is not checked here.
    if (!renderers.empty()) renderers.back()->SetSharedMaterial(material);
}

void PatternSystem::setFloorMaterialAtBegining(QueueFloor* floor, const std::shared_ptr<engine::Material>& material) {
    const std::vector<engine::MeshRenderer*>& renderers = FloorRenderers(floor);
    if (!renderers.empty()) renderers.front()->SetSharedMaterial(material);
}

void PatternSystem::CheckLoaded(engine::LoadContext& ctx) const {
    ctx.CheckCount(amountFloorSpawn, 1, kMostFloors, ".amountFloorSpawn");
}

// The tables filled from the pattern files, such as patternItem, are not among these fields. A new
// tunable has to be added here to be reached through reflection.
BV_REFLECT(PatternSystem, engine::Behaviour, BV_FIELD(PatternSystem, itemPatternFile),
           BV_FIELD(PatternSystem, buildingPatternFile), BV_FIELD(PatternSystem, floor_Pref),
           BV_FIELD(PatternSystem, spawnObj_Pref), BV_FIELD(PatternSystem, floorMaterialSelector),
           BV_FIELD(PatternSystem, difficultyIniMinDuration), BV_FIELD(PatternSystem, difficultyIniMaxDuration),
           BV_FIELD(PatternSystem, difficultyIniMinReappear), BV_FIELD(PatternSystem, difficultyIniMaxReappear),
           BV_FIELD(PatternSystem, tunnelWithTheme), BV_FIELD(PatternSystem, themeMinTime),
           BV_FIELD(PatternSystem, themeMaxTime), BV_FIELD(PatternSystem, noTunnelTimeMin),
           BV_FIELD(PatternSystem, crossMinStart), BV_FIELD(PatternSystem, crossMin),
           BV_FIELD(PatternSystem, tunnelTimeMin), BV_FIELD(PatternSystem, tunnelTimeMax),
           BV_FIELD(PatternSystem, nEmptyPatterns), BV_FIELD(PatternSystem, nEmptyPatternsSaveMe),
           BV_FIELD(PatternSystem, amountFloorSpawn), BV_FIELD(PatternSystem, nextPosFloor))
