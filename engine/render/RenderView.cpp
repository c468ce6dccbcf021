#include "engine/render/RenderView.h"

#include "engine/render/Camera.h"
#include "engine/render/RenderSettings.h"

namespace engine {

bool RenderView::drawsSky() const {
    return camera && camera->clearFlags() == Camera::ClearFlags::Skybox && RenderSettings::skybox();
}

}  // namespace engine
