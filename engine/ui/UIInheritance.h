#pragma once

namespace engine {

class GameObject;
class UIWidget;

// What widgets take from the objects above them, up to their root: the alphas of enabled
// widgets and panels multiply, the depths of enabled panels add up.
class UIInheritance {
public:
    struct Share {
        float alpha = 1.0f;
        int depthOffset = 0;
    };

    // What one object passes down: its own widgets' and panels' part.
    static Share Of(const GameObject& object);
    // What reaches `widget` from its object and every ancestor up to and including its root
    // (all the way up without one).
    static Share Above(const UIWidget& widget);
};

}  // namespace engine
