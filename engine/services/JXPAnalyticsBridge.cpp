#include "JXPAnalyticsBridge.h"

JXPAnalyticsBridge& JXPAnalyticsBridge::getInstance() {
    static JXPAnalyticsBridge* instance = new JXPAnalyticsBridge();  // lives until the process ends
    return *instance;
}
