#include "JXModelObjectButtonUrl.h"

#include "JXAttributeString.h"

namespace {
const std::string kButtonUrlEmpty;
}  // namespace

JXModelObjectButtonUrl::JXModelObjectButtonUrl(const std::string& name)
    : JXModelObjectButton(name)
{
    m_url = new JXAttributeString("URL", this);
}

JXModelObjectButtonUrl::JXModelObjectButtonUrl(const JXModelObjectButtonUrl& source)
    : JXModelObjectButton(source)
    , m_url(getAttribute<JXAttributeString>("URL"))
{
}

const std::string& JXModelObjectButtonUrl::getUrl() const { return m_url ? m_url->getValue() : kButtonUrlEmpty; }
