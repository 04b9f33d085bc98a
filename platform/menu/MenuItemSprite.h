#pragma once
// A menu item drawn by up to three image nodes: normal, selected and disabled. The images are
// children at (0, 0) with anchor (0, 0); the item's content size is the normal image's. The
// selected image (else the normal one) shows while the item is selected, the disabled image (else
// the normal one) while it is disabled. initWithNormalSprite may be called again to swap images;
// a null selected or disabled image removes the old one. Colour and opacity cascade to the images.
#include "menu/MenuItem.h"

namespace fw {

class MenuItemSprite : public MenuItem {
public:
    static MenuItemSprite* create(Node* normalSprite, Node* selectedSprite, Node* disabledSprite = nullptr);
    static MenuItemSprite* create(Node* normalSprite, Node* selectedSprite, const ccMenuCallback& callback);
    static MenuItemSprite* create(Node* normalSprite, Node* selectedSprite, Node* disabledSprite,
                                  const ccMenuCallback& callback);

    bool initWithNormalSprite(Node* normalSprite, Node* selectedSprite, Node* disabledSprite,
                              const ccMenuCallback& callback);
    bool initWithNormalSprite(Node* normalSprite, Node* selectedSprite, Node* disabledSprite, Ref* target,
                              SEL_MenuHandler selector);

    Node* getNormalImage() const { return _normalImage; }
    Node* getSelectedImage() const { return _selectedImage; }
    Node* getDisabledImage() const { return _disabledImage; }
    void setNormalImage(Node* image);
    void setSelectedImage(Node* image);
    void setDisabledImage(Node* image);

    void selected() override;
    void unselected() override;
    void setEnabled(bool enabled) override;

protected:
    MenuItemSprite() = default;
    // Which image shows for the enabled flag when nothing is selected.
    void updateImagesVisibility();

private:
    // Puts image in *slot: adds it as a child, removes the old image. False (and a log line) when
    // the image already belongs to another parent.
    bool replaceImage(Node** slot, Node* image);

    Node* _normalImage = nullptr;    // children of this item
    Node* _selectedImage = nullptr;
    Node* _disabledImage = nullptr;
};

}  // namespace fw
