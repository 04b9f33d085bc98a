#pragma once
// "If Collide": tests the entity's collision shape against the entities of the chosen asset kind
// ("Affected Asset": "kNone", "kPath", "kCharacter", "kEnemy", "kPlatform", "kCoin", "kAll") while
// "Enabled", and signals contact on "Collide".
#include "JXModelComponentShape.h"

#include <memory>
#include <string>

class JXAttributeBool;
class JXAttributeStringList;
template <class Model> class JXAttributeRow;

class JXModelComponentCollision : public JXModelComponentShape {
    JX_MODEL_IDENTITY(JXModelComponentCollision, JXModelComponentShape)
    JX_MODEL_CLONE(JXModelComponentCollision)

public:
    static std::shared_ptr<JXModelComponentCollision> create()
    {
        return makeModel<JXModelComponentCollision>("If Collide");
    }

protected:
    explicit JXModelComponentCollision(const std::string& name);
    JXModelComponentCollision(const JXModelComponentCollision& source);

private:
    static const JXAttributeRow<JXModelComponentCollision> kAttributes[];

    JXAttributeBool* m_enabled = nullptr;
    JXAttributeBool* m_fixedRotation = nullptr;
    JXAttributeStringList* m_affectedAsset = nullptr;
    JXAttributeBool* m_collide = nullptr;
};
