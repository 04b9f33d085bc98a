/*
 * Declares a component with one boolean attribute; the constructors are protected, so outside code
 * obtains a new one through create().
 */
#pragma once
// The scene-wide graphics settings: "Image Filtering" switches the filtering of every texture.
#include "JXModelComponent.h"

#include <memory>
#include <string>

class JXAttributeBool;
template <class Model> class JXAttributeRow;

class JXModelComponentGraphicsSettings : public JXModelComponent {
    JX_MODEL_IDENTITY(JXModelComponentGraphicsSettings, JXModelComponent)
    JX_MODEL_CLONE(JXModelComponentGraphicsSettings)

public:
    static std::shared_ptr<JXModelComponentGraphicsSettings> create()
    {
        return makeModel<JXModelComponentGraphicsSettings>("Graphics Settings");
    }

    bool isImageFiltering() const;

protected:
    explicit JXModelComponentGraphicsSettings(const std::string& name);
    JXModelComponentGraphicsSettings(const JXModelComponentGraphicsSettings& source);

private:
    static const JXAttributeRow<JXModelComponentGraphicsSettings> kAttributes[];

    // Stays null until a constructor body runs, so it must not be used while the base part is
    // still being built.
    JXAttributeBool* m_imageFiltering = nullptr;
};
