/*
 * Plays input from queues ordered by frame, where a frame is the number of polls made before it.
 * The chained calls place pointer and key events in one queue and window changes in another, and
 * move a shared cursor to the first frame free for the next action. AddScript parses text into the
 * same calls: ScriptLine splits and checks the words, and RunLine picks the action. Poll hands out
 * what is due, advances the count and only then tells the application of window changes.
 */
#include "engine/input/ScriptedInputSource.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <charconv>
#include <cmath>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <utility>

#include "engine/platform/Application.h"

namespace engine {

namespace {

// Longer holds than this are a typo, not a plan (about 4.6 hours at 60 frames a second).
constexpr long kMaxActionFrames = 1'000'000;
// With the limit on action length, this keeps the end of a scripted action at 1,001,000,001 or
// below, which fits even a 32-bit long.
constexpr long kMaxFrame = 1'000'000'000;

struct NamedKey {
    std::string_view name;
    KeyCode key;
};

// Names are lower case because Key lowers the script's word before comparing.
constexpr std::array kNamedKeys{
    NamedKey{"space", KeyCode::Space},     NamedKey{"return", KeyCode::Return},
    NamedKey{"escape", KeyCode::Escape},   NamedKey{"tab", KeyCode::Tab},
    NamedKey{"backspace", KeyCode::Backspace}, NamedKey{"delete", KeyCode::Delete},
    NamedKey{"up", KeyCode::UpArrow},      NamedKey{"down", KeyCode::DownArrow},
    NamedKey{"left", KeyCode::LeftArrow},  NamedKey{"right", KeyCode::RightArrow},
};

// One line's words, comments dropped, and what went wrong with them.
class ScriptLine {
public:
    explicit ScriptLine(std::string_view text) {
        // Without a '#', find gives npos and substr keeps the whole line. A line holding just a
        // comment ends up with no words.
        text = text.substr(0, text.find('#'));
        std::istringstream in{std::string(text)};
        for (std::string word; in >> word;) words_.push_back(std::move(word));
    }

    bool empty() const { return words_.empty(); }
    std::size_t size() const { return words_.size(); }
    const std::string& word(std::size_t i) const { return words_[i]; }

    // The number must use up the whole word, so '12x' fails as surely as 'x', and a value too
    // large for long fails through ec. The index is not checked: callers make sure of the word
    // count first.
    long Whole(std::size_t i, const char* what, long min, long max) const {
        long value = 0;
        const std::string& w = words_[i];
        const auto [end, ec] = std::from_chars(w.data(), w.data() + w.size(), value);
        if (ec != std::errc() || end != w.data() + w.size() || value < min || value > max)
            throw std::invalid_argument(fmt::format("{} '{}' is not a whole number from {} to {}", what, w, min, max));
        return value;
    }
    float Pixels(std::size_t i) const {
        float value = 0.0f;
        const std::string& w = words_[i];
        const auto [end, ec] = std::from_chars(w.data(), w.data() + w.size(), value);
        // from_chars also accepts 'inf' and 'nan', which would otherwise spread into every step of
        // a swipe.
        if (ec != std::errc() || end != w.data() + w.size() || !std::isfinite(value))
            throw std::invalid_argument(fmt::format("position '{}' is not a number of pixels", w));
        return value;
    }
    glm::vec2 Point(std::size_t i) const { return {Pixels(i), Pixels(i + 1)}; }
    int Frames(std::size_t i) const { return static_cast<int>(Whole(i, "frame count", 1, kMaxActionFrames)); }
    KeyCode Key(std::size_t i) const {
        std::string name = words_[i];
        std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
        // A single letter or digit is its own key code. Testing this before the function keys
        // keeps a lone 'f' the letter F.
        if (name.size() == 1 && (std::islower(static_cast<unsigned char>(name[0])) ||
                                 std::isdigit(static_cast<unsigned char>(name[0]))))
            return static_cast<KeyCode>(name[0]);
        if (name.size() >= 2 && name[0] == 'f') {
            int n = 0;
            const auto [end, ec] = std::from_chars(name.data() + 1, name.data() + name.size(), n);
            // 'f5' becomes F1 + 5 - 1. Something like 'f13' falls through to the name table and
            // ends as an unknown key.
            if (ec == std::errc() && end == name.data() + name.size() && n >= 1 && n <= 12)
                return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + n - 1);
        }
        for (const NamedKey& k : kNamedKeys)
            if (k.name == name) return k.key;
        throw std::invalid_argument("unknown key '" + words_[i] +
                                    "' (a letter, a digit, f1-f12, space, return, escape, tab, backspace, delete, "
                                    "up, down, left or right)");
    }
    // Both limits count all words, the frame and the action included, so 'tap X Y' needs 4.
    void Expect(std::size_t min, std::size_t max, const char* usage) const {
        if (words_.size() < min || words_.size() > max)
            throw std::invalid_argument(std::string("expected FRAME ") + usage);
    }

private:
    std::vector<std::string> words_;
};

// Needs a line of at least two words, which AddScript checks beforehand. In each branch Expect
// comes before the arguments are read, because word() does no bounds check. Problems are thrown as
// std::invalid_argument, the type AddScript catches to add the script name and line number.
void RunLine(const ScriptLine& line, ScriptedInputSource& script) {
    const std::string& action = line.word(1);
    if (action == "tap") {
        line.Expect(4, 4, "tap X Y");
        script.Tap(line.Point(2));
    } else if (action == "hold") {
        line.Expect(5, 5, "hold X Y FRAMES");
        script.Hold(line.Point(2), line.Frames(4));
    } else if (action == "swipe" || action == "drag") {  // a mouse drag is the same pointer
        line.Expect(7, 7, "swipe|drag X1 Y1 X2 Y2 FRAMES");
        script.Swipe(line.Point(2), line.Point(4), line.Frames(6));
    } else if (action == "key") {
        line.Expect(3, 4, "key NAME [FRAMES]");
        script.PressKey(line.Key(2), line.size() == 4 ? line.Frames(3) : 1);
    } else if (action == "minimise") {
        line.Expect(2, 2, "minimise");
        script.Minimise();
    } else if (action == "restore") {
        line.Expect(2, 2, "restore");
        script.Restore();
    } else if (action == "focus") {
        line.Expect(3, 3, "focus gained|lost");
        if (line.word(2) != "gained" && line.word(2) != "lost")
            throw std::invalid_argument("focus '" + line.word(2) + "' is not 'gained' or 'lost'");
        script.Focus(line.word(2) == "gained");
    } else {
        throw std::invalid_argument("unknown action '" + action +
                                    "' (tap, hold, swipe, drag, key, minimise, restore or focus)");
    }
}

}  // namespace

