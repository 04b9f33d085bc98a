/*
 * Drags a chain of mesh copies behind an entity. init finds and hides the source node, then clones
 * it; each update places the copies along the deque of past positions and only then records the
 * new position. Signals can shorten the chain or supply a scale curve. The source node and the
 * copies are held by retain, and the destructor gives both back.
 */
#include "JXComponentFollow.h"

#include "JXAnimationCurve.h"
#include "JXAttributeFloat.h"
#include "JXAttributeString.h"
#include "JXAttributeTable.h"
#include "JXComponentAnimation3D.h"
#include "JXComponentAnimationCurve.h"
#include "JXCompound.h"
#include "JXDebugLog.h"
#include "JXEntityAssetCc.h"
#include "JXMath.h"
#include "JXSprite3D.h"
#include "3d/Mesh.h"

#include <algorithm>
#include <cmath>

namespace {

// The way gains a point when the entity is further than this (squared points) from the last one.
constexpr float kWayStepSquared = 200.0f;
// Curve time per copy: copy i is scaled by the curve at i / 30.
constexpr float kCurveFramesPerSecond = 30.0f;

// A node drawing the source's meshes (their vertex and index data shared) with its program
// state, textures, blending, culling, masks and scale; no skin and no children.
JXSprite3D* copyOfMeshNode(const JXSprite3D& source)
{
    // Visibility is deliberately absent from the copied properties: findSource has already hidden
    // the source when makeCopies clones it.
    JXSprite3D* copy = JXSprite3D::create();
    if (!copy) return nullptr;
    for (fw::Mesh* mesh : source.getMeshes()) {
        fw::Mesh* shared = fw::Mesh::create(mesh->getName(), mesh->getMeshIndexData());
        if (!shared) continue;
        shared->setTransparent(mesh->isTransparent());
        copy->addMesh(shared);
        // A mesh's own program state matters only when the source has none for the whole node; a
        // node-wide state is applied once, after the loop has added the meshes.
        if (!source.getProgramState() && mesh->getGLProgramState()) shared->setGLProgramState(mesh->getGLProgramState());
        shared->setTexture(mesh->getTexture());
    }
    if (source.getProgramState()) copy->setGLProgramStateRecursively(source.getProgramState());
    copy->setBlendFunc(source.getBlendFunc());
    copy->cullFaceEnabled = source.cullFaceEnabled;
    copy->cullFaceByCommands = source.cullFaceByCommands;
    copy->setLightMask(source.getLightMask());
    copy->setCameraMask(source.getCameraMask());
    copy->setScaleX(source.getScaleX());
    copy->setScaleY(source.getScaleY());
    copy->setScaleZ(source.getScaleZ());
    return copy;
}

}  // namespace

JXComponentFollow::~JXComponentFollow()
{
    removeLastCopies(m_copies.size());
    if (m_sourceNode) m_sourceNode->release();
}

fw::Node* JXComponentFollow::getSourceNode() const { return m_sourceNode; }

void JXComponentFollow::init()
{
    JXComponent::init();
    // Must come before makeCopies, which clones the node found here and makes nothing without it.
    findSource();
    makeCopies();
}

void JXComponentFollow::findSource()
{
    const auto* nameAttribute = getAttributeAs<JXAttributeString>("Model To Copy");
    const std::string name = nameAttribute ? nameAttribute->getValue() : std::string();
    JXCompound* compound = getCompound();
    if (name.empty() || !compound) {
        return;
    }
    JXComponent* source = compound->getComponentByName(name);
    auto* display = dynamic_cast<JXComponentAnimation3D*>(source);
    JXSprite3D* node = display ? display->getSprite() : nullptr;
    if (!node) {
        return;
    }
    // Both members are set only once a mesh node is known to exist, so after an early return both
    // are still null.
    m_source = source;
    m_sourceNode = node;
    // update reads this node's position and rotation, so the reference must last as long as the
    // component; the destructor releases it.
    m_sourceNode->retain();
    // The copies stand in for it.
    m_sourceNode->setVisible(false);
}

void JXComponentFollow::makeCopies()
{
    const JXEntityAssetCc* entity = getEntity();
    fw::Node* space = entity ? entity->getParent() : nullptr;
    if (!m_sourceNode || !space) {
        return;
    }
    const float wanted = attributeValue(getAttributeAs<JXAttributeFloat>("Copies"));
    int count = 0;
    // The limit is tested as a float, before the cast, because converting a float outside the
    // range of int is undefined. A value that is not a number fails both tests and gives 0 copies;
    // 3.9 gives 3.
    if (wanted > static_cast<float>(kMaxCopies)) {
        debugLog("[JXComponentFollow] Error: %f copies asked for, making %d", static_cast<double>(wanted), kMaxCopies);
        count = kMaxCopies;
    } else if (wanted >= 1.0f) {
        count = static_cast<int>(wanted);
    }
    for (int i = 0; i < count; ++i) {
        JXSprite3D* copy = copyOfMeshNode(*m_sourceNode);
        if (!copy) break;
        // This reference keeps the copy valid even if the parent drops it first; removeLastCopies
        // gives it back.
        copy->retain();
        space->addChild(copy);
        m_copies.push_back(copy);
    }
}

