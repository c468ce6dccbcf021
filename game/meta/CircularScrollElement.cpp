/*
 * Turns its slot about the y axis while spinning is on, then asks the carousel to wrap it once it
 * lies beyond the margin on either side. Init has to supply the entry index and the carousel
 * first; without a carousel the slot can spin but never wraps.
 */
#include "game/meta/CircularScrollElement.h"

#include <cmath>

#include "engine/core/Time.h"
#include "game/meta/CircularScroll.h"

void CircularScrollElement::Init(int index, CircularScroll* carousel) {
    Index = index;
    circularScroll = carousel;
    autoRotate = AllowAutoRotate;
}

void CircularScrollElement::SetAutoRotate(bool value) {
    if (AllowAutoRotate) autoRotate = value;
}

void CircularScrollElement::Update() {
    if (autoRotate) {
        glm::vec3 euler = transform()->localEulerAngles();
        euler.y += AnglesRotationPerSecond * engine::Time::deltaTime();
        transform()->SetLocalEulerAngles(euler);
    }
    CircularScroll* carousel = circularScroll.get();
    if (!carousel) return;
    // Wrap changes this slot's own position and Index, so nothing after it may rely on the old
    // values.
    if (std::fabs(transform()->localPosition().x) > carousel->ScrollMargin()) carousel->Wrap(this);
}

BV_REFLECT(CircularScrollElement, engine::Behaviour, BV_FIELD(CircularScrollElement, AllowAutoRotate),
           BV_FIELD(CircularScrollElement, AnglesRotationPerSecond))
