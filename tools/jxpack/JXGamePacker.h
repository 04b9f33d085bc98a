#pragma once
// The game packer: turns a game description (JSON) into the files the player reads. Models are
// made through the player's own class registry and attributes and written with their own pack
// operations, so the packer cannot drift from the reader.
//
// Description:
//   { "models": [ { "class": "JXModelSprite", "id": 2,
//                   "attributes": { "Format": "png", ... },      values by attribute name
//                   "links": { "Load": [ { "model": 7, "attribute": "Load" } ] },  output ports
//                   "children": [ 3, 4 ],
//                   "file": "art/hero.png", "plist": "art/atlas.plist",   resource files
//                   "script": "function init(){}",                 a script component's text
//                                  or a particle model's effect script
//                   "declared": [ { "name": "Speed", "className": "JXAttributeFloat" } ],
//                                  its declared attributes (descriptor records, text keys)
//                   "states": [ "Idle", "Run" ],                    a state component's states
//                   "overrides": [ { "name": "Speed", "className": "JXAttributeFloat" } ],
//                                  an entity asset's override records
//                   "event": 9,              the brain-event model a brain-event component signals
//                   "points": [ [0, 0], [100, 50] ],   a path's or a collision outline's points
//                   "oneWayCollisionVector": [0, 1],   a collision outline's one-way direction
//                   "navAttrs": { "12": "Exit" },      a screen's or 3D scene's port per event
//                                                      component id
//                   "childrenPosMap": { "12": 0.5 },   a level path's child positions along it
//                   "nodes": [ { "id": "root", "transform": [16 numbers], "children": [...] } ],
//                                                      a skeleton's node tree
//                   "keyframes": { "Position": [ { "time": 0, "value": [0, 0, 0] }, ... ] } },
//                                  an entity's key points (seconds; offsets added to
//                                  "Position", "Rotation" or "Scale")
//                 ... ],
//     "files": { "scripts/init.js": "src/init.js", ... } }        other files of the data folder
// The general settings' entry may also carry "platformSpecificValues": { "platform": { "value
// name": "text", ... }, ... }. An entry takes the keys its class writes: a misspelt key, or one
// the class does not read, is an error naming the key, the model and the keys the class accepts.
// An attribute value is the attribute's own value: a number, a boolean, a text, an array for
// points, sizes, colours and rectangles, an object for a text map, or the id of the model that
// a model-reference attribute refers to. An attribute may also be given in full, as an object of
// the keys it writes: { "value": 2, "variableValue": 0.5, "animations": [ { "state": 0,
// "animation": { "points": [[time, value], [in, out], ...], "preset": 4 } } ] } (a text map's full
// form holds its texts under "value"). The own keys ("script" to "nodes") go through
// the model's own unpack before the values, so values and links may name what they declare.
// A model that a described model makes for itself and refers to (the own collision polygon of a
// jump or a move) is packed too, under an id above the described ones.
// Resource paths are taken relative to the description's folder; a model's "file" is stored under
// the name the player derives from its class and id. Screens show sprites as frames of atlas
// sheets: every sprite with a "file" that no atlas lists and whose container is not excluded from
// atlases (its "Excluded From Atlas", or the flag of an attribute that refers to it, such as a
// mesh's texture) is also packed into a sheet of a new atlas model; the loose copy stays for the
// sprite's texture. An atlas given with its own frame list is stored as given, its picture's name
// in the list made the exported one. A sprite's "Size" and "SourceSize" that its entry leaves out
// are its picture's size (JXSpriteSizes.h). The standard shaders come with every export unless "files"
// names its own file of that name.
// A button's link port is named after the button ("Name"): its "links" are given under that
// name (under the class's default button name when another attribute carries the button's name).
// An event observer's port likewise (under "Event Observer" when the name clashes).
// A brain-event component's port bears the component's name, as does the event model it signals:
// its "links" are given on the component under that name, also when it is a physics model's child.
// A screen-flow node (a JXNode) is given an output port for a "links" name it lacks: the ports a
// 2D level leaves by ("End", "Pause", a pause button's or a screen jump's name), written so that
// the player's load makes them again (JXBaseNode::addOutputPort).
#include <cstdint>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

