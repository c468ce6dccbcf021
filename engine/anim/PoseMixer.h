#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <vector>

#include "engine/anim/AnimatedProperty.h"

namespace engine {

class Transform;

// Gathers the weighted values all playing clips give each transform property in a frame
// and writes their weighted average; axes no clip drives keep their current value.
class PoseMixer {
public:
    void Begin();
    void Add(Transform& target, AnimatedProperty property, float value, float weight);
    void Apply();

private:
    struct Channel {
        Transform* target = nullptr;
        AnimatedProperty::Channel kind = AnimatedProperty::Channel::LocalPosition;
        glm::vec3 weightedSum{0.0f};
        glm::vec3 weight{0.0f};
        // Euler angles read back from a rotation can come out as an equivalent but
        // different triple (x 100 reads as 80, 180, 180), which would corrupt the axes a
        // clip does not drive; the angles last written are reused while the rotation is ours.
        glm::quat writtenRotation{1.0f, 0.0f, 0.0f, 0.0f};
        glm::vec3 writtenEuler{0.0f};
    };

    Channel& ChannelFor(Transform& target, AnimatedProperty::Channel kind);
    static glm::vec3 Current(const Channel& channel);
    static void Write(Channel& channel, const glm::vec3& value);

    std::vector<Channel> channels_;
};

}  // namespace engine
