#pragma once

#include <fmt/format.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/input/ScriptedInputSource.h"
#include "engine/ui/UIEventSystem.h"
#include "engine/ui/UIPointerHandler.h"
#include "engine/ui/UISprite.h"
#include "tests/engine/ui/UITestScene.h"

namespace ui_tests {

// Everything of a frame written down as "frame what", in the order it happened.
using EventLog = std::vector<std::string>;

inline void Note(EventLog& log, const std::string& what) { log.push_back(fmt::format("{} {}", engine::Time::frameCount(), what)); }

// A UI pointer handler that writes down what it hears.
class Recorder final : public engine::Behaviour, public engine::UIPointerHandler {
public:
    EventLog* log = nullptr;
    bool drags = false;
    glm::vec2 dragged{0.0f};

    void OnPress(bool isDown) override { Note(*log, gameObject()->name + (isDown ? " press" : " release")); }
    void OnClick() override { Note(*log, gameObject()->name + " click"); }
    void OnDragStart() override { Note(*log, gameObject()->name + " dragstart"); }
    void OnDrag(glm::vec2 delta) override { dragged += delta; }
    void OnDragEnd() override { Note(*log, gameObject()->name + " dragend"); }
    bool takesDrags() const override { return drags; }
};

// Game code reading Input at both stages: what the touch, mouse button and back key look like there.
class InputProbe final : public engine::Component {
public:
    int fixedFramesWithTouch = 0;
    int updateFramesWithTouch = 0;
    int backKeysSeen = 0;
    EventLog* log = nullptr;

    void FixedUpdate() override {
        if (SeesTouch()) ++fixedFramesWithTouch;
    }
    void Update() override {
        if (SeesTouch()) ++updateFramesWithTouch;
        if (engine::Input::GetKeyDown(engine::KeyCode::Escape)) ++backKeysSeen;
        if (log) Note(*log, "update");
    }

private:
    static bool SeesTouch() {
        return engine::Input::touchCount() > 0 || engine::Input::GetMouseButton(0) ||
               engine::Input::GetMouseButtonDown(0) || engine::Input::GetMouseButtonUp(0);
    }
};

// The UI scene with scripted input routed through the UI's event system and a probe.
class UIEventTestScene : public UITestScene {
protected:
    void SetUp() override {
        UITestScene::SetUp();
        events = engine::UIEventSystem::Install(InstallScriptedInput(input));
        probe = Make("Game")->AddComponent<InputProbe>();
        log.clear();
    }

    // A `size`-unit square recorder at `position` (UI units from the screen centre; one
    // unit is one pixel), with a sprite to be hit.
    Recorder* AddReceiver(const std::string& name, glm::vec2 position = glm::vec2(0.0f), float size = 100.0f,
                          engine::Transform* parent = nullptr) {
        auto* sprite = Add<engine::UISprite>(name, position, parent);
        sprite->SetWidth(size);
        sprite->SetHeight(size);
        auto* recorder = sprite->gameObject()->AddComponent<Recorder>();
        recorder->log = &log;
        return recorder;
    }

    engine::ScriptedInputSource* input = nullptr;
    engine::UIEventSystem* events = nullptr;
    InputProbe* probe = nullptr;
    EventLog log;
};

}  // namespace ui_tests