ScriptedInputSource::ScriptedInputSource() = default;

ScriptedInputSource::ScriptedInputSource(std::unique_ptr<InputSource> live) : live_(std::move(live)) {}

ScriptedInputSource::~ScriptedInputSource() = default;

// Leaves the cursor alone, so the caller must move it. The event's time stays 0 here; Poll fills
// it in on delivery.
void ScriptedInputSource::Schedule(long frame, InputEvent::Type type, glm::vec2 position, KeyCode key) {
    InputEvent e;
    e.type = type;
    e.position = position;
    e.key = key;
    // Keep frame order; events of one frame stay in the order they were scheduled.
    auto at = std::upper_bound(script_.begin(), script_.end(), frame,
                               [](long f, const Scheduled& s) { return f < s.frame; });
    script_.insert(at, {frame, e});
}

ScriptedInputSource& ScriptedInputSource::Tap(glm::vec2 position) { return Hold(position, 1); }

// With equal end points Swipe schedules no moves, just the press and the release.
ScriptedInputSource& ScriptedInputSource::Hold(glm::vec2 position, int frames) {
    return Swipe(position, position, frames);
}

// A swipe from (0,0) to (100,0) over 4 frames starting on frame 10 presses on 10, moves to x = 25,
// 50 and 75 on 11 to 13, and releases at 100 on 14. The next action can start on 15.
ScriptedInputSource& ScriptedInputSource::Swipe(glm::vec2 from, glm::vec2 to, int frames) {
    // Zero or a negative count would put the release on or before the frame of the press.
    frames = std::max(frames, 1);
    const long start = StartFrame();
    Schedule(start, InputEvent::Type::PointerDown, from);
    for (int i = 1; i < frames; ++i) {
        const glm::vec2 p = from + (to - from) * (static_cast<float>(i) / static_cast<float>(frames));
        if (from != to) Schedule(start + i, InputEvent::Type::PointerMove, p);
    }
    // The release itself carries the end point, so it lands exactly on `to` with no rounding from
    // the steps.
    Schedule(start + frames, InputEvent::Type::PointerUp, to);
    cursor_ = start + frames + 1;
    return *this;
}

// Takes `frames` + 1 frames of the script: with 3 from frame 0, the key goes down on 0, comes up
// on 3, and the cursor moves to 4.
ScriptedInputSource& ScriptedInputSource::PressKey(KeyCode key, int frames) {
    frames = std::max(frames, 1);
    const long start = StartFrame();
    Schedule(start, InputEvent::Type::KeyDown, {}, key);
    Schedule(start + frames, InputEvent::Type::KeyUp, {}, key);
    cursor_ = start + frames + 1;
    return *this;
}

ScriptedInputSource& ScriptedInputSource::Minimise() { return ScheduleChange(WindowChange::Minimise); }

ScriptedInputSource& ScriptedInputSource::Restore() { return ScheduleChange(WindowChange::Restore); }

ScriptedInputSource& ScriptedInputSource::Focus(bool hasFocus) {
    return ScheduleChange(hasFocus ? WindowChange::FocusGained : WindowChange::FocusLost);
}

ScriptedInputSource& ScriptedInputSource::ScheduleChange(WindowChange change) {
    const long start = StartFrame();
    ScheduleChangeAt(start, change);
    cursor_ = start + 1;
    return *this;
}

