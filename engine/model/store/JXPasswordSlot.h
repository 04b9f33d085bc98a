#pragma once
// The archive password travels in a 20-character slot of the executable's constant data. The
// packer scrambles the password with the table below, base64-encodes it and writes the text into
// the slot of its copy of the player; the player decodes the slot before every archive read.
#include <array>
#include <cstddef>
#include <string>
#include <string_view>

// 20 base64 characters carry 15 bytes, hence the longest password.
inline constexpr std::size_t kPasswordSlotLength = 20;
inline constexpr std::size_t kMaxArchivePasswordLength = 15;

// Shared by the player (descramblePassword) and the packer (encodePasswordSlot): byte i of the
// password is combined by exclusive or with entry (i mod 8).
inline constexpr std::array<unsigned char, 8> kPasswordScrambleTable = {
    0x5A, 0xC3, 0x17, 0x9E, 0x62, 0xB8, 0x2D, 0xF1};

// All 20 characters of the slot as this executable holds them (the placeholder until a packer
// has patched it). The zero-terminated form is the same text cut at its first zero byte.
std::string passwordSlotText();

// The text of an unpatched slot. Built at run time so that the executable holds it exactly once,
// in the slot itself, where the packer's search must find it.
std::string passwordSlotPlaceholder();

// The plain password held by a slot text (base64 decode, then exclusive or with the table).
std::string descramblePassword(std::string_view slotText);
