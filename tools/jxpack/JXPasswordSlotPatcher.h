#pragma once
// The packer's half of the executable's password slot.
#include <string>

// The 20-character slot text carrying the password: the password scrambled with the table shared
// with the player, base64-encoded, and padded with "*" (outside the base64 alphabet, so the
// player's decoder skips it). Raises std::invalid_argument for more than 15 bytes.
std::string encodePasswordSlot(const std::string& password);

// The bytes of the executable file at exePath (a build of the player) with its password slot
// holding the encoded password. Raises std::runtime_error when the file cannot be read or when
// the slot's placeholder is not found exactly once, std::invalid_argument for a password of more
// than 15 bytes.
std::string readPatchedPlayer(const std::string& exePath, const std::string& password);

// Overwrites the password slot of the executable file at exePath (a copy of the player) with the
// encoded password. Raises std::runtime_error when the file cannot be read or written, or when
// the slot's placeholder is not found exactly once.
void patchPasswordSlot(const std::string& exePath, const std::string& password);
