#include "JXPScoreRecord.h"

void JXPScoreRecord::saveCheckpoint() {
    distance.checkpointCopy().value = distance.value;
    points.checkpointCopy().value = points.value;
    coins.checkpointCopy().value = coins.value;
}
