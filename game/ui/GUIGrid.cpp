/*
 * Awake collects the children once; Update then compares each one's screen position with the
 * middle, eases its scale and leaves the result in focusedIndex.
 */
#include "game/ui/GUIGrid.h"

#include <algorithm>
#include <cmath>

#include <glm/glm.hpp>

#include "engine/core/Time.h"
#include "engine/platform/Application.h"
#include "engine/render/Camera.h"
#include "engine/ui/UICenterOnChild.h"

void GUIGrid::Awake() {
    // Integer division: a width of 1080 gives 360, so an element counts as near within 360 pixels
    // either side of the middle.
    thresholdTocenter = static_cast<float>(engine::Application::screenWidth() / 3);
    elements = transform()->children();
    uicenter = GetComponent<engine::UICenterOnChild>();
}

void GUIGrid::Update() {
    if (!guiCamera) return;
    // Capped at 1 so that a long frame lands on the target instead of past it: 0.3 s at speed 5
    // gives 1.5, used as 1.
    const float factor = std::min(engine::Time::deltaTime() * speedScale, 1.0f);
    const float centre = static_cast<float>(engine::Application::screenWidth() / 2);
    for (std::size_t i = 0; i < elements.size(); ++i) {
        engine::Transform* element = elements[i];
        const float x = guiCamera->WorldToScreenPoint(element->position()).x;
        const bool near = std::fabs(centre - x) < thresholdTocenter;
        const glm::vec3 target = near ? glm::vec3(1.0f) : glm::vec3(minScale);
        element->SetLocalScale(glm::mix(element->localScale(), target, factor));
        // With no element near, the former index stays.
        if (near) focusedIndex = static_cast<int>(i);
    }
}

void GUIGrid::FocusOn(int i) {
    // An index outside the row is ignored.
    if (uicenter && i >= 0 && i < static_cast<int>(elements.size())) uicenter->CenterOn(elements[static_cast<std::size_t>(i)]);
}

BV_REFLECT(GUIGrid, engine::Behaviour, BV_FIELD(GUIGrid, minScale), BV_FIELD(GUIGrid, speedScale),
           BV_FIELD(GUIGrid, guiCamera))
