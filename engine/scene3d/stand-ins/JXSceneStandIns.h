#pragma once
// 3D SCENE STAND-INS — the entity nodes that later issues build, with the names and operations
// the real classes will have. Each is a JXEntityCc subclass built from (model, screen) that does
// only what its callers rely on now: the level path places holder nodes nowhere; the label does
// nothing of its own; the scene's level path (JXScenePath) has no sectors, and its
// anchor is where a test puts it. The issues that build these classes replace each here by the
// real one and delete it from this file.
#include "JXEntityAssetCc.h"
#include "JXEntityCc.h"
#include "JXEntityGroundCc.h"
#include "JXLivenessToken.h"
#include "JXScreenScene3D.h"
#include "scene/Node.h"

#include "base/Mat4.h"
#include "base/Ray.h"
#include "base/Vec2.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class JXDiscreteDynamicsWorld;
class JXModelEntityAsset;
class JXModelLevelSection;
class JXModelObjectEntityProxy;
class JXModelScene;
class JXScreenScene3D;

namespace fw {
class Camera;
}

class JXEntityLabelCc : public JXEntityCc {
public:
    using JXEntityCc::JXEntityCc;
};

// A mesh piece of the level path, child of the level-path entity: the node whose static body
// sensors report as that entity. The piece itself (mesh, body) is not built here.
class JXLevelPathShapeCc : public fw::Node {
public:
    // Autoreleased.
    static JXLevelPathShapeCc* create()
    {
        auto* piece = new JXLevelPathShapeCc();
        piece->autorelease();
        return piece;
    }
};

// The level path entity: places the holder node of a child at a path parameter.
class JXEntityLevelPathCc : public JXEntityCc {
public:
    using JXEntityCc::JXEntityCc;
    // Without sectors the holder keeps its default transform.
    void placeChild(fw::Node* holder, float pathParameter) { (void)holder, (void)pathParameter; }
};

// The level path of a 3D screen: no sectors, current section 0, the anchor at the origin and the
// ground plane through it with normal (0, 1, 0); starting does nothing, updates are counted, the
// travelled distance is kept as set, an entity's projection on the course is its x (scene points)
// and sections added by name are recorded. No section is ever laid out: none has a node or a
// name, and purging the oldest does nothing.
class JXScenePath : public fw::Node {
public:
    // Autoreleased.
    static JXScenePath* create(JXScreenScene3D* screen, const std::vector<std::shared_ptr<JXModelLevelSection>>& sections);
    ~JXScenePath() override { m_liveness.reset(); }
    // What the script's plain wrappers of the path hold; expires when the path goes.
    std::weak_ptr<JXScenePath> getLivenessHandle() const { return m_liveness.getHandle(); }

    void startPath() {}
    void update(float dt) override { (void)dt, ++m_updates; }
    int getUpdates() const { return m_updates; }
    int getCurrentSectionId() const { return 0; }
    void setPathPosition(float position) { m_pathPosition = position; }
    float getPathPosition() const { return m_pathPosition; }
    // Whether the screen moves the travelled distance to the first actor each step.
    bool isAutoPositionUpdate() const { return m_autoPositionUpdate; }
    void setAutoPositionUpdate(bool on) { m_autoPositionUpdate = on; }
    float positionOnPath(const JXEntityCc* entity, bool wholePath) const;
    float positionOnPath(const fw::Vec3& point) const { return (void)point, 0.0f; }
    void addLevelSectionByName(const std::string& name, bool schedule) { (void)schedule, m_addedByName.push_back(name); }
    const std::vector<std::string>& getAddedByName() const { return m_addedByName; }
    fw::Vec3 getAnchor() const { return m_anchorPosition; }
    // The anchor: the point at the path position and the path's rotation there. Here both are
    // as set (the origin and no rotation at first).
    fw::Vec3 getAnchorPosition() const { return m_anchorPosition; }
    fw::Quaternion getAnchorRotation() const { return m_anchorRotation; }
    void setAnchor(const fw::Vec3& position, const fw::Quaternion& rotation)
    {
        m_anchorPosition = position;
        m_anchorRotation = rotation;
    }
    // The anchor at a distance along the path (levelFacing: the look made horizontal). Without
    // sectors the outputs stay as they were, unless a test installs the anchors.
    void getAnchorAtPosition(float distance, fw::Vec3& position, fw::Quaternion& rotation, bool levelFacing) const
    {
        if (m_anchorsForTests) m_anchorsForTests(distance, position, rotation, levelFacing);
    }
    using AnchorLookup = std::function<void(float, fw::Vec3&, fw::Quaternion&, bool)>;
    void setAnchorsForTests(AnchorLookup lookup) { m_anchorsForTests = std::move(lookup); }
    fw::Vec3 getGroundNormal() const { return fw::Vec3(0.0f, 1.0f, 0.0f); }
    // Whether the node is the root node of one of the sections (with its id); never here.
    bool findSectionOfRootNode(const fw::Node* node, int& sectionId) const { return (void)node, (void)sectionId, false; }
    // The node of the laid-out section with that instance id, null when none.
    fw::Node* findSectionNode(int sectionId) const { return (void)sectionId, nullptr; }
    void purgeOldestSection() {}
    // The "Name" of the section at the current index, empty when none.
    std::string getCurrentSectionName() const { return {}; }
    // The "Name" of the laid-out section with that instance id, empty when none.
    std::string getSectionName(int sectionId) const { return (void)sectionId, std::string(); }

private:
    explicit JXScenePath(JXScreenScene3D* screen) : m_screen(screen) {}

    JXScreenScene3D* m_screen;  // not owned: the screen holds the path as a child
    float m_pathPosition = 0.0f;
    bool m_autoPositionUpdate = true;
    int m_updates = 0;
    std::vector<std::string> m_addedByName;
    fw::Vec3 m_anchorPosition;
    fw::Quaternion m_anchorRotation;
    AnchorLookup m_anchorsForTests;
    JXLivenessToken<JXScenePath> m_liveness{this};
};
