// Module: events
//
// Event<Args...> is a list of callbacks, the game's way of announcing things
// (OnMatched, OnEnd, ...). The rules the game relies on:
// - Raise() calls a snapshot of the list: callbacks added or removed while
//   it runs take effect from the next Raise. Raising an empty list does
//   nothing.
// - A callback bound to (object, method) compares equal to any other binding
//   of the same pair, so Remove(this, &X::OnY) removes it and AddOnce adds it
//   only when absent. Adding the same pair twice gives two entries; Remove
//   takes one (the newest).
// - A plain function pointer compares by its address.
// - A lambda (or any other callable) gets a Token; remove it with the token.
// - A binding whose object is an engine Object that has been destroyed is
//   skipped rather than called: components remove their callbacks when
//   disabled, and this keeps a forgotten one from touching freed memory.
//
// An event belongs to the thread of its world; it is not locked.
#pragma once

#include <array>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

#include "engine/core/Object.h"

namespace engine {

struct EventToken {
  uint64_t id = 0;
  explicit operator bool() const { return id != 0; }
  bool operator==(const EventToken&) const = default;
};

namespace detail {
uint64_t NextEventToken();

// Identity of a callback: (object, method) pairs, function pointers or tokens.
struct CallbackKey {
  const void* object = nullptr;
  const std::type_info* type = nullptr;  // of the method or function pointer
  std::array<unsigned char, 16> bytes{};
  uint64_t token = 0;

  bool operator==(const CallbackKey& o) const {
    if (token || o.token) return token == o.token;
    return object == o.object && type && o.type && *type == *o.type && bytes == o.bytes;
  }

  template <class P>
  static CallbackKey Of(const void* object, P pointer) {
    static_assert(sizeof(P) <= 16, "unexpected member pointer size");
    CallbackKey k;
    k.object = object;
    k.type = &typeid(P);
    std::memcpy(k.bytes.data(), &pointer, sizeof(P));
    return k;
  }
};
}  // namespace detail

template <class... Args>
class Event {
 public:
  using Function = std::function<void(Args...)>;

  // Object and method: bindings of the same pair are equal.
  template <class T, class M>
  requires std::is_member_function_pointer_v<M>
  void Add(T* object, M method) { Append(MakeBound(object, method)); }
  template <class T, class M>
  requires std::is_member_function_pointer_v<M>
  bool AddOnce(T* object, M method) {
    if (Contains(object, method)) return false;
    Add(object, method);
    return true;
  }
  template <class T, class M>
  requires std::is_member_function_pointer_v<M>
  bool Remove(T* object, M method) { return RemoveKey(detail::CallbackKey::Of(object, method)); }
  template <class T, class M>
  requires std::is_member_function_pointer_v<M>
  bool Contains(T* object, M method) const { return Find(detail::CallbackKey::Of(object, method)); }

  // Plain functions: equal by address.
  void Add(void (*fn)(Args...)) {
    if (fn) Append({Function(fn), detail::CallbackKey::Of(nullptr, fn), nullptr});
  }
  bool AddOnce(void (*fn)(Args...)) {
    if (Contains(fn)) return false;
    Add(fn);
    return true;
  }
  bool Remove(void (*fn)(Args...)) { return RemoveKey(detail::CallbackKey::Of(nullptr, fn)); }
  bool Contains(void (*fn)(Args...)) const { return Find(detail::CallbackKey::Of(nullptr, fn)); }

  // Any other callable: removed by the token it answers.
  template <class F>
  requires(std::is_invocable_v<F&, Args...> && !std::is_pointer_v<std::decay_t<F>>) EventToken
      Add(F&& fn) {
    EventToken t{detail::NextEventToken()};
    detail::CallbackKey k;
    k.token = t.id;
    Append({Function(std::forward<F>(fn)), k, nullptr});
    return t;
  }
  bool Remove(EventToken token) {
    if (!token) return false;
    detail::CallbackKey k;
    k.token = token.id;
    return RemoveKey(k);
  }

  // Raising
  void Raise(Args... args) const {
    auto snapshot = list_;  // keeps this list alive even if a callback edits the event
    if (!snapshot) return;
    for (const Entry& e : *snapshot) {
      if (e.life && !e.life->object) continue;
      e.fn(args...);
    }
  }
  void operator()(Args... args) const { Raise(args...); }

  int Count() const { return list_ ? int(list_->size()) : 0; }
  bool Empty() const { return Count() == 0; }
  void Clear() { list_.reset(); }

 private:
  struct Entry {
    Function fn;
    detail::CallbackKey key;
    std::shared_ptr<detail::ObjectLife> life;  // set when the target is an engine Object
  };

  template <class T, class M>
  static Entry MakeBound(T* object, M method) {
    Entry e{[object, method](Args... args) { (object->*method)(args...); },
            detail::CallbackKey::Of(object, method), nullptr};
    if constexpr (std::is_base_of_v<Object, T>) {
      if (object) e.life = static_cast<const Object*>(object)->life();
    }
    return e;
  }

  void Append(Entry e) {
    auto next = list_ ? std::make_shared<std::vector<Entry>>(*list_)
                      : std::make_shared<std::vector<Entry>>();
    next->push_back(std::move(e));
    list_ = std::move(next);
  }
  bool Find(const detail::CallbackKey& k) const {
    if (!list_) return false;
    for (const Entry& e : *list_)
      if (e.key == k) return true;
    return false;
  }
  bool RemoveKey(const detail::CallbackKey& k) {
    if (!list_) return false;
    for (size_t i = list_->size(); i-- > 0;) {
      if ((*list_)[i].key == k) {
        auto next = std::make_shared<std::vector<Entry>>(*list_);
        next->erase(next->begin() + long(i));
        if (next->empty())
          list_.reset();
        else
          list_ = std::move(next);
        return true;
      }
    }
    return false;
  }

  std::shared_ptr<const std::vector<Entry>> list_;
};

}  // namespace engine
