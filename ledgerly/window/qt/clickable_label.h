// A label that reports a click of the left mouse button released over it.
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
  void mouseReleaseEvent(QMouseEvent* event) override {
    QLabel::mouseReleaseEvent(event);
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
      emit clicked();
    }
  }
};

}  // namespace ledgerly
