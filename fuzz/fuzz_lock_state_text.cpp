// libFuzzer driver of the "lock_state_text" target (tests/fuzz/fixtures/JXSaveTextFuzz.h); scripts/fuzz runs it.
#include "fuzz/fixtures/JXFuzzDriver.h"
#include "fuzz/fixtures/JXSaveTextFuzz.h"

JX_FUZZ_DRIVER(lockStateTextFuzzTarget)
