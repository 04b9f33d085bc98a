#pragma once
// The script reference a game author reads (jxpack --script-classes, kept as
// docs/script-reference.md): the global functions and every script class as the player's script
// context installs them, read back from the objects it makes, never written by hand. Makes a
// script context of its own (the script runtime too, when there is none yet) and keeps its log
// lines out of the debug output.
#include <string>

class JXScriptReference {
public:
    // The reference as Markdown: the global functions, then each script class in the order of
    // installation with whether scripts can construct it, its static functions, its properties
    // and its functions, each function with the number of arguments it declares.
    static std::string describe();
};
