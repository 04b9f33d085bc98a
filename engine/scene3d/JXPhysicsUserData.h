#pragma once
// The record whose address every Bullet collision object the program makes carries as its user
// pointer, leading back to the engine object that owns the Bullet object. The owner keeps the
// record as a member (it lives as long as the owner) and fills exactly one pointer, leaving the
// others null. A collision object without a record (a query probe) reads as an all-null record.
class JXComponentCollision;
class JXComponentPhysics3D;
class JXEntityGroundCc;
class JXLevelPathShapeCc;

struct JXPhysicsUserData {
    JXComponentCollision* collision = nullptr;  // a collision component's sensor
    JXComponentPhysics3D* physics = nullptr;    // a physics component's rigid body
    JXLevelPathShapeCc* levelPathPiece = nullptr;  // a level-path mesh piece's static body
    JXEntityGroundCc* ground = nullptr;            // the ground's static body
};
