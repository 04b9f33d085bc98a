// libFuzzer driver of the "atlas_plist" target (tests/fuzz/fixtures/JXGraphicsFuzz.h); scripts/fuzz runs it.
#include "fuzz/fixtures/JXFuzzDriver.h"
#include "fuzz/fixtures/JXGraphicsFuzz.h"

JX_FUZZ_DRIVER(atlasPlistFuzzTarget)
