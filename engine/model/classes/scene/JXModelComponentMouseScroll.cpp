#include "JXModelComponentMouseScroll.h"

#include "JXAttributePoint.h"
#include "JXAttributeTable.h"

using Row = JXAttributeRow<JXModelComponentMouseScroll>;

constinit const Row JXModelComponentMouseScroll::kAttributes[] = {
    Row::of<&JXModelComponentMouseScroll::m_scroll>("Scroll").output(),
};

JXModelComponentMouseScroll::JXModelComponentMouseScroll(const std::string& name)
    : JXModelComponent(name)
{
    createAttributes(*this, kAttributes);
}

JXModelComponentMouseScroll::JXModelComponentMouseScroll(const JXModelComponentMouseScroll& source)
    : JXModelComponent(source)
{
    bindAttributes(*this, kAttributes);
}
