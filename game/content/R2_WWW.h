// Content layer: a web download as a routine, R2_WWW<T>.
//
// T is what the body becomes: std::string, R2_Bytes, or shared_ptr to a
// Sound, Image or ContentPack. With a timeout (seconds of real time since it
// started) a download that takes longer fails with "Timeout loading \n" +
// url and its transfer is stopped.
#pragma once

#include <cmath>
#include <memory>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/TypeName.h"
#include "engine/net/WebRequest.h"
#include "game/content/R2_Loader.h"

template <class T>
class R2_WWW : public R2_Loader<T, R2_WWW<T>> {
  using Base = R2_Loader<T, R2_WWW<T>>;

 public:
  // Start at once with a request already made, or for a url (started only
  // when startRoutine).
  static std::shared_ptr<R2_WWW> Create(std::shared_ptr<engine::net::WebRequest> www) {
    auto r = std::make_shared<R2_WWW>();
    r->www = std::move(www);
    if (r->www) r->url = r->www->url();
    r->StartRoutine();
    return r;
  }
  static std::shared_ptr<R2_WWW> Create(std::string url, bool startRoutine) {
    auto r = std::make_shared<R2_WWW>();
    r->url = std::move(url);
    if (startRoutine) r->StartRoutine();
    return r;
  }

  void OnRoutineStart() override {
    if (!www) www = engine::net::WebRequest::Get(url);
    stTime = R2_Process::Now();
    Base::OnRoutineStart();
  }

  void OnRoutineUpdate() override {
    bool timedOut = false;
    if (!www->isDone()) {
      this->onProgress.Raise(www->progress());
      if (timeout > 0 && R2_Process::Now() - stTime >= timeout) {
        this->error = "Timeout loading \n" + url;
        www->Dispose();
        timedOut = true;
      }
    }
    if (www->isDone() || timedOut) {
      this->ReturnCounter();
      this->EndRoutine();
    }
  }

  void End() override {
    Derive();
    Base::End();
    www.reset();
  }

  std::string ToString() const override { return "R2_WWW " + url; }

  std::string url;
  std::shared_ptr<engine::net::WebRequest> www;
  float timeout = 0;
  double stTime = 0;

 private:
  void Derive() {
    if (!this->error.empty()) {
      engine::LogWarning("Error loading dataT : " + this->error);
      return;
    }
    if (!www->error().empty()) {
      this->error = www->error() + "\n" + www->url();
      engine::LogWarning("Error loading dataT : " + this->error);
      return;
    }
    const std::string& body = www->bytes();
    if constexpr (std::is_same_v<T, std::string>) {
      this->dataT = body;
    } else if constexpr (std::is_same_v<T, R2_Bytes>) {
      this->dataT.assign(body.begin(), body.end());
    } else if constexpr (std::is_same_v<T, std::shared_ptr<engine::assets::Sound>>) {
      this->dataT = engine::assets::DecodeSound(url, body);
    } else if constexpr (std::is_same_v<T, std::shared_ptr<engine::assets::Image>>) {
      this->dataT = engine::assets::DecodeImage(url, body);
    } else if constexpr (std::is_same_v<T, std::shared_ptr<engine::assets::ContentPack>>) {
      this->dataT = engine::assets::ContentPack::Open(body);
    } else {
      this->error = "Unsupport loading files of type <" + engine::TypeName<T>() + ">";
    }
  }
};
