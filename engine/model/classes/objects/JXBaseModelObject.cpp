#include "JXBaseModelObject.h"

#include "JXAttributeInt.h"
#include "JXMinimalModelClasses.h"
#include "JXModelSpriteContainer.h"

JXBaseModelObject::JXBaseModelObject(const std::string& name)
    : JXModelCompound(name)
{
    m_zDepth = new JXAttributeInt("Z Depth", this);
}

JXBaseModelObject::JXBaseModelObject(const JXBaseModelObject& source)
    : JXModelCompound(source)
    , m_zDepth(getAttribute<JXAttributeInt>("Z Depth"))
{
}

int JXBaseModelObject::getZDepth() const { return m_zDepth ? m_zDepth->getValue() : 0; }

void JXBaseModelObject::setZDepth(int depth)
{
    if (m_zDepth) {
        m_zDepth->setValue(depth);
    }
}

std::shared_ptr<JXModelSpriteContainer> JXBaseModelObject::getDisplayModel() const { return nullptr; }
std::shared_ptr<JXModelPolygon> JXBaseModelObject::getCollisionShape() const { return nullptr; }

fw::Size JXBaseModelObject::getContentSize(float time) const
{
    if (auto display = getDisplayModel()) {
        return display->getFrameSourceSizeAt(time);
    }
    return fw::Size(100.0f, 100.0f);
}
