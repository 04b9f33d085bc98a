#pragma once
// The image object (see JXBaseModelObjectImage).
#include "JXBaseModelObjectImage.h"

class JXModelObjectImage : public JXBaseModelObjectImage {
    JX_MODEL_IDENTITY(JXModelObjectImage, JXBaseModelObjectImage)
    JX_MODEL_CLONE(JXModelObjectImage)

public:
    static std::shared_ptr<JXModelObjectImage> create() { return create("Image"); }
    static std::shared_ptr<JXModelObjectImage> create(const std::string& name)
    {
        return makeModel<JXModelObjectImage>(name);
    }

protected:
    explicit JXModelObjectImage(const std::string& name) : JXBaseModelObjectImage(name) {}
    JXModelObjectImage(const JXModelObjectImage& source) : JXBaseModelObjectImage(source) {}
};
