#pragma once
// Animations by key (the readers use "path#name"), kept for the whole process.
#include <string>
#include <unordered_map>

namespace fw {

class Animation3D;

class Animation3DCache {
public:
    static Animation3DCache* getInstance();
    static void destroyInstance();

    // Null when no animation has that key.
    Animation3D* getAnimation(const std::string& key) const;
    // Retains the animation; a key already present keeps its first animation.
    void addAnimation(const std::string& key, Animation3D* animation);
    void removeAllAnimations();

private:
    Animation3DCache() = default;
    ~Animation3DCache();

    std::unordered_map<std::string, Animation3D*> _animations;  // retained
};

}  // namespace fw
