#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"

namespace testing_support {

// Writes each collision callback it receives as "enter Other", "stay Other" or "exit Other",
// and keeps the last Collision of an enter.
class CollisionRecorder : public engine::Component {
public:
    std::vector<std::string> calls;
    engine::Collision lastEnter;

    void OnCollisionEnter(const engine::Collision& c) override {
        lastEnter = c;
        Record("enter", c);
    }
    void OnCollisionStay(const engine::Collision& c) override { Record("stay", c); }
    void OnCollisionExit(const engine::Collision& c) override { Record("exit", c); }

    int Count(const std::string& kind) const {
        int n = 0;
        for (const std::string& c : calls) n += c.rfind(kind + " ", 0) == 0;
        return n;
    }
    // The calls with runs of stays folded into one "stay Other".
    std::vector<std::string> Folded() const {
        std::vector<std::string> out;
        for (const std::string& c : calls)
            if (out.empty() || out.back() != c || c.rfind("stay ", 0) != 0) out.push_back(c);
        return out;
    }

private:
    void Record(const char* kind, const engine::Collision& c) {
        calls.push_back(std::string(kind) + " " + c.gameObject()->name);
    }
};

}  // namespace testing_support
