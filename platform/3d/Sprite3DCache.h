#pragma once
// 3D model data by key (the model's path), so that a model file is read once: the vertex data in
// GL, the program state of each mesh, and the node and material records. Process-wide, main
// thread only.
#include <string>
#include <unordered_map>
#include <vector>

#include "3d/Bundle3DData.h"

namespace fw {

class GLProgramState;
class MeshVertexData;

class Sprite3DCache {
public:
    struct Sprite3DData {
        std::vector<MeshVertexData*> meshVertexDatas;  // one reference each, released with the record
        std::vector<GLProgramState*> glProgramStates;  // one reference each, released with the record
        NodeDatas* nodedatas = nullptr;                // owned
        MaterialDatas* materialdatas = nullptr;        // owned

        Sprite3DData() = default;
        Sprite3DData(const Sprite3DData&) = delete;
        Sprite3DData& operator=(const Sprite3DData&) = delete;
        ~Sprite3DData();
    };

    static Sprite3DCache* getInstance();

    // Null when absent.
    Sprite3DData* getSpriteData(const std::string& key) const;
    // Takes ownership of the record; false (the caller keeps it) when the key is present already.
    bool addSprite3DData(const std::string& key, Sprite3DData* data);
    void removeSprite3DData(const std::string& key);
    void removeAllSprite3DData();

private:
    Sprite3DCache() = default;

    std::unordered_map<std::string, Sprite3DData*> _spriteDatas;
};

}  // namespace fw
