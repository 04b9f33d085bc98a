#pragma once
// The file name of an exported player. The player keeps its saved progress in a folder named
// after its own executable, so every game must be exported under a name of its own.
#include <string>

// The name made a safe file name: letters, digits, ".", "-", "_" and the characters of UTF-8
// text beyond ASCII stay; every other byte (a space, "/", a control character, ...) becomes "_";
// leading "." and "-" are dropped (no hidden file, no option look-alike); at most 64 bytes, cut
// at a character boundary. A name left without any letter or digit gives "jxplayer".
std::string safeExecutableName(const std::string& name);
