/*
 * Keeps a growing pool of copies of one template, where an inactive object counts as free. Start
 * fills the pool and ties it to three run events that switch every copy off; a copy reporting
 * itself invisible is switched off alone.
 */
#include "game/core/Pull.h"

#include <algorithm>

#include "engine/data/Instantiate.h"
#include "game/core/GameController.h"
#include "game/core/PullObject.h"

namespace {

// Made once and shared by every pool.
const auto kIsAvailable = [](const PullObject* copy) { return !copy->gameObject()->activeSelf(); };

}  // namespace

void Pull::Start() {
    // A negative size is clamped to 0, because cast to size_t it would become a huge reservation.
    pull.reserve(static_cast<std::size_t>(std::max(pullInitialSize, 0)));
    for (int i = 0; i < pullInitialSize; ++i) pull.push_back(MakeCopy());
    if (GameController* run = GameController::Instance()) {
        run->OnPlayerUsedSaveMe.Add(this, &Pull::disabllePullObjects);
        run->OnPlay.Add(this, &Pull::disabllePullObjects);
        run->OnGameFinished.Add(this, &Pull::disabllePullObjects);
    }
}

// Mirrors the subscriptions in Start, so the controller keeps no handler to a destroyed pool.
void Pull::OnDestroy() {
    if (GameController* run = GameController::Instance()) {
        run->OnPlayerUsedSaveMe.Remove(this, &Pull::disabllePullObjects);
        run->OnPlay.Remove(this, &Pull::disabllePullObjects);
        run->OnGameFinished.Remove(this, &Pull::disabllePullObjects);
    }
}

PullObject* Pull::MakeCopy() {
    engine::GameObject* copy = engine::Instantiate(template_.Get());
    auto* reporter = copy->AddComponent<PullObject>();
    reporter->OnObjectBecameInvisible.Add(this, &Pull::OnPullObjectBecameInvisible);
    return reporter;
}

// Hands out the first free copy without activating it, so the caller must do so before asking
// again or may get the same object. With none free, the pool grows by one.
engine::GameObject* Pull::GetAvailableObject() {
    const auto it = std::find_if(pull.begin(), pull.end(), kIsAvailable);
    if (it != pull.end()) return (*it)->gameObject();
    pull.push_back(MakeCopy());
    return pull.back()->gameObject();
}

void Pull::OnPullObjectBecameInvisible(PullObject* pullObject) { pullObject->gameObject()->SetActive(false); }

void Pull::disabllePullObjects() {
    for (PullObject* copy : pull) copy->gameObject()->SetActive(false);
}

BV_REFLECT(Pull, engine::Behaviour, ::engine::MakeField<Pull>("template", &Pull::template_),
           BV_FIELD(Pull, pullInitialSize))
