/*
 * Parses text font descriptions into glyph, kerning and page tables, and shares one configuration
 * per full path. getOrLoad() resolves the path, looks in the cache and then among the failed
 * paths, and only then has parse() go through the text line by line. A failed parse can leave a
 * half-filled object, so getOrLoad() releases it and remembers the path until purgeCache(). The
 * getters only look up what parse() stored.
 */
#include "label/BMFontConfiguration.h"

#include <cmath>
#include <cstdlib>
#include <sstream>
#include <unordered_set>

#include "fs/FileUtils.h"
#include "os/DebugOutput.h"
#include "renderer/ImageDecoder.h"
#include "renderer/Texture2D.h"
#include "renderer/TextureCache.h"

namespace fw {

namespace {

// Configurations retained. Never destroyed, so they stay reachable until the process ends.
std::unordered_map<std::string, BMFontConfiguration*>& cache() {
    static auto* configurations = new std::unordered_map<std::string, BMFontConfiguration*>();
    return *configurations;
}

// Fonts that could not be loaded, by full path: each is read (and its pages decoded) once, not
// again for every label that names it.
std::unordered_set<std::string>& failedFonts() {
    static auto* failed = new std::unordered_set<std::string>();
    return *failed;
}

void fontLogLine(const std::string& text) { outputDebugLine(("[BMFontConfiguration] " + text).c_str()); }

// key=value pairs of one line; values may be quoted.
std::unordered_map<std::string, std::string> fieldsOf(const std::string& line, std::string* tag) {
    std::unordered_map<std::string, std::string> fields;
    size_t i = 0;
    while (i < line.size() && line[i] != ' ' && line[i] != '\t') ++i;
    *tag = line.substr(0, i);
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) ++i;
        const size_t keyStart = i;
        while (i < line.size() && line[i] != '=' && line[i] != ' ') ++i;
        if (i >= line.size() || line[i] != '=') {
            while (i < line.size() && line[i] != ' ') ++i;
            // A word without '=' sets no field; i already stands past it, so the outer loop still
            // advances.
            continue;
        }
        const std::string key = line.substr(keyStart, i - keyStart);
        ++i;
        std::string value;
        if (i < line.size() && line[i] == '"') {
            // Quoted values may hold spaces: face="My Font" gives My Font, and i lands just past
            // the closing quote. With no closing quote the value runs to the end of the line.
            const size_t end = line.find('"', i + 1);
            value = line.substr(i + 1, (end == std::string::npos ? line.size() : end) - i - 1);
            i = end == std::string::npos ? line.size() : end + 1;
        } else {
            const size_t valueStart = i;
            while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') ++i;
            value = line.substr(valueStart, i - valueStart);
        }
        // A key repeated on one line keeps its last value.
        fields[key] = value;
    }
    return fields;
}

// Leaves *out untouched when it returns false, so a value preset by the caller serves as the
// default of an optional field. Only the leading number counts: "12px" reads as 12.
bool numberField(const std::unordered_map<std::string, std::string>& fields, const char* key, float* out) {
    auto it = fields.find(key);
    if (it == fields.end() || it->second.empty()) return false;
    char* end = nullptr;
    const double value = std::strtod(it->second.c_str(), &end);
    // Infinities, NaN and numbers beyond a float's range read as missing.
    if (end == it->second.c_str() || !std::isfinite(static_cast<float>(value))) return false;
    *out = static_cast<float>(value);
    return true;
}

// The highest Unicode code point: character ids above it name no character.
constexpr float kMaxCodePoint = 0x10FFFF;

// Code points up to 0x10FFFF lie below 2^24, so a float holds each of them exactly.
bool isCodePoint(float id) { return id >= 0 && id <= kMaxCodePoint; }

// The glyph of a "char" line and its code point; false when a field it needs is missing or out
// of range (pages are numbered 0 to 255, as their page lines are).
bool charDefOf(const std::unordered_map<std::string, std::string>& fields, char32_t* codePoint, BMFontDef* def) {
    float id = 0, x = 0, y = 0, w = 0, h = 0, page = 0;
    if (!numberField(fields, "id", &id) || !numberField(fields, "x", &x) || !numberField(fields, "y", &y) ||
        !numberField(fields, "width", &w) || !numberField(fields, "height", &h) ||
        !numberField(fields, "xadvance", &def->xAdvance) || !isCodePoint(id) || w < 0 || h < 0) {
        return false;
    }
    // From here on the fields are optional: failures are ignored, and a missing page stays 0.
    numberField(fields, "xoffset", &def->xOffset);
    numberField(fields, "yoffset", &def->yOffset);
    numberField(fields, "page", &page);
    if (page < 0 || page > 255) return false;
    def->rect = Rect(x, y, w, h);
    def->page = static_cast<int>(page);
    *codePoint = static_cast<char32_t>(id);
    return true;
}

}  // namespace

