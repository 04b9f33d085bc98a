#pragma once
// The shader files of the player's standard materials, ground and water mirror (the files of
// tools/jxpack/shaders/, compiled into the packer). Every export carries them, unless the game
// gives its own file of the same name.
#include <string>
#include <utility>
#include <vector>

// Name below the data folder ("shaders/JXGeneric.vsh") and text of each file, in name order.
std::vector<std::pair<std::string, std::string>> standardShaderFiles();
