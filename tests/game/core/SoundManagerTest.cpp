/*
 * Drives the sound manager through a loaded scene and checks its library, playback, fades, music
 * changes, race pauses and listener muting. The fixture's helpers look an entry up by name and
 * read its volume, playing state or position, so a scene with a manager must be loaded before they
 * are used. Time moves when a test steps frames or seconds: a check straight after a call sees its
 * immediate effect, and one after a step sees what a fade has done since. The race tests add a
 * started run and an audio source on the player's object, and the listener tests store the sound
 * setting before loading.
 */
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/null/NullAudioBackend.h"
#include "engine/data/DataError.h"
#include "engine/data/LoadContext.h"
#include "game/core/GameAttribute.h"
#include "game/core/GameController.h"
#include "game/core/services/GameData.h"
#include "game/core/services/SoundManager.h"
#include "game/player/Controller.h"
#include "tests/support/GameSceneFixture.h"
#include "tests/support/LogCapture.h"

namespace {

using Audio::Type;

// The sound manager of the game scene, with its shipped library, over the null back end.
class SoundManagerTest : public testing_support::GameSceneFixture {
protected:
    // Dereferences the instance without a check, so a test calls LoadMenu() first. The two tests
    // that build their own library or manager stay away from these helpers.
    static SoundManager& Sound() { return *SoundManager::Instance(); }
    // Throws on a missing entry, so a misspelt name ends the test with that name in the message
    // instead of a null dereference in one of the helpers below.
    static Audio::Audio& Entry(const std::string& name) {
        Audio::Audio* entry = Sound().audioLibrary.GetAudioWithName(name);
        if (!entry) throw std::runtime_error("no entry " + name);
        return *entry;
    }
    static float Volume(const std::string& name) { return Entry(name).Volume(); }
    // The entry's own ceiling, not 1: for MainMusic it is 0.35. Fade checks are written as
    // fractions of it, so they hold whatever level an entry has.
    static float Full(const std::string& name) { return Entry(name).MaxVolume(); }
    static bool Playing(const std::string& name) { return Entry(name).IsPlaying(); }
    // Playback position of the source in seconds. It drops to 0 on a restart, which is how the
    // tests tell a restart from a sound that went on.
    static float PlayedFor(const std::string& name) { return Entry(name).source->time(); }
};

// --- the library --------------------------------------------------------------------------------

struct ClipCase {
    const char* name;
    Type type;
};

TEST_F(SoundManagerTest, TheLibraryHoldsEveryClipTheGamePlaysWithAClipAndItsGroup) {
    const std::vector<ClipCase> clips = {
        {"MainMusic", Type::Music},
        {"BossMusic", Type::Music},
        {"Bank", Type::Gameplay},
        {"InitSkid", Type::Gameplay},
        {"InitSkidBang", Type::Gameplay},
        {"CountDown", Type::Menu},
        {"Go", Type::Menu},
        {"Swap", Type::Gameplay},
        {"Jump", Type::Gameplay},
        {"FallRamp", Type::Gameplay},
        {"Nitro", Type::Gameplay},
        {"NitroStart", Type::Gameplay},
        {"Hit", Type::Gameplay},
        {"HitDead", Type::Gameplay},
        {"HitThrowObj", Type::Gameplay},
        {"ObstacleFalling", Type::Gameplay},
        {"ObstacleFallingCrash", Type::Gameplay},
        {"CoinsFalling", Type::Gameplay},
        {"CoinsFallingCrash", Type::Gameplay},
        {"GetCoinBag", Type::Gameplay},
        {"GetCoin", Type::Gameplay},
        {"GetCoinPitch", Type::Gameplay},
        {"GetBill", Type::Gameplay},
        {"GetItem", Type::Gameplay},
        {"ThemeCollectable", Type::Gameplay},
        {"UseItem", Type::Gameplay},
        {"PoliceStopAdvice", Type::Gameplay},
        {"Rain", Type::Gameplay},
        {"Thunder", Type::Gameplay},
        {"Explossion", Type::Gameplay},
        {"ExplossiveBarrelHitGround", Type::Gameplay},
        {"FleeFromPlayer", Type::Gameplay},
        {"SaveMe", Type::Menu},
        {"NewRecord", Type::Menu},
        {"Score", Type::Menu},
        {"BoxOpen", Type::Menu},
        {"BoxReward", Type::Menu},
        {"BuyClick", Type::Menu},
    };
    // Guards the table itself: a row dropped by accident would otherwise just shrink the coverage
    // without a failure. Change the number together with the rows.
    ASSERT_EQ(clips.size(), 38u);
    LoadMenu();

    for (const ClipCase& c : clips) {
        SCOPED_TRACE(c.name);
        const Audio::Audio* entry = Sound().GetAudioWithName(c.name);
        // Must be fatal, since the checks below dereference the entry. A missing name therefore
        // also ends the loop, and later rows are not looked at.
        ASSERT_NE(entry, nullptr);
        EXPECT_EQ(entry->Type(), c.type);
        EXPECT_NE(entry->source->clip(), nullptr);
        EXPECT_GT(entry->MaxVolume(), 0.0f);
    }
    // The level the pause music returns to is the main music's own.
    EXPECT_FLOAT_EQ(Full("MainMusic"), 0.35f);
}

struct BadLibraryCase {
    const char* what;
    const char* json;
    // Path the error must carry. The first part comes from the context's field, the second is the
    // JSON key, and the index counts from 0: with Hit, Jump, Hit the error points at [2], the
    // repeat, not at the first Hit. For an unknown key beside the list it is the enclosing field
    // alone.
    const char* field;
};

TEST_F(SoundManagerTest, ALibraryWithABadEntryIsRefusedNamingTheField) {
    const std::vector<BadLibraryCase> cases = {
        {"a name twice", R"({"audioLibrary": [{"name": "Hit"}, {"name": "Jump"}, {"name": "Hit"}]})",
         "audioLibrary.audioLibrary[2].name"},
        {"no name", R"({"audioLibrary": [{"type": "Menu"}]})", "audioLibrary.audioLibrary[0].name"},
        {"a kind that is not one", R"({"audioLibrary": [{"name": "Hit", "type": "Sfx"}]})",
         "audioLibrary.audioLibrary[0].type"},
        {"a kind as a number", R"({"audioLibrary": [{"name": "Hit", "type": 2}]})", "audioLibrary.audioLibrary[0].type"},
        {"something beside the list", R"({"audioLibrary": [], "volume": 1})", "audioLibrary"},
    };
    for (const BadLibraryCase& c : cases) {
        SCOPED_TRACE(c.what);
        // A new context and library per row, so nothing left by a refused read can affect the next
        // one.
        engine::LoadContext ctx;
        ctx.file = "scenes/GamePlay.json";
        ctx.field = "audioLibrary";
        Audio::AudioLibrary library;
        try {
            engine::FieldCodec<Audio::AudioLibrary>::Read(nlohmann::json::parse(c.json), library, ctx);
            // Not fatal, so the remaining rows still run. An exception of another type is not
            // caught here and ends the test.
            ADD_FAILURE() << "read without complaint";
        } catch (const engine::DataError& e) {
            EXPECT_EQ(e.file, "scenes/GamePlay.json");
            EXPECT_EQ(e.field, c.field) << e.what();
        }
    }
}

TEST_F(SoundManagerTest, AnEntryWithoutAClipStopsTheGameFromStarting) {
    engine::GameObject* go = Make("SoundManager");
    // Deactivated before the component is added, so that the manager does not start with an empty
    // library. Activating the object after the definitions are filled in is what runs the start-up
    // under test, inside the try block.
    go->SetActive(false);
    auto* sound = go->AddComponent<SoundManager>();
    sound->audioLibrary.definitions = {{"Hit"}, {"NoSuchClip"}};
    try {
        go->SetActive(true);
        ADD_FAILURE() << "started without the clip";
    } catch (const engine::DataError& e) {
        // Hit is a name with a clip in the shipped library, so the message has to single out the
        // second definition.
        EXPECT_NE(std::string(e.what()).find("NoSuchClip"), std::string::npos) << e.what();
    }
}

// --- play, force-play, stop ---------------------------------------------------------------------

struct RestartCase {
    const char* what;
    const char* name;
    std::function<void(SoundManager&, const char*)> play;
    bool restarts;
};

TEST_F(SoundManagerTest, PlayStartsASoundOnceForcePlayAndMusicStartAgain) {
    const std::vector<RestartCase> cases = {
        {"Play of a playing sound goes on", "HitDead", [](SoundManager& s, const char* n) { s.Play(n); }, false},
        {"ForcePlay of a playing sound restarts it", "HitDead", [](SoundManager& s, const char* n) { s.ForcePlay(n); }, true},
        {"Play of a playing music restarts it", "BossMusic", [](SoundManager& s, const char* n) { s.Play(n); }, true},
    };
    LoadMenu();
    for (const RestartCase& c : cases) {
        SCOPED_TRACE(c.what);
        // ForcePlay gives the rows the same starting point, a sound playing from 0. After 0.2 s
        // the position is clearly away from 0, so going on and restarting cannot be confused.
        Sound().ForcePlay(c.name);
        StepSeconds(0.2);
        ASSERT_TRUE(Playing(c.name));
        const float before = PlayedFor(c.name);
        ASSERT_GT(before, 0.1f);

        c.play(Sound(), c.name);

        EXPECT_TRUE(Playing(c.name));
        // No frame is stepped between the call and this check, so a restarted sound is at exactly
        // 0 and one that went on is at exactly the position read before.
        if (c.restarts) EXPECT_FLOAT_EQ(PlayedFor(c.name), 0.0f);
        else EXPECT_FLOAT_EQ(PlayedFor(c.name), before);
        // Two rows use HitDead, so the sound is stopped before the next row begins.
        Sound().Stop(c.name);
    }
}

TEST_F(SoundManagerTest, StopBringsALoweredVolumeBackSoTheNextPlayIsAtFullVolume) {
    LoadMenu();
    Sound().Play("Nitro");
    Entry("Nitro").SetVolume(0.1f);

    Sound().Stop("Nitro");
    EXPECT_FALSE(Playing("Nitro"));
    EXPECT_FLOAT_EQ(Volume("Nitro"), Full("Nitro"));

    Sound().Play("Nitro");
    StepFrames(1);
    const auto* backend = dynamic_cast<const engine::NullAudioBackend*>(&engine::AudioSystem::Current()->backend());
    ASSERT_NE(backend, nullptr);
    // Looks past the entry's own volume at the gain that reached the back end's voice, after one
    // frame of playing. An entry that reports full volume while its voice still plays at 0.1 would
    // fail here.
    EXPECT_FLOAT_EQ(backend->voice(Entry("Nitro").source->voice())->params.gain, Full("Nitro"));
}

// --- fades ------------------------------------------------------------------------------------------

TEST_F(SoundManagerTest, FadesRunFromSilenceToFullVolumeAndBackThenStop) {
    LoadMenu();
    Sound().FadeIn("Rain", 0.5f);
    EXPECT_TRUE(Playing("Rain"));
    // No frame has been stepped yet, so the fade-in has to set a small volume above zero within
    // the call itself.
    EXPECT_GT(Volume("Rain"), 0.0f);
    EXPECT_LT(Volume("Rain"), 0.1f * Full("Rain")) << "starts from silence";
    StepSeconds(0.25);
    EXPECT_LT(Volume("Rain"), Full("Rain"));
    // Brings the total to 0.55 s, just past the 0.5 s fade. The end value has to be exact, with no
    // remainder from the last partial step.
    StepSeconds(0.3);
    EXPECT_FLOAT_EQ(Volume("Rain"), Full("Rain")) << "ends exactly at full volume";

    Sound().FadeOut("Rain", 0.5f);
    StepSeconds(0.25);
    EXPECT_TRUE(Playing("Rain"));
    EXPECT_LT(Volume("Rain"), Full("Rain"));
    StepSeconds(0.3);
    EXPECT_FALSE(Playing("Rain"));
    // A finished fade-out stops the sound and then puts the volume back; left at zero, the next
    // plain Play would be silent.
    EXPECT_FLOAT_EQ(Volume("Rain"), Full("Rain")) << "stopped, ready for the next play";
}

TEST_F(SoundManagerTest, AFadeThatTakesOverGoesOnFromTheVolumeReachedEitherWay) {
    LoadMenu();
    Sound().FadeIn("Rain", 1.0f);
    StepSeconds(0.5);
    const float halfUp = Volume("Rain");
    // Half of a 1 s fade should give half of full volume. The 5% margin allows for about three
    // frames, as one frame of 1/60 s moves such a fade by about 1.7% of full.
    ASSERT_NEAR(halfUp, 0.5f * Full("Rain"), 0.05f * Full("Rain"));
    Sound().FadeOut("Rain", 1.0f);
    StepFrames(1);
    EXPECT_LT(Volume("Rain"), halfUp) << "down from where the fade-in had got to, not from full volume";
    // Together with the check above this brackets a single step: lower than before, but by less
    // than 5% of full volume. A jump to either end of the range would fall outside.
    EXPECT_GT(Volume("Rain"), halfUp - 0.05f * Full("Rain"));

    StepSeconds(0.2);
    const float down = Volume("Rain");
    Sound().FadeIn("Rain", 1.0f);
    StepFrames(1);
    EXPECT_GT(Volume("Rain"), down) << "up from where the fade-out had got to, not from silence";
    EXPECT_LT(Volume("Rain"), down + 0.05f * Full("Rain"));
}

TEST_F(SoundManagerTest, AFadeThatWouldChangeNothingDoesNothing) {
    LoadMenu();
    Sound().FadeOut("Rain", 0.5f);
    EXPECT_FALSE(Playing("Rain")) << "a fade-out does not start a sound";

    Sound().Play("Rain");
    // An arbitrary level below full, set by hand with no fade running. It has to survive a wait
    // twice as long as the requested fade, which shows that FadeIn started nothing.
    Entry("Rain").SetVolume(0.3f);
    Sound().FadeIn("Rain", 0.5f);
    StepSeconds(1.0);
    EXPECT_TRUE(Playing("Rain"));
    EXPECT_FLOAT_EQ(Volume("Rain"), 0.3f) << "a fade-in leaves a sound that plays without a fade alone";
}

struct FadeTimeCase {
    const char* what;
    float fadeTime;
    bool fadeIn;
};

// Zero and negative times must not reach a division or leave a fade pending, so the result is
// checked without stepping a frame. Fading in leaves the sound playing at full volume; fading out
// leaves it stopped, with its volume already restored for the next play.
TEST_F(SoundManagerTest, AFadeTimeOfZeroOrLessSetsTheEndVolumeAtOnce) {
    const std::vector<FadeTimeCase> cases = {
        {"fade in over 0 s", 0.0f, true},
        {"fade in over -1 s", -1.0f, true},
        {"fade out over 0 s", 0.0f, false},
        {"fade out over -1 s", -1.0f, false},
    };
    LoadMenu();
    for (const FadeTimeCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Starts the row from a silent sound, because the row before may have left it playing. A
        // fade-out needs one that plays, hence the Play on the next line.
        Sound().Stop("Rain");
        if (!c.fadeIn) Sound().Play("Rain");

        if (c.fadeIn) Sound().FadeIn("Rain", c.fadeTime);
        else Sound().FadeOut("Rain", c.fadeTime);

        EXPECT_EQ(Playing("Rain"), c.fadeIn);
        EXPECT_FLOAT_EQ(Volume("Rain"), Full("Rain"));
    }
}

struct EndFadeCase {
    const char* what;
    std::function<void(SoundManager&)> act;
    bool playing;
};

// Cuts into a 1 s fade-out after 0.3 s, with about 70% of the volume left, and then waits 1.5 s.
// That outlasts the 0.7 s the old fade still had, so if it were alive it would have stopped the
// sound by then. Play has to restore the volume too, although it does not restart a playing sound.
TEST_F(SoundManagerTest, APlayStopOrNewFadeEndsTheFadeInProgress) {
    const std::vector<EndFadeCase> cases = {
        {"Play", [](SoundManager& s) { s.Play("Nitro"); }, true},
        {"ForcePlay", [](SoundManager& s) { s.ForcePlay("Nitro"); }, true},
        {"Stop", [](SoundManager& s) { s.Stop("Nitro"); }, false},
        {"a fade in", [](SoundManager& s) { s.FadeIn("Nitro", 0.2f); }, true},
    };
    LoadMenu();
    for (const EndFadeCase& c : cases) {
        SCOPED_TRACE(c.what);
        Sound().Play("Nitro");
        Sound().FadeOut("Nitro", 1.0f);
        StepSeconds(0.3);
        ASSERT_LT(Volume("Nitro"), Full("Nitro"));

        c.act(Sound());
        StepSeconds(1.5);

        EXPECT_EQ(Playing("Nitro"), c.playing) << "the fade-out went on";
        // Holds for Stop as well: the old fade must not write a lower volume to the entry after it
        // has been stopped.
        EXPECT_FLOAT_EQ(Volume("Nitro"), Full("Nitro"));
        Sound().Stop("Nitro");
    }
}

// --- music ---------------------------------------------------------------------------------------------

TEST_F(SoundManagerTest, ChangeMusicToCrossFadesToANewMusicAndBackAgain) {
    LoadMenu();
    // MainMusic is already current after loading, so this request must not fade it against itself.
    Sound().ChangeMusicTo("MainMusic", 1.0f);
    StepSeconds(0.5);
    EXPECT_FLOAT_EQ(Volume("MainMusic"), Full("MainMusic")) << "the current music is left alone";

    Sound().ChangeMusicTo("BossMusic", 1.0f);
    // The name changes at the call, before the cross-fade has run, so currentMusicName tells which
    // music is wanted rather than which is louder at the moment.
    EXPECT_EQ(Sound().currentMusicName, "BossMusic");
    StepSeconds(1.1);
    EXPECT_FALSE(Playing("MainMusic"));
    EXPECT_TRUE(Playing("BossMusic"));
    EXPECT_FLOAT_EQ(Volume("BossMusic"), Full("BossMusic"));

    // Back while the boss music is still fading in, then to it while the main music is
    // still fading out: each comes back up rather than dying away as the current music.
    Sound().ChangeMusicTo("MainMusic", 1.0f);
    StepSeconds(0.3);
    Sound().ChangeMusicTo("BossMusic", 1.0f);
    StepSeconds(0.3);
    Sound().ChangeMusicTo("MainMusic", 1.0f);
    // Longer than the 1 s fades, so what is checked is the settled state: one music at its full
    // level, the other stopped. The two 0.3 s waits before it keep the earlier fades unfinished
    // when the next change arrives.
    StepSeconds(1.5);
    EXPECT_EQ(Sound().currentMusicName, "MainMusic");
    EXPECT_TRUE(Playing("MainMusic"));
    EXPECT_FLOAT_EQ(Volume("MainMusic"), Full("MainMusic"));
    EXPECT_FALSE(Playing("BossMusic"));
}

class SoundManagerRaceTest : public SoundManagerTest {
protected:
    void SetUp() override {
        SoundManagerTest::SetUp();
        LoadMenu();
        StartRace();
        // Added after the race has started, because the source goes on the run's player object.
        // The object owns the component; the test keeps a plain pointer to watch its enabled flag.
        carSound = Run().GetPlayerController()->gameObject()->AddComponent<engine::AudioSource>();
    }
    engine::AudioSource* carSound = nullptr;
};

TEST_F(SoundManagerRaceTest, APauseSlowsAndQuietsTheMainMusicAndSilencesTheCarUntilTheRunResumes) {
    Race().Pause();
    // Pitch and volume are set within Pause() itself, with no fade. The 0.15 is an absolute level,
    // not a fraction of the music's 0.35.
    EXPECT_FLOAT_EQ(Entry("MainMusic").Pitch(), 0.85f);
    EXPECT_FLOAT_EQ(Volume("MainMusic"), 0.15f);
    EXPECT_FALSE(carSound->enabled());

    Race().Resume();
    EXPECT_FLOAT_EQ(Entry("MainMusic").Pitch(), 1.0f);
    EXPECT_FLOAT_EQ(Volume("MainMusic"), 0.35f);
    EXPECT_TRUE(carSound->enabled());
}

TEST_F(SoundManagerRaceTest, APauseInBossTimeSwapsToTheQuietMainMusicThatStaysQuietAndTheBossMusicReturns) {
    Sound().ChangeMusicTo("BossMusic", 1.0f);
    StepSeconds(1.1);

    Race().Pause();
    // Leaves a fade-in time to show itself: one aimed at the entry's full volume would have moved
    // the main music from 0.15 towards 0.35.
    StepSeconds(1.0);
    EXPECT_FALSE(Playing("BossMusic"));
    EXPECT_TRUE(Playing("MainMusic"));
    EXPECT_FLOAT_EQ(Volume("MainMusic"), 0.15f) << "the pause music climbed back to full volume";
    // The pause music is not recorded as current, so the boss music remains the one to come back
    // to on resume.
    EXPECT_EQ(Sound().currentMusicName, "BossMusic");

    Race().Resume();
    // The return has to be complete within 0.3 s, far quicker than the 1 s change that began the
    // boss music.
    StepSeconds(0.3);
    EXPECT_FALSE(Playing("MainMusic"));
    EXPECT_TRUE(Playing("BossMusic"));
    EXPECT_FLOAT_EQ(Volume("BossMusic"), Full("BossMusic"));
}

TEST_F(SoundManagerRaceTest, ThePauseFadesTheBossMusicOutInAThirdOfASecond) {
    // A 0.1 s change followed by 0.2 s puts the boss music at its full level before the pause, so
    // the fade measured below starts from a known volume.
    Sound().ChangeMusicTo("BossMusic", 0.1f);
    StepSeconds(0.2);
    Race().Pause();
    StepSeconds(0.3);
    EXPECT_TRUE(Playing("BossMusic"));
    // Within about a frame of the straight line from full volume to silence over 0.35 s.
    EXPECT_NEAR(Volume("BossMusic"), Full("BossMusic") * (1.0f - 0.3f / 0.35f), 0.06f * Full("BossMusic"));
    StepSeconds(0.1);
    EXPECT_FALSE(Playing("BossMusic"));
}

TEST_F(SoundManagerRaceTest, BackToHomeMakesTheMainMusicCurrentAtItsLevelAndSilencesTheCar) {
    Sound().ChangeMusicTo("BossMusic", 1.0f);
    Race().Pause();
    // The pause has already disabled the source. Enabling it again makes the last check prove that
    // BackToHome() silences the car by itself.
    carSound->SetEnabled(true);

    Sound().BackToHome();

    // Checked without stepping, so name, pitch and level must be set in the call, even though the
    // boss music's fade had barely begun when the pause came.
    EXPECT_EQ(Sound().currentMusicName, "MainMusic");
    EXPECT_FLOAT_EQ(Entry("MainMusic").Pitch(), 1.0f);
    EXPECT_FLOAT_EQ(Volume("MainMusic"), 0.35f);
    EXPECT_FALSE(carSound->enabled());
}

TEST_F(SoundManagerRaceTest, OnlyTheRacesSoundsPauseWithItAndOnlyThosePlayingResume) {
    // Rain belongs to the Gameplay group and SaveMe to Menu, so the pair shows that the group
    // decides what a race pause holds.
    Sound().Play("Rain");
    Sound().Play("SaveMe");
    StepSeconds(0.2);
    const float rainBefore = PlayedFor("Rain");

    Race().Pause();  // the run controller pauses the race's sounds
    StepSeconds(0.5);
    EXPECT_FALSE(Playing("Rain"));
    EXPECT_TRUE(Playing("SaveMe"));
    EXPECT_TRUE(Playing("MainMusic"));
    // Pausing a silent sound must not mark it as held, otherwise the resume below would start a
    // Hit nobody asked for.
    Sound().Pause("Hit");

    Race().Resume();
    EXPECT_TRUE(Playing("Rain"));
    EXPECT_FLOAT_EQ(PlayedFor("Rain"), rainBefore) << "resumed where it was, not restarted";
    EXPECT_FALSE(Playing("Hit")) << "a sound that was not playing stays silent";
}

// --- the listener ----------------------------------------------------------------------------------------

struct ListenerCase {
    // Also becomes the test's name suffix, so it has to be letters and digits without spaces,
    // unlike the free text in the other tables.
    const char* what;
    bool soundSetting;
    std::function<void(SoundManager&)> act;
    bool heard;
};

class SoundManagerListenerTest : public SoundManagerTest, public ::testing::WithParamInterface<ListenerCase> {};

// What the services hub does around an application pause or a full-screen ad.
void PauseAndResumeTheApp(SoundManager& sound) {
    sound.PauseAllSounds();
    sound.ResumeAllSounds();
}

TEST_P(SoundManagerListenerTest, TheListenerIsMutedAndResumedAsTheStoredSoundSettingSays) {
    const ListenerCase& c = GetParam();
    // Stored before the scene loads, because the manager applies the setting when it starts: the
    // SoundOffAtStart row does nothing more and still expects silence.
    GameData::SaveSound(c.soundSetting);
    LoadMenu();

    c.act(Sound());

    // Muting shows in two places, volume 0 and the pause flag, and both have to agree with the
    // expected state.
    EXPECT_FLOAT_EQ(engine::AudioListener::volume(), c.heard ? 1.0f : 0.0f);
    EXPECT_EQ(engine::AudioListener::pause(), !c.heard);
    EXPECT_TRUE(Playing("MainMusic")) << "the listener holds the music, it does not stop it";
    EXPECT_EQ(Sound().currentMusicName, "MainMusic");
}

// The rows with sound off set two calls apart: UnMute makes the listener heard whatever is stored,
// while ResumeAllSounds after a pause goes by the setting and leaves it muted.
INSTANTIATE_TEST_SUITE_P(
    Settings, SoundManagerListenerTest,
    ::testing::Values(
        ListenerCase{"SoundOnAtStart", true, [](SoundManager&) {}, true},
        ListenerCase{"SoundOffAtStart", false, [](SoundManager&) {}, false},
        ListenerCase{"Mute", true, [](SoundManager& s) { s.Mute(); }, false},
        ListenerCase{"MuteThenUnMute", true, [](SoundManager& s) { s.Mute(); s.UnMute(); }, true},
        ListenerCase{"UnMuteWithSoundOff", false, [](SoundManager& s) { s.UnMute(); }, true},
        ListenerCase{"AppPausedAndResumedWithSoundOn", true, PauseAndResumeTheApp, true},
        ListenerCase{"AppPausedAndResumedWithSoundOff", false, PauseAndResumeTheApp, false}),
    [](const ::testing::TestParamInfo<ListenerCase>& info) { return std::string(info.param.what); });

// --- names, distance ---------------------------------------------------------------------------------------

TEST_F(SoundManagerTest, ANameWithoutAnEntryLogsOneLineAndChangesNothing) {
    const std::vector<std::pair<const char*, std::function<void(SoundManager&)>>> calls = {
        {"Play", [](SoundManager& s) { s.Play("Siren"); }},
        {"ForcePlay", [](SoundManager& s) { s.ForcePlay("Siren"); }},
        {"Pause", [](SoundManager& s) { s.Pause("Siren"); }},
        {"Stop", [](SoundManager& s) { s.Stop("Siren"); }},
        {"FadeIn", [](SoundManager& s) { s.FadeIn("Siren", 1.0f); }},
        {"FadeOut", [](SoundManager& s) { s.FadeOut("Siren", 1.0f); }},
        {"ChangeMusicTo", [](SoundManager& s) { s.ChangeMusicTo("Siren", 1.0f); }},
        {"GetAudioWithName", [](SoundManager& s) { EXPECT_EQ(s.GetAudioWithName("Siren"), nullptr); }},
        {"case matters", [](SoundManager& s) { s.Play("mainmusic"); }},
    };
    LoadMenu();
    for (const auto& [what, call] : calls) {
        SCOPED_TRACE(what);
        // Created inside the loop, so the count belongs to one call. It takes in warnings and
        // worse.
        testing_support::LogCapture log(spdlog::level::warn);
        call(Sound());
        // Gives a fade or a retry that was started by mistake time to log again or to disturb the
        // main music.
        StepSeconds(0.1);
        // Exactly one line: a call that looks the name up more than once must not report it twice,
        // and none may fail silently.
        EXPECT_EQ(log.Lines().size(), 1u) << log.Text();
        EXPECT_EQ(Sound().currentMusicName, "MainMusic");
        EXPECT_FLOAT_EQ(Volume("MainMusic"), Full("MainMusic"));
    }
}

TEST_F(SoundManagerTest, APoliceSoundIsHeardOnlyStrictlyNearerThanTheAudibleDistance) {
    LoadMenu();
    EXPECT_FLOAT_EQ(Sound().MaxAudibleEnemyDistance(), 20.0f);
    EXPECT_TRUE(Sound().IsAudibleEnemyDistance(19.99f));
    // The limit itself is already out of earshot: 19.99 is heard, 20 is not.
    EXPECT_FALSE(Sound().IsAudibleEnemyDistance(20.0f));
    EXPECT_FALSE(Sound().IsAudibleEnemyDistance(25.0f));
}

}  // namespace
