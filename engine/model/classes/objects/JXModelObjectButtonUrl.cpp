#include "JXModelObjectButtonUrl.h"

#include "JXAttributeString.h"
#include "JXAttributeTable.h"

namespace {
const std::string kButtonUrlEmpty;
}  // namespace

using JXModelObjectButtonUrlRow = JXAttributeRow<JXModelObjectButtonUrl>;

constinit const JXModelObjectButtonUrlRow JXModelObjectButtonUrl::kAttributes[] = {
    JXModelObjectButtonUrlRow::of<&JXModelObjectButtonUrl::m_url>("URL"),
};

JXModelObjectButtonUrl::JXModelObjectButtonUrl(const std::string& name)
    : JXModelObjectButton(name)
{
    createAttributes(*this, kAttributes);
}

JXModelObjectButtonUrl::JXModelObjectButtonUrl(const JXModelObjectButtonUrl& source)
    : JXModelObjectButton(source)
{
    bindAttributes(*this, kAttributes);
}

const std::string& JXModelObjectButtonUrl::getUrl() const { return m_url ? m_url->getValue() : kButtonUrlEmpty; }
