/*
 * Reads a model id from text and turns the model found into entities on the screen of the owning
 * entity. A signal passes through parsing, the lookup in the model store and a choice by model
 * type; each node made is then sent on through the compound. A missing screen or an unreadable id
 * ends the path before anything is made.
 */
#include "JXComponentSpawner.h"

#include "JXAttributeStringList.h"
#include "JXAttributeTable.h"
#include "JXCompound.h"
#include "JXDebugLog.h"
#include "JXEntityAssetCc.h"
#include "JXEntityCc.h"
#include "JXModelAssetUnitActor.h"
#include "JXModelController.h"
#include "JXModelEntity.h"
#include "JXModelEntityAsset.h"
#include "JXModelLevelSection.h"
#include "JXScreenScene3D.h"

#include <limits>
#include <vector>

namespace {

bool isConversionSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

}  // namespace

std::optional<std::int32_t> JXComponentSpawner::parseModelId(const std::string& text)
{
    constexpr std::uint64_t kMax = std::numeric_limits<std::uint32_t>::max();
    std::size_t i = 0;
    while (i < text.size() && isConversionSpace(text[i])) {
        ++i;
    }
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    const std::size_t firstDigit = i;
    std::uint64_t magnitude = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        magnitude = magnitude * 10 + static_cast<std::uint64_t>(text[i] - '0');
        // Checked after every digit, so the 64-bit value cannot overflow: at most 4294967295 goes
        // into the next multiplication by ten.
        if (magnitude > kMax) {
            return std::nullopt;
        }
    }
    // Text without digits, such as "" or "-", has no id, while "12ab" gives 12.
    if (i == firstDigit) {
        return std::nullopt;
    }
    // "-1" gives 4294967296 - 1 = 4294967295, stored as -1; "3000000000" wraps to -1294967296. The
    // mask matters for "-0", where 4294967296 has to become 0.
    const auto value = static_cast<std::uint32_t>(negative ? (kMax + 1 - magnitude) & kMax : magnitude);
    return static_cast<std::int32_t>(value);
}

void JXComponentSpawner::onBoolSignal(JXComponent*, JXBaseAttribute*, bool value)
{
    // A false signal leaves the entity null and so ends at the screen check below.
    JXEntityAssetCc* entity = value ? getEntity() : nullptr;
    JXScreenScene3D* screen = entity ? entity->getScreen() : nullptr;
    if (!screen) {
        return;
    }
    const std::string text = attributeValue(getAttributeAs<JXAttributeString>("Spawn Asset"));
    const std::optional<std::int32_t> id = parseModelId(text);
    if (!id) {
        debugLog("[JXComponentSpawner] \"Spawn Asset\" is not a model id: \"%s\"", text.c_str());
        return;
    }
    spawnModel(JXModelController::getInstance()->getModel(*id), screen);
}

void JXComponentSpawner::spawnModel(const std::shared_ptr<JXModel>& model, JXScreenScene3D* screen)
{
    if (auto asset = modelCastExact<JXModelAssetUnitActor>(model)) {
        auto entityModel = JXModelEntityAsset::create();
        JXModelController::getInstance()->addModel(entityModel);
        entityModel->setAsset(asset);
        emitObject(screen->createEntityNode(entityModel, screen, 0, true));
        return;
    }
    if (auto section = modelCastExact<JXModelLevelSection>(model)) {
        // The loop walks its own copy, so a receiver of "Object" that changes the section's
        // children does not disturb it.
        const std::vector<std::shared_ptr<JXModel>> children = section->getChildren();
        for (const auto& child : children) {
            if (modelCast<JXModelEntity>(child)) {
                emitObject(screen->createEntityNode(child, screen, 0, true));
            }
        }
    }
}

void JXComponentSpawner::emitObject(JXEntityCc* node)
{
    // A failed creation sends nothing; without a compound the node stays on the screen
    // unannounced.
    if (node && getCompound()) {
        getCompound()->emitSignalEntity(this, getAttribute("Object"), node);
    }
}
