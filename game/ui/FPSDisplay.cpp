/*
 * Composes the frame rate line from the rate and screen size, then draws it in the immediate GUI
 * pass.
 */
#include "game/ui/FPSDisplay.h"

#include <fmt/format.h>

#include "engine/platform/Application.h"
#include "engine/render/TextAlignment.h"
#include "engine/ui/UIImmediate.h"
#include "game/core/FrameRateController.h"

FPSDisplay::Line FPSDisplay::Compose(float framesPerSecond, int screenWidth, int screenHeight) {
    Line line;
    // Integer division drops the fraction: a height of 1080 gives a strip 21 high and, below, a
    // font size of 43.
    line.rect = {0.0f, 0.0f, static_cast<float>(screenWidth), static_cast<float>(screenHeight * 2 / 100)};
    line.fontSize = screenHeight * 2 / 50;
    // Exactly 30 is still red.
    line.color = framesPerSecond > 30.0f ? glm::vec4(0.0f, 1.0f, 0.0f, 1.0f) : glm::vec4(1.0f, 0.0f, 0.0f, 1.0f);
    line.text = fmt::format("{} fps", framesPerSecond);
    return line;
}

void FPSDisplay::OnGUI() {
    const FrameRateController* meter = FrameRateController::Instance();
    // Without a meter the line shows 0, in red.
    const Line line = Compose(meter ? meter->CurrentFrameRate() : 0.0f, engine::Application::screenWidth(),
                              engine::Application::screenHeight());
    text_ = line.text;
    engine::UIImmediate::Label(line.rect, text_, line.fontSize, line.color, engine::TextAlignment::Center);
}

BV_REFLECT(FPSDisplay, engine::Behaviour)
