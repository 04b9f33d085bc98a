/*
 * Turns loose sprite pictures into atlas sheets with a model for each. Sprites that existing
 * atlases list are set aside, the others are checked or queued in the packer, and each sheet that
 * comes back becomes a registered atlas model plus a PNG and a frame list. Sprite ids tie the
 * steps together: the id given to the packer is looked up again in the model store, so a packed
 * sprite has to be found there under that id.
 */
#include "JXSpriteAtlasExport.h"

#include "JXAtlasPacker.h"
#include "JXAttributeFloat.h"
#include "JXModelAtlas.h"
#include "JXModelController.h"
#include "JXModelSprite.h"
#include "JXModelSpriteContainer.h"

#include <set>

namespace {

// The sprites that atlases of the game list already: their frames come from those atlases.
std::set<const JXModel*> spritesInAtlases(const std::vector<std::shared_ptr<JXModel>>& models)
{
    std::set<const JXModel*> listed;
    for (const auto& model : models) {
        if (const auto atlas = modelCastExact<JXModelAtlas>(model)) {
            for (const auto& sprite : atlas->getSprites()) {
                // The keys are addresses, so a sprite counts as listed only when it is the same
                // object, not another with an equal id.
                listed.insert(sprite.get());
            }
        }
    }
    return listed;
}

bool excludedFromAtlases(const JXModel& sprite)
{
    const auto container = sprite.getFirstParent<JXModelSpriteContainer>();
    // A sprite without a container counts as not excluded and gets packed.
    return container && container->isExcludedFromAtlas();
}

// A model made now takes a fresh id of the store, above every described one.
std::shared_ptr<JXModel> newAtlasModel(const JXAtlasPacker::Sheet& sheet)
{
    JXModelController* store = JXModelController::getInstance();
    std::shared_ptr<JXModel> atlas = JXModelAtlas::create();
    atlas->getAttribute<JXAttributeFloat>("width")->setValue(static_cast<float>(sheet.width), true);
    atlas->getAttribute<JXAttributeFloat>("height")->setValue(static_cast<float>(sheet.height), true);
    for (const JXAtlasPacker::Frame& frame : sheet.frames) {
        atlas->insertChild(store->getModel(frame.spriteId), JXModel::npos, true);
    }
    store->addModel(atlas);
    return atlas;
}

}  // namespace

JXSpriteAtlasExport exportSpriteAtlases(const std::vector<std::pair<std::shared_ptr<JXModel>, std::filesystem::path>>& spriteFiles,
                                        const std::vector<std::shared_ptr<JXModel>>& models)
{
    const std::set<const JXModel*> listed = spritesInAtlases(models);
    // The sheets keep the space an atlas model keeps between its sprites by default.
    JXAtlasPacker packer(static_cast<int>(JXModelAtlas::create()->getPadding()));
    if (spriteFiles.empty()) {
        // With no sprites there is nothing to pack, and both result lists stay empty.
        return {};
    }
    for (const auto& [sprite, image] : spriteFiles) {
        if (listed.count(sprite.get())) {
            continue;
        }
        const std::string context = "model " + std::to_string(sprite->getId()) + " (" + sprite->className() + "): \"file\"";
        if (excludedFromAtlases(*sprite)) {
            // The player reads the sprite's own file (a texture).
            JXAtlasPacker::requirePlayerPicture(image, context);
        } else {
            packer.add(sprite->getId(), image, context);
        }
    }
    JXSpriteAtlasExport result;
    for (const JXAtlasPacker::Sheet& sheet : packer.pack()) {
        std::shared_ptr<JXModel> atlas = newAtlasModel(sheet);
        // The id is read after newAtlasModel has registered the model. An atlas with id 57 gives
        // atlases/atlas_ID57.png and atlases/atlas_ID57.plist, and its frame list names the
        // picture without the folder.
        const std::string stem = "atlas_ID" + std::to_string(atlas->getId());
        result.files.emplace_back("atlases/" + stem + ".png", sheet.png);
        result.files.emplace_back("atlases/" + stem + ".plist", JXAtlasPacker::frameList(sheet, stem + ".png"));
        result.atlases.push_back(std::move(atlas));
    }
    return result;
}
