#pragma once

#include <optional>

namespace selvano::detail {

// copyWith keeps the current value for every field left out (nullopt).
template <class T> void take(T& field, const std::optional<T>& value) {
    if (value)
        field = *value;
}
template <class T> void take(std::optional<T>& field, const std::optional<T>& value) {
    if (value)
        field = *value;
}

} // namespace selvano::detail
