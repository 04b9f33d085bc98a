#pragma once
// Generated half of the instance: a second placement of another placed asset object
// ("Reference") on a 2D game field.
#include "JXModelObject.h"

#include <memory>
#include <string>

class JXAttributeObjectAsset;
class JXModelObjectAsset;
template <class Model> class JXAttributeRow;

class JXBaseModelObjectInstance : public JXModelObject {
public:
    // The placed asset object repeated here; empty when none.
    std::shared_ptr<JXModelObjectAsset> getReference() const;

protected:
    explicit JXBaseModelObjectInstance(const std::string& name);
    JXBaseModelObjectInstance(const JXBaseModelObjectInstance& source);

private:
    static const JXAttributeRow<JXBaseModelObjectInstance> kAttributes[];

    JXAttributeObjectAsset* m_reference = nullptr;
};
