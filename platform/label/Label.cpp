#include "label/Label.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <unordered_set>

#include "label/BMFontConfiguration.h"
#include "os/DebugOutput.h"
#include "renderer/ImageDecoder.h"
#include "renderer/Texture2D.h"
#include "scene/Sprite.h"

namespace fw {

namespace {

// The fonts whose labels have said they go without them: a screen of many labels of one font
// that cannot be read says so once, beside the font's own line on what is wrong with it.
bool firstLabelWithoutFont(const std::string& bmfontPath) {
    static auto* reported = new std::unordered_set<std::string>();
    return reported->insert(bmfontPath).second;
}

// Malformed sequences become "?".
std::u32string decodeUtf8(const std::string& text) {
    std::u32string out;
    size_t i = 0;
    while (i < text.size()) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c < 0x80) {
            out.push_back(c);
            ++i;
            continue;
        }
        const size_t extra = (c >> 5) == 0x6 ? 1 : (c >> 4) == 0xE ? 2 : (c >> 3) == 0x1E ? 3 : 0;
        bool ok = extra > 0 && i + extra < text.size();
        char32_t code = extra == 1 ? (c & 0x1F) : extra == 2 ? (c & 0x0F) : (c & 0x07);
        for (size_t k = 1; ok && k <= extra; ++k) {
            const auto b = static_cast<unsigned char>(text[i + k]);
            ok = (b & 0xC0) == 0x80;
            code = (code << 6) | (b & 0x3F);
        }
        if (!ok) {
            out.push_back(U'?');
            ++i;
            continue;
        }
        out.push_back(code);
        i += extra + 1;
    }
    return out;
}

struct Glyph {
    const BMFontDef* def;
    float penX;  // unscaled, from the line start
};

struct Line {
    std::vector<Glyph> glyphs;
    float width = 0;  // unscaled
};

// The text's glyphs in lines: a break at every "\n" and, with a wrap width (unscaled font units;
// 0 for none), before the word that would pass it, or mid-word when the line holds no earlier word.
std::vector<Line> breakLines(const std::u32string& text, const BMFontConfiguration& font, float wrap) {
    std::vector<Line> lines(1);
    size_t lineStartInText = 0;
    float pen = 0;
    char32_t previous = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        const char32_t c = text[i];
        if (c == U'\n') {
            lines.emplace_back();
            pen = 0;
            previous = 0;
            lineStartInText = i + 1;
            continue;
        }
        const BMFontDef* def = font.getDef(c);
        if (!def) continue;
        pen += font.getKerning(previous, c);
        Line& line = lines.back();
        if (wrap > 0.0f && pen + def->xAdvance > wrap && !line.glyphs.empty() && c != U' ') {
            // Break before the current word when the line holds an earlier word; else mid-word.
            size_t wordStart = line.glyphs.size();
            size_t k = i;
            while (k > lineStartInText && text[k - 1] != U' ' && wordStart > 0) {
                --k;
                --wordStart;
            }
            Line next;
            if (wordStart > 0 && wordStart < line.glyphs.size()) {
                const float shift = line.glyphs[wordStart].penX;
                for (size_t g = wordStart; g < line.glyphs.size(); ++g) {
                    next.glyphs.push_back({line.glyphs[g].def, line.glyphs[g].penX - shift});
                }
                line.glyphs.resize(wordStart);
                pen -= shift;
            } else {
                pen = 0;
            }
            lines.push_back(next);
            lineStartInText = k;
        }
        lines.back().glyphs.push_back({def, pen});
        pen += def->xAdvance;
        previous = c;
    }
    return lines;
}

// The width lines wrap at, in points: the smaller of the maximum line width and the dimensions'
// width where set; 0 (no wrapping) when neither is set or the text shrinks to fit.
float wrapWidth(float maxLineWidth, const Size& dimensions, Label::Overflow overflow) {
    float wrap = maxLineWidth > 0.0f ? maxLineWidth : 0.0f;
    if (dimensions.width > 0.0f) wrap = wrap > 0.0f ? std::min(wrap, dimensions.width) : dimensions.width;
    if (overflow == Label::Overflow::SHRINK) wrap = 0.0f;
    return wrap;
}

