/*
 * Reads a number or a two-number array into a value range and draws from it; equal bounds return
 * the constant without taking a random number, so the random sequence does not advance.
 */
#include "engine/render/MinMaxValue.h"

#include "engine/render/EffectRandom.h"

namespace engine {

float MinMaxValue::Draw(EffectRandom& random) const { return min == max ? min : random.Range(min, max); }

void FieldCodec<MinMaxValue>::Read(const nlohmann::json& j, MinMaxValue& out, LoadContext& ctx) {
    if (j.is_number()) {
        out = MinMaxValue(j.get<float>());
        return;
    }
    if (!j.is_array() || j.size() != 2 || !j[0].is_number() || !j[1].is_number())
        ctx.Fail("expected a number or [min, max], got " + j.dump());
    out = MinMaxValue(j[0].get<float>(), j[1].get<float>());
}

}  // namespace engine
