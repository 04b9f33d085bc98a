#pragma once
// Where a component script's top level may return: the lines of the returns in the script's own
// text that are outside any function of it, read from the engine's syntax tree of the source the
// player compiles (JXScriptContext::componentScriptSource). The engine does not say which return
// ended a run; when the script has one such return, that is it. The tree is made in a global of
// its own, which no game script sees, on the first call. Main thread only.
#include <js/RootingAPI.h>
#include <js/TypeDecls.h>

#include <memory>
#include <string>
#include <vector>

class JXScriptTopLevelReturns {
public:
    explicit JXScriptTopLevelReturns(JSContext* cx);
    ~JXScriptTopLevelReturns();
    JXScriptTopLevelReturns(const JXScriptTopLevelReturns&) = delete;
    JXScriptTopLevelReturns& operator=(const JXScriptTopLevelReturns&) = delete;

    // The lines, in order and each once, of the returns directly in the wrapper function's body
    // (in its blocks, branches, loops and try statements, not in a function the script defines)
    // up to the script's last line: the wrapper's own return after it is none of them. Empty
    // when the source does not parse or the engine fails.
    std::vector<unsigned> lines(const std::string& source, unsigned lastScriptLine);

private:
    // Whether the global and the walker are made, making them on the first call.
    bool ready();

    JSContext* m_cx;
    std::unique_ptr<JS::PersistentRootedObject> m_global;
    std::unique_ptr<JS::PersistentRootedValue> m_walker;
    bool m_failed = false;
};
