#pragma once
// Sprite frames by name, filled from atlas property lists (XML plists, formats 0 to 3). The atlas
// texture is the metadata's "textureFileName" relative to the plist, else the plist's name with
// ".png". Frame names are kept verbatim.
#include <string>
#include <unordered_map>
#include <unordered_set>

#include "scene/SpriteFrame.h"

namespace fw {

class Texture2D;

class SpriteFrameCache {
public:
    static SpriteFrameCache* getInstance();
    static void destroyInstance();

    // False (with a log line) when the file is missing or malformed or its texture cannot be
    // loaded; frames parsed from a good file replace frames of the same names. A file already
    // loaded is not read again.
    bool addSpriteFramesWithFile(const std::string& plist);
    bool addSpriteFramesWithFile(const std::string& plist, Texture2D* texture);
    // Retains the frame; replaces one of the same name.
    void addSpriteFrame(SpriteFrame* frame, const std::string& frameName);
    // Null (with a log line) when no frame has that name.
    SpriteFrame* getSpriteFrameByName(const std::string& name) const;
    bool isSpriteFramesWithFileLoaded(const std::string& plist) const;
    void removeSpriteFrames();
    void removeSpriteFrameByName(const std::string& name);

private:
    SpriteFrameCache() = default;
    ~SpriteFrameCache();
    bool parse(const std::string& plist, Texture2D* texture);

    std::unordered_map<std::string, SpriteFrame*> _frames;
    std::unordered_set<std::string> _loadedFiles;
};

}  // namespace fw
