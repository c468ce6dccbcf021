#pragma once

// Where an item pattern last occurs among the multi-step patterns; -1, -1 for none.
struct MultiplePatternResponse {
    int multiplePatternsInd = -1;
    int patternInd = -1;
};
