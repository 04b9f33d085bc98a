#include "menu/MenuItem.h"

namespace fw {

MenuItem* MenuItem::create() { return create(ccMenuCallback()); }

MenuItem* MenuItem::create(const ccMenuCallback& callback) {
    auto* item = new MenuItem();
    if (!item->initWithCallback(callback)) {
        delete item;
        return nullptr;
    }
    item->autorelease();
    return item;
}

bool MenuItem::initWithCallback(const ccMenuCallback& callback) {
    setAnchorPoint(Vec2(0.5f, 0.5f));
    _callback = callback;
    _enabled = true;
    _selected = false;
    return true;
}

Rect MenuItem::rect() const {
    return Rect(_position.x - _contentSize.width * _anchorPoint.x, _position.y - _contentSize.height * _anchorPoint.y,
                _contentSize.width, _contentSize.height);
}

void MenuItem::activate() {
    if (!_enabled || !_callback) return;
    // The callback may replace itself or drop the last reference to this item (a screen switch):
    // it runs from a copy while the item holds itself.
    const ccMenuCallback callback = _callback;
    retain();
    callback(this);
    release();
}

void MenuItem::selected() { _selected = true; }

void MenuItem::unselected() { _selected = false; }

void MenuItem::setTarget(Ref* target, SEL_MenuHandler selector) {
    if (!target || !selector) {
        _callback = nullptr;
        return;
    }
    _callback = [target, selector](Ref* sender) { (target->*selector)(sender); };
}

}  // namespace fw
