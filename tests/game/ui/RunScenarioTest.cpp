#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Time.h"
#include "engine/i18n/LanguageSource.h"
#include "engine/input/ScriptedInputSource.h"
#include "engine/platform/Application.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/prefs/PrefsStore.h"
#include "engine/ui/UIEventSystem.h"
#include "engine/ui/UILabel.h"
#include "game/core/GameAttribute.h"
#include "game/core/GameController.h"
#include "game/core/services/GameData.h"
#include "game/meta/Missions.h"
#include "game/ui/GUIController.h"
#include "tests/support/GameSceneFixture.h"
#include "tests/support/TempDir.h"

namespace {

using engine::PlayerPrefs;

// A whole run on the shipped scene driven only by touches at the widgets' screen positions,
// over a preferences file, so what the run leaves behind is read back as the next start reads it.
class RunScenarioTest : public testing_support::GameSceneFixture {
protected:
    void SetUp() override {
        GameSceneFixture::SetUp();
        engine::Application::SetScreenSize(540, 960);
        engine::UIEventSystem::Install(InstallScriptedInput(input));
        PlayerPrefs::Open(File());
    }
    void TearDown() override {
        PlayerPrefs::Close();
        GameSceneFixture::TearDown();
    }
    std::filesystem::path File() const { return dir.path() / engine::PrefsStore::kFileName; }

    static GUIController& Gui() { return *GUIController::Instance(); }
    // The screen pixel of a widget's centre under the GUI root (960 units over 960 pixels).
    static glm::vec2 PixelOf(const char* path) {
        const engine::Transform* t = Gui().transform()->Find(path);
        if (!t) ADD_FAILURE() << "no widget " << path;
        const glm::vec3 p = t ? t->position() : glm::vec3(0.0f);
        return {270.0f + p.x, 480.0f + p.y};
    }
    // Press and release; the click lands on the release frame.
    void TapOn(const char* path) { TapAt(PixelOf(path)); }
    void TapAt(glm::vec2 pixel) {
        input->Tap(pixel);
        StepFrames(2);
    }
    // Steps frames while `still` holds, at most `seconds` of game time; true when it stopped holding.
    template <typename Pred>
    bool StepWhile(Pred still, double seconds) {
        for (double t = 0.0; t < seconds && still(); t += 1.0 / 60.0) StepFrames(1);
        return !still();
    }
    static int SaveMeMission() {
        const std::vector<Missions::MissionData> missions = Missions::Import(*Missions::Instance()->GetLanguageSource());
        for (int i = 0; i < Missions::Instance()->GetNumMissionsInGroup(); ++i)
            if (missions.at(static_cast<std::size_t>(i)).key == "SAVE_ME") return i;
        return -1;
    }

