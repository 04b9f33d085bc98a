// jxpack: packs a game description into an export the player reads (see printHelp).
#include "JXClassReference.h"
#include "JXGameExport.h"
#include "JXGamePacker.h"
#include "JXModelController.h"
#include "JXScriptReference.h"

#include <cstdio>
#include <exception>
#include <string>
#include <vector>

namespace {

// Shared by the error path on stderr and the help on stdout. fputs adds no line end, so each line
// carries its own.
const char* const kUsage = "usage: jxpack GAME.json OUTDIR [--password P] [--player EXE] [--name NAME] [--force]\n"
                           "       jxpack --classes | --describe CLASS | --script-classes\n";

// Writes to stderr and returns the exit code for a wrong command line, which main passes straight
// on. The 2 keeps such a call apart from a pack that failed, which ends with 1.
int usage()
{
    std::fputs(kUsage, stderr);
    std::fputs("       jxpack --help   for the options and the description format\n", stderr);
    return 2;
}

// Help that was asked for is a normal result: it goes to stdout, where it can be piped, and the
// run ends with 0.
int printHelp()
{
    std::fputs(kUsage, stdout);
    // The raw string is printed as it stands, so quotes and backslashes need no escapes, and fputs
    // gives a percent sign no meaning. Its first line break makes the blank line after the usage.
    // The text ends at the first closing parenthesis directly followed by a double quote, so a new
    // passage must not contain that pair.
    std::fputs(R"(
Packs the game described by GAME.json into OUTDIR: OUTDIR/data/data.pkg (the data files and
"Keys.pack"), the resource files below OUTDIR/data/, and a copy of the player beside them.

Options:
  --password P   encrypt every archive entry (AES-256) under P, at most 15 characters, and
                 write P into the copied player's password slot; without it nothing is encrypted
  --player EXE   copy the player build EXE into OUTDIR with its password slot patched
  --name NAME    the copy's file name (default: the game's "Application Name"), made a safe name;
                 each game keeps its saved progress under its own name
  --force        replace an OUTDIR that is not empty, whole (it must not hold the game's sources)
  --classes      list the model classes of the player
  --describe CLASS  list the attributes of the class (name, form, default, accepted names) and
                 the keys its entries take
  --script-classes  the script reference: the global functions and every script class with its
                 functions, their arguments and results (docs/script-reference.md)
  --help         this text

The export is built in a folder beside OUTDIR and moved into place at the end: a failure leaves
OUTDIR as it was. OUTDIR must be new or empty unless --force is given.

GAME.json (paths relative to its folder):
  { "models": [
      { "class": "JXModelGeneralSettings", "id": 1,
        "attributes": { "Application Name": "My Game", "User ID": "any text" },
        "platformSpecificValues": { "steam": { "appId": "480" } } },
      { "class": "JXModelSprite", "id": 2, "attributes": { "Format": "png" },
        "file": "art/hero.png" },
      { "class": "JXModelSpriteContainer", "id": 3, "children": [2] },
      { "class": "JXModelScreenStart", "id": 4,
        "links": { "Load": [ { "model": 5, "attribute": "Load" } ] } },
      ... ],
    "files": { "scripts/init.js": "src/init.js" } }
  class       a model class of the player (its registered name)
  id          a positive integer, unique; the player continues numbering above the highest
  attributes  values by attribute name: number, true/false, text, [x, y] for points and sizes,
              [r, g, b, a] (0-255) for colours, [x, y, w, h] for rectangles, an object of texts
              for a text map, an enumeration's name or number, or the id of the model a
              model-reference attribute refers to (jxpack --describe CLASS gives each form);
              or in full, an object of the keys the attribute writes: { "value": 2,
              "variableValue": 0.5, "animations": [ { "state": 0, "animation": { "points":
              [[time, value], [in, out], ...] } } ] }
  links       output port name -> list of { "model": id, "attribute": input port name }; on a
              screen-flow node (JXNodeScene, JXNodeUI, JXNodeUIStart) a name the node lacks makes
              that output port ("End", "Pause", a pause button's or a screen jump's "Name")
  children    ids of the model's children (a model has at most one parent)
  file, plist the resource file of a sprite, atlas (and its frame list), font, sound, mesh,
              keyframe animation or particle effect, stored under the name the player expects;
              a sprite's picture is also packed into an atlas sheet unless an atlas lists it or
              it is excluded from atlases (its container's "Excluded From Atlas", a texture);
              a mesh's file is a packed mesh ("Extension" "pack_mesh") or OBJ text ("obj"; any
              "Extension" for a mesh that only a "Collision Mesh" names); a keyframe animation's
              file is a packed animation the player's reader reads (MessagePack "nodes")
  platformSpecificValues  (general settings) platform -> value name -> text
  script, declared, states, overrides  a script component's text and declared attributes, a
              state component's states, an entity asset's overrides (read by the model itself)
  files       other files of the data folder (scripts, shaders, ...): name in data/ -> source;
              the standard shaders come with every export unless a file here has their name
Every mistake stops the pack with one line, and every warning is one line, that begins with
GAME.json as given (as its syntax errors do): an unknown class names the closest known ones, an
unknown attribute or key lists the known ones, a name that is not one of an attribute's choices
lists the accepted ones, and a value of the wrong type names the form the attribute takes.
What the player accepts but plays silently wrong is one "jxpack: warning:" line each, naming the
model and the fix, before the pack's last line (also before its error, when it fails later), and
the pack goes on: a screen's "Music" without a "Key", a landscape game
with the portrait "Design Size", a start screen whose "Load" links to no screen it opens, a 2D
unit or character its level leaves out, script components without "scripts/init.js", a
script's function the player never calls (a hook's name in another case, a touch hook not set
on component), a key
code that no key gives, a screen no link leads to, a 2D move's "Event" naming no control
(or a control button without "Action" "kInputControllerActionButton"), a
sprite without "file" that no atlas lists, a font's page picture left out of the export, two
2D levels of one "Key", a 2D level's HUD the player never shows (its node's "UI" linked to
a screen rather than to a JXNodeUI, or the UI node's screen without a "Key"), an unlocker
that opens nothing (its "Object" names no lock button or character, or it lies on a level
section), a sound button whose "Action" mutes nothing, a
button's "kBackToButton" (it does nothing here), a
label whose "Font" is no font model's id, a 2D path of "kAssets" whose "Object Asset" names
no asset, a placed power-up's asset whose "Appearance Chance" is left 0 (one time in a
hundred), two models of one "Name" where the player takes the first of that name and a script
looks it up (3D assets a script creates, components of one entity or scene, meshes, a 3D
model's textures), a 3D body or sensor without a shape (no "Collision Shape", or a mesh or hull shape without its "Collision Mesh"), a
physics component whose "Object Type" is left empty (a static body to the player), a joint that
joins nothing (its "Type" or hinge axis missing, an end missing or without a body), a UI-button
component that no control button presses, an event component whose "Menu Jump" opens nothing, an
entity's override that the player changes nothing by (not made, named other than "jx_" +
component id + "_" + attribute, or of what a mesh component reads from itself), a played
keyframe-animation component that plays nothing (no "Animation", its "Self" linked to no
sub-scene component's "Animation", or to one without a "Scene"), a screen's picture from a
sprite container kept out of the atlases (its "Excluded From Atlas", or a texture that uses it), a
3D scene without a camera (the player's default view), a 3D scene without a sun or other light
that shades its ground or a mesh by the lights (drawn black), a component script held by a UI
screen (which runs no components), a component script that does not compile or has a "}" closing
no "{" of its own (by its line), a lit OBJ mesh whose faces name no normals, a mesh or sound
without "file" or a sprite container without a sprite that a model names, a colour given as
fractions of 1.
A sprite's "Size" and "SourceSize" left out are the size of its picture in pixels.
)",
               stdout);
    return 0;
}

