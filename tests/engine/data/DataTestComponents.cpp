/*
 * Gives the probe components their field tables, which drive loading and copying, and implements
 * the one check that runs on a loaded entry. Fields left out of a table, such as KindsProbe's
 * unreflected, are not carried over by Instantiate.
 */
#include "tests/engine/data/DataTestComponents.h"

namespace data_test {

BV_REFLECT_STRUCT(Waypoint, BV_FIELD(Waypoint, point), BV_FIELD(Waypoint, wait), BV_FIELD(Waypoint, marker))

BV_REFLECT(KindsProbe, engine::Behaviour, BV_FIELD(KindsProbe, flag), BV_FIELD(KindsProbe, count),
           BV_FIELD(KindsProbe, speed), BV_FIELD(KindsProbe, precise), BV_FIELD(KindsProbe, label),
           BV_FIELD(KindsProbe, mood), BV_FIELD(KindsProbe, size), BV_FIELD(KindsProbe, offset),
           BV_FIELD(KindsProbe, colour), BV_FIELD(KindsProbe, turn), BV_FIELD(KindsProbe, numbers),
           BV_FIELD(KindsProbe, words), BV_FIELD(KindsProbe, waypoint), BV_FIELD(KindsProbe, route),
           BV_FIELD(KindsProbe, weights), BV_FIELD(KindsProbe, limits), BV_FIELD(KindsProbe, target),
           BV_FIELD(KindsProbe, anchor), BV_FIELD(KindsProbe, partner), BV_FIELD(KindsProbe, watched),
           BV_FIELD(KindsProbe, buddy), BV_FIELD(KindsProbe, stops), BV_FIELD(KindsProbe, spawn))

BV_REFLECT(TunedProbe, KindsProbe, BV_FIELD(TunedProbe, extra))

void PairedProbe::CheckLoaded(engine::LoadContext& ctx) const {
    // A static member, so this const method can write it and a test can read it without the
    // instance.
    checkedWithAnchor = anchor != nullptr;
    if (lows.size() != highs.size()) {
        // Extends the path already in the context, so that the message names the exact field.
        ctx.field += ".highs";
        ctx.Fail("needs one entry per entry of lows");
    }
    if (!anchor) {
        ctx.field += ".anchor";
        ctx.Fail("must be given");
    }
}

// The next table lists seal, whose codec reads nothing but throws on copy, so the component loads
// yet can't be instantiated.
BV_REFLECT(PairedProbe, engine::Behaviour, BV_FIELD(PairedProbe, lows), BV_FIELD(PairedProbe, highs),
           BV_FIELD(PairedProbe, anchor))

BV_REFLECT(CopyRefusingProbe, engine::Behaviour, BV_FIELD(CopyRefusingProbe, seal))

}  // namespace data_test
