#pragma once
// A sprite's sizes as the game-creation tool's export always writes them: "Size" and "SourceSize"
// are the size of the sprite's picture in pixels, one pixel a scene point (the exporter trims
// nothing). A description may leave them out, and the packer, which reads the pictures it packs,
// fills them in: left at (0, 0) they would give the sprite no size where the player reads it (the
// tiles of a background layer, a collision rectangle made from a frame).
#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <utility>

class JXModel;

class JXSpriteSizes {
public:
    // Whether the packer fills this attribute of a model of this class from its picture.
    static bool fills(const JXModel& model, const std::string& attribute);
    // The picture's width and height in pixels, read from its header; none for a file that is no
    // picture the packer reads (PNG or JPEG).
    static std::optional<std::pair<int, int>> pictureSize(const std::filesystem::path& picture);
    // Sets every attribute of the sprite that the packer fills and that `given` does not name to
    // the picture's size, silently. A file that is no picture leaves them as they are (the atlas
    // step refuses such a file where it packs the sprite).
    static void fillFromPicture(JXModel& sprite, const std::filesystem::path& picture, const std::set<std::string>& given);
};
