#pragma once
// Generated half of the 3D scene: the world settings the 3D game screen applies when it opens the
// scene, the ports that tie it into the screen flow ("Load" in, "UI" out to the UI screen shown
// over it), and the navigation ports of the event components inside it, named "jx-nav_" + the
// component's name. Its children are its entities, scene components and level sections.
#include "JXModelCompound.h"
#include "JXNavigationPortMap.h"

#include "base/Vec3.h"

#include <memory>
#include <string>
#include <vector>

class JXAttribute;
class JXAttributeBool;
class JXAttributeColor;
class JXAttributeFloat;
class JXAttributeInt;
class JXAttributeVector3D;
class JXModelLevelSection;
template <class Model> class JXAttributeRow;

class JXBaseModelScene : public JXModelCompound {
public:
    // Prefix of every navigation port's name.
    static constexpr const char* kNavigationPrefix = "jx-nav_";
    // The port name of a "navAttrs" text: the text itself when its part before the first '_' is
    // "jx-nav" (or it is "jx-nav" alone), otherwise "jx-nav_" + the text.
    static std::string navigationPortName(const std::string& text);

    // Adds "navAttrs".
    void collectKeys() const override;
    // Adds "navAttrs": each component id with its port's current name, also when there is none.
    void pack(JXMessagePackMap& map) const override;
    // Reads the attributes, resets "Speed" to 0 (reported when that changes it), then reads
    // "navAttrs" when present, making each named port that the scene lacks.
    void unpack(const JXMessagePackMap& map) override;

    bool isFogEnabled() const;
    float getFogStartDistance() const;
    float getFogEndDistance() const;
    bool isMuted() const;
    int getAddingThreshold() const;
    int getDeletionThreshold() const;
    fw::Vec3 getPathRotation() const;

    // The level sections of the store (exact class, store order) that are direct children.
    std::vector<std::shared_ptr<JXModelLevelSection>> getLevelSections() const;
    // The port mapped to the component's model id; null when there is none.
    JXBaseAttribute* findNavigationPort(const JXModel* component) const;

    // Null in a copy whose source lost the attribute.
    JXAttribute* getUI() const { return m_ui; }
    JXAttribute* getLoad() const { return m_load; }
    JXAttributeBool* get2DMode() const { return m_2dMode; }
    JXAttributeBool* getEssentialMode() const { return m_essentialMode; }
    // The values of "2D Mode" and "Essential Mode".
    bool is2DMode() const;
    bool isEssentialMode() const;
    JXAttributeVector3D* getGravity() const { return m_gravity; }
    JXAttributeFloat* getSpeed() const { return m_speed; }
    JXAttributeFloat* getTimeWarp() const { return m_timeWarp; }
    JXAttributeInt* getSubSteps() const { return m_subSteps; }
    JXAttributeColor* getBackgroundColor() const { return m_backgroundColor; }
    JXAttributeBool* getScenesRandomized() const { return m_scenesRandomized; }

protected:
    explicit JXBaseModelScene(const std::string& name);
    // The navigation-port map of the copy starts empty.
    JXBaseModelScene(const JXBaseModelScene& source);

private:
    static const JXAttributeRow<JXBaseModelScene> kAttributes[];

    JXAttribute* m_ui = nullptr;
    JXAttribute* m_load = nullptr;
    JXAttributeBool* m_2dMode = nullptr;
    JXAttributeBool* m_essentialMode = nullptr;
    JXAttributeVector3D* m_gravity = nullptr;
    JXAttributeFloat* m_speed = nullptr;
    JXAttributeFloat* m_timeWarp = nullptr;
    JXAttributeInt* m_subSteps = nullptr;
    JXAttributeInt* m_addingThreshold = nullptr;
    JXAttributeInt* m_deletionThreshold = nullptr;
    JXAttributeColor* m_backgroundColor = nullptr;
    JXAttributeBool* m_fog = nullptr;
    JXAttributeFloat* m_fogStartDistance = nullptr;
    JXAttributeFloat* m_fogEndDistance = nullptr;
    JXAttributeBool* m_muted = nullptr;
    JXAttributeVector3D* m_pathRotation = nullptr;
    JXAttributeBool* m_scenesRandomized = nullptr;

    JXNavigationPortMap m_navigationPorts;
};
