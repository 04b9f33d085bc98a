#include "JXPackWarnings.h"

#include "JXGamePacker.h"
#include "JXModelController.h"
#include "JXModelGeneralSettings.h"
#include "JXModelScreen.h"
#include "JXModelScreenStart.h"
#include "JXScreenFlowLink.h"

#include <cstdio>

namespace {

std::string numberText(float value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%g", static_cast<double>(value));
    return text;
}

// A screen starts its music only when it has a "Key" (the start screen plays its own at the end
// of loading, whatever its key).
void warnOnMusicWithoutKey(const JXModel& model, std::vector<std::string>& warnings)
{
    const auto* screen = dynamic_cast<const JXModelScreen*>(&model);
    if (screen && !model.isKindOf(JXModelScreenStart::staticTypeId()) && screen->getMusic() && screen->getKey().empty()) {
        warnings.push_back(describeModel(model) +
                           ": its \"Music\" never plays, as a screen plays its music only when it has a \"Key\": "
                           "give the screen a \"Key\" (any text)");
    }
}

// Objects are placed on the design area by "Design Size", whose default is the portrait one:
// a landscape game left with a portrait one lays them out elsewhere than their positions say.
void warnOnPortraitDesignSize(const JXModelGeneralSettings& settings, std::vector<std::string>& warnings)
{
    const fw::Size size = settings.getDesignSize();
    if (settings.getOrientation() == JXBaseModelGeneralSettings::kLandscape && size.height > size.width) {
        warnings.push_back(describeModel(settings) + ": a landscape game with the portrait \"Design Size\" [" +
                           numberText(size.width) + ", " + numberText(size.height) +
                           "] places objects elsewhere than their positions say: give \"Design Size\": [1136, 640]");
    }
}

// The player opens the first start screen's "Load" link, and without one stops at start-up
// ("Error Loading. Start screen is not connected").
void warnOnUnlinkedStartScreen(std::vector<std::string>& warnings)
{
    const std::shared_ptr<JXModelScreenStart> start = JXModelController::getInstance()->getFirstModel<JXModelScreenStart>();
    if (start && !followFirstLink(start->getLoad())) {
        warnings.push_back(describeModel(*start) +
                           ": \"Load\" links to no screen, and the player stops at start-up: link it to the first "
                           "screen's \"Load\" (\"links\": { \"Load\": [ { \"model\": id, \"attribute\": \"Load\" } ] })");
    }
}

}  // namespace

std::vector<std::string> JXPackWarnings::collect(const std::vector<std::shared_ptr<JXModel>>& models)
{
    std::vector<std::string> warnings;
    for (const auto& model : models) {
        if (const auto settings = modelCastExact<JXModelGeneralSettings>(model)) {
            warnOnPortraitDesignSize(*settings, warnings);
        }
        warnOnMusicWithoutKey(*model, warnings);
    }
    warnOnUnlinkedStartScreen(warnings);
    return warnings;
}
