/*
 * Blends the values that several clips give the same transform property. A frame runs Begin, then
 * Add once per sampled value, then Apply. Channels, one per transform and property kind, outlive
 * the frame, so Begin clears only their sums and the Euler angles last written stay available.
 */
#include "engine/anim/PoseMixer.h"

#include "engine/core/Transform.h"

namespace engine {

void PoseMixer::Begin() {
    for (Channel& c : channels_) {
        c.weightedSum = glm::vec3(0.0f);
        c.weight = glm::vec3(0.0f);
    }
}

void PoseMixer::Add(Transform& target, AnimatedProperty property, float value, float weight) {
    // A value without weight does not even create a channel.
    if (weight <= 0.0f) return;
    Channel& c = ChannelFor(target, property.channel);
    c.weightedSum[property.axis] += value * weight;
    c.weight[property.axis] += weight;
}

void PoseMixer::Apply() {
    for (Channel& c : channels_) {
        // A channel nothing drove this frame is skipped, which leaves its transform untouched.
        if (c.weight == glm::vec3(0.0f)) continue;
        glm::vec3 value = Current(c);
        // Dividing by the summed weight means weights need not add up to 1: 10 at weight 1 and 20
        // at weight 3 give 70 / 4 = 17.5.
        for (int axis = 0; axis < 3; ++axis)
            if (c.weight[axis] > 0.0f) value[axis] = c.weightedSum[axis] / c.weight[axis];
        Write(c, value);
    }
}

PoseMixer::Channel& PoseMixer::ChannelFor(Transform& target, AnimatedProperty::Channel kind) {
    for (Channel& c : channels_)
        if (c.target == &target && c.kind == kind) return c;
    // The returned reference lasts only until another channel is added, as the vector may move its
    // elements.
    Channel& added = channels_.emplace_back();
    added.target = &target;
    added.kind = kind;
    return added;
}

glm::vec3 PoseMixer::Current(const Channel& c) {
    switch (c.kind) {
        case AnimatedProperty::Channel::LocalPosition:
            return c.target->localPosition();
        case AnimatedProperty::Channel::LocalEulerAngles: {
            const glm::quat now = c.target->localRotation();
            return now == c.writtenRotation ? c.writtenEuler : Transform::QuatToEuler(now);
        }
        case AnimatedProperty::Channel::LocalScale:
            break;
    }
    return c.target->localScale();
}

void PoseMixer::Write(Channel& c, const glm::vec3& value) {
    switch (c.kind) {
        case AnimatedProperty::Channel::LocalPosition:
            c.target->SetLocalPosition(value);
            return;
        case AnimatedProperty::Channel::LocalEulerAngles:
            c.target->SetLocalEulerAngles(value);
            // Read back rather than computed, so the exact comparison in Current matches what the
            // transform stores.
            c.writtenRotation = c.target->localRotation();
            c.writtenEuler = value;
            return;
        case AnimatedProperty::Channel::LocalScale:
            c.target->SetLocalScale(value);
            return;
    }
}

}  // namespace engine
