#pragma once

#include "engine/core/Behaviour.h"
#include "engine/data/Reflect.h"

// For whoever audits the button atlases: when it starts, logs between two rules of "+" the
// atlas and name of every sprite below its object (inactive ones too) packed into
// "Botones1" or "Botones2".
class DebugUIRoot : public engine::Behaviour {
    BV_COMPONENT(DebugUIRoot)
public:
    void Start() override;
};
