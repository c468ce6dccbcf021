#pragma once

// One item pattern of the first-run tutorial sequence.
struct TutorialPattern {
    int itemPattern = 0;
};
