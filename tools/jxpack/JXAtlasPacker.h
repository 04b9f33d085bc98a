#pragma once
// Packs the images of sprites into atlas sheets, as the exporter does for every sprite a screen
// shows through the sprite-frame cache: as few sheets as hold them, each at most kMaxSheetSide
// pixels a side, each sprite a frame named after its model ("JXModelSprite_ID" + id). The images
// are read with stb_image (PNG, JPEG, ...), the sheets written as PNG with stb_image_write and
// placed with stb_rect_pack.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

class JXAtlasPacker {
public:
    // The largest sheet side: the largest "width" and "height" an atlas model holds.
    static constexpr int kMaxSheetSide = 4096;
    // The smallest: a sheet grows from here in powers of two until its sprites fit.
    static constexpr int kMinSheetSide = 128;

    struct Frame {
        std::int32_t spriteId = 0;
        int x = 0;
        int y = 0;
        int width = 0;
        int height = 0;
    };
    struct Sheet {
        int width = 0;
        int height = 0;
        std::vector<Frame> frames;
        // The sheet as a PNG file.
        std::string png;
    };

    // Sprites stand `padding` pixels apart (the atlas model's "padding"); no sheet is wider or
    // higher than `maxSheetSide` (at least kMinSheetSide).
    explicit JXAtlasPacker(int padding, int maxSheetSide = kMaxSheetSide);

    // Raises JXPackError, naming `context`, unless the file begins as a PNG or a JPEG file: the
    // only pictures the player reads (the packer's decoder would take BMP, GIF, TGA, ... as well).
    static void requirePlayerPicture(const std::filesystem::path& image, const std::string& context);

    // Reads the sprite's image now. Raises JXPackError, naming `context`, for a file that is not
    // a PNG or JPEG image or is larger than the largest sheet.
    void add(std::int32_t spriteId, const std::filesystem::path& image, const std::string& context);
    bool empty() const { return m_images.empty(); }

    // The sheets, each holding as many of the remaining sprites as fit, in the order added.
    std::vector<Sheet> pack() const;

    // The frame list of a sheet stored as `textureName` beside it: a property list of format 2.
    static std::string frameList(const Sheet& sheet, const std::string& textureName);
    // An atlas's own frame list that names its texture file ("textureFileName", and
    // "realTextureFileName" where given) with every such name made `textureName`, the name the
    // export stores the sheet under; none when the list names no other file (or is no property
    // list: the player reports that).
    static std::optional<std::string> withTextureName(const std::string& frameList, const std::string& textureName);
    // The names of the frames a frame list holds (the keys of its "frames"), as the player reads
    // them; none for a text that is no property list.
    static std::vector<std::string> frameNames(const std::string& frameList);

private:
    struct Image {
        std::int32_t spriteId;
        int width;
        int height;
        std::vector<unsigned char> rgba;
    };

    // The smallest square side from kMinSheetSide to the largest that holds every image, or the
    // largest when none does; `placed` receives the positions of the images it holds.
    int fitSheet(const std::vector<const Image*>& images, std::vector<Frame>& placed) const;
    Sheet drawSheet(int side, const std::vector<Frame>& frames) const;

    int m_padding;
    int m_maxSheetSide;
    std::vector<Image> m_images;
};
