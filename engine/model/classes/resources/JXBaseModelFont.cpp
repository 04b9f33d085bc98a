/*
 * Builds the font path from the controller's current data folder and the model id.
 */
#include "JXBaseModelFont.h"

#include "JXModelController.h"

std::string JXBaseModelFont::getPath() const
{
    return JXModelController::getInstance()->getDataFolder() + "/fonts/JXModelFont_ID" + std::to_string(getId()) + ".fnt";
}
