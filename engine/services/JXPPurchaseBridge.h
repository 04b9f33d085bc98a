#pragma once
// In-app purchases. No store exists on this platform: a purchase completes at once as
// successful, so the caller's handler grants the product before purchase returns.
#include <functional>
#include <string>

class JXPPurchaseBridge {
public:
    static JXPPurchaseBridge& getInstance();

    // Replaces the previous handler. The target must outlive its registration or be replaced
    // before it dies.
    template <typename Target>
    void setHandler(Target* target, void (Target::*handler)(const std::string& productId)) {
        std::function<void(const std::string&)> call;
        if (target && handler) {
            call = [target, handler](const std::string& productId) { (target->*handler)(productId); };
        }
        setHandler(target, std::move(call));
    }
    void setHandler(void* target, std::function<void(const std::string& productId)> handler);
    // Drops the handler when target is the registered one: a target calls it before it dies, so
    // that a later purchase never reaches it.
    void clearHandler(const void* target);

    // Stores the completion; calls the handler (when target and handler are set) with the
    // product id, then the completion when it is not empty.
    void purchase(const std::string& productId, std::function<void()> completion);
    // Asks the store to restore earlier purchases: there is no store here, so nothing happens.
    void restorePurchases() {}

private:
    JXPPurchaseBridge() = default;

    void* handlerTarget_ = nullptr;
    std::function<void(const std::string&)> handler_;
    std::function<void()> completion_;
};
