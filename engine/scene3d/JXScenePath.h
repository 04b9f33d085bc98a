#pragma once
// The level path of a 3D screen: it turns the scene's level sections into one continuous course.
// Each section is laid out as a sector (a chain of cubic Bezier segments through its borders),
// attached at the exit border of the previous one. The path keeps a travelled distance (the path
// position), lays new sections ahead while the course in front of it is shorter than the scene's
// "Adding Threshold", retires sectors that fall more than "Deletion Threshold" behind, and
// answers where the course is at a distance, which way it faces, how wide it is and how far
// along it a point lies.
//
// All lengths and positions are scene points (model units x 50). The path is a mesh-less 3D
// sprite added to the screen as a child; the screen calls update once per fixed step. Sector
// root nodes are children of the screen. Main thread only.
#include "JXLivenessToken.h"
#include "JXPathSector.h"

#include "3d/Sprite3D.h"
#include "base/Mat4.h"
#include "base/Plane.h"
#include "base/Quaternion.h"
#include "base/Vec2.h"
#include "base/Vec3.h"

#include <list>
#include <memory>
#include <string>
#include <vector>

class JXEntityCc;
class JXModelLevelBorder;
class JXModelLevelSection;
class JXScreenScene3D;

class JXScenePath : public fw::Sprite3D {
public:
    using SectionList = std::vector<std::shared_ptr<JXModelLevelSection>>;

    // Autoreleased. Keeps the sections not muted now, their cooldown counters set to 0.
    static JXScenePath* create(JXScreenScene3D* screen, const SectionList& sections);
    ~JXScenePath() override;
    // What the script's plain wrappers of the path hold; expires when the path goes.
    std::weak_ptr<JXScenePath> getLivenessHandle() const { return m_liveness.getHandle(); }

    void draw(fw::Renderer* renderer, const fw::Mat4& transform, uint32_t flags) override;
    void setBlendFunc(const fw::BlendFunc& blendFunc) override;

    // Lays the first section: the one the navigator remembers when it is listed (and then the
    // first listed section's actor when the screen has none), else the first listed one.
    void startPath();
    // One fixed step: advance by the screen's speed, stream sections in and out, face the anchor,
    // report a change of the current sector.
    void update(float dt) override;

    void setPathPosition(float position) { m_pathPosition = position; }
    float getPathPosition() const { return m_pathPosition; }
    bool isAutoPositionUpdate() const { return m_autoPositionUpdate; }
    void setAutoPositionUpdate(bool on) { m_autoPositionUpdate = on; }
    float getDistanceAhead() const { return m_distanceAhead; }

    // The first listed section of that exact name: queued (schedule) or laid out at once.
    void addLevelSectionByName(const std::string& name, bool schedule);
    // Retires the front sector, whatever the distances.
    void purgeFirstSector();

    // Look-ups by sector id or root node; the first match from the front.
    int getCurrentSectorId() const;
    std::string getCurrentSectionName() const;
    bool hasSection(int id) const;
    std::string getSectionName(int id) const;
    fw::Node* getSectorNode(int id) const;
    bool hasSectorNode(const fw::Node* node) const;
    int getSectorIdOfNode(const fw::Node* node) const;
    // Null (with a warning line) when no sector has that id.
    JXPathSector* findSector(int id);
    const std::vector<JXPathSector>& getSectors() const { return m_sectors; }
    unsigned getCurrentSectorIndex() const { return m_currentSectorIndex; }
    const SectionList& getSections() const { return m_sections; }
    const fw::Mat4& getSectionSpace() const { return m_sectionSpace; }

    // Geometry. The point at a distance moves the current sector and segment forward, one step
    // each per call at most; the other queries change nothing.
    fw::Vec3 getPositionAtDistance(float distance);
    fw::Vec3 getAnchorPosition() const { return m_anchorPosition; }
    fw::Quaternion getAnchorRotation() const { return m_anchorRotation; }
    // The point and facing at any laid-out distance; outside every sector the outputs are left
    // as they were. levelFacing makes the look horizontal (the height of the point behind).
    void getAnchorAtPosition(float distance, fw::Vec3& position, fw::Quaternion& rotation, bool levelFacing) const;
    fw::Vec3 getPathTangent() const;
    // The eased width and height scale of the course at the path position.
    fw::Vec2 getPathSize() const;
    // wholePath false measures within the entity's own section when it has one.
    float positionOnPath(const JXEntityCc* entity, bool wholePath) const;
    // The distance of the nearest point of the course; 0 without sectors.
    float positionOnWholePath(const fw::Vec3& point) const;
    // The plane through the anchor on which screen points are mapped.
    fw::Plane getGroundPlane() const;

    // Translation x rotation x scale of a border, and its placement (translation x rotation).
    fw::Mat4 borderFullTransform(const JXModelLevelBorder& border) const;
    fw::Mat4 borderPlacementTransform(const JXModelLevelBorder& border) const;
    static int shapeKindOf(const std::string& drawShape);

private:
    JXScenePath(JXScreenScene3D* screen, const SectionList& sections);

    // Streaming.
    void addLevelSection(const std::shared_ptr<JXModelLevelSection>& section, bool first);
    SectionList getCandidateSections();
    void spawnFirstActor();
    void addSectionIfShort();
    void addQueuedSection();
    void addChosenSection();
    void addSectionInListOrder(const SectionList& candidates);
    void faceAnchor();
    void retireFrontSector();
    void reportSectorChange();

    // Layout.
    void advanceSectionSpace(const JXModelLevelSection& section, bool entry);
    float layoutSection(const std::shared_ptr<JXModelLevelSection>& section, fw::Node*& rootNode);
    fw::Quaternion borderRotation(const JXModelLevelBorder& border) const;
    const JXPathSector* findSectorById(int id) const;

    bool m_autoPositionUpdate = true;
    std::vector<JXPathSector> m_sectors;  // path order; the front one is the oldest
    unsigned m_currentSectorIndex = 0;
    int m_nextSectorId = 1;
    JXScreenScene3D* m_screen;  // not owned: the screen holds the path as a child
    float m_distanceAhead = 0.0f;
    float m_addingThreshold = 0.0f;
    float m_pathPosition = 0.0f;
    float m_lastPathPosition = 0.0f;
    fw::Vec3 m_anchorPosition;
    fw::Vec3 m_previousAnchorPosition;
    fw::Quaternion m_anchorRotation;
    SectionList m_sections;
    std::list<std::shared_ptr<JXModelLevelSection>> m_queuedSections;
    fw::Mat4 m_sectionSpace;  // where the next section is attached
    int m_reportedSectorId = -1;
    std::string m_reportedSectionName;
    JXLivenessToken<JXScenePath> m_liveness{this};
};
