// libFuzzer driver of the "game_data_loader" target (tests/fuzz/fixtures/JXGameDataLoaderFuzz.h);
// scripts/fuzz runs it.
#include "fuzz/fixtures/JXFuzzDriver.h"
#include "fuzz/fixtures/JXGameDataLoaderFuzz.h"

namespace {
JXFuzzTarget makeTarget() { return gameDataLoaderFuzzTarget(JX_FUZZ_FIXTURE_DIR); }
}  // namespace

JX_FUZZ_DRIVER(makeTarget)
