// libFuzzer driver of the "bitmap_font" target (tests/fuzz/fixtures/JXGraphicsFuzz.h); scripts/fuzz runs it.
#include "fuzz/fixtures/JXFuzzDriver.h"
#include "fuzz/fixtures/JXGraphicsFuzz.h"

JX_FUZZ_DRIVER(bitmapFontFuzzTarget)