// The sprite of one glyph from the font's page, its lower-left corner at the position; null when
// the page gives none.
Sprite* glyphSprite(const BMFontConfiguration& font, const BMFontDef& def, const Vec2& imageOffset, const Vec2& position,
                    float scale) {
    Rect rect = def.rect;
    rect.origin += imageOffset;
    Sprite* glyph = Sprite::createWithTexture(font.getPageTexture(def.page), rect);
    if (!glyph) return nullptr;
    glyph->setAnchorPoint(Vec2(0, 0));
    glyph->setPosition(position.x, position.y);
    glyph->setScale(scale);
    return glyph;
}

// Sets each line's width and returns the widest; trailing spaces do not count.
float measureLines(std::vector<Line>& lines) {
    float textWidth = 0;
    for (Line& line : lines) {
        float width = 0;
        for (const Glyph& g : line.glyphs) {
            if (g.def->rect.size.width > 0) width = std::max(width, g.penX + g.def->xOffset + g.def->rect.size.width);
            width = std::max(width, g.penX + (g.def->rect.size.width > 0 ? g.def->xAdvance : 0));
        }
        line.width = width;
        textWidth = std::max(textWidth, width);
    }
    return textWidth;
}

}  // namespace

Label* Label::createWithBMFont(const std::string& bmfontPath, const std::string& text, TextHAlignment hAlignment,
                               int maxLineWidth, const Vec2& imageOffset) {
    auto* label = new Label();
    label->init();
    if (!label->setBMFontFilePath(bmfontPath, imageOffset)) {
        delete label;
        return nullptr;
    }
    label->_hAlignment = hAlignment;
    label->_maxLineWidth = static_cast<float>(std::max(0, maxLineWidth));
    label->setString(text);
    label->autorelease();
    return label;
}

bool Label::init() {
    setAnchorPoint(Vec2(0.5f, 0.5f));
    setCascadeOpacityEnabled(true);
    setCascadeColorEnabled(true);
    return true;
}

Label::~Label() { safeRelease(_font); }

bool Label::setBMFontFilePath(const std::string& bmfontPath, const Vec2& imageOffset, float fontSize) {
    BMFontConfiguration* font = BMFontConfiguration::getOrLoad(bmfontPath);
    if (!font) {
        // A font whose page picture was given up because the player is closing has had its
        // line from the texture cache: the close is no fault of the font.
        if (!ImageDecoder::closing() && firstLabelWithoutFont(bmfontPath)) {
            outputDebugLine(("[Label] cannot read bitmap font: " + bmfontPath).c_str());
        }
        return false;
    }
    safeRetain(font);
    safeRelease(_font);
    _font = font;
    _fontPath = bmfontPath;
    _imageOffset = imageOffset;
    _fontScale = (fontSize > 0.0f && font->getFontSize() > 0.0f) ? fontSize / font->getFontSize() : 1.0f;
    updateContent();
    return true;
}

void Label::setString(const std::string& text) {
    if (text == _text && !_glyphs.empty()) return;
    _text = text;
    updateContent();
}

void Label::setAlignment(TextHAlignment hAlignment) { setAlignment(hAlignment, _vAlignment); }

void Label::setAlignment(TextHAlignment hAlignment, TextVAlignment vAlignment) {
    _hAlignment = hAlignment;
    _vAlignment = vAlignment;
    updateContent();
}

void Label::setOverflow(Overflow overflow) {
    _overflow = overflow;
    updateContent();
}

void Label::setDimensions(float width, float height) {
    _dimensions = Size(std::max(0.0f, width), std::max(0.0f, height));
    updateContent();
}

void Label::setMaxLineWidth(float maxLineWidth) {
    _maxLineWidth = std::max(0.0f, maxLineWidth);
    updateContent();
}

