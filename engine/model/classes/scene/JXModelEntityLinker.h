#pragma once
// The joint entity of a 3D scene: the two entity assets it joins ("Entity A", "Entity B"), the kind
// of joint ("Type": "kPoint", "kHinge" or "kFixed") and the axis of a hinge ("Hinge Axis": "kX",
// "kY" or "kZ"); both texts are empty when new. The 3D screen finds both ends among the entities
// it creates and has the physics world build the joint.
//
// Older data names the ends by the model-level keys "entityA" and "entityB" of the connection
// pass; they are read (never written) and win over the attributes' own "value".
#include "JXModelEntity.h"
#include "JXModelEntityAsset.h"

#include <memory>
#include <string>

class JXAttributeEntityAsset;
class JXAttributeStringList;
template <class Model> class JXAttributeRow;

class JXModelEntityLinker : public JXModelEntity {
    JX_MODEL_IDENTITY(JXModelEntityLinker, JXModelEntity)
    JX_MODEL_CLONE(JXModelEntityLinker)

public:
    static std::shared_ptr<JXModelEntityLinker> create()
    {
        return makeModel<JXModelEntityLinker>("Linker");
    }

    // After the links and children: "entityA" / "entityB", when present, name the end by id; the
    // model of that id counts only when its class is exactly JXModelEntityAsset, otherwise the end
    // becomes empty. A changed end is reported. A value that is not an unsigned 32-bit integer
    // throws msgpack::type_error.
    void unpackConnections(const JXMessagePackMap& map) override;

    // Empty when unset (or when a copy's source lacked the attribute).
    std::shared_ptr<JXModelEntityAsset> getEntityA() const;
    std::shared_ptr<JXModelEntityAsset> getEntityB() const;
    // Reported when the end changes. Nothing happens without the attribute.
    void setEntityA(std::shared_ptr<JXModelEntityAsset> entity);
    void setEntityB(std::shared_ptr<JXModelEntityAsset> entity);
    JXAttributeStringList* getType() const { return m_type; }
    JXAttributeStringList* getHingeAxis() const { return m_hingeAxis; }

protected:
    explicit JXModelEntityLinker(const std::string& name);
    JXModelEntityLinker(const JXModelEntityLinker& source);

private:
    static const JXAttributeRow<JXModelEntityLinker> kAttributes[];

    JXAttributeEntityAsset* m_entityA = nullptr;
    JXAttributeEntityAsset* m_entityB = nullptr;
    JXAttributeStringList* m_type = nullptr;
    JXAttributeStringList* m_hingeAxis = nullptr;
};

// The model as a linker when its class is exactly JXModelEntityLinker; empty otherwise.
std::shared_ptr<JXModelEntityLinker> castToEntityLinker(const std::shared_ptr<JXModel>& model);
