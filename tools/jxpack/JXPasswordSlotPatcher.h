#pragma once
// The packer's half of the executable's password slot.
#include <string>

// The 20-character slot text carrying the password: the password scrambled with the table shared
// with the player, base64-encoded, and padded with "*" (outside the base64 alphabet, so the
// player's decoder skips it). Raises std::invalid_argument for more than 15 bytes.
std::string encodePasswordSlot(const std::string& password);

// Raises std::runtime_error when the executable file at exePath (a build of the player) cannot
// be read or when its slot's placeholder is not found exactly once.
void checkPasswordSlot(const std::string& exePath);

// Copies the executable file at exePath (a build of the player) to targetPath, replacing a file
// there, with the copy's password slot holding the encoded password. Raises std::runtime_error
// when either file cannot be read or written or when the slot's placeholder is not found exactly
// once, std::invalid_argument for a password of more than 15 bytes (before anything is written).
void copyPatchedPlayer(const std::string& exePath, const std::string& targetPath, const std::string& password);

// Overwrites the password slot of the executable file at exePath (a copy of the player) with the
// encoded password. Raises std::runtime_error when the file cannot be read or written, or when
// the slot's placeholder is not found exactly once.
void patchPasswordSlot(const std::string& exePath, const std::string& password);
