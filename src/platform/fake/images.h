#pragma once

#include <map>
#include <vector>

#include "platform/image_decoder.h"

// Pictures by path, straight BGRA as a real decoder gives them; remembers which
// paths were asked for, and through which of the two decoders.
class FakeImageDecoder : public ImageDecoder {
 public:
  void AddPicture(const WString& path, Picture picture) { pictures_[path] = std::move(picture); }
  Picture DecodePicture(const WString& path) override {
    pictureRequests_.push_back(path);
    return Find(path);
  }
  Picture DecodeBackground(const WString& path) override {
    backgroundRequests_.push_back(path);
    return Find(path);
  }

  const std::vector<WString>& PictureRequests() const { return pictureRequests_; }
  const std::vector<WString>& BackgroundRequests() const { return backgroundRequests_; }

 private:
  Picture Find(const WString& path) const {
    const auto found = pictures_.find(path);
    return found == pictures_.end() ? Picture() : found->second;
  }

  std::map<WString, Picture> pictures_;
  std::vector<WString> pictureRequests_;
  std::vector<WString> backgroundRequests_;
};
