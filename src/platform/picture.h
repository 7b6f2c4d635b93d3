// Picture handles: decoded once by the backend, shared between controls.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/geometry.h"

namespace plat {

// A decoded picture. The Qt backend derives from it to keep the pixels; the headless
// backend keeps only the size, or pixels that a test gives it.
class PictureData {
 public:
  PictureData(int widthPx, int heightPx, std::string key)
      : width_(widthPx), height_(heightPx), key_(std::move(key)) {}
  virtual ~PictureData() = default;
  int Width() const { return width_; }
  int Height() const { return height_; }
  // What the picture is ("GIF/201", "window/table"): for tests and diagnostics.
  const std::string& Key() const { return key_; }
  // The pixels' colours without their alpha, row by row from the top left (Width() by
  // Height()); empty when they cannot be read. A picture not decoded yet is decoded here.
  virtual std::vector<Colour> Pixels() const { return {}; }

 private:
  int width_;
  int height_;
  std::string key_;
};

using Picture = std::shared_ptr<const PictureData>;

}  // namespace plat