class JXModel;

// Every bad input of the packer: one line naming what is wrong. A pack that fails also hands over
// the warnings it had found before the error, so that the author reads them with it rather than
// only on the next run.
class JXPackError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;

    // The warnings found before the error, in the order found (JXPackedGame::warnings).
    const std::vector<std::string>& warningsBefore() const
    {
        static const std::vector<std::string> kNone;
        return warningsBefore_ ? *warningsBefore_ : kNone;
    }
    void setWarningsBefore(std::vector<std::string> warnings)
    {
        warningsBefore_ = std::make_shared<const std::vector<std::string>>(std::move(warnings));
    }

private:
    // Shared, so that copying the error (as throwing may) cannot throw.
    std::shared_ptr<const std::vector<std::string>> warningsBefore_;
};

// A packed game in memory.
struct JXPackedGame {
    // "Keys.pack" as stored (scrambled with the general settings' "User ID").
    std::string keysPack;
    // Data files by name, in the order they are stored in the archive.
    std::vector<std::pair<std::string, std::string>> dataFiles;
    // Resource files: name below the data folder, source file.
    std::vector<std::pair<std::string, std::filesystem::path>> resources;
    // Files the packer makes itself: name below the data folder, bytes. The atlas sheets and frame
    // lists of the sprites it packed, an atlas's own frame list that named its picture otherwise,
    // and the standard shaders the game does not give itself.
    std::vector<std::pair<std::string, std::string>> generatedFiles;
    // The key names by key id (line index of "Keys.pack").
    std::vector<std::string> keyNames;
    std::int32_t highestId = 0;
    // Models written to the data files, the general settings included.
    std::size_t modelCount = 0;
    // The folder the resource files were taken from (the description's folder).
    std::filesystem::path sourceFolder;
    // The general settings' "Application Name": the exported player's default file name.
    std::string applicationName;
    // What the player would accept and then play silently wrong, one line each (JXPackWarnings).
    std::vector<std::string> warnings;
};

// The class of the general settings, the one model every game has, which the player reads first.
constexpr const char* kGeneralSettingsClass = "JXModelGeneralSettings";

// "model 12 (JXModelScreen)": how every line of the packer names a model.
std::string describeModel(const JXModel& model);

// Packs a description. Uses the process-wide model store and key table, and leaves both empty.
// Raises JXPackError for every bad input, with the warnings found before it; any other failure
// under it (a library's exception) is raised as a JXPackError of the same message, with them too.
JXPackedGame packGame(const nlohmann::json& description, const std::filesystem::path& baseFolder);
// The keys an entry of the model's class takes in a description (the common ones, its resource
// files, the own keys its class writes).
std::vector<std::string> describedEntryKeys(const JXModel& model);
// Reads and packs a description file (resources relative to its folder). Every error and warning
// begins with the file's path as given and ": ", as its syntax errors do.
JXPackedGame packGameFile(const std::filesystem::path& descriptionPath);

// Raises JXPackError, naming the limit, for a password longer than the player's slot holds.
void checkArchivePassword(const std::string& password);

// Writes into a folder, beside whatever it already holds: OUTDIR/data/data.pkg (every entry AES-256 encrypted under the password; unencrypted
// when it is empty) and the resource files below OUTDIR/data/; when playerExe is not empty, copies
// the executable into OUTDIR and patches its password slot. The copy is named after the game:
// executableName, or the game's "Application Name" when that is empty, made a safe file name
// (safeExecutableName), so that each game keeps its own saved-progress folder. The executable is
// checked (a file with one password slot) before anything is written. Returns the copy's path
// (empty without playerExe). Raises JXPackError. Used by tests to write an export beside their
// fixtures; the jxpack tool writes through exportGame (JXGameExport.h), which never merges.
std::filesystem::path writePackedGame(const JXPackedGame& game, const std::filesystem::path& outFolder,
                                      const std::string& password, const std::filesystem::path& playerExe = {},
                                      const std::string& executableName = {});
// Writes "Keys.pack" and the data files as loose files into a data folder (the player's folder
// mode).
void writeLooseDataFiles(const JXPackedGame& game, const std::filesystem::path& dataFolder);
