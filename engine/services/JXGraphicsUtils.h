#pragma once
// Small graphics helpers shared by the render passes.

// Whether the GL driver in use can sample shadow maps with filtering (percentage-closer). Asked
// of the current GL context once, then cached for the process; main thread only.
bool supportsPcfShadows();

// The rule behind supportsPcfShadows, for the vendor and renderer texts of a driver (null reads as
// empty): only an Intel vendor with an "NVS 3100M" renderer, compared without case, lacks it.
bool pcfShadowsSupportedBy(const char* vendor, const char* renderer);
