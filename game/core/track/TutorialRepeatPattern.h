#pragma once

// The tutorial pattern at position patternInd is laid again while the tutorial step is
// at most stepInd.
struct TutorialRepeatPattern {
    int patternInd = 0;
    int stepInd = 0;
};
