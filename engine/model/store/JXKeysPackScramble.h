#pragma once
// The 64-byte table with which "Keys.pack" is stored: stored byte i = plain byte i XOR
// table[i % 64]. The player and the game packer both derive it with this one function, so a
// game only unpacks with the "User ID" it was packed with.
#include <array>
#include <cstdint>
#include <string_view>

std::array<uint8_t, 64> deriveKeysPackTable(std::string_view userId);
