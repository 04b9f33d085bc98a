#pragma once
// Shows "Copies" copies of the 3D model of another component of the same entity, named by
// "Model To Copy", "Space" apart. The runtime looks nothing up while the name is empty.
#include "JXModelComponent.h"

#include <memory>
#include <string>

class JXAttributeFloat;
class JXAttributeStringList;
template <class Model> class JXAttributeRow;

class JXModelComponentFollow : public JXModelComponent {
    JX_MODEL_IDENTITY(JXModelComponentFollow, JXModelComponent)
    JX_MODEL_CLONE(JXModelComponentFollow)

public:
    static std::shared_ptr<JXModelComponentFollow> create()
    {
        return makeModel<JXModelComponentFollow>("Follow");
    }

    std::string getModelToCopy() const;

protected:
    explicit JXModelComponentFollow(const std::string& name);
    JXModelComponentFollow(const JXModelComponentFollow& source);

private:
    static const JXAttributeRow<JXModelComponentFollow> kAttributes[];

    JXAttributeFloat* m_copies = nullptr;
    JXAttributeFloat* m_space = nullptr;
    JXAttributeStringList* m_modelToCopy = nullptr;
};
