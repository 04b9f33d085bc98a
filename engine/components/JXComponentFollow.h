#pragma once
// Lays copies of the mesh of another component of its entity (named by "Model To Copy") along the
// way the entity has travelled, like the wagons of a train. At init the source's mesh node is
// hidden and "Copies" (truncated) copies of it are made in the entity's parent space; every
// update then records the entity's position (a new point of the way whenever the entity is more
// than about 14.1 points from the last one; the way is never shortened) and places copy i at
// "Space" x i points behind the entity along the way, turned towards the copy ahead of it, less
// the source node's own offset. A copy beyond the recorded way stands at its oldest point.
// An animation-curve component arriving on a component input scales copy i by the curve at
// i / 30. Without a source node nothing is placed, though the way is still recorded.
//
// The copies are retained; they leave their parents when a "Copies" signal drops them or the
// component dies. Main thread only.
#include "JXComponent.h"

#include "base/Vec3.h"

#include <deque>
#include <vector>

class JXAnimationCurve;
class JXSprite3D;

namespace fw {
class Node;
}

class JXComponentFollow : public JXComponent {
public:
    // A "Copies" value beyond this makes this many copies (with an error line).
    static constexpr int kMaxCopies = 4096;

    ~JXComponentFollow() override;

    void update(float dt) override;
    void init() override;
    void onFloatSignal(JXComponent* sender, JXBaseAttribute* port, float value) override;
    void onComponentSignal(JXComponent* sender, JXBaseAttribute* port, JXComponent* value) override;

    JXComponent* getSourceComponent() const { return m_source; }
    fw::Node* getSourceNode() const;
    const std::vector<fw::Node*>& getCopies() const { return m_copies; }
    // Newest first, points.
    const std::deque<fw::Vec3>& getWay() const { return m_way; }
    const JXAnimationCurve* getCurve() const { return m_curve; }

private:
    void findSource();
    void makeCopies();
    void removeLastCopies(std::size_t count);
    void placeCopy(std::size_t i);
    void recordWay(const fw::Vec3& position);

    JXComponent* m_source = nullptr;    // not owned: a component of the same compound; never called after init
    JXSprite3D* m_sourceNode = nullptr;  // retained: the source's mesh node
    std::vector<fw::Node*> m_copies;        // retained
    std::deque<fw::Vec3> m_way;
    JXAnimationCurve* m_curve = nullptr;    // not owned: the curve of an animation-curve component
};
