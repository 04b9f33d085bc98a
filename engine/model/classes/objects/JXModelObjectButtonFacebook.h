#pragma once
// A button that opens a Facebook page: its address is named "Facebook URL", beside the page's
// "Facebook ID".
#include "JXModelObjectButtonUrl.h"

#include <memory>
#include <string>

template <class Model> class JXAttributeRow;

class JXModelObjectButtonFacebook : public JXModelObjectButtonUrl {
    JX_MODEL_IDENTITY(JXModelObjectButtonFacebook, JXModelObjectButtonUrl)
    JX_MODEL_CLONE(JXModelObjectButtonFacebook)

public:
    static std::shared_ptr<JXModelObjectButtonFacebook> create()
    {
        return makeModel<JXModelObjectButtonFacebook>("Facebook Button");
    }

    const std::string& getFacebookId() const;

protected:
    explicit JXModelObjectButtonFacebook(const std::string& name);
    JXModelObjectButtonFacebook(const JXModelObjectButtonFacebook& source);

private:
    static const JXAttributeRow<JXModelObjectButtonFacebook> kAttributes[];

    JXAttributeString* m_facebookId = nullptr;
};
