#pragma once
// A button that opens a web address ("URL").
#include "JXModelObjectButton.h"

#include <memory>
#include <string>

class JXAttributeString;
template <class Model> class JXAttributeRow;

class JXModelObjectButtonUrl : public JXModelObjectButton {
    JX_MODEL_IDENTITY(JXModelObjectButtonUrl, JXModelObjectButton)
    JX_MODEL_CLONE(JXModelObjectButtonUrl)

public:
    static std::shared_ptr<JXModelObjectButtonUrl> create()
    {
        return makeModel<JXModelObjectButtonUrl>("URL Button");
    }

    const std::string& getUrl() const;

protected:
    explicit JXModelObjectButtonUrl(const std::string& name);
    JXModelObjectButtonUrl(const JXModelObjectButtonUrl& source);

    JXAttributeString* getUrlAttribute() const { return m_url; }
    // For the Facebook button, which renames "URL": its copies bind it again under the new name.
    void bindUrl(JXAttributeString* url) { m_url = url; }

private:
    static const JXAttributeRow<JXModelObjectButtonUrl> kAttributes[];

    JXAttributeString* m_url = nullptr;
};
