/*
 * Builds a menu item from image nodes and switches which of them is visible. Creation ends in the
 * four-argument create, whose init resets the callback and flags and then fills the three slots
 * through the setters. Each setter relies on replaceImage to keep the slots and the child list in
 * step, then recomputes visibility from the enabled flag. The selected() and unselected() calls
 * change visibility directly, without going through that recomputation.
 */
#include "menu/MenuItemSprite.h"

#include "os/DebugOutput.h"

namespace fw {

MenuItemSprite* MenuItemSprite::create(Node* normalSprite, Node* selectedSprite, Node* disabledSprite) {
    return create(normalSprite, selectedSprite, disabledSprite, ccMenuCallback());
}

MenuItemSprite* MenuItemSprite::create(Node* normalSprite, Node* selectedSprite, const ccMenuCallback& callback) {
    return create(normalSprite, selectedSprite, nullptr, callback);
}

MenuItemSprite* MenuItemSprite::create(Node* normalSprite, Node* selectedSprite, Node* disabledSprite,
                                       const ccMenuCallback& callback) {
    auto* item = new MenuItemSprite();
    if (!item->initWithNormalSprite(normalSprite, selectedSprite, disabledSprite, callback)) {
        delete item;
        return nullptr;
    }
    item->autorelease();
    return item;
}

bool MenuItemSprite::initWithNormalSprite(Node* normalSprite, Node* selectedSprite, Node* disabledSprite,
                                          const ccMenuCallback& callback) {
    // Held while they move between slots: an image may be the old one of another slot, which
    // replacing removes.
    Node* images[] = {normalSprite, selectedSprite, disabledSprite};
    // With A normal and B selected, passing B and A swaps them: setNormalImage(B) removes A, which
    // no slot holds any more, and setSelectedImage(A) adds it again. Without this hold A could be
    // destroyed in between.
    for (Node* image : images) safeRetain(image);
    // Comes before the setters because it sets _enabled to true, which they read when they choose
    // the visible image.
    initWithCallback(callback);
    setNormalImage(normalSprite);
    setSelectedImage(selectedSprite);
    setDisabledImage(disabledSprite);
    for (Node*& image : images) safeRelease(image);
    if (_normalImage) setContentSize(_normalImage->getContentSize());
    setCascadeColorEnabled(true);
    setCascadeOpacityEnabled(true);
    return true;
}

bool MenuItemSprite::initWithNormalSprite(Node* normalSprite, Node* selectedSprite, Node* disabledSprite,
                                          Ref* target, SEL_MenuHandler selector) {
    if (!initWithNormalSprite(normalSprite, selectedSprite, disabledSprite, ccMenuCallback())) return false;
    setTarget(target, selector);
    return true;
}

bool MenuItemSprite::replaceImage(Node** slot, Node* image) {
    // An unchanged image counts as success, so setNormalImage with the same node still takes over
    // its current content size.
    if (image == *slot) return true;
    // Checked before anything changes, so a refused image leaves the slot and its old image as
    // they were.
    if (image && image->getParent() && image->getParent() != this) {
        outputDebugLine("[MenuItemSprite] image refused: it already has another parent");
        return false;
    }
    if (image) {
        // An image that already fills another slot is a child already and must not be added twice.
        if (!image->getParent()) addChild(image);
        image->setAnchorPoint(Vec2(0.0f, 0.0f));
        image->setPosition(Vec2(0.0f, 0.0f));
    }
    // The old image may still fill another slot (images swapped roles): then it stays a child.
    Node* old = *slot;
    *slot = image;
    // Runs after the slot is overwritten; otherwise old would still match its own slot and never
    // be removed.
    if (old && old != _normalImage && old != _selectedImage && old != _disabledImage) removeChild(old, true);
    return true;
}

void MenuItemSprite::setNormalImage(Node* image) {
    if (!replaceImage(&_normalImage, image)) return;
    if (_normalImage) setContentSize(_normalImage->getContentSize());
    updateImagesVisibility();
}

void MenuItemSprite::setSelectedImage(Node* image) {
    if (replaceImage(&_selectedImage, image)) updateImagesVisibility();
}

void MenuItemSprite::setDisabledImage(Node* image) {
    if (replaceImage(&_disabledImage, image)) updateImagesVisibility();
}

void MenuItemSprite::updateImagesVisibility() {
    const bool showDisabled = !_enabled && _disabledImage;
    if (_normalImage) _normalImage->setVisible(!showDisabled);
    // One node may serve as both normal and selected image; hiding it here would undo the line
    // above.
    if (_selectedImage && _selectedImage != _normalImage) _selectedImage->setVisible(false);
    if (_disabledImage) _disabledImage->setVisible(showDisabled);
}

void MenuItemSprite::selected() {
    MenuItem::selected();
    if (!_normalImage) return;
    if (_disabledImage) _disabledImage->setVisible(false);
    if (_selectedImage) {
        // Hidden before the selected image is shown, so a node shared by both slots ends up
        // visible.
        _normalImage->setVisible(false);
        _selectedImage->setVisible(true);
    } else {
        _normalImage->setVisible(true);
    }
}

void MenuItemSprite::unselected() {
    MenuItem::unselected();
    if (!_normalImage) return;
    _normalImage->setVisible(true);
    if (_selectedImage) _selectedImage->setVisible(false);
    if (_disabledImage) _disabledImage->setVisible(false);
}

void MenuItemSprite::setEnabled(bool enabled) {
    if (_enabled == enabled) return;
    MenuItem::setEnabled(enabled);
    updateImagesVisibility();
}

}  // namespace fw
