#include "input/EventAcceleration.h"

#include "app/Director.h"
#include "input/EventDispatcher.h"

namespace fw {

void injectAcceleration(double x, double y, double z, double timestamp) {
    Director* director = Director::peekInstance();
    if (!director) return;
    EventAcceleration event(Acceleration{x, y, z, timestamp});
    director->getEventDispatcher()->dispatchEvent(&event);
}

}  // namespace fw
