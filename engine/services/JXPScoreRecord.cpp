#include "JXPScoreRecord.h"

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
