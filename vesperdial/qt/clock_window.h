// The clock window: frameless, always on top, without a taskbar entry, a 2-pixel sunken edge
// around the 178 x 60 face. A 100 ms timer polls the clock source and repaints only when the
// second changes; every paint renders the whole face again. A press on the close box closes the
// window (and emits closed()), one on the credit line opens the home page, one anywhere else
// drags the window. On a high-density screen the face is scaled by a whole factor without
// smoothing, and the window grows to hold it.
#pragma once

#include <QImage>
#include <QPoint>
#include <QUrl>
#include <QWidget>

#include "clock_source.h"
#include "face_renderer.h"
#include "text_update.h"

namespace vesperdial {

inline constexpr int kEdgeWidth = 2;

class ClockWindow : public QWidget {
  Q_OBJECT

 public:
  explicit ClockWindow(const ClockSource& clock, QWidget* parent = nullptr);

  static QUrl HomePage() { return QUrl(QStringLiteral("https://vesperdial.example/")); }

  // The per-second update; timer events of any other timer change nothing.
  void HandleTimer(int timer_id);

  int clock_timer_id() const { return timer_id_; }
  const FaceTexts& texts() const { return face_.texts; }
  // How many repaints the per-second update has asked for so far.
  int face_updates() const { return face_updates_; }
  // The whole factor the face is drawn at: the device pixel ratio rounded, at least 1.
  int face_scale() const;
  // The face pixel under a point given in the widget's own (logical) coordinates.
  QPoint FacePointAt(QPointF position) const;

 signals:
  void closed();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void timerEvent(QTimerEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  void FitToScale();
  void PaintEdge(int scale);

  const ClockSource& clock_;
  TextUpdater text_updater_;
  ClockFace face_;
  QImage frame_;  // edge and scaled face in device pixels
  int frame_scale_ = 0;
  int timer_id_ = 0;
  int face_updates_ = 0;
  bool dragging_by_hand_ = false;
  QPoint drag_offset_;
  bool screen_watched_ = false;
};

}  // namespace vesperdial
