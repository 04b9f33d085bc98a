#pragma once
// A text drawn with a bitmap font. Each glyph is a child Sprite of the page texture (glyphs of one
// page batch into one draw call); rebuilt glyphs take the label's camera mask and global Z.
// Content size = the text's bounds, or the dimensions when set. Opacity and colour cascade to the
// glyphs. Lines break at "\n" and, with a maximum line width (or a dimensions width), between words.
#include <string>
#include <vector>

#include "base/Vec2.h"
#include "label/LabelProtocol.h"
#include "label/TextAlignment.h"
#include "scene/Node.h"

namespace fw {

class BMFontConfiguration;
class Sprite;

class Label : public Node, public LabelProtocol {
public:
    enum class Overflow { NONE = 0, CLAMP = 1, SHRINK = 2, RESIZE_HEIGHT = 3 };

    // Null (with a log line) when the font or its page cannot be read.
    static Label* createWithBMFont(const std::string& bmfontPath, const std::string& text,
                                   TextHAlignment hAlignment = TextHAlignment::LEFT, int maxLineWidth = 0,
                                   const Vec2& imageOffset = Vec2(0, 0));
    bool init() override;

    // False when the font cannot be read (the label keeps its previous font). fontSize 0 draws at
    // the font's own size; another size scales the glyphs.
    bool setBMFontFilePath(const std::string& bmfontPath, const Vec2& imageOffset = Vec2(0, 0),
                           float fontSize = 0.0f);
    const std::string& getBMFontFilePath() const { return _fontPath; }
    void setString(const std::string& text) override;
    const std::string& getString() const override { return _text; }
    void setAlignment(TextHAlignment hAlignment);
    void setAlignment(TextHAlignment hAlignment, TextVAlignment vAlignment);
    void setHorizontalAlignment(TextHAlignment hAlignment) { setAlignment(hAlignment, _vAlignment); }
    void setVerticalAlignment(TextVAlignment vAlignment) { setAlignment(_hAlignment, vAlignment); }
    TextHAlignment getHorizontalAlignment() const { return _hAlignment; }
    TextVAlignment getVerticalAlignment() const { return _vAlignment; }
    void setOverflow(Overflow overflow);
    Overflow getOverflow() const { return _overflow; }
    // 0 x 0 = size to the text.
    void setDimensions(float width, float height);
    const Size& getDimensions() const { return _dimensions; }
    void setMaxLineWidth(float maxLineWidth);
    float getMaxLineWidth() const { return _maxLineWidth; }
    // Number of glyph sprites shown.
    size_t getGlyphCount() const { return _glyphs.size(); }

    void setGlobalZOrder(float globalZOrder) override;
    void setCameraMask(unsigned short mask, bool applyChildren = true) override;
    void visit(Renderer* renderer, const Mat4& parentTransform, uint32_t parentFlags) override;

protected:
    Label() = default;
    ~Label() override;
    // Rebuilds the glyph children from text, font and layout settings.
    void updateContent();
    void removeGlyphs();

    BMFontConfiguration* _font = nullptr;  // retained
    std::string _fontPath;
    Vec2 _imageOffset;
    float _fontScale = 1.0f;
    std::string _text;
    TextHAlignment _hAlignment = TextHAlignment::LEFT;
    TextVAlignment _vAlignment = TextVAlignment::TOP;
    Overflow _overflow = Overflow::NONE;
    Size _dimensions;
    float _maxLineWidth = 0.0f;
    std::vector<Sprite*> _glyphs;  // children
    bool _contentDirty = false;
};

}  // namespace fw
