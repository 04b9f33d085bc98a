#pragma once
// Description of one ad or analytics SDK the game was exported with, a child of the general
// settings. The player keeps the records after loading; no network reads them on this platform.
#include "JXModel.h"

#include <memory>
#include <string>

class JXAttributeString;
class JXAttributeStringMap;
template <class Model> class JXAttributeRow;

class JXModelSdk : public JXModel {
    JX_MODEL_IDENTITY(JXModelSdk, JXModel)
    JX_MODEL_CLONE(JXModelSdk)

public:
    static std::shared_ptr<JXModelSdk> create() { return makeModel<JXModelSdk>(""); }

protected:
    explicit JXModelSdk(const std::string& name);
    JXModelSdk(const JXModelSdk& source);

private:
    static const JXAttributeRow<JXModelSdk> kAttributes[];

    // The eight attributes, in creation order; a copy finds them again by name and class.
    JXAttributeString* m_groupId = nullptr;
    JXAttributeString* m_sdkId = nullptr;
    JXAttributeString* m_platform = nullptr;
    JXAttributeString* m_supportedFormats = nullptr;
    JXAttributeString* m_resourceStrings = nullptr;
    JXAttributeString* m_privacyPolicyUrl = nullptr;
    JXAttributeStringMap* m_fieldMap = nullptr;
    JXAttributeStringMap* m_integratorArgMap = nullptr;
};
