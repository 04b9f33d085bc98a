#pragma once
// Lets plain wrappers (JXPlainWrapper) point at an engine object that nothing owns through a
// shared pointer (the level path, the camera entity). The object keeps a token made with itself
// as a member; wrappers take weak handles from it. The handles expire when the object resets
// the token, first thing in its destructor, so a script calling in while the object is being
// torn down already finds it gone.
#include <memory>

template <class T>
class JXLivenessToken {
public:
    explicit JXLivenessToken(T* owner) : m_handle(owner, [](T*) {}) {}

    JXLivenessToken(const JXLivenessToken&) = delete;
    JXLivenessToken& operator=(const JXLivenessToken&) = delete;

    std::weak_ptr<T> getHandle() const { return m_handle; }
    void reset() { m_handle.reset(); }

private:
    // Does not own the object: its deleter does nothing.
    std::shared_ptr<T> m_handle;
};
