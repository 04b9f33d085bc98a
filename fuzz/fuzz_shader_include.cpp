// libFuzzer driver of the "shader_include" target (tests/fuzz/fixtures/JXShaderIncludeFuzz.h); scripts/fuzz runs it.
#include "fuzz/fixtures/JXFuzzDriver.h"
#include "fuzz/fixtures/JXShaderIncludeFuzz.h"

JX_FUZZ_DRIVER(shaderIncludeFuzzTarget)
