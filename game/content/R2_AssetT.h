// Content layer: a typed request, R2_AssetT<T> (see R2_Types.h for T).
//
//   Resources2::Load<std::string>("groupconfig", R2_AssetLocation::AssetBundle)
//       ->Set_Priority(5)
//       ->Set_OnComplete([](const std::string& text) { ... })
//       ->Set_OnError([](const std::string& error) { ... });
//
// Every setter answers the request so calls chain. Once the scheduler has
// taken the request, setters (except PreferWebContent) log "Loader already
// started, can not change configuration!" and change nothing. A function or
// (object, method) callback added twice is called once; a lambda is a new
// callback each time.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "game/content/R2_Asset.h"

namespace r2_detail {
template <class T>
struct ArrayOf {
  static constexpr bool value = false;
};
template <class E>
struct ArrayOf<std::vector<E>> {
  static constexpr bool value = true;
  using ElementData = typename R2_Traits<E>::Data;
};
template <>
struct ArrayOf<R2_Bytes> {  // bytes are one value, not an array
  static constexpr bool value = false;
};
}  // namespace r2_detail

template <class T>
class R2_AssetT : public R2_Asset {
 public:
  using Data = typename R2_Traits<T>::Data;
  using Self = std::shared_ptr<R2_AssetT<T>>;
  using Cache = std::map<std::string, Data>;

  R2_AssetT() { typeT = &R2_TypeOf<T>(); }

  // Configuration
  Self Set_Priority(int32_t priority) {
    if (Refuse()) return self();
    _priority = priority;
    return self();
  }
  Self PreferWebContent() {
    preferLocalContent = false;
    return self();
  }
  Self Set_Hash128(const engine::assets::Hash128& value) {
    if (Refuse()) return self();
    if (typeT->kind != R2_Kind::Pack) {
      engine::LogWarning(
          "Something wrong, Set_Hash128 only valid for loading AssetBundles from the web!");
      return self();
    }
    if (hash128) {
      engine::LogWarning("Something wrong, hash128 already set!");
      return self();
    }
    hash128 = value;
    if (log) log->hash128 = value.ToString();
    return self();
  }
  Self Set_CustomURL(std::shared_ptr<R2_CustomURL> custom) {
    if (Refuse()) return self();
    if (customURL) {
      engine::LogWarning("customURL already set!");
      return self();
    }
    customURL = std::move(custom);
    return self();
  }
  Self Set_Cache(std::shared_ptr<Cache> cache, const std::string& id) {
    if (Refuse()) return self();
    if (cacheT) {
      engine::LogWarning("CacheT already set!");
      return self();
    }
    cacheT = std::move(cache);
    localId = id;
    return self();
  }
  Self Set_TargetTexture(std::shared_ptr<engine::assets::Image> tex) {
    if (Refuse()) return self();
    if (typeT->kind != R2_Kind::Texture) {
      engine::LogWarning(
          "Set_TargetTexture() is only valid when load Texture2D, currently loading <" +
          typeT->name + ">");
      return self();
    }
    if (tempTex) {
      engine::LogWarning("Temp Texture has already created! Can not set!");
      return self();
    }
    tempTex = std::move(tex);
    return self();
  }

  // Listeners: a function, a callable, or an (object, method) pair
  template <class F>
  Self Set_OnComplete(F&& fn) {
    return AddCallback(_onCompleteT, std::forward<F>(fn));
  }
  template <class O, class M>
  Self Set_OnComplete(O* object, M method) {
    return AddUnique(_onCompleteT, object, method);
  }
  template <class F>
  Self Set_OnError(F&& fn) {
    return AddCallback(_onError, std::forward<F>(fn));
  }
  template <class O, class M>
  Self Set_OnError(O* object, M method) {
    return AddUnique(_onError, object, method);
  }
  template <class F>
  Self Set_OnProgress(F&& fn) {
    return AddCallback(_onProgress, std::forward<F>(fn));
  }
  template <class O, class M>
  Self Set_OnProgress(O* object, M method) {
    return AddUnique(_onProgress, object, method);
  }

  // Delivery
  void TriggerOnComplete(std::any loaded) override {
    if (!isProgress()) {  // logs the invalid move; nothing is delivered twice
      R2_Process::TriggerOnComplete(std::move(loaded));
      return;
    }
    if (!loaded.has_value()) {
      TriggerOnError("Loaded is null (might because type mismatched)! " + typeT->name);
      return;
    }
    if constexpr (r2_detail::ArrayOf<T>::value) {
      using E = typename r2_detail::ArrayOf<T>::ElementData;
      engine::LogWarning("Currently skip check array element");
      const auto* items = std::any_cast<std::vector<std::any>>(&loaded);
      if (!items) {
        TriggerOnError("Type missmatch! " + R2_Describe(loaded) + " is not of type " + typeT->name);
        return;
      }
      Data out(items->size());
      for (size_t i = 0; i < items->size(); ++i) {
        // Only items of exactly the element type take their place.
        if (const E* e = std::any_cast<E>(&(*items)[i])) out[i] = *e;
      }
      dataT = std::move(out);
      engine::Log("data : " + typeT->name + "(" + std::to_string(dataT.size()) + ")  " + url +
                  "  " + typeT->name);
    } else {
      Data* d = std::any_cast<Data>(&loaded);
      if (!d) {
        TriggerOnError("Type missmatch! " + R2_Describe(loaded) + " is not of type " + typeT->name);
        return;
      }
      dataT = std::move(*d);  // `loaded` is ours: a content pack's bytes are not copied
    }
    if (cacheT && !cacheT->count(localId)) (*cacheT)[localId] = dataT;
    R2_Asset::TriggerOnComplete(std::any(dataT));
    _onCompleteT.Raise(dataT);
  }

  std::string TypeLabel() const override { return "R2_AssetT<" + typeT->name + ">"; }

  engine::Event<const Data&> _onCompleteT;
  Data dataT{};
  std::shared_ptr<Cache> cacheT;

 private:
  Self self() { return std::static_pointer_cast<R2_AssetT<T>>(shared_from_this()); }
  bool Refuse() {
    if (!validated) return false;
    engine::LogWarning(kLocked);
    return true;
  }
  // A function pointer added twice is called once; null is ignored.
  template <class Ev, class F>
  Self AddCallback(Ev& ev, F&& fn) {
    using D = std::decay_t<F>;
    if (Refuse()) return self();
    if constexpr (std::is_same_v<D, std::nullptr_t>) {
      return self();
    } else if constexpr (std::is_pointer_v<D>) {
      if (!fn) return self();
      ev.Remove(fn);
      ev.Add(fn);
    } else {
      if constexpr (std::is_constructible_v<bool, const D&>) {
        if (!static_cast<bool>(fn)) return self();
      }
      ev.Add(std::forward<F>(fn));
    }
    return self();
  }
  template <class Ev, class O, class M>
  Self AddUnique(Ev& ev, O* object, M method) {
    if (!object || Refuse()) return self();
    ev.Remove(object, method);
    ev.Add(object, method);
    return self();
  }
};
