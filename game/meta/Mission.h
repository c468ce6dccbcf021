#pragma once

#include <string>

// A mission as a record with its own completion test. Nothing derives from it: the mission
// groups keep their missions as plain key and amount pairs.
class Mission {
public:
    Mission(std::string key, int objectiveAmount) : key(std::move(key)), objectiveAmount(objectiveAmount) {}
    virtual ~Mission() = default;

    const std::string& Key() const { return key; }
    int Objective() const { return objectiveAmount; }
    virtual bool CheckMissionCompleted() = 0;

private:
    std::string key;
    int objectiveAmount;
};
