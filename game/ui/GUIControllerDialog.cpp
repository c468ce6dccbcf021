/*
 * Fills and shows a yes/no dialog and lays out its buttons for one answer or two. KeepDialogLayout
 * stores the yes button's two-button offsets, and OpenPanelDialog works from that stored pair
 * while overwriting the live anchors. The offsets therefore have to be captured before the first
 * one-button dialog. Blur goes on with opening and off with closing.
 */
#include "engine/ui/UIAnchorPoint.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UIWidget.h"
#include "game/ui/GUIController.h"

namespace {

// The yes label sits on its button's background; that background carries the anchors.
engine::UIWidget* YesBackground(const engine::UILabel* yes) {
    if (!yes) return nullptr;
    engine::Transform* parent = yes->transform()->parent();
    return parent ? parent->gameObject()->GetComponent<engine::UIWidget>() : nullptr;
}

void SetText(engine::UILabel* label, const std::string& text) {
    if (label) label->SetText(text);
}

void SetHorizontalOffsets(engine::UIWidget* widget, float left, float right) {
    if (!widget) return;
    if (widget->leftAnchor) widget->leftAnchor->absolute = left;
    if (widget->rightAnchor) widget->rightAnchor->absolute = right;
}

}  // namespace

bool GUIController::IsPanelDialog() const { return panelDialog && panelDialog->activeInHierarchy(); }

// Anchor offsets are cut to whole units here, and a missing anchor leaves its stored value as it
// was.
void GUIController::KeepDialogLayout() {
    const engine::UIWidget* background = YesBackground(dialogYes);
    if (!background) return;
    if (background->leftAnchor) dialogYesAnchorLeft = static_cast<int>(background->leftAnchor->absolute);
    if (background->rightAnchor) dialogYesAnchorRight = static_cast<int>(background->rightAnchor->absolute);
}

void GUIController::OpenPanelDialog(const std::string& title, const std::string& message, const std::string& yes,
                                    const std::string& no) {
    if (panelDialog) panelDialog->SetActive(true);
    SetText(dialogTitle, title);
    SetText(dialogMessage, message);
    SetText(dialogYes, yes);
    SetText(dialogNo, no);
    engine::UIWidget* background = YesBackground(dialogYes);
    engine::GameObject* noButton = dialogNo && dialogNo->transform()->parent() ? dialogNo->transform()->parent()->gameObject() : nullptr;
    const bool oneButton = no.empty();
    // An empty no text means one button: a kept right offset of 150 gives -151 to 150, replacing
    // the kept left offset.
    if (oneButton)
        SetHorizontalOffsets(background, static_cast<float>(-dialogYesAnchorRight - 1), static_cast<float>(dialogYesAnchorRight));
    else
        SetHorizontalOffsets(background, static_cast<float>(dialogYesAnchorLeft), static_cast<float>(dialogYesAnchorRight));
    // Set on both paths, so a two-answer dialog brings back a button that an earlier one-answer
    // dialog hid.
    if (noButton) noButton->SetActive(!oneButton);
    EnableBlur();
}

void GUIController::ClosePanelDialog() {
    if (panelDialog) panelDialog->SetActive(false);
    DisableBlur();
}
