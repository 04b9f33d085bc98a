#include "JXGraphicsUtils.h"

#include <GL/gl.h>

#include <cctype>
#include <string>

namespace {

std::string lowerCase(const char* text) {
    std::string lower = text ? text : "";
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return lower;
}

// 0 until asked, then 1 (supported) or -1 (not supported).
int pcfShadowSupport = 0;

}  // namespace

bool pcfShadowsSupportedBy(const char* vendor, const char* renderer) {
    const bool intel = lowerCase(vendor).find("intel") != std::string::npos;
    const bool nvs3100m = lowerCase(renderer).find("nvs 3100m") != std::string::npos;
    return !(intel && nvs3100m);
}

bool supportsPcfShadows() {
    if (pcfShadowSupport == 0) {
        // Without a current context glGetString gives null, which reads as an unknown driver.
        const auto* vendor = reinterpret_cast<const char*>(glGetString(GL_VENDOR));
        const auto* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
        pcfShadowSupport = pcfShadowsSupportedBy(vendor, renderer) ? 1 : -1;
    }
    return pcfShadowSupport > 0;
}
