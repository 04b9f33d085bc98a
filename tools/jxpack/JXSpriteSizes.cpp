/*
 * Gives a sprite the sizes its description left out, taken from its picture. One list of attribute
 * names drives both the question whether an attribute is filled and the filling itself, so a name
 * added there changes both.
 */
#include "JXSpriteSizes.h"

#include <stb_image.h>

#include "JXAttributeSize.h"
#include "JXModel.h"

#include <algorithm>
#include <iterator>
#include <vector>

namespace {

// The sprite's frame size and the size of its picture; both the whole picture here.
const char* const kSizesFromPicture[] = {"Size", "SourceSize"};

}  // namespace

bool JXSpriteSizes::fills(const JXModel& model, const std::string& attribute)
{
    return model.className() == std::string("JXModelSprite") &&
           std::find(std::begin(kSizesFromPicture), std::end(kSizesFromPicture), attribute) != std::end(kSizesFromPicture);
}

std::optional<std::pair<int, int>> JXSpriteSizes::pictureSize(const std::filesystem::path& picture)
{
    int width = 0;
    int height = 0;
    int channels = 0;
    // stbi_info returns 0 when it cannot open or recognise the file, and the three numbers are
    // then not used.
    if (!stbi_info(picture.c_str(), &width, &height, &channels)) {
        return std::nullopt;
    }
    return std::make_pair(width, height);
}

void JXSpriteSizes::fillFromPicture(JXModel& sprite, const std::filesystem::path& picture, const std::set<std::string>& given)
{
    std::vector<JXAttributeSize*> missing;
    for (const char* name : kSizesFromPicture) {
        if (!given.count(name)) {
            if (auto* attribute = sprite.getAttribute<JXAttributeSize>(name)) missing.push_back(attribute);
        }
    }
    // The header is read only for a sprite that needs it.
    const std::optional<std::pair<int, int>> size = missing.empty() ? std::nullopt : pictureSize(picture);
    // Covers two cases: nothing was missing, or the picture could not be read.
    if (!size) {
        return;
    }
    for (JXAttributeSize* attribute : missing) {
        // A picture of 64 by 32 pixels sets each missing attribute to (64, 32).
        attribute->setValue(fw::Size(static_cast<float>(size->first), static_cast<float>(size->second)), true);
    }
}