void JXComponentFollow::removeLastCopies(std::size_t count)
{
    count = std::min(count, m_copies.size());
    for (std::size_t k = 0; k < count; ++k) {
        fw::Node* copy = m_copies.back();
        m_copies.pop_back();
        // Leaves the parent while this component's reference still holds the node; releasing first
        // could destroy it before this call.
        copy->removeFromParent();
        copy->release();
    }
}

void JXComponentFollow::onFloatSignal(JXComponent*, JXBaseAttribute* port, float value)
{
    if (!isAttributeNamed(port, "Copies")) {
        return;
    }
    // Only fewer copies: a larger value adds none.
    const float change = std::trunc(value - static_cast<float>(m_copies.size()));
    // With 5 copies, a value of 2.5 gives -2, so two go and three stay, while 4.5 gives 0 and
    // changes nothing. A value of -3 gives -8, which is cut to the 5 that exist; the cut also
    // keeps a huge value out of the cast.
    if (change < 0.0f) {
        removeLastCopies(change < -static_cast<float>(m_copies.size()) ? m_copies.size()
                                                                        : static_cast<std::size_t>(-change));
    }
}

void JXComponentFollow::onComponentSignal(JXComponent*, JXBaseAttribute*, JXComponent* value)
{
    // The port is not looked at, and a component of another class leaves the present curve in
    // place.
    if (auto* curve = dynamic_cast<JXComponentAnimationCurve*>(value)) {
        m_curve = curve->getCurve();
    }
}

void JXComponentFollow::update(float)
{
    const JXEntityAssetCc* entity = getEntity();
    if (!entity) {
        return;
    }
    const fw::Vec3 position = entity->getPosition3D();
    // Seeds two equal points: the first is the moving head that recordWay overwrites, the second a
    // fixed point. placeCopy needs at least two to have a segment.
    if (m_way.empty()) {
        m_way.push_front(position);
        m_way.push_front(position);
    }
    if (m_sourceNode) {
        // Ascending order matters: copy i turns towards copy i - 1, which this pass has already
        // placed, while its own position is still that of the last update.
        for (std::size_t i = 0; i < m_copies.size(); ++i) placeCopy(i);
    }
    // Comes after the placing, so the copies follow the way as it stood at the end of the previous
    // update.
    recordWay(position);
}

// Walks the way from the newest point; every segment the copy's distance passes turns it towards
// the copy ahead (where that stood after the last update) and scales it by the curve.
void JXComponentFollow::placeCopy(std::size_t i)
{
    fw::Node* copy = m_copies[i];
    float target = attributeValue(getAttributeAs<JXAttributeFloat>("Space")) * static_cast<float>(i);
    float acc = 0.0f;
    // With "Space" 50, copy 3 wants 150. Over segments of 60 each, acc runs 60, 120, 180; the
    // first two are passed, and the third places the copy at (60 - 30) / 60, halfway along it.
    for (std::size_t j = 0; j + 1 < m_way.size(); ++j) {
        const fw::Vec3& a = m_way[j];
        const fw::Vec3& b = m_way[j + 1];
        const float d = a.distance(b);
        acc += d;
        if (j + 2 == m_way.size()) {
            target = std::min(target, acc);  // beyond the recorded way: its oldest point
        }
        // A copy that lands in the first segment skips this block and keeps its rotation and
        // scale. Copy 0 wants distance 0, so it is never turned or scaled here.
        if (acc < target) {
            if (i > 0) {
                const fw::Quaternion facing =
                    quaternionLookAt(m_copies[i - 1]->getPosition3D(), copy->getPosition3D(), fw::Vec3(0.0f, 1.0f, 0.0f));
                copy->setRotationQuat(facing * m_sourceNode->getRotationQuat());
            }
            if (m_curve) copy->setScale(m_curve->getValueAt(static_cast<float>(i) / kCurveFramesPerSecond));
            continue;
        }
        // A zero-length segment, as when the entity has not moved since the seeding, would divide
        // by zero; its start point is used instead.
        const fw::Vec3 p = d == 0.0f ? a : a.lerp(b, (d - (acc - target)) / d);
        copy->setPosition3D(p - m_sourceNode->getPosition3D());
        return;
    }
}

void JXComponentFollow::recordWay(const fw::Vec3& position)
{
    // Slot 0 always holds the latest position. From a fixed point at 0, moving to 10 (squared 100)
    // only shifts the head; moving to 15 (squared 225) pushes another, so the old head stays
    // behind as a fixed point.
    m_way[0] = position;
    if (m_way.size() > 1 && position.distanceSquared(m_way[1]) > kWayStepSquared) {
        m_way.push_front(position);
    }
}
