#include "engine/ui/UIImmediate.h"

#include <cstdint>
#include <vector>

#include "engine/core/Time.h"
#include "engine/platform/Application.h"
#include "engine/render/OverlaySource.h"
#include "engine/ui/TextBlock.h"
#include "engine/ui/UIQuadWriter.h"

namespace engine {

namespace {

// This frame's immediate quads, drawn after every other overlay source, registered only
// while labels are asked for.
class ImmediateQuads final : public OverlaySource {
public:
    // The buffer to add to, emptied first when a new frame asks. A frame's first call
    // registers the source again, so it is collected after every source registered by then
    // (the roots enabled up to this frame's GUI hooks).
    std::vector<OverlayQuad>& ForThisFrame() {
        if (frame_ != Time::frameCount()) {
            UnregisterOverlay();
            RegisterOverlay();
            quads_.clear();
            frame_ = Time::frameCount();
        }
        return quads_;
    }

    // A frame without labels forgets the last ones and leaves the sources until asked again.
    void CollectOverlay(std::vector<OverlayQuad>& out) override {
        if (frame_ == Time::frameCount()) {
            out.insert(out.end(), quads_.begin(), quads_.end());
            return;
        }
        quads_.clear();
        frame_ = -1;
        UnregisterOverlay();
    }

private:
    std::vector<OverlayQuad> quads_;
    std::int64_t frame_ = -1;
};

ImmediateQuads& Immediate() {
    static ImmediateQuads quads;
    return quads;
}

}  // namespace

void UIImmediate::Label(const glm::vec4& rect, std::string_view text, int fontSize, const glm::vec4& color,
                        TextAlignment alignment) {
    if (text.empty() || fontSize <= 0 || rect.z <= 0.0f || rect.w <= 0.0f) return;
    const float screenHeight = static_cast<float>(Application::screenHeight());
    const UIRect box{{rect.x, screenHeight - rect.y - rect.w}, {rect.x + rect.z, screenHeight - rect.y}};
    const glm::vec2 size = TextBlock::Measure(text, fontSize);
    const UIRect block{{box.min.x, box.max.y - size.y}, {box.max.x, box.max.y}};
    UIQuadWriter writer(Immediate().ForThisFrame(), glm::mat4(1.0f), 1.0f);
    TextBlock::Draw(writer, text, fontSize, block, 1.0f, alignment, &box, color, true);
}

}  // namespace engine
