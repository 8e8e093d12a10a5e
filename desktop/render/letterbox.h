#pragma once
// Where the 720 x 1280 design canvas sits in a window of any size: scaled to fit whole, centred, with
// bars on the two sides that are too long. Maps design units (origin at the canvas centre, y up) to
// window pixels (origin top left, y down) and back, so drawing and pointer input agree.

namespace desktop {

struct WindowPoint {
  float x = 0, y = 0;
};

class Letterbox {
 public:
  static constexpr float kDesignWidth = 720;
  static constexpr float kDesignHeight = 1280;

  Letterbox() = default;
  // A window `width` x `height` pixels; a zero or negative side leaves a 1 x 1 window.
  Letterbox(int width, int height);

  // Window pixels per design unit.
  float scale() const { return scale_; }
  // The canvas rectangle in window pixels.
  float left() const { return left_; }
  float top() const { return top_; }
  float width() const { return kDesignWidth * scale_; }
  float height() const { return kDesignHeight * scale_; }

  WindowPoint ToWindow(float designX, float designY) const {
    return {left_ + (designX + kDesignWidth / 2) * scale_, top_ + (kDesignHeight / 2 - designY) * scale_};
  }
  WindowPoint ToDesign(float windowX, float windowY) const {
    return {(windowX - left_) / scale_ - kDesignWidth / 2, kDesignHeight / 2 - (windowY - top_) / scale_};
  }
  bool ContainsDesign(float designX, float designY) const {
    return designX >= -kDesignWidth / 2 && designX <= kDesignWidth / 2 && designY >= -kDesignHeight / 2 &&
           designY <= kDesignHeight / 2;
  }

 private:
  float scale_ = 1;
  float left_ = 0, top_ = 0;
};

}  // namespace desktop
