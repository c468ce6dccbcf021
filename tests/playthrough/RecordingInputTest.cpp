/*
 * Records scripted touches, feeds the written lines to a fresh source and expects the same events
 * on the same frames.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/input/InputEvent.h"
#include "engine/input/ScriptedInputSource.h"
#include "tests/playthrough/RecordingInput.h"

namespace {

using testing_support::RecordedScript;
using testing_support::RecordingInput;

// The defaulted comparison is exact, positions included, which works because the test uses whole
// pixels.
struct Seen {
    long frame;
    engine::InputEvent::Type type;
    glm::vec2 position;
    bool operator==(const Seen&) const = default;
};

// Gives each poll its own vector, so an event's frame is the index of the poll that produced it.
std::vector<Seen> PollFrames(engine::InputSource& source, long frames) {
    std::vector<Seen> seen;
    for (long f = 0; f < frames; ++f) {
        std::vector<engine::InputEvent> events;
        source.Poll(f / 60.0, events);
        for (const engine::InputEvent& e : events) seen.push_back({f, e.type, e.position});
    }
    return seen;
}

TEST(RecordingInputTest, WhatItWritesPlaysBackAsTheSameTouchesOnTheSameFrames) {
    auto source = std::make_unique<engine::ScriptedInputSource>();
    // Covers a tap, a hold that has to come back as a swipe without movement, and a real swipe.
    // The single note must end up on the first line only.
    source->At(5).Tap({10, 20}).At(9).Hold({40, 40}, 4).At(20).Swipe({270, 500}, {120, 500}, 3);
    RecordedScript script;
    script.note = "the tap";
    RecordingInput recording(std::move(source), script);
    const std::vector<Seen> played = PollFrames(recording, 30);

    EXPECT_EQ(script.lines, (std::vector<std::string>{"5 tap 10 20   # the tap", "9 swipe 40 40 40 40 4",
                                                      "20 swipe 270 500 120 500 3"}));
    // Polls without events count too.
    EXPECT_EQ(script.frame, 30);

    std::string text;
    for (const std::string& line : script.lines) text += line + "\n";
    engine::ScriptedInputSource replay;
    replay.AddScript(text, "recorded");
    EXPECT_EQ(PollFrames(replay, 30), played);
}

}  // namespace
