#include "JXModelObjectButtonFacebook.h"

#include "JXAttributeString.h"

namespace {
const std::string kButtonFacebookEmpty;
}  // namespace

JXModelObjectButtonFacebook::JXModelObjectButtonFacebook(const std::string& name)
    : JXModelObjectButtonUrl(name)
{
    getUrlAttribute()->setName("Facebook URL");
    m_facebookId = new JXAttributeString("Facebook ID", this);
}

JXModelObjectButtonFacebook::JXModelObjectButtonFacebook(const JXModelObjectButtonFacebook& source)
    : JXModelObjectButtonUrl(source)
    , m_facebookId(getAttribute<JXAttributeString>("Facebook ID"))
{
    bindUrl(getAttribute<JXAttributeString>("Facebook URL"));
}

const std::string& JXModelObjectButtonFacebook::getFacebookId() const
{
    return m_facebookId ? m_facebookId->getValue() : kButtonFacebookEmpty;
}
