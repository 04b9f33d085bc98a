#pragma once
// Generated half of the level section: one stretch of a 2D level (or of a 3D level path), its
// placement along the level and the objects placed in it.
#include "JXModel.h"

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

class JXAttributeBool;
class JXAttributeFloat;
class JXModelObject;
template <class Model> class JXAttributeRow;

class JXBaseModelLevelSection : public JXModel {
public:
    bool isInitSection() const;
    bool isMuted() const;
    bool isSolo() const;
    float getStartDistance() const;
    float getEndDistance() const;
    float getWidth() const;
    // "Play Cooldown" truncated toward zero.
    int getPlayCooldown() const;

    // Store and report only a real change.
    virtual void setMuted(bool muted);
    virtual void setSolo(bool solo);

    // Empty when the index is not below the number of objects.
    std::shared_ptr<JXModelObject> getObject(std::size_t index) const;
    // The placed objects among the children, in the order they were added.
    const std::vector<std::shared_ptr<JXModelObject>>& getObjects() const { return m_objects; }

    void childAdded(const std::shared_ptr<JXModel>& child) override;
    void childRemoved(const std::shared_ptr<JXModel>& child) override;
    void childrenCleared(int value) override;

    // Run-time state of the 2D game field and the 3D level path; a copy takes both from its
    // source. The counter is set to getPlayCooldown when the section is placed and counts down on
    // later picks; the distance is where the section was placed.
    int playCooldownCounter = 0;
    float placementDistance = 0.0f;

protected:
    explicit JXBaseModelLevelSection(const std::string& name);
    // The object list starts empty and fills as the copy receives its children.
    JXBaseModelLevelSection(const JXBaseModelLevelSection& source);

private:
    static const JXAttributeRow<JXBaseModelLevelSection> kAttributes[];

    JXAttributeBool* m_initSection = nullptr;
    JXAttributeBool* m_muted = nullptr;
    JXAttributeBool* m_solo = nullptr;
    JXAttributeFloat* m_startDistance = nullptr;
    JXAttributeFloat* m_endDistance = nullptr;
    JXAttributeFloat* m_width = nullptr;
    JXAttributeFloat* m_playCooldown = nullptr;
    std::vector<std::shared_ptr<JXModelObject>> m_objects;
};
