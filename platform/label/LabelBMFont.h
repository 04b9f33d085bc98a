#pragma once
// A node wrapping a bitmap-font Label that fills it (the label is its child, anchored at the
// bottom left). Content size follows the label.
#include <string>

#include "base/Vec2.h"
#include "label/LabelProtocol.h"
#include "label/TextAlignment.h"
#include "scene/Node.h"

namespace fw {

class Label;

class LabelBMFont : public Node, public LabelProtocol {
public:
    static LabelBMFont* create();
    // Null when the font cannot be read.
    static LabelBMFont* create(const std::string& text, const std::string& fntFile, float width = 0.0f,
                               TextHAlignment alignment = TextHAlignment::LEFT, const Vec2& imageOffset = Vec2(0, 0));
    bool init() override;
    // False (with a log line) when the .fnt file or its page cannot be read.
    bool initWithString(const std::string& text, const std::string& fntFile, float width = 0.0f,
                        TextHAlignment alignment = TextHAlignment::LEFT, const Vec2& imageOffset = Vec2(0, 0));

    void setString(const std::string& text) override;
    const std::string& getString() const override;
    void setAlignment(TextHAlignment alignment);
    void setWidth(float width);
    bool setFntFile(const std::string& fntFile, const Vec2& imageOffset = Vec2(0, 0));
    Label* getLabel() const { return _label; }

    void setGlobalZOrder(float globalZOrder) override;

protected:
    LabelBMFont() = default;
    void fitToLabel();

    Label* _label = nullptr;  // a child
    std::string _empty;
};

}  // namespace fw
