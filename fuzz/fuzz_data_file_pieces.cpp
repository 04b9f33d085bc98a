// libFuzzer driver of the "data_file_pieces" target (tests/fuzz/fixtures/JXDataFilePiecesFuzz.h);
// scripts/fuzz runs it.
#include "fuzz/fixtures/JXDataFilePiecesFuzz.h"
#include "fuzz/fixtures/JXFuzzDriver.h"

namespace {
JXFuzzTarget makeTarget() { return dataFilePiecesFuzzTarget(JX_FUZZ_FIXTURE_DIR); }
}  // namespace

JX_FUZZ_DRIVER(makeTarget)