// Places the change without moving the cursor, which lets AddScript copy over changes whose frames
// are already settled. Changes of the same frame keep the order they were added in.
void ScriptedInputSource::ScheduleChangeAt(long frame, WindowChange change) {
    auto at = std::upper_bound(changes_.begin(), changes_.end(), frame,
                               [](long f, const ScheduledChange& s) { return f < s.frame; });
    changes_.insert(at, {frame, change});
}

void ScriptedInputSource::Deliver(WindowChange change) {
    switch (change) {
        case WindowChange::Minimise:
            minimised_ = true;
            Application::NotifyPause(true);
            break;
        case WindowChange::Restore:
            // The flag makes a repeated restore, or one with no minimise before it, silent.
            if (minimised_) Application::NotifyPause(false);
            minimised_ = false;
            break;
        case WindowChange::FocusGained: Application::NotifyFocus(true); break;
        case WindowChange::FocusLost: Application::NotifyFocus(false); break;
    }
}

// Counts from the first free frame. After a tap on frames 0 and 1 the cursor is 2, and Wait(3)
// moves it to 5; a negative count waits for nothing.
ScriptedInputSource& ScriptedInputSource::Wait(int frames) {
    cursor_ = StartFrame() + std::max(frames, 0);
    return *this;
}

// Stored as given; StartFrame raises a frame already polled to the current one. Nothing here
// compares it with the end of the previous action, so AddScript does that before calling.
ScriptedInputSource& ScriptedInputSource::At(long frame) {
    cursor_ = frame;
    return *this;
}

void ScriptedInputSource::AddScript(std::string_view text, const std::string& name) {
    // Built aside and taken over whole, so a bad line leaves the queue as it was.
    ScriptedInputSource parsed;
    // The copy starts from this source's poll count and first free frame, so the frames in the
    // text are checked against what is already queued or played.
    parsed.polled_ = polled_;
    parsed.cursor_ = StartFrame();
    std::istringstream in{std::string(text)};
    int number = 0;
    for (std::string text_line; std::getline(in, text_line);) {
        // Blank and comment lines count too, so the number in an error matches the line in the
        // file.
        ++number;
        const ScriptLine line(text_line);
        if (line.empty()) continue;
        try {
            if (line.size() < 2) throw std::invalid_argument("expected FRAME ACTION ...");
            const long frame = line.Whole(0, "frame", 0, kMaxFrame);
            // After '0 tap 5 5', which uses frames 0 and 1, the next line may name frame 2 at the
            // earliest.
            if (frame < parsed.StartFrame())
                throw std::invalid_argument(fmt::format("frame {} comes before frame {}, where the previous action "
                                                        "has ended",
                                                        frame, parsed.StartFrame()));
            RunLine(line, parsed.At(frame));
        } catch (const std::invalid_argument& e) {
            throw std::runtime_error(fmt::format("{}:{}: {}", name, number, e.what()));
        }
    }
    // Inserted one by one because the queues may already hold entries; on a shared frame the
    // script's come after those.
    for (const Scheduled& s : parsed.script_) Schedule(s.frame, s.event.type, s.event.position, s.event.key);
    for (const ScheduledChange& c : parsed.changes_) ScheduleChangeAt(c.frame, c.change);
    cursor_ = std::max(cursor_, parsed.cursor_);
}

void ScriptedInputSource::AddScriptFile(const std::filesystem::path& file) {
    std::error_code ec;
    // Checked apart because opening a directory can succeed on some systems, and the failed read
    // would then look like an empty script. A missing file gives false here and is reported by the
    // open below.
    if (std::filesystem::is_directory(file, ec))
        throw std::runtime_error("input script '" + file.string() + "': it is a directory");
    // Binary mode can leave a carriage return at the end of a line; ScriptLine's word split drops
    // it as white space.
    std::ifstream in(file, std::ios::binary);
    if (!in) throw std::runtime_error("input script '" + file.string() + "': cannot be read: " + std::strerror(errno));
    std::ostringstream text;
    text << in.rdbuf();
    AddScript(text.str(), file.string());
}

void ScriptedInputSource::Poll(double now, std::vector<InputEvent>& out) {
    if (live_) live_->Poll(now, out);
    std::size_t due = 0;
    // The queue is in frame order, so the scan can stop at the first event that is not due.
    while (due < script_.size() && script_[due].frame <= polled_) {
        InputEvent e = script_[due].event;
        // Stamped with the game time of this poll, so the gap between two scripted taps is
        // measured in game time.
        e.time = now;
        out.push_back(e);
        ++due;
    }
    script_.erase(script_.begin(), script_.begin() + static_cast<std::ptrdiff_t>(due));
    // Taken off the queue before they are told: a listener may poll no further, but it may
    // queue more script.
    std::vector<ScheduledChange> changes;
    while (!changes_.empty() && changes_.front().frame <= polled_) {
        changes.push_back(changes_.front());
        changes_.erase(changes_.begin());
    }
    // Counted before the listeners run, so an action one of them queues starts on the next poll's
    // frame at the earliest.
    ++polled_;
    for (const ScheduledChange& c : changes) Deliver(c.change);
}

}  // namespace engine
