#include "game/util/MonoSingleton.h"

namespace singleton_detail {

std::recursive_mutex& SharedLock() {
  static std::recursive_mutex lock;
  return lock;
}

}  // namespace singleton_detail
