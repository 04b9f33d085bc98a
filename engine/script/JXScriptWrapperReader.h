#pragma once
// What the engine's syntax tree of a component script's wrapped source tells of the wrapper
// function (JXScriptContext::componentScriptSource): where the script's top level may return, and
// on which line a brace of the script closes the wrapper. The engine says neither as it compiles or
// runs the script. The tree is made in a global of its own, which no game script sees, on the
// first call. Main thread only.
#include <js/RootingAPI.h>
#include <js/TypeDecls.h>

#include <memory>
#include <string>
#include <vector>

class JXScriptWrapperReader {
public:
    explicit JXScriptWrapperReader(JSContext* cx);
    ~JXScriptWrapperReader();
    JXScriptWrapperReader(const JXScriptWrapperReader&) = delete;
    JXScriptWrapperReader& operator=(const JXScriptWrapperReader&) = delete;

    // The lines, in order and each once, of the returns directly in the wrapper function's body
    // (in its blocks, branches, loops and try statements, not in a function the script defines)
    // up to the script's last line: the wrapper's own return after it is none of them. Empty
    // when the source does not parse or the engine fails. The engine does not say which return
    // ended a run; when the script has one such return, that is it.
    std::vector<unsigned> topLevelReturnLines(const std::string& source, unsigned lastScriptLine);
    // The line of the brace that closes the wrapper function: in a source that parses without the
    // text after the script (JXScriptContext::componentScriptOpenSource), or with it on a line up
    // to the script's last, a brace of the script that closes none of its own; 0 when the source
    // does not parse or the engine fails.
    unsigned wrapperEndLine(const std::string& source);

private:
    // Whether the global and the walker are made, making them on the first call.
    bool ready();
    // The walker's text for the source and the line (see kWrapperWalker); empty when it fails.
    std::string walk(const std::string& source, unsigned lastScriptLine, bool endLine);

    JSContext* m_cx;
    std::unique_ptr<JS::PersistentRootedObject> m_global;
    std::unique_ptr<JS::PersistentRootedValue> m_walker;
    bool m_failed = false;
};
