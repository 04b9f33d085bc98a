#pragma once
// Ends a listener that an input handler registered and retained: removes it from the Director's
// event dispatcher while the Director exists (after Director::end there is no dispatcher), then
// drops the handler's own reference and clears the pointer. Nothing for a null listener.
namespace fw {
class EventListener;
}  // namespace fw

void releaseHandlerListener(fw::EventListener*& listener);

// The same for a pointer to a listener subclass.
template <typename Listener>
void releaseHandlerListener(Listener*& listener)
{
    fw::EventListener* base = listener;
    releaseHandlerListener(base);
    listener = nullptr;
}
