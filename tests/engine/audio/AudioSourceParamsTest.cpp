/*
 * Sets properties on a source and reads the gain, pitch, loop flag and position that arrive at its
 * voice in the null back end. Values set before Play are checked right after it, while changes
 * made during play are checked one frame later. The spatial tests place a listener too, since gain
 * and position are worked out relative to it.
 */
#include <gtest/gtest.h>

#include "engine/core/Transform.h"
#include "tests/engine/audio/AudioFixture.h"

namespace {

class AudioSourceParamsTest : public testing_support::AudioFixture {};

TEST_F(AudioSourceParamsTest, VolumePitchAndLoopReachTheBackEnd) {
    engine::AudioSource* s = MakeSource("whoosh");
    s->SetVolume(0.4f);
    s->SetPitch(1.5f);
    s->Play();
    EXPECT_FLOAT_EQ(VoiceOf(s).params.gain, 0.4f);
    EXPECT_FLOAT_EQ(VoiceOf(s).params.pitch, 1.5f);
    EXPECT_FALSE(VoiceOf(s).params.loop);

    s->SetVolume(0.8f);
    s->SetPitch(0.5f);
    s->SetLoop(true);
    StepFrames(1);
    EXPECT_FLOAT_EQ(VoiceOf(s).params.gain, 0.8f);
    EXPECT_FLOAT_EQ(VoiceOf(s).params.pitch, 0.5f);
    EXPECT_TRUE(VoiceOf(s).params.loop);
    EXPECT_FLOAT_EQ(s->volume(), 0.8f);
    EXPECT_FLOAT_EQ(s->pitch(), 0.5f);
}

TEST_F(AudioSourceParamsTest, MuteSilencesWithoutStopping) {
    engine::AudioSource* s = MakeSource("jingle");
    s->SetMute(true);
    s->Play();
    StepFrames(1);
    // Mute acts on the gain sent to the voice, so the clip goes on running unheard.
    EXPECT_EQ(VoiceOf(s).params.gain, 0.0f);
    EXPECT_TRUE(s->isPlaying());
}

struct DistanceCase {
    float distance;
    float spatialBlend;
    float expectedGain;  // volume 0.5, minDistance 2, maxDistance 12
};

class SpatialRolloffTest : public AudioSourceParamsTest, public ::testing::WithParamInterface<DistanceCase> {};

TEST_P(SpatialRolloffTest, GainFallsLinearlyBetweenMinAndMaxDistance) {
    engine::GameObject* ear = Make("Camera");
    // The listener stands away from the origin, so a gain measured from the origin would fail. The
    // source differs from it in z alone, which makes the distance equal to the parameter.
    ear->transform()->SetPosition({100, 0, 0});
    ear->AddComponent<engine::AudioListener>();
    engine::AudioSource* s = MakeSource("whoosh");
    s->SetVolume(0.5f);
    s->SetSpatialBlend(GetParam().spatialBlend);
    s->SetMinDistance(2.0f);
    s->SetMaxDistance(12.0f);
    s->transform()->SetPosition({100, 0, GetParam().distance});

    s->Play();

    EXPECT_NEAR(VoiceOf(s).params.gain, GetParam().expectedGain, 1e-5f);
}

// At distance 7 the rolloff is (12 - 7) / (12 - 2) = 0.5, and times the volume 0.5 this gives
// 0.25. A blend of 0 ignores distance; a blend of 0.5 at distance 40 lies halfway between 1 and 0,
// which again gives 0.25.
INSTANTIATE_TEST_SUITE_P(Distances, SpatialRolloffTest,
                         ::testing::Values(DistanceCase{1.0f, 1.0f, 0.5f}, DistanceCase{2.0f, 1.0f, 0.5f},
                                           DistanceCase{7.0f, 1.0f, 0.25f}, DistanceCase{12.0f, 1.0f, 0.0f},
                                           DistanceCase{40.0f, 1.0f, 0.0f}, DistanceCase{40.0f, 0.0f, 0.5f},
                                           DistanceCase{40.0f, 0.5f, 0.25f}));

TEST_F(AudioSourceParamsTest, SpatialSoundIsPlacedAroundTheListener) {
    engine::GameObject* ear = Make("Camera");
    ear->AddComponent<engine::AudioListener>();
    ear->transform()->SetEulerAngles({0, 90, 0});  // facing +x
    engine::AudioSource* s = MakeSource("whoosh");
    s->SetSpatialBlend(1.0f);
    s->transform()->SetPosition({3, 0, 0});

    s->Play();

    // The voice's position is in the listener's own axes: a source 3 units along world x, which
    // the listener faces, becomes 3 along z.
    const glm::vec3 p = VoiceOf(s).params.position;
    EXPECT_NEAR(p.x, 0.0f, 1e-5f);
    EXPECT_NEAR(p.z, 3.0f, 1e-5f);  // straight ahead
}

}  // namespace
