#pragma once

#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/data/PrefabRef.h"
#include "game/core/track/SetBuilding.h"
#include "game/core/track/SetItem.h"
#include "tests/support/WorldFixture.h"

class GameAttribute;
class GameController;
class PatternSystem;
class RoadLane;

namespace testing_support {

// The track generator in a headless world over the data root tests/fixtures/data/track,
// among the run controller and the run values it reads: no tutorial, a race on, the player
// running once the road has loaded. Each test gives the generator its templates and
// patterns before the first frame, then loads the road.
class TrackFixture : public WorldFixture {
protected:
    void SetUp() override;
    void TearDown() override;

    // Steps frames until the pools are built and loading is complete (four frames).
    void LoadRoad();

    static PatternSystem& Road();
    static GameController& Run();
    static GameAttribute& Race();

    // "prefabs/<name>.json" of the fixture data.
    static engine::PrefabRef Prefab(const std::string& name);

    // A cell of an item pattern and a pattern made of such cells.
    struct Cell {
        const RoadLane* lane;
        int row;
        float type;
        float height = 0.0f;
    };
    static SetItem Items(const std::vector<Cell>& cells);
    // A building pattern with `type` in the given slots of the left and the right side.
    static SetBuilding Buildings(const std::vector<int>& leftSlots, const std::vector<int>& rightSlots, int type);
};

}  // namespace testing_support
