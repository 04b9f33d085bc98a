#include "JXGameExport.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <system_error>

namespace fs = std::filesystem;

namespace {

[[noreturn]] void fail(const std::string& what) { throw JXPackError(what); }

// The output folder as an absolute path without a trailing separator ("out/" is "out").
fs::path plainFolderPath(const fs::path& folder)
{
    fs::path path = fs::absolute(folder).lexically_normal();
    if (!path.has_filename()) {
        path = path.parent_path();
    }
    if (!path.has_filename()) {
        fail("the output folder \"" + folder.string() + "\" must name a folder");
    }
    return path;
}

// The player opens a game through its start screen, the loading screen whose "Load" port leads
// to the first screen: without one an export could only stop at start-up.
void checkStartScreen(const JXPackedGame& game)
{
    const std::string startScreenFile = "JXModelScreenStart.0.attributes.pack";
    const bool found = std::any_of(game.dataFiles.begin(), game.dataFiles.end(),
                                   [&](const auto& file) { return file.first == startScreenFile; });
    if (!found) {
        fail("the game has no start screen: add a JXModelScreenStart model (the loading screen) whose \"Load\" "
             "port links to the first screen");
    }
}

bool isInside(const fs::path& path, const fs::path& folder)
{
    std::error_code error;
    const fs::path inner = fs::weakly_canonical(path, error);
    const fs::path outer = fs::weakly_canonical(folder, error);
    return std::mismatch(outer.begin(), outer.end(), inner.begin(), inner.end()).first == outer.end();
}

// An existing output folder may be used when it is empty; with replace, a full one is dropped
// whole, unless that would delete the game's own sources.
void checkOutputFolder(const fs::path& folder, const JXPackedGame& game, bool replace)
{
    std::error_code error;
    if (!fs::exists(fs::symlink_status(folder, error))) {
        return;
    }
    if (!fs::is_directory(folder, error)) {
        fail("the output folder " + folder.string() + " exists and is not a folder");
    }
    if (fs::is_empty(folder, error) && !error) {
        return;
    }
    if (!replace) {
        fail("the output folder " + folder.string() +
             " is not empty: give a new folder, or --force to replace it whole");
    }
    bool holdsSources = !game.sourceFolder.empty() && isInside(game.sourceFolder, folder);
    for (const auto& resource : game.resources) {
        holdsSources = holdsSources || isInside(resource.second, folder);
    }
    if (holdsSources) {
        fail("the output folder " + folder.string() + " holds the game's sources: --force would delete them");
    }
}

// A new hidden folder beside target, named after it; removed with its content unless moved.
fs::path makeFolderBeside(const fs::path& target, const char* role)
{
    std::string pattern = (target.parent_path() / ("." + target.filename().string() + ".jxpack-" + role + "-XXXXXX")).string();
    if (::mkdtemp(pattern.data()) == nullptr) {
        fail("cannot create a folder beside " + target.string() + ": " + std::strerror(errno));
    }
    return pattern;
}

class StagingFolder {
public:
    explicit StagingFolder(const fs::path& target) : target_(target)
    {
        std::error_code error;
        fs::create_directories(target.parent_path(), error);
        if (error) {
            fail("cannot create " + target.parent_path().string() + ": " + error.message());
        }
        path_ = makeFolderBeside(target, "new");
        // mkdtemp makes the folder private; the export gets the user's usual permissions.
        const mode_t mask = ::umask(0);
        ::umask(mask);
        fs::permissions(path_, static_cast<fs::perms>(0777 & ~mask), error);
    }
    ~StagingFolder()
    {
        if (!path_.empty()) {
            std::error_code error;
            fs::remove_all(path_, error);
        }
    }
    StagingFolder(const StagingFolder&) = delete;
    StagingFolder& operator=(const StagingFolder&) = delete;

    const fs::path& path() const { return path_; }

    // Puts the staged export at the target, replacing what is there (checked beforehand).
    void moveIntoPlace()
    {
        std::error_code error;
        if (!fs::exists(fs::symlink_status(target_, error))) {
            fs::rename(path_, target_, error);
            if (error) {
                fail("cannot move the export to " + target_.string() + ": " + error.message());
            }
            path_.clear();
            return;
        }
        // The old folder goes aside first (renamed over an empty folder), so that it comes back
        // if the new one cannot take its place.
        const fs::path old = makeFolderBeside(target_, "old");
        fs::rename(target_, old, error);
        if (error) {
            fs::remove(old, error);
            fail("cannot replace " + target_.string() + ": " + error.message());
        }
        fs::rename(path_, target_, error);
        if (error) {
            const std::string reason = error.message();
            fs::rename(old, target_, error);
            fail("cannot move the export to " + target_.string() + ": " + reason);
        }
        path_.clear();
        // The export is in place; a failure to delete the old one leaves it hidden beside it.
        fs::remove_all(old, error);
    }

private:
    fs::path target_;
    fs::path path_;
};

}  // namespace

JXExportResult exportGame(const JXPackedGame& game, const fs::path& outFolder, const JXExportOptions& options)
{
    checkArchivePassword(options.password);
    checkStartScreen(game);
    JXExportResult result;
    result.folder = plainFolderPath(outFolder);
    checkOutputFolder(result.folder, game, options.replace);

    StagingFolder staging(result.folder);
    const fs::path player =
        writePackedGame(game, staging.path(), options.password, options.playerExe, options.executableName);
    std::error_code error;
    result.archiveBytes = fs::file_size(staging.path() / "data" / "data.pkg", error);
    staging.moveIntoPlace();
    if (!player.empty()) {
        result.player = result.folder / player.filename();
    }
    return result;
}

std::string describeExport(const JXPackedGame& game, const JXExportResult& result, bool encrypted)
{
    return "packed " + std::to_string(game.modelCount) + " models and " + std::to_string(game.resources.size() + game.generatedFiles.size()) +
           " resource files into " + result.folder.string() + " (data/data.pkg " +
           std::to_string(result.archiveBytes) + " bytes, " +
           (encrypted ? "encrypted with AES-256" : "not encrypted") + "), player: " +
           (result.player.empty() ? std::string("none (no --player)") : result.player.filename().string());
}
