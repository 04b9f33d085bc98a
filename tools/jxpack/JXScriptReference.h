#pragma once
// The script reference a game author reads (jxpack --script-classes, kept as
// docs/script-reference.md): the global functions and every script class as the player's script
// context installs them, read back from the objects it makes, each function with the description
// its class keeps beside its table of functions (JXScriptFunctionDescription). Makes a script
// context of its own (the script runtime too, when there is none yet) and keeps its log lines
// out of the debug output.
#include "JXScriptClass.h"

#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

class JXScriptReference {
public:
    // The reference as Markdown: the global functions, then each script class in the order of
    // installation with how scripts get its objects, its static functions, its properties and
    // its functions, each function with its arguments and its result.
    static std::string describe();

    // Where the descriptions and what the context installs disagree, one line each ("Entity.
    // setWorldPosition: declares 0 arguments, its description requires 3"): a function, static
    // function or property without exactly one description, a description of nothing installed,
    // a declared argument count other than the description's required one, a parameter list
    // that does not read. Empty when they agree.
    static std::vector<std::string> problems();

    // The same for one table: the functions installed (name and declared argument count, in
    // order) against the table's descriptions; owner ("Entity.prototype.") is put before each
    // name.
    static std::vector<std::string> tableProblems(const std::string& owner,
                                                  const std::vector<std::pair<std::string, unsigned>>& functions,
                                                  std::span<const JXScriptFunctionDescription> descriptions);

    // The arguments a parameter list requires (JXScriptFunctionDescription): the names outside
    // brackets of its shortest form.
    static unsigned requiredArguments(std::string_view parameters);
    // Whether one form of the parameter list takes count arguments.
    static bool takesArguments(std::string_view parameters, unsigned count);
};
