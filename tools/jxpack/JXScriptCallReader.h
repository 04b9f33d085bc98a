#pragma once
// The method calls a game's script makes, read by the script engine's own parser (Reflect.parse)
// rather than from its text: a call written in a comment, in a string or in a template literal's
// text is no call, while one inside a template literal's "${...}" is. jxpack reads from them the
// names a script looks models up by (scene.create("crate")). A name bound once to a method with its
// own object (var make = scene.create.bind(scene); make("crate")) calls it as well; a method taken
// off its object (var make = scene.create) is called on nothing, and the player looks nothing up.
// It also reads where a component script defines the functions the player may call as its hooks.
//
// Makes a global object of its own on the player's script engine (the script runtime too, when
// there is none yet) on the first read, and drops it with the reader. Main thread only, as the
// script runtime is.
#include <js/TypeDecls.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class JXScriptCallReader {
public:
    // One call "object.method(first, ...)", also written object["method"](...) or with "?.", or
    // "name(first)" of a name bound to the method with its object, given a string literal.
    struct Call {
        enum class Argument { kNone, kText, kOther };
        std::string method;
        // The name the method is called on ("scene"); empty when it is called on anything else
        // (entity.components()[0].animation()).
        std::string object;
        // The first argument: none, a string literal (its text in `text`), or anything else (a
        // variable, a sum of texts, a template literal with a substitution).
        Argument argument = Argument::kNone;
        std::string text;
    };

    // A reader of the calls of the methods of these names.
    explicit JXScriptCallReader(std::vector<std::string> methods);
    ~JXScriptCallReader();
    JXScriptCallReader(const JXScriptCallReader&) = delete;
    JXScriptCallReader& operator=(const JXScriptCallReader&) = delete;

    // The calls of those methods anywhere in the source, which is parsed as the player compiles a
    // script: each byte one character, a string literal's text given back as bytes. Nothing when
    // the source does not parse (the player runs none of such a script) or when the script engine
    // cannot be had; the engine's warnings on the source are not logged.
    std::optional<std::vector<Call>> read(std::string_view source);

    // A function a component script defines for the player to call, or may mean to.
    struct Definition {
        enum class Kind {
            kDeclared,  // "function name() {...}" directly in the body of the function `within`
            kOnComponent  // "component.name = ..." anywhere in the source
        };
        Kind kind = Kind::kDeclared;
        std::string name;
        // In the source, from 1.
        unsigned line = 0;
    };
    // The definitions in the source, in its order: the functions declared directly in the body of
    // the function named `within` at the source's top (the player's wrapper of a component script),
    // and every assignment to a property of `component`. Nothing when the source does not parse.
    // withinEnd, when given, takes the line of the brace that closes `within` (0 without it).
    std::optional<std::vector<Definition>> readDefinitions(std::string_view source, std::string_view within,
                                                           unsigned* withinEnd = nullptr);

    // The syntax error that keeps the engine from compiling the source: its line (from 1) and the
    // engine's message. Nothing when the source parses or the script engine cannot be had.
    struct SyntaxError {
        unsigned line = 0;
        std::string message;
    };
    std::optional<SyntaxError> syntaxError(std::string_view source);

private:
    struct Engine;

    // Whether the engine's objects are made, making them on the first call.
    bool ready();
    // The walker's result for these two texts: an array of strings, or null (nothing pending).
    bool walk(JS::HandleValue walker, std::string_view first, JS::HandleValue second, JS::MutableHandleObject found);
    // The string at index of found, "" for another value.
    std::string element(JS::HandleObject found, std::uint32_t index);

    std::vector<std::string> m_methods;
    std::unique_ptr<Engine> m_engine;
    bool m_engineFailed = false;
};
