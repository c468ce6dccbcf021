#pragma once

#include <string>
#include <utility>

// An achievement of the games service and whether the player has it.
class AchievementInfo {
public:
    AchievementInfo(std::string id, bool obtained) : id(std::move(id)), obtained(obtained) {}

    std::string id;
    bool obtained = false;

    const std::string& Id() const { return id; }
    bool Obtained() const { return obtained; }
    void SetObtained(bool value) { obtained = value; }
};
