#pragma once
// Base of the compound screen-flow nodes. Never made by itself: each concrete node supplies its
// clone and the model that following it leads to.
#include "JXModelCompound.h"

#include <memory>
#include <string>

template <class Model> class JXAttributeRow;

class JXModelNode : public JXModelCompound {
    JX_MODEL_IDENTITY(JXModelNode, JXModelCompound)

public:
    virtual std::shared_ptr<JXModel> getNextModel() = 0;

    // The input port "Load" (several links allowed); null in a copy whose source lost it.
    JXBaseAttribute* getLoad() const { return m_load; }

protected:
    explicit JXModelNode(const std::string& name);
    // "Load" is found again by name alone, whatever its class.
    JXModelNode(const JXModelNode& source);

private:
    static const JXAttributeRow<JXModelNode> kAttributes[];

    JXBaseAttribute* m_load = nullptr;
};