void Label::setGlobalZOrder(float globalZOrder) {
    Node::setGlobalZOrder(globalZOrder);
    for (Sprite* glyph : _glyphs) glyph->setGlobalZOrder(globalZOrder);
}

void Label::setCameraMask(unsigned short mask, bool applyChildren) { Node::setCameraMask(mask, applyChildren); }

void Label::visit(Renderer* renderer, const Mat4& parentTransform, uint32_t parentFlags) {
    if (_contentDirty) updateContent();
    Node::visit(renderer, parentTransform, parentFlags);
}

// The glyphs were appended to the children in their order: taken off from the back, matched in
// that order among any other children, each removal finds its glyph at once and moves nothing, so
// a long text is replaced in time linear in its length. A glyph the scan does not meet (children
// re-sorted out of that order) is removed by search.
void Label::removeGlyphs() {
    size_t left = _glyphs.size();
    for (size_t i = _children.size(); i-- > 0 && left > 0;) {
        if (_children[i] == _glyphs[left - 1]) {
            detachChild(_children[i], i, true);
            --left;
        }
    }
    for (size_t g = 0; g < left; ++g) removeChild(_glyphs[g], true);
    _glyphs.clear();
}

void Label::updateContent() {
    _contentDirty = false;
    removeGlyphs();
    if (!_font) return;

    const float scale = _fontScale;
    const float lineHeight = _font->getCommonHeight();
    std::vector<Line> lines = breakLines(decodeUtf8(_text), *_font, wrapWidth(_maxLineWidth, _dimensions, _overflow) / scale);
    const float textWidth = measureLines(lines);
    const float textHeight = lineHeight * static_cast<float>(lines.size());

    float shrink = 1.0f;
    if (_overflow == Overflow::SHRINK && _dimensions.width > 0 && _dimensions.height > 0 && textWidth > 0) {
        shrink = std::min({1.0f, _dimensions.width / (textWidth * scale), _dimensions.height / (textHeight * scale)});
    }
    const float s = scale * shrink;
    Size content(textWidth * s, textHeight * s);
    if (_dimensions.width > 0) content.width = _dimensions.width;
    if (_dimensions.height > 0 && _overflow != Overflow::RESIZE_HEIGHT) content.height = _dimensions.height;
    setContentSize(content);

    float top = content.height;  // top of the first line
    const float blockHeight = textHeight * s;
    if (_vAlignment == TextVAlignment::CENTER) top = (content.height + blockHeight) / 2.0f;
    if (_vAlignment == TextVAlignment::BOTTOM) top = blockHeight;

    for (size_t l = 0; l < lines.size(); ++l) {
        const Line& line = lines[l];
        float x0 = 0;
        if (_hAlignment == TextHAlignment::CENTER) x0 = (content.width - line.width * s) / 2.0f;
        if (_hAlignment == TextHAlignment::RIGHT) x0 = content.width - line.width * s;
        const float lineTop = top - static_cast<float>(l) * lineHeight * s;
        for (const Glyph& g : line.glyphs) {
            const BMFontDef& def = *g.def;
            if (def.rect.size.width <= 0 || def.rect.size.height <= 0) continue;
            const float left = x0 + (g.penX + def.xOffset) * s;
            const float bottom = lineTop - (def.yOffset + def.rect.size.height) * s;
            if (_overflow == Overflow::CLAMP && _dimensions.width > 0 && _dimensions.height > 0 &&
                (left < 0 || bottom < 0 || left + def.rect.size.width * s > content.width ||
                 bottom + def.rect.size.height * s > content.height)) {
                continue;
            }
            Sprite* glyph = glyphSprite(*_font, def, _imageOffset, Vec2(left, bottom), s);
            if (!glyph) continue;
            glyph->setGlobalZOrder(_globalZOrder);
            addChild(glyph);
            glyph->setCameraMask(_cameraMask, true);
            _glyphs.push_back(glyph);
        }
    }
}

}  // namespace fw
