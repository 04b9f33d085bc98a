#pragma once
// The exporter's atlas step: the sprites that screens show through the sprite-frame cache are
// packed into atlas sheets, with an atlas model per sheet.
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class JXModel;

struct JXSpriteAtlasExport {
    // The new atlas models, registered in the model store under fresh ids, each listing the sprites
    // of its sheet as children.
    std::vector<std::shared_ptr<JXModel>> atlases;
    // Their sheets and frame lists: name below the data folder, bytes.
    std::vector<std::pair<std::string, std::string>> files;
};

// Packs every sprite of `spriteFiles` (a JXModelSprite and its image file) that no atlas of
// `models` lists and whose container is not excluded from atlases. Raises JXPackError for an
// image the packer cannot read or that no sheet holds.
JXSpriteAtlasExport exportSpriteAtlases(const std::vector<std::pair<std::shared_ptr<JXModel>, std::filesystem::path>>& spriteFiles,
                                        const std::vector<std::shared_ptr<JXModel>>& models);
