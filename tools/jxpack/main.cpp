// jxpack GAME.json OUTDIR [--password P] [--player EXE] [--name NAME]: packs a game description
// into the files the player reads (OUTDIR/data/data.pkg and the resource files below OUTDIR/data/),
// and copies the player beside them with its password slot patched, named NAME or else after the
// game's "Application Name" (as a safe file name).
#include "JXGamePacker.h"

#include <cstdio>
#include <exception>
#include <string>
#include <vector>

namespace {

int usage()
{
    std::fprintf(stderr, "usage: jxpack GAME.json OUTDIR [--password P] [--player EXE] [--name NAME]\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv)
{
    std::vector<std::string> positional;
    std::string password;
    std::string player;
    std::string name;
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        if (argument == "--password" || argument == "--player" || argument == "--name") {
            if (i + 1 >= argc) {
                return usage();
            }
            std::string& value = argument == "--password" ? password : argument == "--player" ? player : name;
            value = argv[++i];
        } else if (argument.rfind("--", 0) == 0) {
            return usage();
        } else {
            positional.push_back(argument);
        }
    }
    if (positional.size() != 2) {
        return usage();
    }
    try {
        const JXPackedGame game = packGameFile(positional[0]);
        writePackedGame(game, positional[1], password, player, name);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "jxpack: %s\n", error.what());
        return 1;
    }
    return 0;
}
