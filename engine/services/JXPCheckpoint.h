#pragma once
// Where the player last reached a checkpoint in one 2D world. Positions are in scene points.
struct JXPCheckpoint {
    float positionX = 0.0f;
    float positionY = 0.0f;
    // The point on the gameplay line that the game field records with the checkpoint.
    float secondPointX = 0.0f;
    float secondPointY = 0.0f;
    float sectionOffset = 0.0f;
    int sectionId = -1;  // level-section model id, -1 when none

    void clear() { *this = JXPCheckpoint(); }
};
