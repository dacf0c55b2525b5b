#pragma once

#include <map>

#include "platform/image_decoder.h"

class FakeImageDecoder : public ImageDecoder {
 public:
  void AddPicture(const WString& path, Picture picture) { pictures_[path] = std::move(picture); }
  Picture DecodePicture(const WString& path) override {
    const auto found = pictures_.find(path);
    return found == pictures_.end() ? Picture() : found->second;
  }
  Picture DecodeBackground(const WString& path) override { return DecodePicture(path); }

 private:
  std::map<WString, Picture> pictures_;
};
