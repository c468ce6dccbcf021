#pragma once

// A boss pattern: the item pattern laid for a boss of that difficulty, with its weight.
struct PatternDifficulty {
    int difficulty = 0;
    int pattern = 0;
    float probability = 0.0f;  // percent
};
