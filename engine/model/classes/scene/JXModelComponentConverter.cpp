/*
 * Declares the converter's ports and its mode setting; no conversion is computed here. The table
 * drives both constructors: a new node creates its ports, and a copy binds its fields to the ports
 * the base copy brought along.
 */
#include "JXModelComponentConverter.h"

#include "JXAttributeFloat.h"
#include "JXAttributePoint.h"
#include "JXAttributeStringList.h"
#include "JXAttributeTable.h"
#include "JXAttributeVector3D.h"

using JXModelComponentConverterRow = JXAttributeRow<JXModelComponentConverter>;

// The runtime finds ports by these exact names, so changing a string here breaks that lookup even
// though the fields still compile. There is no Z output among the floats because the incoming
// point has only two coordinates.
constinit const JXModelComponentConverterRow JXModelComponentConverter::kAttributes[] = {
    JXModelComponentConverterRow::of<&JXModelComponentConverter::m_inPoint>("inPoint").input(),
    JXModelComponentConverterRow::of<&JXModelComponentConverter::m_inXFloat>("inXFloat").input(),
    JXModelComponentConverterRow::of<&JXModelComponentConverter::m_inYFloat>("inYFloat").input(),
    JXModelComponentConverterRow::of<&JXModelComponentConverter::m_inZFloat>("inZFloat").input(),
    JXModelComponentConverterRow::of<&JXModelComponentConverter::m_outXFloat>("outXFloat").output(),
    JXModelComponentConverterRow::of<&JXModelComponentConverter::m_outYFloat>("outYFloat").output(),
    JXModelComponentConverterRow::of<&JXModelComponentConverter::m_out3D>("out3D").output(),
    JXModelComponentConverterRow::of<&JXModelComponentConverter::m_conversion>("Conversion"),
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
