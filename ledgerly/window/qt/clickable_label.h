// A label that reports a click of the left mouse button released over it. A double-click
// is one click: the release of its second press reports nothing.
#pragma once

#include <QLabel>
#include <QMouseEvent>

namespace ledgerly {

class ClickableLabel : public QLabel {
  Q_OBJECT
 public:
  using QLabel::QLabel;

 signals:
  void clicked();

 protected:
  void mousePressEvent(QMouseEvent* event) override {
    QLabel::mousePressEvent(event);
    second_press_ = false;
  }
  void mouseDoubleClickEvent(QMouseEvent* event) override {
    QLabel::mouseDoubleClickEvent(event);
    second_press_ = true;
  }
  void mouseReleaseEvent(QMouseEvent* event) override {
    QLabel::mouseReleaseEvent(event);
    const bool second = second_press_;
    second_press_ = false;
    if (!second && event->button() == Qt::LeftButton &&
        rect().contains(event->position().toPoint())) {
      emit clicked();
    }
  }

 private:
  bool second_press_ = false;
};

}  // namespace ledgerly
