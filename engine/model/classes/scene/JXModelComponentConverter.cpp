#include "JXModelComponentConverter.h"

#include "JXAttributeFloat.h"
#include "JXAttributePoint.h"
#include "JXAttributeStringList.h"
#include "JXAttributeTable.h"
#include "JXAttributeVector3D.h"

using Row = JXAttributeRow<JXModelComponentConverter>;

constinit const Row JXModelComponentConverter::kAttributes[] = {
    Row::of<&JXModelComponentConverter::m_inPoint>("inPoint").input(),
    Row::of<&JXModelComponentConverter::m_inXFloat>("inXFloat").input(),
    Row::of<&JXModelComponentConverter::m_inYFloat>("inYFloat").input(),
    Row::of<&JXModelComponentConverter::m_inZFloat>("inZFloat").input(),
    Row::of<&JXModelComponentConverter::m_outXFloat>("outXFloat").output(),
    Row::of<&JXModelComponentConverter::m_outYFloat>("outYFloat").output(),
    Row::of<&JXModelComponentConverter::m_out3D>("out3D").output(),
    Row::of<&JXModelComponentConverter::m_conversion>("Conversion"),
};

JXModelComponentConverter::JXModelComponentConverter(const std::string& name)
    : JXModelComponent(name)
{
    createAttributes(*this, kAttributes);
}

JXModelComponentConverter::JXModelComponentConverter(const JXModelComponentConverter& source)
    : JXModelComponent(source)
{
    bindAttributes(*this, kAttributes);
}
