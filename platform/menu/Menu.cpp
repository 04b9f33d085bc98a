/*
 * Turns a touch into selection and activation of menu items. A touch that begins on an item fixes
 * that item and the camera that found it, and both stay retained until tracking finishes. Moves
 * test again through the same camera and may leave no item selected. End, cancel and leaving the
 * scene all finish through one function, which resets the state before it calls any item handler.
 */
#include "menu/Menu.h"

#include <cmath>

#include "input/EventDispatcher.h"
#include "input/EventListenerTouchOneByOne.h"
#include "menu/MenuItem.h"
#include "scene/Camera.h"
#include "scene/Scene.h"

namespace fw {

namespace {

// Whether the GL point, seen through the camera, falls on the item: the view ray through the point
// (un-projected at the near and far planes) meets the item's plane z = 0 inside (0, 0, content).
bool hitsItem(const MenuItem* item, const Vec2& location, const Camera* camera) {
    // Depths 0 and 1 give the two ends of the view ray, which are then moved into the item's own
    // space, so a moved, turned or scaled item is still tested as a plain rectangle.
    Vec3 nearPoint = camera->unprojectGL(Vec3(location.x, location.y, 0.0f));
    Vec3 farPoint = camera->unprojectGL(Vec3(location.x, location.y, 1.0f));
    const Mat4 worldToItem = item->getWorldToNodeTransform();
    worldToItem.transformPoint(&nearPoint);
    worldToItem.transformPoint(&farPoint);
    const float dz = farPoint.z - nearPoint.z;
    if (std::fabs(dz) < 1e-6f) return false;  // the ray runs along the item's plane
    // Solves for z = 0 along the ray: with near z 10 and far z -30, dz is -40 and t is 0.25, a
    // quarter of the way from near to far.
    const float t = -nearPoint.z / dz;
    const Vec2 local(nearPoint.x + t * (farPoint.x - nearPoint.x), nearPoint.y + t * (farPoint.y - nearPoint.y));
    const Size& size = item->getContentSize();
    return Rect(0.0f, 0.0f, size.width, size.height).containsPoint(local);
}

}  // namespace

Menu* Menu::create(bool swallowTouches) {
    auto* menu = new Menu();
    if (!menu->initWithSwallowTouches(swallowTouches)) {
        delete menu;
        return nullptr;
    }
    menu->autorelease();
    return menu;
}

bool Menu::initWithSwallowTouches(bool swallowTouches) {
    if (!Layer::init()) return false;
    setPosition(Vec2(0.0f, 0.0f));
    auto* listener = EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(swallowTouches);
    // The callbacks capture a plain pointer and add no reference to the menu, so they must not run
    // after it is destroyed.
    listener->onTouchBegan = [this](Touch* t, Event* e) { return onTouchBegan(t, e); };
    listener->onTouchMoved = [this](Touch* t, Event* e) { onTouchMoved(t, e); };
    listener->onTouchEnded = [this](Touch* t, Event* e) { onTouchEnded(t, e); };
    listener->onTouchCancelled = [this](Touch* t, Event* e) { onTouchCancelled(t, e); };
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, this);
    return true;
}

Menu::~Menu() {
    safeRelease(_selectedItem);
    safeRelease(_trackingCamera);
}

MenuItem* Menu::itemForTouch(const Touch* touch, const Camera* camera) const {
    const Vec2 location = touch->getLocation();
    // Walks from the back of the child list, so of two overlapping items the later one wins;
    // children that are not menu items are passed over.
    for (auto it = _children.rbegin(); it != _children.rend(); ++it) {
        auto* item = dynamic_cast<MenuItem*>(*it);
        if (!item || !item->isVisible() || !item->isEnabled()) continue;
        if (hitsItem(item, location, camera)) return item;
    }
    return nullptr;
}

bool Menu::onTouchBegan(Touch* touch, Event*) {
    if (_state != State::WAITING || !_visible || !_enabled) return false;
    // The menu's own flag says nothing about a hidden parent, so the whole chain is checked.
    for (const Node* ancestor = _parent; ancestor; ancestor = ancestor->getParent()) {
        if (!ancestor->isVisible()) return false;
    }
    Scene* scene = getScene();
    if (!scene) return false;
    // Nothing below changes the scene's cameras before the loop returns.
    const std::vector<Camera*>& cameras = scene->getCameras();
    for (auto it = cameras.rbegin(); it != cameras.rend(); ++it) {
        Camera* camera = *it;
        // One shared bit is enough: with a mask of 6, a camera flag of 2 passes and a flag of 1 is
        // skipped.
        if (!camera->isVisible() || (static_cast<unsigned short>(camera->getCameraFlag()) & _cameraMask) == 0) continue;
        MenuItem* item = itemForTouch(touch, camera);
        if (!item) continue;
        _state = State::TRACKING_TOUCH;
        _selectedItem = item;
        _selectedItem->retain();
        _trackingCamera = camera;
        _trackingCamera->retain();
        item->selected();
        return true;
    }
    return false;
}

void Menu::onTouchMoved(Touch* touch, Event*) {
    if (_state != State::TRACKING_TOUCH) return;
    MenuItem* item = itemForTouch(touch, _trackingCamera);
    if (item == _selectedItem) return;
    // The item handlers may remove the menu from the scene graph.
    retain();
    MenuItem* previous = _selectedItem;
    // The new item is stored and retained before the old one's handler runs, so a handler that
    // ends tracking finds the members consistent.
    _selectedItem = item;
    safeRetain(_selectedItem);
    if (previous) {
        previous->unselected();
        previous->release();
    }
    // The old item's handler may have ended tracking and cleared the selection; the new item is
    // then left unselected.
    if (item && _selectedItem == item) item->selected();
    release();
}

void Menu::onTouchEnded(Touch*, Event*) {
    if (_state == State::TRACKING_TOUCH) finishTracking(true);
}

void Menu::onTouchCancelled(Touch*, Event*) {
    if (_state == State::TRACKING_TOUCH) finishTracking(false);
}

void Menu::onExit() {
    // Tracking ends without activation, so a menu taken off the scene mid-touch returns to waiting
    // and can accept a new touch later.
    if (_state == State::TRACKING_TOUCH) finishTracking(false);
    Layer::onExit();
}

void Menu::finishTracking(bool activateItem) {
    // The item's handlers may drop the last reference to the menu (a screen switch).
    retain();
    // The local takes over the retained reference, released below. With the member cleared and the
    // state back to waiting before the handlers run, an exit caused by one of them does not finish
    // the same touch twice.
    MenuItem* item = _selectedItem;
    _selectedItem = nullptr;
    safeRelease(_trackingCamera);
    _state = State::WAITING;
    if (item) {
        item->unselected();
        if (activateItem) item->activate();
        item->release();
    }
    release();
}

}  // namespace fw
