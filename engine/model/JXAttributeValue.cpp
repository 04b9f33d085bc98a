/*
 * Holds a text in one of two places: m_text until getValue is first called, then a heap string
 * published through an atomic pointer. Readers check the pointer first, and store writes to
 * whichever place is current. Comparing, copying and packing go through getText, so they do not
 * create the heap string.
 */
#include "JXAttributeValue.h"

#include "base/Crt.h"

#include <memory>

namespace jxvalue {

// With value 10 and variance 2, draw 0 gives 8 and draw 32767 gives 12.
float randomized(float value, float variance, int draw)
{
    return value + variance * (static_cast<float>(draw) / static_cast<float>(fw::kCrtRandMax) * 2.0f - 1.0f);
}

}  // namespace jxvalue

JXAttributeValue<std::string>::JXAttributeValue(std::string_view name, JXModel* owner, int kind)
    : JXAttribute(name, owner, kind)
{
}

JXAttributeValue<std::string>::JXAttributeValue(std::string_view name, JXModel* owner, const JXAttributeValue& source)
    : JXAttribute(name, owner, source)
{
    const std::string_view text = source.getText();
    m_text.assign(text.data(), text.size());
}

JXAttributeValue<std::string>::~JXAttributeValue() { delete m_value.load(std::memory_order_acquire); }

const std::string& JXAttributeValue<std::string>::makeValue() const
{
    // m_text stays filled, since another thread may still be reading it. A thread that loses the
    // exchange frees its own string and returns the winner's, which the failed exchange left in
    // expected.
    auto made = std::make_unique<std::string>(m_text.data(), m_text.size());
    std::string* expected = nullptr;
    if (m_value.compare_exchange_strong(expected, made.get(), std::memory_order_acq_rel)) {
        return *made.release();
    }
    return *expected;
}

void JXAttributeValue<std::string>::store(std::string_view text)
{
    // Assigning into the existing string keeps references handed out by getValue valid.
    if (std::string* value = m_value.load(std::memory_order_acquire)) {
        value->assign(text);
        // The value holds the text now: the text's own memory goes.
        Text().swap(m_text);
    } else {
        m_text.assign(text.data(), text.size());
    }
}

void JXAttributeValue<std::string>::setValue(const std::string& value, bool silent)
{
    if (std::string_view(value) == getText()) {
        return;
    }
    store(value);
    if (!silent) {
        valueChanged(kChangeValue);
    }
}

void JXAttributeValue<std::string>::collectKeys() const
{
    JXAttribute::collectKeys();
    JXMessagePackMap::collectKey("value");
}

void JXAttributeValue<std::string>::pack(JXMessagePackMap& map) const
{
    JXAttribute::pack(map);
    map.putString("value", getText());
}

void JXAttributeValue<std::string>::unpack(const JXMessagePackMap& map)
{
    std::string_view text;
    if (map.getText(jxkeys::kValue, text)) {
        store(text);
    }
    JXAttribute::unpack(map);
}
