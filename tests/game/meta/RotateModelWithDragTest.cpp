/*
 * Builds a small carousel and a drag detector in code and checks how inspecting a model hands
 * control from one to the other. Enable records the selected model's angle, stops the slots' own
 * spin and swaps the active collider; drags then turn the model, and a release lets it glide.
 * Disable gives the carousel its collider back at once, but the slots spin again only when the
 * model has turned back to the recorded angle. The last tests cover the toggle that drives this
 * together with a camera zoom, and the check on loaded values.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/data/DataError.h"
#include "engine/data/LoadContext.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Camera.h"
#include "game/meta/CircularScroll.h"
#include "game/meta/CircularScrollElement.h"
#include "game/meta/DragRotationController.h"
#include "game/meta/RotateModelWithDrag.h"
#include "game/meta/ScrollSelectorController.h"
#include "tests/support/ShippedDataFixture.h"

namespace {

// The least a carousel needs to run: five elements with the first one selected. The callbacks do
// nothing, so the angles and flags under test are changed by the rotator and the carousel alone.
class FixedAdapter : public ScrollSelectorController {
public:
    int ElementsCount() const override { return 5; }
    int SelectedElementIndex() const override { return 0; }
    void OnSelectedElementChanged(CircularScrollElement*) override {}
    void OnElementChangedIndex(CircularScrollElement*) override {}
    void InitStartingElements(const std::vector<CircularScrollElement*>&) override {}
};

class RotateModelWithDragTest : public testing_support::ShippedDataFixture {
protected:
    void SetUp() override {
        ShippedDataFixture::SetUp();
        engine::GameObject* go = Make("Carousel");
        // Kept inactive until its references are set, so that it is switched on with all of them
        // in place; the detector below is built the same way. The frame at the end lets both start
        // before a test touches them.
        go->SetActive(false);
        carouselCollider = go->AddComponent<engine::BoxCollider>();
        auto* adapter = go->AddComponent<FixedAdapter>();
        carousel = go->AddComponent<CircularScroll>();
        carousel->dragPrefab = engine::PrefabRef("prefabs/gui/GarageSlot.json");
        carousel->centerTransform = Make("Centre", go->transform())->transform();
        carousel->scrollSelectorController = adapter;
        go->SetActive(true);
        engine::GameObject* detector = Make("Detector");
        detector->SetActive(false);
        detectorCollider = detector->AddComponent<engine::BoxCollider>();
        rotator = detector->AddComponent<RotateModelWithDrag>();
        rotator->circularScroll = carousel;
        rotator->rotationAmountOnDrag = 1.0f;
        rotator->timeUntillRecenter = 0.5f;
        rotator->secondsOfInertMovement = 0.5f;
        detector->SetActive(true);
        StepFrames(1);
    }

    float Angle() const { return RotateModelWithDrag::normalizedAngle(Model()->transform()->localEulerAngles().y); }
    engine::GameObject* Model() const { return carousel->SelectedObject(); }
    void SetAngle(float y) { Model()->transform()->SetLocalEulerAngles({0.0f, y, 0.0f}); }
    // Looks at the first slot, which the adapter also reports as selected. The tests use it as the
    // sign that a turn-back has finished.
    bool Spinning() const { return carousel->dragElements.front()->AutoRotate(); }

    CircularScroll* carousel = nullptr;
    RotateModelWithDrag* rotator = nullptr;
    engine::BoxCollider* carouselCollider = nullptr;
    engine::BoxCollider* detectorCollider = nullptr;
};

TEST_F(RotateModelWithDragTest, InspectingFreezesTheCarouselAndADragTurnsTheModel) {
    SetAngle(10.0f);
    rotator->Enable();
    EXPECT_TRUE(detectorCollider->enabled());
    EXPECT_FALSE(carouselCollider->enabled());
    EXPECT_FALSE(Spinning());
    EXPECT_NEAR(rotator->originalRotation, 10.0f, 1e-3f);
    rotator->OnDragStart();
    // The model turns against the drag at rotationAmountOnDrag degrees per unit: 10 - 50 * 1 =
    // -40, which normalizedAngle gives as 320.
    rotator->OnDrag({50.0f, 0.0f});
    EXPECT_NEAR(Angle(), 320.0f, 1e-3f);
}

TEST_F(RotateModelWithDragTest, TheTurnBackRunsOnTheAngleValuesTheLongWayRoundAndThenTheSlotsSpinAgain) {
    SetAngle(10.0f);
    rotator->Enable();
    // From 350 back to 10 the short way is 20 degrees up through 0. The turn-back interpolates the
    // plain values instead and goes 340 degrees down, so the readings must fall all the way.
    SetAngle(350.0f);
    rotator->Disable();
    EXPECT_TRUE(carouselCollider->enabled());
    EXPECT_FALSE(Spinning());
    std::vector<float> angles;
    // The cap of 40 frames ends the loop if the slots do not start again; the turn-back itself
    // takes the 0.5 s of timeUntillRecenter, at most 31 frames.
    for (int i = 0; i < 40 && !Spinning(); ++i) {
        StepFrames(1);
        angles.push_back(Angle());
    }
    ASSERT_TRUE(Spinning());
    EXPECT_NEAR(angles.back(), 10.0f, 0.01f);
    for (std::size_t i = 1; i < angles.size(); ++i) EXPECT_LT(angles[i], angles[i - 1] + 1e-3f) << i;  // down, never across 0
    EXPECT_LE(angles.size(), 31u);  // done once its time is up
}

TEST_F(RotateModelWithDragTest, AnAngleReadingJustBelowThreeSixtyEndsTheTurnBackToZero) {
    SetAngle(0.0f);
    rotator->Enable();
    EXPECT_NEAR(rotator->originalRotation, 0.0f, 1e-3f);
    // By plain values this is almost a full circle from 0, though the model stands 0.005 degrees
    // away. One frame has to be enough, without the half-second turn.
    SetAngle(359.995f);  // what 0 can read back as
    rotator->Disable();
    StepFrames(1);
    EXPECT_TRUE(Spinning());
}

TEST_F(RotateModelWithDragTest, AReleaseGlidesOnFadingAndADragStartStopsBothGlideAndTurnBack) {
    SetAngle(100.0f);
    rotator->Enable();
    rotator->OnDragStart();
    // A drag of -10 brings the model from 100 to 110, so what is measured beyond 110 is the glide
    // alone.
    rotator->OnDrag({-10.0f, 0.0f});
    rotator->OnDragEnd();
    StepFrames(1);
    const float first = Angle() - 110.0f;
    StepFrames(1);
    const float second = Angle() - 110.0f - first;
    EXPECT_GT(first, 0.0f);
    EXPECT_LT(second, first);
    rotator->Disable();  // the turn-back starts beside the glide
    // Both movements are under way here. The 40 frames outlast the half second set for each, so an
    // angle that holds means both were stopped, and the slots stay still because the turn-back
    // never reached its end.
    rotator->OnDragStart();
    const float held = Angle();
    StepFrames(40);
    EXPECT_FLOAT_EQ(Angle(), held);
    EXPECT_FALSE(Spinning());
}

TEST_F(RotateModelWithDragTest, WithoutATargetCameraTheToggleStillWorks) {
    engine::GameObject* go = Make("Toggle");
    go->SetActive(false);
    auto* toggle = go->AddComponent<DragRotationController>();
    toggle->dragRotator = rotator;
    toggle->enableButton = Make("On");
    toggle->disableButton = Make("Off");
    go->SetActive(true);
    StepFrames(1);  // starts browsing
    EXPECT_TRUE(toggle->enableButton->activeSelf());
    EXPECT_FALSE(toggle->disableButton->activeSelf());
    // Swaps the two buttons and also reaches the rotator, which the carousel's disabled collider
    // shows.
    toggle->EnableRotation();
    EXPECT_FALSE(toggle->enableButton->activeSelf());
    EXPECT_TRUE(toggle->disableButton->activeSelf());
    EXPECT_FALSE(carouselCollider->enabled());
}

TEST_F(RotateModelWithDragTest, TheCameraGlidesInToTheZoomedPlaceAndBack) {
    engine::GameObject* cameraObject = Make("ShopCamera");
    cameraObject->transform()->SetPosition({0.0f, 0.0f, -10.0f});
    auto* camera = cameraObject->AddComponent<engine::Camera>();
    engine::GameObject* zoomed = Make("Zoomed");
    zoomed->transform()->SetPosition({0.0f, 0.0f, -4.0f});
    engine::GameObject* go = Make("Toggle");
    go->SetActive(false);
    auto* toggle = go->AddComponent<DragRotationController>();
    toggle->dragRotator = rotator;
    toggle->targetCamera = camera;
    toggle->cameraZoomedTrasnform = zoomed->transform();
    toggle->zoomDuration = 0.5f;
    go->SetActive(true);
    StepSeconds(0.6);  // the start's glide out ends at the recorded place
    EXPECT_NEAR(cameraObject->transform()->position().z, -10.0f, 1e-4f);
    toggle->EnableRotation();
    // Half of the 0.5 s zoom is halfway from -10 to -4, which is -7. At a steady pace the
    // tolerance of 0.25 is worth about 0.02 s.
    StepSeconds(0.25);
    EXPECT_NEAR(cameraObject->transform()->position().z, -7.0f, 0.25f);
    StepSeconds(0.3);
    EXPECT_NEAR(cameraObject->transform()->position().z, -4.0f, 1e-4f);
    toggle->DisableRotation();
    StepSeconds(0.6);
    EXPECT_NEAR(cameraObject->transform()->position().z, -10.0f, 1e-4f);
}

TEST_F(RotateModelWithDragTest, ANonPositiveTurnBackTimeIsADataError) {
    // Zero is refused as well as a negative time, so a valid value lies strictly above 0.
    for (float t : {0.0f, -0.5f}) {
        rotator->timeUntillRecenter = t;
        engine::LoadContext ctx;
        EXPECT_THROW(rotator->CheckLoaded(ctx), engine::DataError) << t;
    }
}

}  // namespace
