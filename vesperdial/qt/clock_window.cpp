#include "clock_window.h"

#include <QCloseEvent>
#include <QDesktopServices>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QTimerEvent>
#include <QWindow>
#include <algorithm>
#include <cmath>

#include "clock_window_rules.h"
#include "hot_spots.h"
#include "locale_date.h"
#include "x11_window_state.h"

namespace vesperdial {
namespace {

constexpr int kWindowWidth = kFaceWidth + 2 * kEdgeWidth;
constexpr int kWindowHeight = kFaceHeight + 2 * kEdgeWidth;

// The sunken edge: a shadowed outer line and a darker inner one on the top and left, a
// highlight and a light line on the bottom and right.
constexpr QRgb kOuterShadow = 0xFF808080;
constexpr QRgb kOuterHighlight = 0xFFFFFFFF;
constexpr QRgb kInnerShadow = 0xFF404040;
constexpr QRgb kInnerLight = 0xFFD4D0C8;

}  // namespace

ClockWindow::ClockWindow(const ClockSource& clock, QWidget* parent)
    : QWidget(parent, Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::Tool),
      clock_(clock) {
  setWindowTitle(QStringLiteral("VESPERDIAL"));
  setAttribute(Qt::WA_OpaquePaintEvent);  // the face covers every pixel
  MakeClockFace(face_);
  FitToScale();
  move(kClockX, kClockY);
  timer_id_ = startTimer(kTimerPeriodMs);
}

int ClockWindow::face_scale() const { return FaceScale(devicePixelRatioF()); }

void ClockWindow::FitToScale() {
  // The face is drawn at a whole factor k in device pixels, so the window must hold 182k x 64k
  // device pixels, which at a fractional ratio is a little more than 182 x 64 logical ones.
  const qreal ratio = devicePixelRatioF();
  const int scale = face_scale();
  setFixedSize(static_cast<int>(std::ceil(kWindowWidth * scale / ratio - 1e-9)),
               static_cast<int>(std::ceil(kWindowHeight * scale / ratio - 1e-9)));
  if (scale != frame_scale_) {
    frame_scale_ = scale;
    frame_ = QImage(kWindowWidth * scale, kWindowHeight * scale, QImage::Format_RGB32);
    PaintEdge(scale);
  }
}

void ClockWindow::PaintEdge(int scale) {
  const int w = frame_.width();
  const int h = frame_.height();
  auto fill = [this](int x, int y, int width, int height, QRgb colour) {
    for (int row = y; row < y + height; ++row) {
      auto* line = reinterpret_cast<QRgb*>(frame_.scanLine(row));
      std::fill(line + x, line + x + width, colour);
    }
  };
  const int k = scale;
  fill(0, 0, w, h, kOuterHighlight);
  fill(0, 0, w - k, k, kOuterShadow);
  fill(0, 0, k, h - k, kOuterShadow);
  fill(k, h - 2 * k, w - 2 * k, k, kInnerLight);
  fill(w - 2 * k, k, k, h - 2 * k, kInnerLight);
  fill(k, k, w - 3 * k, k, kInnerShadow);
  fill(k, k, k, h - 3 * k, kInnerShadow);
}

void ClockWindow::HandleTimer(int timer_id) {
  if (timer_id != timer_id_) return;
  if (!text_updater_.Update(ToLocalTime(clock_.LocalTime()), LocaleDateSource(clock_.Locale()),
                            face_.texts))
    return;
  ++face_updates_;
  update();
}

void ClockWindow::paintEvent(QPaintEvent*) {
  if (face_scale() != frame_scale_) FitToScale();
  RenderFace(face_);
  const int k = frame_scale_;
  const int origin = kEdgeWidth * k;
  for (int y = 0; y < kFaceHeight; ++y) {
    const std::uint32_t* source = face_.image.data() + y * kFaceWidth;
    for (int copy = 0; copy < k; ++copy) {
      auto* line = reinterpret_cast<QRgb*>(frame_.scanLine(origin + y * k + copy)) + origin;
      for (int x = 0; x < kFaceWidth; ++x) std::fill(line + x * k, line + (x + 1) * k, source[x]);
    }
  }
  QPainter painter(this);
  // Draw in device pixels so that each dot is exactly k x k of them, whatever the ratio; what
  // lies past the frame (less than one logical pixel) takes the edge's outer highlight.
  const qreal ratio = devicePixelRatioF();
  painter.setWorldTransform(QTransform::fromScale(1 / ratio, 1 / ratio));
  painter.fillRect(QRectF(0, 0, width() * ratio + 1, height() * ratio + 1),
                   QColor(kOuterHighlight));
  painter.drawImage(QPoint(0, 0), frame_);
}

void ClockWindow::timerEvent(QTimerEvent* event) { HandleTimer(event->timerId()); }

QPoint ClockWindow::FacePointAt(QPointF position) const {
  const qreal ratio = devicePixelRatioF();
  const int k = face_scale();
  return {FacePixelAt(position.x() * ratio, kEdgeWidth, k),
          FacePixelAt(position.y() * ratio, kEdgeWidth, k)};
}

void ClockWindow::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  const QPoint at = FacePointAt(event->position());
  switch (HitTestHotSpot(at.x(), at.y())) {
    case SpotClose:
      close();
      return;
    case SpotLink:
      QDesktopServices::openUrl(HomePage());
      return;
    default:
      break;
  }
  // The window system moves the window where it can; without a window manager it refuses, and
  // the window then follows the pointer by itself.
  QWindow* window = windowHandle();
  if (window != nullptr && window->startSystemMove()) return;
  dragging_by_hand_ = true;
  drag_offset_ = event->globalPosition().toPoint() - pos();
}

void ClockWindow::mouseMoveEvent(QMouseEvent* event) {
  if (dragging_by_hand_ && (event->buttons() & Qt::LeftButton))
    move(event->globalPosition().toPoint() - drag_offset_);
}

void ClockWindow::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) dragging_by_hand_ = false;
}

void ClockWindow::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // Qt::Tool alone still earns a taskbar button from panels that read only these states. The
  // show event comes before the window is mapped, and again at every later show.
  if (windowHandle() != nullptr) SkipTaskbarAndPager(*windowHandle());
  if (!screen_watched_ && windowHandle() != nullptr) {
    screen_watched_ = true;
    connect(windowHandle(), &QWindow::screenChanged, this, [this] {
      FitToScale();
      update();
    });
  }
  FitToScale();
}

void ClockWindow::closeEvent(QCloseEvent* event) {
  QWidget::closeEvent(event);
  // A tool window closing does not end the application by itself.
  emit closed();
}

}  // namespace vesperdial
