/*
 * Turns the URL button into a Facebook one by renaming its address attribute and adding an ID.
 */
#include "JXModelObjectButtonFacebook.h"

#include "JXAttributeString.h"
#include "JXAttributeTable.h"

namespace {
// Lets getFacebookId return a reference that outlives the call when the attribute is unbound.
const std::string kButtonFacebookEmpty;
}  // namespace

using JXModelObjectButtonFacebookRow = JXAttributeRow<JXModelObjectButtonFacebook>;

constinit const JXModelObjectButtonFacebookRow JXModelObjectButtonFacebook::kAttributes[] = {
    JXModelObjectButtonFacebookRow::of<&JXModelObjectButtonFacebook::m_facebookId>("Facebook ID"),
};

JXModelObjectButtonFacebook::JXModelObjectButtonFacebook(const std::string& name)
    : JXModelObjectButtonUrl(name)
{
    getUrlAttribute()->setName("Facebook URL");
    createAttributes(*this, kAttributes);
}

JXModelObjectButtonFacebook::JXModelObjectButtonFacebook(const JXModelObjectButtonFacebook& source)
    : JXModelObjectButtonUrl(source)
{
    bindAttributes(*this, kAttributes);
    // Looks up the address under its new name; this text must stay equal to the one set in the
    // other constructor.
    bindUrl(getAttribute<JXAttributeString>("Facebook URL"));
}

const std::string& JXModelObjectButtonFacebook::getFacebookId() const
{
    return m_facebookId ? m_facebookId->getValue() : kButtonFacebookEmpty;
}
