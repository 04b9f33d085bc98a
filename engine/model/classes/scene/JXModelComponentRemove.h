#pragma once
// A logic-graph node that removes its entity when "Enabled" receives a signal.
#include "JXModelComponent.h"

#include <memory>
#include <string>

class JXAttributeBool;
template <class Model> class JXAttributeRow;

class JXModelComponentRemove : public JXModelComponent {
    JX_MODEL_IDENTITY(JXModelComponentRemove, JXModelComponent)
    JX_MODEL_CLONE(JXModelComponentRemove)

public:
    static std::shared_ptr<JXModelComponentRemove> create()
    {
        return makeModel<JXModelComponentRemove>("Remove");
    }

    // Null in a copy whose source lost the attribute.
    JXAttributeBool* getEnabled() const { return m_enabled; }

protected:
    explicit JXModelComponentRemove(const std::string& name);
    JXModelComponentRemove(const JXModelComponentRemove& source);

private:
    static const JXAttributeRow<JXModelComponentRemove> kAttributes[];

    JXAttributeBool* m_enabled = nullptr;
};
