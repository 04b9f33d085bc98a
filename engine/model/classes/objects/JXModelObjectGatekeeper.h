#pragma once
// A contact zone of a 2D game field that counts what passes it ("Passed Amount"), shown by its
// asset, with a 60 x 60 zone of its own (made by each constructor, so copies of level content keep
// their zone; never saved) and a content size of 60 x 60.
#include "JXModelObjectAsset.h"

#include <memory>
#include <string>

class JXAttributeFloat;
template <class Model> class JXAttributeRow;

class JXModelObjectGatekeeper : public JXModelObjectAsset {
    JX_MODEL_IDENTITY(JXModelObjectGatekeeper, JXModelObjectAsset)
    JX_MODEL_CLONE(JXModelObjectGatekeeper)

public:
    static std::shared_ptr<JXModelObjectGatekeeper> create()
    {
        return makeModel<JXModelObjectGatekeeper>("Gatekeeper");
    }

    std::shared_ptr<JXModelPolygon> getCollisionShape() const override { return m_zone; }
    fw::Size getContentSize(float time) const override;

    float getPassedAmount() const;

protected:
    explicit JXModelObjectGatekeeper(const std::string& name);
    JXModelObjectGatekeeper(const JXModelObjectGatekeeper& source);

private:
    static const JXAttributeRow<JXModelObjectGatekeeper> kAttributes[];

    JXAttributeFloat* m_passedAmount = nullptr;
    std::shared_ptr<JXModelPolygon> m_zone;
};
