#pragma once

#include <filesystem>
#include <glm/glm.hpp>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/input/InputSource.h"

namespace engine {

// Input queued frame by frame, for tests and for driving a run the same way every time
// (`--input-script`). Actions run one after the other: each starts on the frame after the
// previous one ended (the next poll for the first), or on the frame At() names. Positions
// are pixels, origin bottom-left; frames count polls, 0 being the first.
//
// Given a live source (the window's), its events pass through first, so the window still
// hears quit, focus and resize while the script plays.
class ScriptedInputSource final : public InputSource {
public:
    ScriptedInputSource();
    explicit ScriptedInputSource(std::unique_ptr<InputSource> live);
    ~ScriptedInputSource() override;

    // Press on one frame, release on the next.
    ScriptedInputSource& Tap(glm::vec2 position);
    // Press and keep still for `frames` frames, then release.
    ScriptedInputSource& Hold(glm::vec2 position, int frames);
    // Press at `from`, move in equal steps to reach `to` `frames` frames later and release there.
    ScriptedInputSource& Swipe(glm::vec2 from, glm::vec2 to, int frames);
    // Hold `key` down for `frames` frames, then release it.
    ScriptedInputSource& PressKey(KeyCode key, int frames = 1);
    ScriptedInputSource& Wait(int frames);
    // The window's life-cycle changes, told to the application as the window tells them
    // (Application::NotifyPause, NotifyFocus) on the poll of their frame. Like the window's,
    // a restore is heard only after a minimise. Each takes one frame.
    ScriptedInputSource& Minimise();
    ScriptedInputSource& Restore();
    ScriptedInputSource& Focus(bool hasFocus);
    // The next action starts on frame `frame` (or at once, when that frame has been polled).
    ScriptedInputSource& At(long frame);

    // Queues the actions of a script text, one per line (`FRAME ACTION ARGS`, see the README);
    // throws std::runtime_error "name:line: what" on the first bad line, queueing nothing.
    void AddScript(std::string_view text, const std::string& name);
    // The same for a file; a file that cannot be read is an error naming it.
    void AddScriptFile(const std::filesystem::path& file);

    // True once every queued event has been delivered.
    bool finished() const { return script_.empty() && changes_.empty(); }

    void Poll(double now, std::vector<InputEvent>& out) override;

private:
    struct Scheduled {
        long frame;
        InputEvent event;
    };
    long StartFrame() const { return cursor_ > polled_ ? cursor_ : polled_; }
    void Schedule(long frame, InputEvent::Type type, glm::vec2 position, KeyCode key = KeyCode::None);
    enum class WindowChange { Minimise, Restore, FocusGained, FocusLost };
    struct ScheduledChange {
        long frame;
        WindowChange change;
    };
    ScriptedInputSource& ScheduleChange(WindowChange change);
    void ScheduleChangeAt(long frame, WindowChange change);
    void Deliver(WindowChange change);

    std::unique_ptr<InputSource> live_;
    std::vector<Scheduled> script_;  // in frame order
    std::vector<ScheduledChange> changes_;  // in frame order
    bool minimised_ = false;
    long polled_ = 0;                // polls so far: the index of the next frame
    long cursor_ = 0;                // first frame free for the next action
};

}  // namespace engine
