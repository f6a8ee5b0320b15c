// A widget's rectangle in twips for the layout rule: pixels times the pixel factor.
// A negative width or height is refused, as the layout rule expects of the window system.
#pragma once

#include <QWidget>

#include "layout_rule.h"

namespace ledgerly {

class WidgetGeometry : public ControlGeometry {
 public:
  WidgetGeometry(QWidget* widget, float pixel_factor) : widget_(widget), f_(pixel_factor) {}

  float Left() const override { return static_cast<float>(widget_->x()) * f_; }
  float Top() const override { return static_cast<float>(widget_->y()) * f_; }
  float Width() const override { return static_cast<float>(widget_->width()) * f_; }
  float Height() const override { return static_cast<float>(widget_->height()) * f_; }

  void SetLeft(float twips) override { widget_->move(Pixels(twips), widget_->y()); }
  void SetTop(float twips) override { widget_->move(widget_->x(), Pixels(twips)); }
  void SetWidth(float twips) override {
    if (twips >= 0) widget_->resize(Pixels(twips), widget_->height());
  }
  void SetHeight(float twips) override {
    if (twips >= 0) widget_->resize(widget_->width(), Pixels(twips));
  }

 private:
  int Pixels(float twips) const { return qRound(twips / f_); }

  QWidget* widget_;
  float f_;
};

}  // namespace ledgerly
