#include "engine/ui/UIPanel.h"

namespace engine {

BV_REFLECT(UIPanel, Component,
           MakeField<UIPanel>("alpha", &UIPanel::alpha_),
           MakeField<UIPanel>("depth", &UIPanel::depth_))

}  // namespace engine
