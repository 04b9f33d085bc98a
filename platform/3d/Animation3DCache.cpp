/*
 * Owns a table, created on first use, that holds one reference to each stored animation until it
 * is emptied or destroyed; getAnimation lends its pointer without a further retain.
 */
#include "3d/Animation3DCache.h"

#include "3d/Animation3D.h"

namespace fw {

namespace {
Animation3DCache* g_instance = nullptr;
}

Animation3DCache* Animation3DCache::getInstance() {
    if (!g_instance) g_instance = new Animation3DCache();
    return g_instance;
}

void Animation3DCache::destroyInstance() {
    delete g_instance;
    g_instance = nullptr;
}

Animation3DCache::~Animation3DCache() { removeAllAnimations(); }

Animation3D* Animation3DCache::getAnimation(const std::string& key) const {
    auto it = _animations.find(key);
    return it == _animations.end() ? nullptr : it->second;
}

void Animation3DCache::addAnimation(const std::string& key, Animation3D* animation) {
    // Checked before retaining, so a refused duplicate does not leave an extra reference behind.
    if (!animation || _animations.count(key) != 0) return;
    animation->retain();
    _animations.emplace(key, animation);
}

void Animation3DCache::removeAllAnimations() {
    for (auto& [key, animation] : _animations) animation->release();
    _animations.clear();
}

}  // namespace fw
