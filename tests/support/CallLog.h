/*
 * Turns engine callbacks into text, so that behaviours sharing one vector leave a single
 * interleaved trace for a test to compare.
 */
#pragma once

#include <string>
#include <vector>

#include "engine/core/Behaviour.h"

namespace testing_support {

// Records every life-cycle hook as "name.Hook", in call order, into a shared log.
class LoggingBehaviour : public engine::Behaviour {
public:
    // Not owned: it must outlive the behaviour, whose OnDisable and OnDestroy still write to it.
    // Hooks that run while it is null are dropped.
    std::vector<std::string>* log = nullptr;
    std::string id;

    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void FixedUpdate() override { Note("FixedUpdate"); }
    void Update() override { Note("Update"); }
    void LateUpdate() override { Note("LateUpdate"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }

    void Note(const std::string& hook) {
        if (log) log->push_back(id + "." + hook);
    }
};

}  // namespace testing_support
