#include "renderer/ImagePrefetch.h"

#include <sys/stat.h>

#include <algorithm>
#include <new>

#include "fs/FileUtils.h"

namespace fw {

namespace {

ImagePrefetch* g_installedImagePrefetch = nullptr;

// A larger picture is left to the cache, which decodes it into its texture band by band: kept
// decoded here, it would be held whole beside the texture while the texture is made.
constexpr size_t kMaxPrefetchedBytes = size_t{64} << 20;

}  // namespace

ImagePrefetch::ImagePrefetch(const std::vector<std::string>& names) {
    FileUtils* files = FileUtils::getInstance();
    for (const std::string& name : names) {
        const std::string fullPath = files->fullPathForFilename(name);
        const auto same = [&fullPath](const Entry& entry) { return entry.fullPath == fullPath; };
        if (fullPath.empty() || std::any_of(entries_.begin(), entries_.end(), same)) continue;
        try {
            Entry entry{fullPath, {}, std::make_unique<Image>()};
            // The identity is taken before the read: a file replaced while it is read no longer
            // matches when the image is taken.
            if (!identify(fullPath, entry.identity) || !entry.image->initWithImageFileQuietly(fullPath, kMaxPrefetchedBytes)) continue;
            entries_.push_back(std::move(entry));
        } catch (const std::bad_alloc&) {
            // No memory for it now: nothing is kept, and the cache's own load meets the shortage.
        }
    }
    if (!g_installedImagePrefetch) g_installedImagePrefetch = this;
}

ImagePrefetch::~ImagePrefetch() {
    if (g_installedImagePrefetch == this) g_installedImagePrefetch = nullptr;
}

bool ImagePrefetch::identify(const std::string& fullPath, FileIdentity& identity) {
    struct stat status {};
    if (::stat(fullPath.c_str(), &status) != 0) return false;
    identity.device = status.st_dev;
    identity.inode = status.st_ino;
    identity.size = status.st_size;
    identity.modifiedSeconds = status.st_mtim.tv_sec;
    identity.modifiedNanoseconds = status.st_mtim.tv_nsec;
    return true;
}

std::unique_ptr<Image> ImagePrefetch::take(const std::string& fullPath) {
    const auto found = std::find_if(entries_.begin(), entries_.end(),
                                    [&fullPath](const Entry& entry) { return entry.fullPath == fullPath; });
    if (found == entries_.end()) return nullptr;
    std::unique_ptr<Image> image = std::move(found->image);
    const FileIdentity decoded = found->identity;
    entries_.erase(found);
    FileIdentity now;
    if (!identify(fullPath, now) || !(now == decoded)) return nullptr;
    return image;
}

std::unique_ptr<Image> ImagePrefetch::takeInstalled(const std::string& fullPath) {
    return g_installedImagePrefetch ? g_installedImagePrefetch->take(fullPath) : nullptr;
}

}  // namespace fw
