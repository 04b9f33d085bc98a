#pragma once
// Shows a sub-scene model inside its entity, placed by "Position" (model units), "Rotation"
// (Euler degrees) and "Scale". "Enabled" is the state at start and the switch port; "Animation" is
// the port keyframe-animation components link their "Self" to.
#include "JXModelComponent.h"

#include "base/Vec3.h"

#include <memory>
#include <string>

class JXAttribute;
class JXAttributeBool;
class JXAttributeSubScene;
class JXAttributeVector3D;
class JXModelSubScene;
template <class Model> class JXAttributeRow;

class JXModelComponentSubScene : public JXModelComponent {
    JX_MODEL_IDENTITY(JXModelComponentSubScene, JXModelComponent)
    JX_MODEL_CLONE(JXModelComponentSubScene)

public:
    static std::shared_ptr<JXModelComponentSubScene> create()
    {
        return makeModel<JXModelComponentSubScene>("Sub Scene");
    }

    // "Enabled" has no links and is true.
    bool isEnabledAtStart() const;
    std::shared_ptr<JXModelSubScene> getScene() const;
    fw::Vec3 getPosition() const;
    fw::Vec3 getRotation() const;
    fw::Vec3 getScale() const;

protected:
    explicit JXModelComponentSubScene(const std::string& name);
    JXModelComponentSubScene(const JXModelComponentSubScene& source);

private:
    static const JXAttributeRow<JXModelComponentSubScene> kAttributes[];

    JXAttributeSubScene* m_scene = nullptr;
    JXAttributeBool* m_enabled = nullptr;
    JXAttribute* m_animation = nullptr;
    JXAttributeVector3D* m_position = nullptr;
    JXAttributeVector3D* m_rotation = nullptr;
    JXAttributeVector3D* m_scale = nullptr;
};
