/*
 * Keeps one list of overlay sources in registration order; the destructor takes a source out, so
 * the list holds no pointer to a destroyed one.
 */
#include "engine/render/OverlaySource.h"

#include <algorithm>

namespace engine {

namespace {
std::vector<OverlaySource*>& Registered() {
    static std::vector<OverlaySource*> sources;
    return sources;
}
}  // namespace

const std::vector<OverlaySource*>& OverlaySource::all() { return Registered(); }

OverlaySource::~OverlaySource() { UnregisterOverlay(); }

void OverlaySource::RegisterOverlay() {
    if (std::find(Registered().begin(), Registered().end(), this) == Registered().end()) Registered().push_back(this);
}

void OverlaySource::UnregisterOverlay() { std::erase(Registered(), this); }

}  // namespace engine
