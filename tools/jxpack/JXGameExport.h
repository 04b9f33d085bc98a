#pragma once
// Writing an export as a game author meets it: the export is built whole in a staging folder
// beside the output folder and moved into place at the end, so that a failure leaves nothing
// behind and an earlier export intact, and old and new files are never mixed.
#include <cstdint>
#include <filesystem>
#include <string>

#include "JXGamePacker.h"

struct JXExportOptions {
    // The archive password (at most 15 bytes); empty for an unencrypted archive.
    std::string password;
    // The player build to copy beside the data; none when empty.
    std::filesystem::path playerExe;
    // The copy's name; the game's "Application Name" when empty (see writePackedGame).
    std::string executableName;
    // Replace an output folder that exists and is not empty, whole.
    bool replace = false;
};

struct JXExportResult {
    // The output folder, absolute.
    std::filesystem::path folder;
    // The exported player; empty without one.
    std::filesystem::path player;
    std::uintmax_t archiveBytes = 0;
};

// Writes the export into outFolder. An output folder that exists must be an empty folder, or be
// replaced (options.replace) when it does not hold the game's own sources. A game without a start
// screen is refused. Raises JXPackError, with the output folder as it was.
JXExportResult exportGame(const JXPackedGame& game, const std::filesystem::path& outFolder,
                          const JXExportOptions& options);

// One line that sums an export up: models, resources, archive size, encryption, folder, player.
std::string describeExport(const JXPackedGame& game, const JXExportResult& result, bool encrypted);
