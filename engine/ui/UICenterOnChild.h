#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"
#include "engine/data/Reflect.h"
#include "engine/ui/UINotification.h"

namespace engine {

class UIScrollView;

// On a scroll view's content: after each drag it springs the child nearest the view's
// centre to the centre (`springStrength`: the share of the way left covered per 1/60 s is
// about strength / 60), and on CenterOn(child) the given one. onCenter is raised when a
// child has arrived; centeredObject() answers the child chosen last.
class UICenterOnChild final : public Behaviour {
    BV_COMPONENT(UICenterOnChild)
public:
    UINotification onCenter;

    float springStrength() const { return springStrength_; }
    void SetSpringStrength(float strength) { springStrength_ = strength; }
    GameObject* centeredObject() const { return centered_.get(); }
    UIScrollView* scrollView() const;

    // Springs the child nearest the centre there.
    void Recenter();
    // Springs `child` (a child of the content) to the centre.
    void CenterOn(Transform* child);

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    // Data: its object is the content of a scroll view.
    void CheckLoaded(LoadContext& ctx) const;

private:
    // Where the content must be for `child` to sit at the view's centre.
    glm::vec3 ContentPositionFor(const Transform& child) const;

    float springStrength_ = 8.0f;
    Handle<GameObject> centered_;
    glm::vec3 target_{0.0f};
    bool springing_ = false;
    EventToken dragToken_ = 0;
};

}  // namespace engine
