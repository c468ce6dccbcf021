/*
 * Works out the alpha and depth a widget is drawn with from the object tree. Of folds one object's
 * enabled components into a share, and Above folds those shares from the widget's own object
 * upwards, so the widget's own alpha is already in the result.
 */
#include "engine/ui/UIInheritance.h"

#include "engine/core/GameObject.h"
#include "engine/ui/UIPanel.h"
#include "engine/ui/UIRoot.h"
#include "engine/ui/UIWidget.h"

namespace engine {

UIInheritance::Share UIInheritance::Of(const GameObject& object) {
    Share share;
    for (const auto& component : object.components()) {
        if (!component->enabled()) continue;
        if (const auto* panel = dynamic_cast<const UIPanel*>(component.get())) {
            share.alpha *= panel->alpha();
            share.depthOffset += panel->depth();
        } else if (const auto* widget = dynamic_cast<const UIWidget*>(component.get())) {
            share.alpha *= widget->alpha();
        }
    }
    return share;
}

UIInheritance::Share UIInheritance::Above(const UIWidget& widget) {
    const UIRoot* root = widget.root();
    Share total;
    for (const Transform* t = widget.transform(); t; t = t->parent()) {
        const Share own = Of(*t->gameObject());
        total.alpha *= own.alpha;
        total.depthOffset += own.depthOffset;
        // Tested after the object is folded in, so the root's own share still counts.
        if (root && t == root->transform()) break;
    }
    return total;
}

}  // namespace engine
