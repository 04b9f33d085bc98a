// The runtime singleton, its creation failure, the registry, and the process exit.
#include "fixtures/ScriptTestSupport.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <stdexcept>

extern char** environ;

TEST(JXScriptRuntime, GetInstanceGivesOneObjectWithOneEngineContext)
{
    JXScriptRuntime* runtime = JXScriptRuntime::getInstance();
    ASSERT_NE(runtime, nullptr);
    EXPECT_EQ(JXScriptRuntime::getInstance(), runtime);
    EXPECT_NE(runtime->getRuntime(), nullptr);
    EXPECT_EQ(JXScriptRuntime::getEngineInitCountForTesting(), 1);
}

TEST(JXScriptRuntime, FailedCreationThrowsAndTheNextCallRetriesWithoutASecondInit)
{
    JXScriptRuntime::destroyInstanceForTesting();
    JXScriptRuntime::failNextCreationForTesting();
    try {
        JXScriptRuntime::getInstance();
        ADD_FAILURE() << "no exception";
    } catch (const std::runtime_error& error) {
        EXPECT_STREQ(error.what(), "JXScriptRuntime - unable to create JS runtime");
    }
    JXScriptRuntime* runtime = JXScriptRuntime::getInstance();
    ASSERT_NE(runtime, nullptr);
    EXPECT_NE(runtime->getRuntime(), nullptr);
    EXPECT_EQ(JXScriptRuntime::getEngineInitCountForTesting(), 1);
}

class JXScriptRuntimeRegistry : public ScriptTest {};

TEST_F(JXScriptRuntimeRegistry, FindRegisterAndUnregister)
{
    JXScriptRuntime* runtime = JXScriptRuntime::getInstance();
    int notAContext = 0;
    EXPECT_EQ(runtime->findContext(reinterpret_cast<JSContext*>(&notAContext)), nullptr);

    // init registers the context; a second one on the same engine context keeps the first entry.
    JXBaseScriptContext& first = context();
    EXPECT_EQ(runtime->findContext(first.getJsContext()), &first);
    {
        TestScriptContext second(&hookLines);
        EXPECT_EQ(runtime->findContext(first.getJsContext()), &first);
    }
    EXPECT_EQ(runtime->findContext(first.getJsContext()), &first) << "the second context's end keeps the first entry";

    JSContext* engineContext = first.getJsContext();
    runtime->unregisterContext(&first);
    EXPECT_EQ(runtime->findContext(engineContext), nullptr);
    runtime->registerContext(&first);
    dropContext();
    EXPECT_EQ(runtime->findContext(engineContext), nullptr) << "the destructor unregisters";
}

// A process that holds the runtime when main returns ends with status 0: the exit step destroys
// the engine context and shuts the engine down before the engine's own static destructors run.
TEST(JXScriptRuntimeExit, ProcessHoldingTheRuntimeExitsWithStatusZero)
{
    std::string filter = "--gtest_filter=JXScriptRuntime.GetInstanceGivesOneObjectWithOneEngineContext";
    std::string self = "/proc/self/exe";
    char* argv[] = {self.data(), filter.data(), nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    pid_t child = 0;
    ASSERT_EQ(posix_spawn(&child, self.c_str(), &actions, nullptr, argv, environ), 0);
    posix_spawn_file_actions_destroy(&actions);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
    EXPECT_EQ(WEXITSTATUS(status), 0);
}
