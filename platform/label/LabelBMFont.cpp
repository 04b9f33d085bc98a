/*
 * Wraps one bitmap-font label as a child node and keeps the wrapper's content size equal to the
 * child's. Text, alignment, width and font changes go to the child, which lays itself out again at
 * once, and the new size is then copied back. Until a font has loaded there is no child, and the
 * text, alignment and width setters drop their values.
 */
#include "label/LabelBMFont.h"

#include "label/Label.h"

namespace fw {

LabelBMFont* LabelBMFont::create() {
    auto* label = new LabelBMFont();
    label->init();
    label->autorelease();
    return label;
}

LabelBMFont* LabelBMFont::create(const std::string& text, const std::string& fntFile, float width,
                                 TextHAlignment alignment, const Vec2& imageOffset) {
    auto* label = new LabelBMFont();
    label->init();
    // Failure is handled before autorelease, so the plain delete is the only release of this
    // object.
    if (!label->initWithString(text, fntFile, width, alignment, imageOffset)) {
        delete label;
        return nullptr;
    }
    label->autorelease();
    return label;
}

bool LabelBMFont::init() {
    setAnchorPoint(Vec2(0.5f, 0.5f));
    setCascadeOpacityEnabled(true);
    setCascadeColorEnabled(true);
    return true;
}

bool LabelBMFont::initWithString(const std::string& text, const std::string& fntFile, float width,
                                 TextHAlignment alignment, const Vec2& imageOffset) {
    // The cast drops the fraction, so a width of 120.9 wraps at 120, while setWidth passes its
    // float on whole.
    Label* label = Label::createWithBMFont(fntFile, text, alignment, static_cast<int>(width), imageOffset);
    if (!label) return false;
    // The old label goes only once the new one exists, so a font that fails to load leaves the
    // current text showing.
    if (_label) removeChild(_label, true);
    _label = label;
    _label->setAnchorPoint(Vec2(0, 0));
    _label->setPosition(0, 0);
    _label->setGlobalZOrder(_globalZOrder);
    addChild(_label);
    fitToLabel();
    return true;
}

void LabelBMFont::fitToLabel() {
    if (_label) setContentSize(_label->getContentSize());
}

void LabelBMFont::setString(const std::string& text) {
    if (!_label) return;
    _label->setString(text);
    fitToLabel();
}

const std::string& LabelBMFont::getString() const { return _label ? _label->getString() : _empty; }

void LabelBMFont::setAlignment(TextHAlignment alignment) {
    if (!_label) return;
    _label->setAlignment(alignment);
    fitToLabel();
}

void LabelBMFont::setWidth(float width) {
    if (!_label) return;
    _label->setMaxLineWidth(width);
    fitToLabel();
}

bool LabelBMFont::setFntFile(const std::string& fntFile, const Vec2& imageOffset) {
    // The first font starts with empty text, left aligned and without wrapping.
    if (!_label) return initWithString("", fntFile, 0.0f, TextHAlignment::LEFT, imageOffset);
    const bool ok = _label->setBMFontFilePath(fntFile, imageOffset);
    fitToLabel();
    return ok;
}

void LabelBMFont::setGlobalZOrder(float globalZOrder) {
    Node::setGlobalZOrder(globalZOrder);
    if (_label) _label->setGlobalZOrder(globalZOrder);
}

}  // namespace fw
