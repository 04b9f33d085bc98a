#pragma once
// A level section as the level path laid it out: its Bezier segments, their sample points and
// the border transforms, all in path space (the section space already applied). Only rootNode,
// and with it the section's entities, carries the section space as a node transform.
#include "JXPathSegment.h"

#include "base/Mat4.h"
#include "base/Vec3.h"

#include <memory>
#include <vector>

class JXModelLevelSection;

namespace fw {
class Node;
}

struct JXPathSector {
    int id = 0;                  // also the level-section id of the section's entities
    float length = 0.0f;         // sum of the segment lengths
    float startDistance = 0.0f;  // path distance at which the sector begins
    std::vector<fw::Vec3> controlPoints;  // four per segment
    // Eleven per segment (t = 0, 0.1, ..., 1); the last of one segment and the first of the next
    // coincide.
    std::vector<fw::Vec3> samplePoints;
    // The start transform of each segment, then the last border's.
    std::vector<fw::Mat4> transforms;
    std::vector<JXPathSegment> segments;
    float segmentT = 0.0f;  // Bezier parameter of the path position within currentSegment
    // Not owned: a child of the 3D screen, which keeps it after the sector is retired.
    fw::Node* rootNode = nullptr;
    unsigned currentSegment = 0;
    std::shared_ptr<JXModelLevelSection> section;
};
