#pragma once
// One score group of a world (distance as float, points and coins as int).
#include <memory>

template <typename T>
struct JXPScoreValue {
    T value{};  // the running play; saved only through the checkpoint copy
    T best{};
    T total{};
    // The copy the 2D game field restores on a restart from a checkpoint. Only its value,
    // best and total are used; it never holds a copy of its own.
    std::unique_ptr<JXPScoreValue> copy;

    JXPScoreValue() = default;
    JXPScoreValue(const JXPScoreValue& other)
        : value(other.value),
          best(other.best),
          total(other.total),
          copy(other.copy ? std::make_unique<JXPScoreValue>(*other.copy) : nullptr) {}
    JXPScoreValue& operator=(const JXPScoreValue& other) {
        if (this != &other) *this = JXPScoreValue(other);
        return *this;
    }
    JXPScoreValue(JXPScoreValue&&) noexcept = default;
    JXPScoreValue& operator=(JXPScoreValue&&) noexcept = default;

    // The checkpoint copy, created with every field 0 when missing.
    JXPScoreValue& checkpointCopy() {
        if (!copy) copy = std::make_unique<JXPScoreValue>();
        return *copy;
    }
    // What a restart from the checkpoint restores: the copy's value, 0 without a copy.
    T savedValue() const { return copy ? copy->value : T{}; }
};
