/*
 * Stores one heap record per key and owns it from a successful add until it is removed.
 */
#include "3d/Sprite3DCache.h"

#include "3d/MeshVertexData.h"
#include "gl/GLProgramState.h"

namespace fw {

Sprite3DCache::Sprite3DData::~Sprite3DData() {
    // Only the record's references go; vertex data and states that a sprite has retained live on.
    for (MeshVertexData* data : meshVertexDatas) data->release();
    for (GLProgramState* state : glProgramStates) state->release();
    delete nodedatas;
    delete materialdatas;
}

Sprite3DCache* Sprite3DCache::getInstance() {
    // Allocated once and not deleted, so it stays usable during static destruction.
    static auto* instance = new Sprite3DCache();
    return instance;
}

Sprite3DCache::Sprite3DData* Sprite3DCache::getSpriteData(const std::string& key) const {
    auto it = _spriteDatas.find(key);
    return it == _spriteDatas.end() ? nullptr : it->second;
}

bool Sprite3DCache::addSprite3DData(const std::string& key, Sprite3DData* data) {
    // A record already present is not replaced, so pointers from getSpriteData stay valid.
    if (!data || _spriteDatas.count(key)) return false;
    _spriteDatas.emplace(key, data);
    return true;
}

void Sprite3DCache::removeSprite3DData(const std::string& key) {
    auto it = _spriteDatas.find(key);
    if (it == _spriteDatas.end()) return;
    // Pointers to this record obtained from getSpriteData dangle from here on.
    delete it->second;
    _spriteDatas.erase(it);
}

void Sprite3DCache::removeAllSprite3DData() {
    for (auto& [key, data] : _spriteDatas) delete data;
    _spriteDatas.clear();
}

}  // namespace fw
