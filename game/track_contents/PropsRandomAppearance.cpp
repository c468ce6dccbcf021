/*
 * Draws at each enabling whether to show a prop and which one, and remembers its index so that
 * disabling hides that same prop. An index of -1 means that nothing was drawn.
 */
#include "game/track_contents/PropsRandomAppearance.h"

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"

void PropsRandomAppearance::Awake() { activePropIndex = -1; }

void PropsRandomAppearance::Start() {
    for (engine::GameObject* prop : props)
        if (prop) prop->SetActive(false);
}

void PropsRandomAppearance::OnEnable() {
    // With a probability of 0.25, a draw of 0.6 shows a prop and a draw of 0.2 shows none.
    if (!props.empty() && engine::Random::value() > showNothingProbability)
        showRandomProp();
    else
        activePropIndex = -1;
}

void PropsRandomAppearance::OnDisable() {
    if (activePropIndex >= 0 && props[static_cast<std::size_t>(activePropIndex)])
        props[static_cast<std::size_t>(activePropIndex)]->SetActive(false);
}

void PropsRandomAppearance::showRandomProp() {
    activePropIndex = engine::Random::Range(0, static_cast<int>(props.size()));
    // An empty slot can be drawn too, and then nothing appears.
    if (engine::GameObject* prop = props[static_cast<std::size_t>(activePropIndex)]) prop->SetActive(true);
}

BV_REFLECT(PropsRandomAppearance, engine::Behaviour, BV_FIELD(PropsRandomAppearance, showNothingProbability),
           BV_FIELD(PropsRandomAppearance, props))
