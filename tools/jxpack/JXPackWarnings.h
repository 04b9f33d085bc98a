#pragma once
// Mistakes the player accepts and then plays silently wrong, which the packer can see in the
// models: each is one line naming the model and the fix. They do not stop the pack (the data is
// valid), but the author should read them.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

class JXBaseAttribute;
class JXModel;

class JXPackWarnings {
public:
    // The warnings on a packed game's models (in the model store, links and children made):
    // a screen's "Music" without a "Key", a landscape game left with the portrait "Design Size",
    // a start screen whose "Load" links to no screen or to a model the player does not open
    // there, a 2D unit or character the level leaves out (an asset of another kind, a character
    // without a collision shape), two models of one "Name" where the player finds the first of a
    // name (3D assets, the components of an entity or a 3D scene, meshes, textures), once a script
    // (a script component's or one of `startupScripts`, the texts of the start-up scripts) calls
    // that lookup or a follow component's "Model To Copy" names a shared component name, and a
    // link from a component to one that no entity or 3D scene holds with it (another asset's,
    // another entity's, a scene's): the player delivers signals only within one of them. Also the
    // screens' and the 2D level's pieces that do nothing: an unlocker that opens nothing, a sound
    // button whose "Action" mutes nothing, a button's "kBackToButton", a label whose "Font" is no font model's id, a path of "kAssets"
    // naming no asset, a placed power-up whose asset's "Appearance Chance" is 0 or below, and a
    // 2D level's HUD never shown (its node's "UI" linked to a screen rather than to a UI node, or
    // a UI node's screen without the "Key" the player finds it by).
    static std::vector<std::string> collect(const std::vector<std::shared_ptr<JXModel>>& models,
                                            const std::vector<std::string>& startupScripts);

    // The start-up script that defines the constructors of the vectors, boxes and rays the player
    // hands to scripts. Without it every such value a script gets is null.
    static constexpr const char* kInitScriptName = "scripts/init.js";
    // One line, on the first script component, when the game has scripts but `dataFileNames` (the
    // names below the data folder of the game's files) lacks the start-up script.
    static void warnOnScriptsWithoutInitScript(const std::vector<std::shared_ptr<JXModel>>& models,
                                               const std::vector<std::string>& dataFileNames,
                                               std::vector<std::string>& warnings);

    // One number of an attribute that has a range: its value or its variable value, or one axis
    // of either for points and 3D vectors.
    struct RangedNumber {
        std::string part;  // "", "variable value", "x", "variable value y", ...
        double value;      // exact: every value type of a ranged attribute fits a double
        bool outside;      // below the minimum or above the maximum
        std::string text;  // value, minimum and maximum as the attribute's value type writes them
        std::string minText;
        std::string maxText;
    };
    // The ranged numbers of an int, unsigned, float or double attribute, a point or a 3D vector,
    // with the range its model class set, and the components of a colour, within 0 to 255; none
    // for other attributes.
    static std::vector<RangedNumber> rangedNumbers(const JXBaseAttribute& attribute);
    // The tool's editor sets every value through the attribute's clamping setter, but the player
    // reads values unclamped: a number the description moved outside its range (a scene's "Sub
    // Steps" of 100000 runs that many physics steps a frame) is one line for the attribute.
    // `before` holds the attribute's numbers before the description's value was applied, so that
    // a default, or a value given as it already was, is never warned about.
    static void warnOnNumbersOutOfRange(const JXModel& model, const JXBaseAttribute& attribute,
                                        const std::vector<RangedNumber>& before, std::vector<std::string>& warnings);

    // One line for each sprite (of exactly JXModelSprite) that has no picture of its own (not in
    // `withPicture`, the sprites whose entry gives a "file") and that no atlas lists, neither as
    // its child nor by its frame's name in `atlasFrameNames` (the frames of the atlases' frame
    // lists): the player has no frame to show for it.
    static void warnOnSpritesWithoutPicture(const std::vector<std::shared_ptr<JXModel>>& models,
                                            const std::vector<const JXModel*>& withPicture,
                                            const std::vector<std::string>& atlasFrameNames,
                                            std::vector<std::string>& warnings);

    // One line for each sprite attribute that shows its container as a picture on a screen or a
    // 2D level (not in `textureAttributes`, the attributes by model id and name whose class keeps
    // their sprites out of the atlases) while that container is kept out of the atlases (its
    // "Excluded From Atlas", or a texture that uses it) and no atlas lists its first sprite, as a
    // child or by its frame's name in `atlasFrameNames`: the player shows such pictures from atlas
    // frames only, and draws nothing.
    static void warnOnPicturesKeptOutOfAtlases(const std::vector<std::shared_ptr<JXModel>>& models,
                                               const std::set<std::pair<std::int32_t, std::string>>& textureAttributes,
                                               const std::vector<std::string>& atlasFrameNames,
                                               std::vector<std::string>& warnings);

    // One line for each mesh or sound (of exactly JXModelMesh, JXModelSound) without a file of its
    // own (not in `withFile`, the models whose entry gives a "file"), and each sprite container
    // without a sprite, that an attribute names (a 3D model's "Mesh", a screen's "Music", a
    // "Texture"): the player has nothing to draw or play for it.
    static void warnOnReferencedResourcesWithoutFile(const std::vector<std::shared_ptr<JXModel>>& models,
                                                     const std::vector<const JXModel*>& withFile,
                                                     std::vector<std::string>& warnings);

    // One line for each font (`fonts`: the font model and its .fnt source file) whose text .fnt
    // names a page picture ("page id=0 file=...") that is not among `dataFileNames` beside the
    // font ("fonts/" and the name): the player draws none of the font's labels.
    static void warnOnFontPagesMissing(const std::vector<std::pair<const JXModel*, std::filesystem::path>>& fonts,
                                       const std::vector<std::string>& dataFileNames, std::vector<std::string>& warnings);

    // A key code (a button's "Keyboard Key", a key-button component's "Button", ...) that no key
    // gives: the player matches keys by the codes of its own table only, so such a binding never
    // fires. One line for the attribute; -1 (none) and 0 (the default) are not warned about.
    static void warnOnUnknownKeyCode(const JXModel& model, const JXBaseAttribute& attribute,
                                     std::vector<std::string>& warnings);
};
