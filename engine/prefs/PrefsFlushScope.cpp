/*
 * Ties one level of PlayerPrefs' flush scope depth to this object's lifetime.
 */
#include "engine/prefs/PrefsFlushScope.h"

#include "engine/prefs/PlayerPrefs.h"

namespace engine {

PrefsFlushScope::PrefsFlushScope() { PlayerPrefs::EnterFlushScope(); }

PrefsFlushScope::~PrefsFlushScope() { PlayerPrefs::LeaveFlushScope(); }

}  // namespace engine
