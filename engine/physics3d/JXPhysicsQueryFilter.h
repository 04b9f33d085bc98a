#pragma once
// The filter fields the three query callbacks of the 3D world share, and the rule by which they
// accept a candidate object: by owner node when filterOwner is set, by asset model when the
// mask is exactly kFiltered, else by Bullet's two-way group and mask test.
#include <memory>

class JXModelAsset;
struct btBroadphaseProxy;

namespace fw {
class Node;
}

struct JXPhysicsQueryFilter {
    // Whether the callback wants the candidate's contacts or hits; group and mask are the
    // callback's own Bullet filter values.
    bool acceptsCandidate(const btBroadphaseProxy* candidate, int group, int mask) const;

    std::shared_ptr<JXModelAsset> filterAsset;  // empty when not set
    fw::Node* filterOwner = nullptr;            // not owned; null when not set
};
