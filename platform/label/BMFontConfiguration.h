#pragma once
// A bitmap font in the AngelCode text format (.fnt): info, common, page, chars/char and
// kerning lines. Parsed once per file and cached; pages are loaded through the TextureCache.
#include <cstdint>
#include <map>
#include <string>
#include <unordered_map>
#include <vector>

#include "base/Rect.h"
#include "base/Ref.h"

namespace fw {

class Texture2D;

struct BMFontDef {
    Rect rect;           // in the page texture, pixels from the top-left
    float xOffset = 0;   // from the pen to the glyph's left edge
    float yOffset = 0;   // from the line top down to the glyph's top edge
    float xAdvance = 0;  // pen movement
    int page = 0;
};

class BMFontConfiguration : public Ref {
public:
    // The cached configuration of the file (parsed and its pages loaded on first use), or null with
    // a log line when the file is missing, malformed or a page image cannot be loaded. A file that
    // failed is not read again (and logs nothing more) until purgeCache.
    static BMFontConfiguration* getOrLoad(const std::string& fntFile);
    // Drops the configurations and forgets the files that failed.
    static void purgeCache();

    const BMFontDef* getDef(char32_t codePoint) const;
    float getKerning(char32_t first, char32_t second) const;
    float getCommonHeight() const { return _commonHeight; }
    float getBase() const { return _base; }
    float getFontSize() const { return _fontSize; }
    Texture2D* getPageTexture(int page) const;

    ~BMFontConfiguration() override;

private:
    BMFontConfiguration() = default;
    // False for a malformed file, or with missingPage set to the path of a page picture that
    // could not be loaded.
    bool parse(const std::string& fullPath, const std::string& text, std::string* missingPage);

    std::unordered_map<char32_t, BMFontDef> _defs;
    std::map<uint64_t, float> _kernings;
    float _commonHeight = 0;
    float _base = 0;
    float _fontSize = 0;
    std::vector<Texture2D*> _pages;  // retained
};

}  // namespace fw
