// libFuzzer driver of the "saved_settings" target (tests/fuzz/fixtures/JXSavedSettingsFuzz.h); scripts/fuzz runs it.
#include "fuzz/fixtures/JXFuzzDriver.h"
#include "fuzz/fixtures/JXSavedSettingsFuzz.h"

JX_FUZZ_DRIVER(savedSettingsFuzzTarget)
