/*
 * Loads atlas property lists into a map from frame name to retained frame. addSpriteFramesWithFile
 * passes a list not loaded before to parse, which resolves the path, checks the XML and the
 * format, finds the texture, and reads every entry before adding the first. A failure therefore
 * leaves the map as it was and the file unrecorded, so it can be tried again. Frames handed out by
 * name are borrowed from the cache, which releases its references on removal, replacement and
 * destruction.
 */
#include "scene/SpriteFrameCache.h"

#include <pugixml.hpp>

#include <cstdio>
#include <cstdlib>
#include <vector>

#include "fs/FileUtils.h"
#include "os/DebugOutput.h"
#include "renderer/ImageDecoder.h"
#include "renderer/Texture2D.h"
#include "renderer/TextureCache.h"

namespace fw {

namespace {

SpriteFrameCache* g_spriteFrameCache = nullptr;

void frameCacheLogLine(const std::string& text) { outputDebugLine(("[SpriteFrameCache] " + text).c_str()); }

// The value node following <key>name</key> in a plist <dict>; an empty node when absent.
pugi::xml_node dictValue(const pugi::xml_node& dict, const char* name) {
    // A plist dictionary is a flat run of key and value elements, so the value is the node after
    // its key. The first of several equal keys wins, and a key at the very end yields an empty
    // node.
    for (pugi::xml_node key = dict.child("key"); key; key = key.next_sibling("key")) {
        if (std::string(key.child_value()) == name) return key.next_sibling();
    }
    return {};
}

float numberOf(const pugi::xml_node& value) {
    // A missing value and a text that is no number both read as 0.
    return value ? static_cast<float>(std::atof(value.child_value())) : 0.0f;
}

// Plist booleans are the elements <true/> and <false/>, so the element's name is the value; an
// absent one is false.
bool boolOf(const pugi::xml_node& value) { return value && std::string(value.name()) == "true"; }

std::string textOf(const pugi::xml_node& value) { return value ? value.child_value() : ""; }

// Numbers of a "{{x,y},{w,h}}" or "{x,y}" text in order; braces and spaces are ignored.
std::vector<float> numbersIn(const std::string& text) {
    std::vector<float> numbers;
    std::string current;
    auto flush = [&] {
        // Runs of separators leave current empty and add nothing: "{{2,3},{40,50}}" gives 2, 3,
        // 40, 50. A piece that is no number still counts, as 0.
        if (!current.empty()) numbers.push_back(static_cast<float>(std::atof(current.c_str())));
        current.clear();
    };
    for (char c : text) {
        if (c == '{' || c == '}' || c == ',' || c == ' ') {
            flush();
        } else {
            current += c;
        }
    }
    flush();
    return numbers;
}

bool rectFrom(const std::string& text, Rect* rect) {
    const std::vector<float> n = numbersIn(text);
    // Exactly four numbers are required; on failure *rect is untouched, and an absent value, read
    // as empty text, fails here too.
    if (n.size() != 4) return false;
    *rect = Rect(n[0], n[1], n[2], n[3]);
    return true;
}

bool pairFrom(const std::string& text, float* a, float* b) {
    const std::vector<float> n = numbersIn(text);
    if (n.size() != 2) return false;
    *a = n[0];
    *b = n[1];
    return true;
}

std::string directoryOf(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    // The slash is kept so that a file name can be appended directly; a path without one gives an
    // empty folder.
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// The metadata's "textureFileName" beside the atlas, else the atlas's own path with ".png" for its
// extension.
std::string texturePathOf(const std::string& fullPath, const pugi::xml_node& metadata) {
    const std::string textureName = textOf(dictValue(metadata, "textureFileName"));
    if (!textureName.empty()) return directoryOf(fullPath) + textureName;
    std::string texturePath = fullPath;
    const size_t dot = texturePath.find_last_of('.');
    // Only a dot inside the file name starts an extension: "ui/a.plist" becomes "ui/a", while
    // "ui.v2/a" and "ui/.a" stay whole. Without a slash, npos + 1 wraps to 0, so the dot need only
    // come after the first character.
    if (dot != std::string::npos && dot > texturePath.find_last_of('/') + 1) texturePath.resize(dot);
    return texturePath + ".png";
}

// A frame's values, held without a SpriteFrame until the whole atlas has been read.
struct ParsedFrame {
    std::string name;
    Rect rect;
    bool rotated = false;
    Vec2 offset;
    Size originalSize;
};

// The frame of one entry of "frames" in the atlas's format (0 to 3); false when the entry is not a
// dictionary or lacks a value its format needs.
bool parseFrame(const pugi::xml_node& key, int format, ParsedFrame& frame) {
    const pugi::xml_node dict = key.next_sibling();
    // Set before any check, so that the caller can name the entry in its log line when parsing
    // fails.
    frame.name = key.child_value();
    bool ok = std::string(dict.name()) == "dict";
    if (ok && format == 0) {
        // Format 0 keeps each number under its own key, and absent ones read as 0 instead of
        // failing the entry.
        frame.rect = Rect(numberOf(dictValue(dict, "x")), numberOf(dictValue(dict, "y")),
                          numberOf(dictValue(dict, "width")), numberOf(dictValue(dict, "height")));
        frame.offset = Vec2(numberOf(dictValue(dict, "offsetX")), numberOf(dictValue(dict, "offsetY")));
        frame.originalSize = Size(std::abs(numberOf(dictValue(dict, "originalWidth"))),
                                  std::abs(numberOf(dictValue(dict, "originalHeight"))));
    } else if (ok && (format == 1 || format == 2)) {
        ok = rectFrom(textOf(dictValue(dict, "frame")), &frame.rect) &&
             pairFrom(textOf(dictValue(dict, "offset")), &frame.offset.x, &frame.offset.y) &&
             pairFrom(textOf(dictValue(dict, "sourceSize")), &frame.originalSize.width, &frame.originalSize.height);
        // Format 1 leaves rotated at false, even if the entry has such a key.
        if (format == 2) frame.rotated = boolOf(dictValue(dict, "rotated"));
    } else if (ok && format == 3) {
        Size spriteSize;
        Rect textureRect;
        ok = pairFrom(textOf(dictValue(dict, "spriteSize")), &spriteSize.width, &spriteSize.height) &&
             rectFrom(textOf(dictValue(dict, "textureRect")), &textureRect) &&
             pairFrom(textOf(dictValue(dict, "spriteOffset")), &frame.offset.x, &frame.offset.y) &&
             pairFrom(textOf(dictValue(dict, "spriteSourceSize")), &frame.originalSize.width,
                      &frame.originalSize.height);
        // Only the origin of textureRect is used; the size is spriteSize, the upright one. For
        // size {30,40} and textureRect {{10,20},{40,30}} the frame is 30x40 at (10, 20).
        frame.rect = Rect(textureRect.origin, spriteSize);
        frame.rotated = boolOf(dictValue(dict, "textureRotated"));
    }
    // Negative sizes are refused; a zero size is accepted.
    if (!ok || frame.rect.size.width < 0.0f || frame.rect.size.height < 0.0f) return false;
    // If either side is missing or not positive, both are replaced: an original size of 0x80 with
    // a 60x40 rectangle becomes 60x40.
    if (frame.originalSize.width <= 0.0f || frame.originalSize.height <= 0.0f) frame.originalSize = frame.rect.size;
    return true;
}

}  // namespace

SpriteFrameCache* SpriteFrameCache::getInstance() {
    if (!g_spriteFrameCache) g_spriteFrameCache = new SpriteFrameCache();
    return g_spriteFrameCache;
}

// A later getInstance makes a new, empty cache, so pointers to the old one must not be kept.
void SpriteFrameCache::destroyInstance() {
    delete g_spriteFrameCache;
    g_spriteFrameCache = nullptr;
}

SpriteFrameCache::~SpriteFrameCache() { removeSpriteFrames(); }

bool SpriteFrameCache::addSpriteFramesWithFile(const std::string& plist) { return addSpriteFramesWithFile(plist, nullptr); }

bool SpriteFrameCache::addSpriteFramesWithFile(const std::string& plist, Texture2D* texture) {
    // The name is compared as passed in, not as a resolved path. For a name already loaded the
    // call succeeds at once and the texture argument is ignored.
    if (_loadedFiles.count(plist)) return true;
    if (!parse(plist, texture)) return false;
    _loadedFiles.insert(plist);
    return true;
}

bool SpriteFrameCache::isSpriteFramesWithFileLoaded(const std::string& plist) const {
    return _loadedFiles.count(plist) != 0;
}

bool SpriteFrameCache::parse(const std::string& plist, Texture2D* texture) {
    const std::string fullPath = FileUtils::getInstance()->fullPathForFilename(plist);
    if (fullPath.empty()) {
        frameCacheLogLine("atlas not found: " + plist);
        return false;
    }
    const std::string text = FileUtils::getInstance()->getStringFromFile(fullPath);
    pugi::xml_document doc;
    const pugi::xml_parse_result parsed = doc.load_buffer(text.data(), text.size());
    // pugixml lets an empty node be queried and answers with another empty one, so a failed parse
    // can be checked once, below.
    const pugi::xml_node root = doc.child("plist").child("dict");
    const pugi::xml_node frames = dictValue(root, "frames");
    if (!parsed || !root || std::string(frames.name()) != "dict") {
        frameCacheLogLine("malformed atlas: " + plist);
        return false;
    }
    const pugi::xml_node metadata = dictValue(root, "metadata");
    // Checked as written, before it becomes an int: a number beyond int's range (or not a number)
    // has no int value. Inside the range the fraction is dropped.
    const float formatNumber = metadata ? numberOf(dictValue(metadata, "format")) : 0.0f;
    // Written as a negated range so that NaN, which fails every comparison, is refused. Truncation
    // goes towards zero: -0.5 counts as format 0 and 3.9 as format 3.
    if (!(formatNumber > -1.0f && formatNumber < 4.0f)) {
        frameCacheLogLine("unsupported atlas format " + textOf(dictValue(metadata, "format")) + ": " + plist);
        return false;
    }
    const int format = static_cast<int>(formatNumber);

    // A texture given by the caller is used as it is, and the metadata's file name is not looked
    // at.
    if (!texture) {
        const std::string texturePath = texturePathOf(fullPath, metadata);
        texture = TextureCache::getInstance()->addImage(texturePath);
        if (!texture) {
            // A picture given up because the player is closing has had its line from the cache.
            if (!ImageDecoder::closing()) frameCacheLogLine("atlas texture missing: " + texturePath);
            return false;
        }
    }

    // Nothing is added unless every frame reads.
    std::vector<ParsedFrame> parsedFrames;
    for (pugi::xml_node key = frames.child("key"); key; key = key.next_sibling("key")) {
        ParsedFrame frame;
        if (!parseFrame(key, format, frame)) {
            frameCacheLogLine("malformed frame \"" + frame.name + "\" in atlas: " + plist);
            return false;
        }
        parsedFrames.push_back(frame);
    }
    for (const ParsedFrame& frame : parsedFrames) {
        // The new frame is autoreleased and stays alive through the reference addSpriteFrame
        // takes. When a name occurs twice in one atlas, the later entry wins.
        addSpriteFrame(SpriteFrame::createWithTexture(texture, frame.rect, frame.rotated, frame.offset,
                                                      frame.originalSize),
                       frame.name);
    }
    return true;
}

void SpriteFrameCache::addSpriteFrame(SpriteFrame* frame, const std::string& frameName) {
    if (!frame) return;
    // Retained before the old entry is released, so adding the same frame again under its own name
    // cannot destroy it.
    frame->retain();
    auto it = _frames.find(frameName);
    if (it != _frames.end()) {
        it->second->release();
        it->second = frame;
    } else {
        _frames.emplace(frameName, frame);
    }
}

SpriteFrame* SpriteFrameCache::getSpriteFrameByName(const std::string& name) const {
    auto it = _frames.find(name);
    if (it == _frames.end()) {
        frameCacheLogLine("unknown frame name: " + name);
        return nullptr;
    }
    // The cache keeps its reference; a caller that needs the frame beyond its removal or
    // replacement must retain it.
    return it->second;
}

void SpriteFrameCache::removeSpriteFrames() {
    for (auto& [name, frame] : _frames) frame->release();
    _frames.clear();
    // Forgetting the file names too lets the same atlases be read again.
    _loadedFiles.clear();
}

// The atlas stays recorded as loaded, so adding its file again does not bring the frame back until
// removeSpriteFrames has run.
void SpriteFrameCache::removeSpriteFrameByName(const std::string& name) {
    auto it = _frames.find(name);
    if (it == _frames.end()) return;
    it->second->release();
    _frames.erase(it);
}

}  // namespace fw
