// The engine's background threads start with its first background work, not with the engine.
#include "fixtures/ScriptTestSupport.h"

#include "JXScriptHelperThreads.h"

#include <cstdlib>

class JXScriptHelperThreadsTest : public ScriptTest {};

// In a fresh process (another test may already have made garbage): the engine and a script
// context exist without a helper thread; a collection after much garbage starts some; and the
// process still ends with status 0: the engine's shutdown waits for the work it handed over,
// then the exit step stops the threads.
TEST_F(JXScriptHelperThreadsTest, StartWithTheFirstBackgroundWorkAndStopAtExit)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            context();
            const int before = JXScriptHelperThreads::startedThreadCount();
            context().evaluate("var junk = [];"
                               "for (var i = 0; i < 200000; ++i) junk.push({index: i, text: 'item ' + i});"
                               "junk = null;");
            JS_GC(JXScriptRuntime::getInstance()->getRuntime());
            const int after = JXScriptHelperThreads::startedThreadCount();
            dropContext();
            std::exit((before == 0 ? 0 : 1) | (after > 0 ? 0 : 2));
        },
        testing::ExitedWithCode(0), "");
}
