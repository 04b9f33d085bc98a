/*
 * Makes the label in two steps and returns null when either the creation or the loading of the
 * font fails.
 */
#include "JXBaseModelFont.h"

#include "label/LabelBMFont.h"

fw::LabelBMFont* JXBaseModelFont::createLabel() const
{
    fw::LabelBMFont* label = fw::LabelBMFont::create();
    if (label == nullptr
        || !label->initWithString("0", getPath(), 0.0f, fw::TextHAlignment::LEFT, fw::Vec2(0.0f, 0.0f))) {
        return nullptr;
    }
    label->setAlignment(fw::TextHAlignment::LEFT);
    label->setAnchorPoint(fw::Vec2(0.0f, 0.5f));
    return label;
}
