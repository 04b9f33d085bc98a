#pragma once
// Analytics: services are set up only for the mobile stores, so none exists on this platform.
#include <string>
#include <utility>
#include <vector>

class JXPAnalyticsController {
public:
    static JXPAnalyticsController& getInstance();

    void init();
    // The services set up by init, each with its arguments; always empty here.
    const std::vector<std::pair<std::string, std::string>>& getServices() const { return services_; }

private:
    JXPAnalyticsController() = default;
    std::vector<std::pair<std::string, std::string>> services_;
};
