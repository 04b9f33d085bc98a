// The engine is initialised once per process: the environment makes the runtime before the first
// test; it is shut down by its own exit step when the process ends.
#include "JXScriptRuntime.h"

#include <gtest/gtest.h>

namespace {

class ScriptEnvironment : public ::testing::Environment {
public:
    void SetUp() override { JXScriptRuntime::getInstance(); }
};

[[maybe_unused]] ::testing::Environment* const kEnvironment =
    ::testing::AddGlobalTestEnvironment(new ScriptEnvironment);

}  // namespace