    engine::ScriptedInputSource* input = nullptr;
    testing_support::TempDir dir;
};

TEST_F(RunScenarioTest, ARunWithTwoCrashesOneSaveMeAndTheEndScreensIsSavedForTheNextStart) {
    SkipTutorial();
    GameData::SaveUsedSaveMe(true);
    GameData::SaveBill(5);
    LoadGame();
    ASSERT_TRUE(Gui().IsPanelIni());
    const int coinsBefore = GameData::LoadCoin();
    const int saveMeMission = SaveMeMission();
    ASSERT_GE(saveMeMission, 0) << "the first group holds no SAVE_ME mission";

    TapOn("PanelIni/PlayBtt");
    ASSERT_TRUE(WaitForRace());
    StepSeconds(1.0);
    ASSERT_TRUE(Run().PlayerIsRunning());

    TapOn("PanelPlay/PauseBtt");
    ASSERT_TRUE(Gui().IsPanelPause());
    ASSERT_TRUE(Race().pause);
    input->Tap(PixelOf("PanelPause/ResumeBtt"));
    ASSERT_TRUE(StepWhile([] { return !Gui().IsResuming(); }, 0.1));
    const double resumedAt = engine::Time::time();
    EXPECT_TRUE(Gui().IsPanelPlay());
    EXPECT_TRUE(Gui().IsCountDownEnabled());
    // The three seconds of the count-down and the grace after it: the first frame at or after 3.8 s.
    ASSERT_TRUE(StepWhile([] { return Race().pause; }, 5.0));
    EXPECT_NEAR(engine::Time::time() - resumedAt, 3.8, 1.0 / 60.0 + 1e-4);

    // Nobody steers: the car crashes for good within a bounded time.
    ASSERT_TRUE(StepWhile([] { return !Gui().IsPanelSaveMe(); }, 180.0)) << "the car never crashed";
    EXPECT_LE(Race().life, 0.0f);
    EXPECT_EQ(Gui().saveMeCostBills->text(), "1");
    EXPECT_TRUE(Gui().saveMeVideo->activeSelf());

    TapOn("PanelSaveMe/Options/BucksGroup");
    EXPECT_FALSE(Gui().IsPanelSaveMe());
    EXPECT_GT(Race().life, 0.0f);
    EXPECT_EQ(GameData::LoadBill(), 4);
    EXPECT_EQ(Run().GetSaveMeCost(), 2);

    ASSERT_TRUE(StepWhile([] { return !Gui().IsPanelSaveMe(); }, 180.0)) << "the car never crashed again";
    EXPECT_EQ(Gui().saveMeCostBills->text(), "2");
    // Untouched, the offer runs out after its time and the race ends.
    ASSERT_TRUE(StepWhile([] { return Gui().IsPanelSaveMe(); }, Run().saveMeTime + 0.5));
    EXPECT_LE(Race().life, 0.0f);
    EXPECT_EQ(GameData::LoadBill(), 4);
    const int score = static_cast<int>(Race().distance);
    const int runCoins = Race().coin;
    const int runBills = Race().bill;

    // The first run ties the best it has just set: the new-record screen, closed by a tap.
    ASSERT_TRUE(StepWhile([] { return !Gui().IsPanelInfoRecord(); }, 1.0));
    TapAt({270.0f, 480.0f});
    ASSERT_TRUE(StepWhile([] { return !Gui().IsPanelScore(); }, 1.0));
    EXPECT_FALSE(Gui().IsPanelInfoRecord());
    // The final score counts up from nothing to the run's, over frames.
    std::vector<int> shown;
    for (int frame = 0; frame < 3 * 60; ++frame) {
        const std::string text = Gui().finalScore->text();
        shown.push_back(text.empty() ? -1 : std::stoi(text));
        StepFrames(1);
    }
    EXPECT_TRUE(std::is_sorted(shown.begin(), shown.end()));
    EXPECT_EQ(shown.back(), score);
    EXPECT_GT(std::set<int>(shown.begin(), shown.end()).size(), 3u) << "the score did not count up";
    EXPECT_TRUE(Gui().IsPanelScore()) << "the tap that closed the record screen clicked the score panel";

    TapOn("PanelScore/BackBtt");
    EXPECT_TRUE(Gui().IsPanelIni());
    EXPECT_FALSE(Run().IsPlaying());

    // Dropping what was not saved, as a kill would, shows the run's own saves reached the file.
    PlayerPrefs::AbandonForTests();
    PlayerPrefs::Open(File());
    EXPECT_EQ(PlayerPrefs::GetInt("Coin"), coinsBefore + runCoins);
    EXPECT_EQ(PlayerPrefs::GetInt("Bill"), 4 + runBills);
    EXPECT_EQ(PlayerPrefs::GetInt("Highscore"), score);
    EXPECT_EQ(PlayerPrefs::GetInt("Records"), 1);
    EXPECT_EQ(PlayerPrefs::GetInt("Races"), 1);
    EXPECT_EQ(PlayerPrefs::GetInt("Mission" + std::to_string(saveMeMission)), 1);
    EXPECT_EQ(PlayerPrefs::GetInt("TOTAL_DISTANCE"), score);
    EXPECT_GT(score, 0);
}

}  // namespace
