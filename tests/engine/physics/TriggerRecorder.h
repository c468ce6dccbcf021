/*
 * Provides a component that logs trigger callbacks as text, so tests can compare whole sequences
 * of events.
 */
#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"

namespace testing_support {

// Writes each trigger callback it receives as "enter Other", "stay Other" or "exit Other".
class TriggerRecorder : public engine::Component {
public:
    std::vector<std::string> calls;

    void OnTriggerEnter(engine::Collider* other) override { Record("enter", other); }
    void OnTriggerStay(engine::Collider* other) override { Record("stay", other); }
    void OnTriggerExit(engine::Collider* other) override { Record("exit", other); }

    int Count(const std::string& kind) const {
        int n = 0;
        // A match at position 0 means the entry starts with the kind; the added space makes the
        // whole first word count.
        for (const std::string& c : calls) n += c.rfind(kind + " ", 0) == 0;
        return n;
    }

private:
    // The name is copied into the text, so the log stays readable after the other object is gone.
    void Record(const char* kind, engine::Collider* other) { calls.push_back(std::string(kind) + " " + other->gameObject()->name); }
};

}  // namespace testing_support
