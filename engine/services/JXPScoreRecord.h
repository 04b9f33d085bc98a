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
    // A reward collected: value and total of coins and of points grow by it, best follows value.
    void addReward(int rewardCoins, int rewardPoints);

    // One group started afresh: value := 0 and its checkpoint copy's value := 0 (copy created
    // when missing); with bestAndTotal also best and total := 0.
    template <typename T>
    static void resetGroup(JXPScoreValue<T>& group, bool bestAndTotal) {
        group.value = T{};
        if (bestAndTotal) {
            group.best = T{};
            group.total = T{};
        }
        group.checkpointCopy().value = T{};
    }
};
