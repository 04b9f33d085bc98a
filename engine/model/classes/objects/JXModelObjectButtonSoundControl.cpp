/*
 * Reuses the button's two images under sound-related names.
 */
#include "JXModelObjectButtonSoundControl.h"

#include "JXAttributeSprite.h"

JXModelObjectButtonSoundControl::JXModelObjectButtonSoundControl(const std::string& name)
    : JXModelObjectButton(name)
{
    getImageAttribute()->setName("Sound is ON", true);
    getImageSelectedAttribute()->setName("Sound is OFF", true);
}

JXModelObjectButtonSoundControl::JXModelObjectButtonSoundControl(const JXModelObjectButtonSoundControl& source)
    : JXModelObjectButton(source)
{
    // Copies find both images by the names given above, so each pair of texts must change
    // together.
    bindImage(getAttribute<JXAttributeSprite>("Sound is ON"));
    bindImageSelected(getAttribute<JXAttributeSprite>("Sound is OFF"));
}
