/*
 * Drives both constructors of the SDK record from one attribute table, so a new attribute needs a
 * member and a row here.
 */
#include "JXModelSdk.h"

#include "JXAttributeString.h"
#include "JXAttributeStringMap.h"
#include "JXAttributeTable.h"

using JXModelSdkRow = JXAttributeRow<JXModelSdk>;

// constinit has the table ready before any dynamic initialisation runs, so models built that early
// can use it.
constinit const JXModelSdkRow JXModelSdk::kAttributes[] = {
    JXModelSdkRow::of<&JXModelSdk::m_groupId>("GroupId"),
    JXModelSdkRow::of<&JXModelSdk::m_sdkId>("SdkId"),
    JXModelSdkRow::of<&JXModelSdk::m_platform>("Platform"),
    JXModelSdkRow::of<&JXModelSdk::m_supportedFormats>("SupportedFormats"),
    JXModelSdkRow::of<&JXModelSdk::m_resourceStrings>("ResourceStrings"),
    JXModelSdkRow::of<&JXModelSdk::m_privacyPolicyUrl>("PrivacyPolicyUrl"),
    JXModelSdkRow::of<&JXModelSdk::m_fieldMap>("FieldMap"),
    JXModelSdkRow::of<&JXModelSdk::m_integratorArgMap>("IntegratorArgMap"),
};

JXModelSdk::JXModelSdk(const std::string& name)
    : JXModel(name)
{
    createAttributes(*this, kAttributes);
}

JXModelSdk::JXModelSdk(const JXModelSdk& source)
    : JXModel(source)
{
    // The base copy leaves this class's member pointers null; binding points them at the copy's
    // own attributes.
    bindAttributes(*this, kAttributes);
}