void printWarnings(const std::vector<std::string>& warnings)
{
    for (const std::string& warning : warnings) {
        // The text is passed as an argument and not as the format, so a percent sign in a model's
        // name is printed unchanged. Warnings use stderr, which keeps them out of a redirected
        // stdout.
        std::fprintf(stderr, "jxpack: warning: %s\n", warning.c_str());
    }
}

}  // namespace

// Reads the arguments from left to right, answers the options that only print something at once,
// and otherwise packs the game and exports it. The exit code is 0 for success, 1 for a failure
// while working and 2 for a wrong command line.
int main(int argc, char** argv)
{
    std::vector<std::string> positional;
    JXExportOptions options;
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        // Works at any position the loop reaches, even after a game and a folder. An earlier
        // mistake ends the run first, and in "--password --help" the second word is taken as the
        // password.
        if (argument == "--help" || argument == "-h") {
            return printHelp();
        }
        // An argc of 2 means the option stands alone. Next to other arguments it fails this test,
        // falls through to the check for a leading "--" and ends in the usage text.
        if (argument == "--classes" && argc == 2) {
            for (const std::string& name : JXClassReference::classNames()) {
                std::printf("%s\n", name.c_str());
            }
            return 0;
        }
        if (argument == "--script-classes" && argc == 2) {
            try {
                // describe() returns its whole text before fputs starts, so an exception from it
                // leaves stdout empty and only the error line appears.
                std::fputs(JXScriptReference::describe().c_str(), stdout);
            } catch (const std::exception& error) {
                std::fprintf(stderr, "jxpack: %s\n", error.what());
                return 1;
            }
            return 0;
        }
        // An argc of 3 is the program, the option and one class name; with the name left out, the
        // argument falls through to the usage text.
        if (argument == "--describe" && argc == 3) {
            try {
                std::fputs(JXClassReference::describeClass(argv[2]).c_str(), stdout);
            } catch (const std::exception& error) {
                std::fprintf(stderr, "jxpack: %s\n", error.what());
                return 1;
            }
            return 0;
        }
        if (argument == "--force") {
            options.replace = true;
        } else if (argument == "--password" || argument == "--player" || argument == "--name") {
            // The option needs a word after it. In "jxpack game.json out --name" argc is 4 and i
            // is 3, so i + 1 reaches argc and the usage is shown instead of reading past the
            // arguments.
            if (i + 1 >= argc) {
                return usage();
            }
            // Moving i on consumes the value, so the loop does not take it for a positional
            // argument. The value is accepted as it is, even with a leading "--", and when an
            // option is repeated the last value wins.
            const std::string value = argv[++i];
            if (argument == "--password") {
                options.password = value;
            } else if (argument == "--player") {
                options.playerExe = value;
            } else {
                // Of the three options that enter this branch only --name is left here. A new
                // option with a value needs its own test above, or it would overwrite the file
                // name.
                options.executableName = value;
            }
        } else if (argument.rfind("--", 0) == 0) {
            return usage();
        } else {
            positional.push_back(argument);
        }
    }
    // Exactly two are needed, the game description first and the output folder second. Options may
    // stand before, between or after them.
    if (positional.size() != 2) {
        return usage();
    }
    // The warnings come before the line that ends the pack, its summary or its error, whichever:
    // the last line says whether there is an export, and a failed pack still shows what else the
    // author has to mend.
    std::vector<std::string> warnings;
    try {
        // Comes first so that a password it refuses ends the run before the game is read or the
        // export begins.
        checkArchivePassword(options.password);
        const JXPackedGame game = packGameFile(positional[0]);
        // Copied out at once, because game belongs to the try block and is destroyed before a
        // handler runs. Without the copy, a failure in exportGame would lose the warnings of the
        // pack.
        warnings = game.warnings;
        const JXExportResult result = exportGame(game, positional[1], options);
        // Waits until exportGame has returned. If that call throws, this line is not reached and
        // the handler prints the warnings instead.
        printWarnings(warnings);
        // describeExport is told only whether a password was set, not the password itself.
        std::printf("jxpack: %s\n", describeExport(game, result, !options.password.empty()).c_str());
    } catch (const JXPackError& error) {
        // When packGameFile itself throws, the copy above was not made and warnings is still
        // empty, so the ones the error carries are printed. When the export fails after a pack
        // with, say, three warnings, those three are printed.
        printWarnings(warnings.empty() ? error.warningsBefore() : warnings);
        std::fprintf(stderr, "jxpack: %s\n", error.what());
        return 1;
    } catch (const std::exception& error) {
        // Other errors carry no warnings of their own, so this prints what was copied before the
        // failure, and nothing if the pack had not finished.
        printWarnings(warnings);
        std::fprintf(stderr, "jxpack: %s\n", error.what());
        return 1;
    }
    return 0;
}
