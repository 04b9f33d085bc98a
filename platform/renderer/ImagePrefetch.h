#pragma once
// Image files decoded ahead of their first use as a texture, at a moment the caller would
// otherwise spend waiting (start-up decodes the loading screen's picture before the view waits
// for the driver), so that only the upload is left when the texture is made.
//
// While one is installed, TextureCache::addImage takes the image of a file it loads from here
// instead of reading and decoding the file itself, once per file. Only a clean decode of the
// file that still lies at the same full path is handed over (same device, inode, size and
// modification time as before it was read). A picture of more than 64 MB decoded (4096 x 4096
// pixels) is not decoded ahead: the cache's own load decodes it into the texture band by band,
// where a decoded copy would be held whole beside the texture. A name that was found nowhere, a file that could
// not be read or decoded (or only in part), or one replaced since, keeps nothing here: the cache then loads the
// file itself and meets the failure with its usual log lines, at the same point. Decoding ahead
// logs nothing. Main thread only.
#include <memory>
#include <string>
#include <vector>

#include "renderer/Image.h"

namespace fw {

class ImagePrefetch {
public:
    // Looks the names up through the search paths and decodes the files found, in order; a
    // name given twice is decoded once. Installs itself for TextureCache when no other is.
    explicit ImagePrefetch(const std::vector<std::string>& names);
    // Uninstalls itself; images not taken are dropped.
    ~ImagePrefetch();

    ImagePrefetch(const ImagePrefetch&) = delete;
    ImagePrefetch& operator=(const ImagePrefetch&) = delete;

    // The image decoded from the file at that full path, once, when the file there is still the
    // one decoded; null otherwise.
    std::unique_ptr<Image> take(const std::string& fullPath);

    // The installed prefetch's take; null when none is installed.
    static std::unique_ptr<Image> takeInstalled(const std::string& fullPath);

private:
    // Where a file came from: it is the same file while all of these are.
    struct FileIdentity {
        unsigned long long device = 0;
        unsigned long long inode = 0;
        long long size = 0;
        long long modifiedSeconds = 0;
        long long modifiedNanoseconds = 0;
        bool operator==(const FileIdentity&) const = default;
    };
    // One file decoded, and where it came from.
    struct Entry {
        std::string fullPath;
        FileIdentity identity;
        std::unique_ptr<Image> image;
    };

    // False when the file cannot be looked at.
    static bool identify(const std::string& fullPath, FileIdentity& identity);

    std::vector<Entry> entries_;
};

}  // namespace fw