// The returned pointer is the cache's own reference: a caller that keeps it beyond purgeCache()
// must retain it.
BMFontConfiguration* BMFontConfiguration::getOrLoad(const std::string& fntFile) {
    const std::string fullPath = FileUtils::getInstance()->fullPathForFilename(fntFile);
    // Not recorded as a failure, since there is no full path to key on; a later call searches
    // again.
    if (fullPath.empty()) {
        fontLogLine("font file not found: " + fntFile);
        return nullptr;
    }
    auto it = cache().find(fullPath);
    if (it != cache().end()) return it->second;
    if (failedFonts().count(fullPath) != 0) return nullptr;
    auto* config = new BMFontConfiguration();
    std::string missingPage;
    if (!config->parse(fullPath, FileUtils::getInstance()->getStringFromFile(fullPath), &missingPage)) {
        // parse() fills missingPage only when a page picture fails to load, which tells that case
        // from bad text.
        if (missingPage.empty()) {
            fontLogLine("malformed font file: " + fntFile);
        } else {
            // A page picture left out of the export is no fault of the font file. One given up
            // because the player is closing has had its line from the texture cache.
            const bool found = FileUtils::getInstance()->isFileExist(missingPage);
            if (!found || !ImageDecoder::closing()) {
                fontLogLine(std::string(found ? "font page picture cannot be read: " : "font page picture not found: ") +
                            missingPage + " (" + fntFile + ")");
            }
        }
        failedFonts().insert(fullPath);
        config->release();
        return nullptr;
    }
    // The reference from new passes to the cache, and purgeCache() gives it back.
    cache().emplace(fullPath, config);
    return config;
}

// Forgetting the failures too gives those fonts another try. A configuration retained elsewhere
// lives on, and the next getOrLoad() for its path builds a separate one.
void BMFontConfiguration::purgeCache() {
    for (auto& [path, config] : cache()) config->release();
    cache().clear();
    failedFonts().clear();
}

BMFontConfiguration::~BMFontConfiguration() {
    for (Texture2D* page : _pages) safeRelease(page);
}

bool BMFontConfiguration::parse(const std::string& fullPath, const std::string& text, std::string* missingPage) {
    const size_t slash = fullPath.find_last_of('/');
    // Keeps the trailing slash, so page names append directly: fonts/a.fnt gives fonts/.
    const std::string directory = slash == std::string::npos ? std::string() : fullPath.substr(0, slash + 1);
    bool haveCommon = false;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        std::string tag;
        const auto fields = fieldsOf(line, &tag);
        if (tag == "info") {
            numberField(fields, "size", &_fontSize);
            // Only the magnitude is kept: size=-32 is stored as 32.
            if (_fontSize < 0) _fontSize = -_fontSize;
        } else if (tag == "common") {
            if (!numberField(fields, "lineHeight", &_commonHeight) || _commonHeight <= 0) return false;
            numberField(fields, "base", &_base);
            haveCommon = true;
        } else if (tag == "page") {
            float id = 0;
            auto file = fields.find("file");
            if (!numberField(fields, "id", &id) || id < 0 || id > 255 || file == fields.end()) return false;
            Texture2D* texture = TextureCache::getInstance()->addImage(directory + file->second);
            if (!texture) {
                *missingPage = directory + file->second;
                return false;
            }
            const auto index = static_cast<size_t>(id);
            // Page ids index the vector directly: pages 0 and 2 alone give three slots, with null
            // in slot 1.
            if (_pages.size() <= index) _pages.resize(index + 1, nullptr);
            // Retaining first matters when a repeated page id yields the same texture: releasing
            // first could drop its last reference.
            safeRetain(texture);
            safeRelease(_pages[index]);
            _pages[index] = texture;
        } else if (tag == "char") {
            char32_t codePoint = 0;
            BMFontDef def;
            // One bad glyph line fails the whole font, whereas a bad kerning line below is merely
            // skipped.
            if (!charDefOf(fields, &codePoint, &def)) return false;
            _defs[codePoint] = def;
        } else if (tag == "kerning") {
            float first = 0, second = 0, amount = 0;
            if (numberField(fields, "first", &first) && numberField(fields, "second", &second) &&
                numberField(fields, "amount", &amount) && isCodePoint(first) && isCodePoint(second)) {
                // The ordered pair is packed into one key, first in the high 32 bits: 65 then 86
                // gives 65 * 2^32 + 86, so the reversed pair has its own entry.
                _kernings[(static_cast<uint64_t>(first) << 32) | static_cast<uint32_t>(second)] = amount;
            }
        }
    }
    if (!haveCommon || _pages.empty() || _defs.empty()) return false;
    // Checked only after the last line, because glyph lines may precede their page lines. A glyph
    // whose page is a gap or beyond the last slot fails the font, so getPageTexture() is non-null
    // for the page of every stored glyph.
    for (const auto& [code, def] : _defs) {
        if (def.page < 0 || static_cast<size_t>(def.page) >= _pages.size() || !_pages[static_cast<size_t>(def.page)]) {
            return false;
        }
    }
    return true;
}

// Null when the font lacks the character. The pointer refers into _defs, so it must not outlive
// this configuration.
const BMFontDef* BMFontConfiguration::getDef(char32_t codePoint) const {
    auto it = _defs.find(codePoint);
    return it == _defs.end() ? nullptr : &it->second;
}

// The key must be packed exactly as in parse(); pairs without an entry need no adjustment and give
// 0.
float BMFontConfiguration::getKerning(char32_t first, char32_t second) const {
    auto it = _kernings.find((static_cast<uint64_t>(first) << 32) | static_cast<uint32_t>(second));
    return it == _kernings.end() ? 0.0f : it->second;
}

// Null for a number out of range and also for a gap between page ids. The texture is not retained
// for the caller.
Texture2D* BMFontConfiguration::getPageTexture(int page) const {
    if (page < 0 || static_cast<size_t>(page) >= _pages.size()) return nullptr;
    return _pages[static_cast<size_t>(page)];
}

}  // namespace fw
