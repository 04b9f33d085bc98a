#include "JXModelSdk.h"

#include "JXAttributeString.h"
#include "JXAttributeStringMap.h"

JXModelSdk::JXModelSdk(const std::string& name)
    : JXModel(name)
{
    m_groupId = new JXAttributeString("GroupId", this);
    m_sdkId = new JXAttributeString("SdkId", this);
    m_platform = new JXAttributeString("Platform", this);
    m_supportedFormats = new JXAttributeString("SupportedFormats", this);
    m_resourceStrings = new JXAttributeString("ResourceStrings", this);
    m_privacyPolicyUrl = new JXAttributeString("PrivacyPolicyUrl", this);
    m_fieldMap = new JXAttributeStringMap("FieldMap", this);
    m_integratorArgMap = new JXAttributeStringMap("IntegratorArgMap", this);
}

JXModelSdk::JXModelSdk(const JXModelSdk& source)
    : JXModel(source)
    , m_groupId(getAttribute<JXAttributeString>("GroupId"))
    , m_sdkId(getAttribute<JXAttributeString>("SdkId"))
    , m_platform(getAttribute<JXAttributeString>("Platform"))
    , m_supportedFormats(getAttribute<JXAttributeString>("SupportedFormats"))
    , m_resourceStrings(getAttribute<JXAttributeString>("ResourceStrings"))
    , m_privacyPolicyUrl(getAttribute<JXAttributeString>("PrivacyPolicyUrl"))
    , m_fieldMap(getAttribute<JXAttributeStringMap>("FieldMap"))
    , m_integratorArgMap(getAttribute<JXAttributeStringMap>("IntegratorArgMap"))
{
}
