#pragma once
// The engine's parser of syntax trees (Reflect.parse), asked in a global of its own that no game
// script sees and that goes with the call. It parses a script as the compiler does, with one
// difference that matters to error lines: a } that closes no { at a script's top level is named
// on its own line ("unexpected garbage after script, starting with '}'"), where the compiler
// names the token before it. Each call makes its global: for failure paths, not for every script.
// Main thread only.
#include <js/TypeDecls.h>

#include <optional>
#include <string>
#include <string_view>

class JXScriptSyntaxTree {
public:
    struct Error {
        unsigned number = 0;  // the engine's error number (JSErrNum)
        unsigned line = 0;    // from 1
        std::string message;  // as the player's error lines give it (8-bit)
    };
    // The syntax error the parser finds in the text; nothing when the text parses or the engine
    // fails. Leaves no exception pending; one pending before the call is an error.
    static std::optional<Error> parseError(JSContext* cx, std::u16string_view text);
};
