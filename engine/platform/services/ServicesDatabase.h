#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/platform/services/StorePurchase.h"

struct sqlite3;

namespace engine {

// The services plug-in's own SQLite file: owned purchases, best leaderboard scores and
// unlocked achievements. Each change is committed at once, so a purchase survives a crash
// right after it was reported. Main thread only.
class ServicesDatabase {
public:
    // Opens (creates) the file and its directory; an empty path keeps everything in
    // memory. Throws std::runtime_error naming the file when it cannot be opened, written
    // or read, or holds a newer format.
    explicit ServicesDatabase(const std::filesystem::path& file);
    ~ServicesDatabase();
    ServicesDatabase(const ServicesDatabase&) = delete;
    ServicesDatabase& operator=(const ServicesDatabase&) = delete;

    // In the order bought.
    std::vector<StorePurchase> Purchases() const;
    // The writes return false, with one log line, when the file refuses them.
    bool AddPurchase(const StorePurchase& purchase);
    bool RemovePurchase(std::string_view productId);

    std::optional<std::int64_t> BestScore(std::string_view leaderboardId) const;
    // Keeps the higher of the stored and the reported score.
    bool ReportScore(std::string_view leaderboardId, std::int64_t score);

    bool UnlockAchievement(std::string_view achievementId);
    bool IsAchievementUnlocked(std::string_view achievementId) const;

private:
    [[noreturn]] void FailOpen(const std::string& what);
    bool LogFailure(const char* what) const;

    std::filesystem::path file_;
    sqlite3* db_ = nullptr;
};

}  // namespace engine
