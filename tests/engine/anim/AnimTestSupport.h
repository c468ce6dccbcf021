/*
 * Shared helpers for the animation tests: an object that swaps spdlog's default logger for an
 * in-memory one, so a test can count and search log lines, and a builder for clips with one curve.
 */
#pragma once

#include <spdlog/sinks/ostream_sink.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <memory>
#include <sstream>
#include <string>

#include "engine/anim/AnimationClip.h"

namespace anim_test {

// Routes the engine log into a buffer for the life of the object.
class LogCapture {
public:
    LogCapture() : previous_(spdlog::default_logger()) {
        auto sink = std::make_shared<spdlog::sinks::ostream_sink_mt>(out_);
        // With the message alone in the pattern, the newline count in lines() equals the number of
        // messages, provided no message contains a newline.
        sink->set_pattern("%v");
        spdlog::set_default_logger(std::make_shared<spdlog::logger>("capture", sink));
    }
    // The sink writes into out_ by reference, so the old logger must be back before out_ is
    // destroyed.
    ~LogCapture() { spdlog::set_default_logger(previous_); }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::string text() const { return out_.str(); }
    int lines() const {
        const std::string s = out_.str();
        return static_cast<int>(std::count(s.begin(), s.end(), '\n'));
    }

private:
    std::ostringstream out_;
    std::shared_ptr<spdlog::logger> previous_;
};

inline engine::AnimationClip MakeClip(const std::string& name, engine::WrapMode wrap, const std::string& property,
                                      engine::AnimationCurve curve, const std::string& path = "") {
    engine::AnimationClip clip;
    clip.name = name;
    clip.wrapMode = wrap;
    clip.SetCurve(path, property, std::move(curve));
    return clip;
}

}  // namespace anim_test
