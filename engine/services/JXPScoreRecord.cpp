/*
 * Moves a world's running scores to and from their checkpoint copies and books rewards;
 * checkpoints carry only the value, so restoring one leaves best and total as they were.
 */
#include "JXPScoreRecord.h"

#include <algorithm>

namespace {

void addTo(JXPScoreValue<int>& group, int amount) {
    group.value += amount;
    group.total += amount;
    // Compared after the addition; a negative amount lowers value and total but not best.
    group.best = std::max(group.best, group.value);
}

}  // namespace

void JXPScoreRecord::saveCheckpoint() {
    distance.checkpointCopy().value = distance.value;
    points.checkpointCopy().value = points.value;
    coins.checkpointCopy().value = coins.value;
}

void JXPScoreRecord::restoreCheckpoint() {
    distance.value = distance.savedValue();
    points.value = points.savedValue();
    coins.value = coins.savedValue();
}

void JXPScoreRecord::addReward(int rewardCoins, int rewardPoints) {
    addTo(coins, rewardCoins);
    addTo(points, rewardPoints);
}
