// Records that are indexed by their own id (chapter and level records of the
// player file). Index building looks records up through Id() only.
#pragma once

#include <concepts>

template <class T>
concept IObjectID = requires(const T& t) {
  { t.Id() } -> std::convertible_to<int>;
};
