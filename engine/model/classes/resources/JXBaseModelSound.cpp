/*
 * Derives a sound's file path from its model id: 7 gives "JXModelSound_ID7.mp3".
 */
#include "JXBaseModelSound.h"

#include "JXModelController.h"

std::string JXBaseModelSound::getPath() const
{
    return JXModelController::getInstance()->getDataFolder() + "/sounds/JXModelSound_ID" + std::to_string(getId()) + ".mp3";
}
