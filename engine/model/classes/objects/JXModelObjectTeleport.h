#pragma once
// A teleport of a 2D game field: objects entering it leave through another teleport of the same
// "Group ID" found within "Search Radius". Shown by its asset, with a 60 x 60 zone of its own (made
// by each constructor, so copies of level content keep their zone; never saved) and a content size
// of 60 x 60.
#include "JXModelObjectAsset.h"

#include <memory>
#include <string>

class JXAttributeBool;
class JXAttributeFloat;
template <class Model> class JXAttributeRow;

class JXModelObjectTeleport : public JXModelObjectAsset {
    JX_MODEL_IDENTITY(JXModelObjectTeleport, JXModelObjectAsset)
    JX_MODEL_CLONE(JXModelObjectTeleport)

public:
    static std::shared_ptr<JXModelObjectTeleport> create()
    {
        return makeModel<JXModelObjectTeleport>("Portal");
    }

    std::shared_ptr<JXModelPolygon> getCollisionShape() const override { return m_zone; }
    fw::Size getContentSize(float time) const override;

    float getGroupId() const;
    bool isDeleteInputObject() const;
    bool isSingleUse() const;
    bool isExitOnly() const;
    float getSearchRadius() const;

protected:
    explicit JXModelObjectTeleport(const std::string& name);
    JXModelObjectTeleport(const JXModelObjectTeleport& source);

private:
    static const JXAttributeRow<JXModelObjectTeleport> kAttributes[];

    JXAttributeFloat* m_groupId = nullptr;
    JXAttributeBool* m_deleteInputObject = nullptr;
    JXAttributeBool* m_singleUse = nullptr;
    JXAttributeBool* m_exitOnly = nullptr;
    JXAttributeFloat* m_searchRadius = nullptr;
    std::shared_ptr<JXModelPolygon> m_zone;
};
