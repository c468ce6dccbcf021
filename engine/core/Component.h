#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/FrameHooks.h"
#include "engine/core/Object.h"

namespace engine {

class GameObject;
class Transform;
class Collider;
class Collision;
struct TypeInfo;

// Something attached to a GameObject. The engine calls the life-cycle hooks:
// Awake when created on an active object, OnEnable/OnDisable as it becomes
// active-and-enabled or stops being so, Start once before its first Update.
class Component : public Object {
public:
    ~Component() override;

    GameObject* gameObject() const { return gameObject_; }
    Transform* transform() const;
    const std::string& tag() const;
    bool CompareTag(std::string_view t) const;

    bool enabled() const { return enabled_; }
    void SetEnabled(bool value);
    bool isActiveAndEnabled() const;
    bool started() const { return started_; }

    template <class T> T* GetComponent() const;
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T> T* GetComponentInParent(bool includeInactive = false) const;

    // Reflection: components registered with the type registry override this.
    virtual const TypeInfo* typeInfo() const { return nullptr; }

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void FixedUpdate() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

    virtual void OnTriggerEnter(Collider*) {}
    virtual void OnTriggerStay(Collider*) {}
    virtual void OnTriggerExit(Collider*) {}
    virtual void OnCollisionEnter(const Collision&) {}
    virtual void OnCollisionStay(const Collision&) {}
    virtual void OnCollisionExit(const Collision&) {}
    virtual void OnBecameVisible() {}
    virtual void OnBecameInvisible() {}
    virtual void OnApplicationPause(bool) {}
    virtual void OnApplicationFocus(bool) {}
    virtual void OnApplicationQuit() {}

protected:
    Component() = default;

private:
    friend class GameObject;
    friend class World;
    friend class Scene;

    // Runs the transitions implied by the current active/enabled state.
    void RefreshLifecycle();
    void SetEnableNotified(bool value);
    void RunAwake();
    virtual void OnDeactivated() {}  // Behaviour stops its tasks here

    GameObject* gameObject_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool enableNotified_ = false;  // OnEnable ran and OnDisable has not yet
    bool startQueued_ = false;
    bool registered_ = false;      // counted by the world (Transforms are not)
    bool linked_ = false;          // in the world's hook lists: started, active and enabled
    std::uint8_t hooks_ = kAllFrameHooks;  // the frame hooks its class overrides
    std::uint64_t sequence_ = 0;   // creation order: the scene order for Start
};

}  // namespace engine

// The query templates are defined in GameObject.h.
