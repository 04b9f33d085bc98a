#pragma once
// Generated half of the 2D game screen: a UI screen that is also a 2D game field, with the
// field's physics and camera tuning, the frame that bounds its objects, its level sections and
// two optional tuning components (forced movement, deletion threshold) whose values, when
// present, replace the screen's own.
#include "JXModelScreen.h"

#include "base/Rect.h"
#include "base/Vec2.h"

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

class JXAttributeFloat;
class JXAttributeFrameEdgeState;
class JXAttributePoint;
class JXAttributeRect;
class JXModelComponentDeletionThreshold;
class JXModelComponentForcedMovement;
class JXModelLevelSection;
template <class Model> class JXAttributeRow;

class JXBaseModelScreenScene : public JXModelScreen {
public:
    // After the children are restored, the first child of each component class in child order
    // becomes that component (when children are added one by one, the last added wins).
    void unpackConnections(const JXMessagePackMap& map) override;
    // A deep copy lets the object groups of later sections share the initial section's character
    // objects of equal "Z Depth" instead of holding copies of their own.
    void copyChildren(const JXModel& source, bool deep, bool registerCopy, bool silent) override;

    // The forced-movement component's "Froce Min", "Force Max" and "Force Increase" when it is
    // present, else the screen's "Game Speed Min", "Game Speed Max" and "Speed Increase".
    float getGameSpeedMin() const;
    float getGameSpeedMax() const;
    float getSpeedIncrease() const;
    // The deletion-threshold component's values when it is present, else the screen's.
    float getBackDeletionThreshold() const;
    float getSidesDeletionThreshold() const;

    fw::Vec2 getGravity() const;
    float getTimeWarp() const;
    float getFriction() const;
    float getVelocityDrag() const;
    float getBounce() const;
    float getScoreMultiplier() const;
    float getGameDirection() const;
    float getCameraSmooth() const;
    bool isAlignCameraBorders() const;
    fw::Rect getObjectFrameRect() const;
    // "Object Frame State " + (index + 1) for index 0 (top edge) to 3 (left edge); 0 beyond.
    int getObjectFrameState(std::size_t index) const;

    const std::shared_ptr<JXModelComponentForcedMovement>& getForcedMovement() const { return m_forcedMovement; }
    const std::shared_ptr<JXModelComponentDeletionThreshold>& getDeletionThreshold() const { return m_deletionThreshold; }
    const std::vector<std::shared_ptr<JXModelLevelSection>>& getLevelSections() const { return m_levelSections; }

    // A direct child of the screen or of one of its level sections.
    bool containsModel(const JXModel* model) const override;
    // The screen's objects, then each level section's, sections in list order.
    std::vector<std::shared_ptr<JXModelObject>> getObjects() const override;
    // The typed getObjects<T>, which the override above would hide.
    using JXModelScreen::getObjects;

    void childAdded(const std::shared_ptr<JXModel>& child) override;
    void childRemoved(const std::shared_ptr<JXModel>& child) override;
    void childrenCleared(int value) override;

protected:
    explicit JXBaseModelScreenScene(const std::string& name);
    // The component references and the level-section list fill as the copy receives its children.
    JXBaseModelScreenScene(const JXBaseModelScreenScene& source);

private:
    static const JXAttributeRow<JXBaseModelScreenScene> kAttributes[];

    JXAttributePoint* m_gravity = nullptr;
    JXAttributeFloat* m_timeWarp = nullptr;
    JXAttributeFloat* m_gameSpeedMin = nullptr;
    JXAttributeFloat* m_gameSpeedMax = nullptr;
    JXAttributeFloat* m_speedIncrease = nullptr;
    JXAttributeFloat* m_friction = nullptr;
    JXAttributeFloat* m_velocityDrag = nullptr;
    JXAttributeFloat* m_bounce = nullptr;
    JXAttributeFloat* m_scoreMultiplier = nullptr;
    JXAttributeFloat* m_gameDirection = nullptr;
    JXAttributeFloat* m_cameraSmooth = nullptr;
    JXAttributeBool* m_alignCameraBorders = nullptr;
    JXAttributeFloat* m_backDeletionThreshold = nullptr;
    JXAttributeFloat* m_sidesDeletionThreshold = nullptr;
    JXAttributeRect* m_objectFrameRect = nullptr;
    JXAttributeFrameEdgeState* m_objectFrameStates[4] = {};

    std::shared_ptr<JXModelComponentForcedMovement> m_forcedMovement;
    std::shared_ptr<JXModelComponentDeletionThreshold> m_deletionThreshold;
    std::vector<std::shared_ptr<JXModelLevelSection>> m_levelSections;
};
