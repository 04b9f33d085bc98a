#pragma once
// The scores of one world (or, under the empty name, of the whole game).
#include "JXPScoreValue.h"

struct JXPScoreRecord {
    JXPScoreValue<float> distance;
    JXPScoreValue<int> points;
    JXPScoreValue<int> coins;

    // Each group's checkpoint copy (created when missing) takes the group's current value.
    void saveCheckpoint();
    // The reverse: each group's current value becomes its checkpoint copy's value, 0 without one.
    void restoreCheckpoint();
};
