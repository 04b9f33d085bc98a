/*
 * Keeps one handler with its target and runs a purchase as direct calls inside purchase itself.
 */
#include "JXPPurchaseBridge.h"

JXPPurchaseBridge& JXPPurchaseBridge::getInstance() {
    static JXPPurchaseBridge* instance = new JXPPurchaseBridge();  // lives until the process ends
    return *instance;
}

void JXPPurchaseBridge::setHandler(void* target,
                                   std::function<void(const std::string& productId)> handler) {
    handlerTarget_ = target;
    handler_ = std::move(handler);
}

void JXPPurchaseBridge::clearHandler(const void* target) {
    // A target that has been replaced must not drop its successor's handler, so only the
    // registered pointer clears.
    if (!target || handlerTarget_ != target) return;
    handlerTarget_ = nullptr;
    handler_ = nullptr;
}

void JXPPurchaseBridge::purchase(const std::string& productId, std::function<void()> completion) {
    completion_ = std::move(completion);
    if (handlerTarget_ && handler_) {
        // Copied: the handler may replace the registration while it grants the product.
        auto handler = handler_;
        handler(productId);
    }
    if (completion_) {
        // Copied because the completion may start another purchase, which overwrites completion_
        // during the call.
        auto done = completion_;
        done();
    }
}
