/*
 * Takes the listener out of the dispatcher before dropping the handler's reference, so the
 * dispatcher is handed a live object.
 */
#include "JXListenerRelease.h"

#include "app/Director.h"
#include "input/EventDispatcher.h"
#include "input/EventListener.h"

void releaseHandlerListener(fw::EventListener*& listener)
{
    if (!listener) {
        return;
    }
    if (fw::Director* director = fw::Director::peekInstance()) {
        director->getEventDispatcher()->removeEventListener(listener);
    }
    listener->release();
    listener = nullptr;
}
