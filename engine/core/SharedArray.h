// std::make_shared<T[]>(n) where the standard library has it (one block for
// the array and its count); the browser's libc++ 13 has not, and there the
// array is made with new[] and handed to a shared_ptr (two blocks, the same
// value-initialised elements and lifetime).
#pragma once

#include <cstddef>
#include <memory>

namespace engine {

template <class T>
std::shared_ptr<T[]> MakeSharedArray(size_t n) {
#if defined(__cpp_lib_shared_ptr_arrays) && __cpp_lib_shared_ptr_arrays >= 201707L
  return std::make_shared<T[]>(n);
#else
  return std::shared_ptr<T[]>(new T[n]());
#endif
}

}  // namespace engine
