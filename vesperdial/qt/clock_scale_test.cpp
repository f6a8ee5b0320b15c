// The clock on a high-density screen (QT_SCALE_FACTOR set by the test's environment): the face
// is drawn at the ratio rounded to a whole factor, every dot a sharp k x k square of device
// pixels, and the window is large enough to hold it.
#include <QDesktopServices>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QTest>
#include <cmath>

#include "clock_window.h"
#include "locale_date.h"
#include "manual_clock.h"

namespace vesperdial {
using testing::ManualClock;

class ClockScaleTest : public QObject {
  Q_OBJECT

 private slots:
  void drawsEveryDotAsASharpSquare() {
    const double factor = qEnvironmentVariable("QT_SCALE_FACTOR").toDouble();
    QVERIFY2(factor > 1, "run with QT_SCALE_FACTOR set above 1");
    ManualClock clock;
    ClockWindow window(clock);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    window.HandleTimer(window.clock_timer_id());
    QCOMPARE(window.devicePixelRatioF(), factor);
    const int k = static_cast<int>(std::lround(factor));
    QCOMPARE(window.face_scale(), k);
    // The window holds 182k x 64k device pixels, and not a logical pixel more than it needs.
    QVERIFY(window.width() * factor >= 182 * k && (window.width() - 1) * factor < 182 * k);
    QVERIFY(window.height() * factor >= 64 * k && (window.height() - 1) * factor < 64 * k);

    ClockFace face;
    MakeClockFace(face);
    face.texts = TextsAt(clock.LocalTime(), clock.Locale());
    RenderFace(face);
    const QImage shown = window.grab().toImage().convertToFormat(QImage::Format_RGB32);
    QVERIFY(shown.width() >= 182 * k && shown.height() >= 64 * k);
    int wrong = 0;
    for (int y = 0; y < 60 * k; ++y)
      for (int x = 0; x < 178 * k; ++x) {
        const QRgb expected = face.image[(y / k) * kFaceWidth + x / k];
        wrong += (shown.pixel(2 * k + x, 2 * k + y) & 0xFFFFFF) != (expected & 0xFFFFFF);
      }
    QCOMPARE(wrong, 0);
    // The edge is two lines of k device pixels each.
    QCOMPARE(shown.pixel(k - 1, k - 1), qRgb(128, 128, 128));
    QCOMPARE(shown.pixel(k, k), qRgb(64, 64, 64));
    QCOMPARE(shown.pixel(2 * k - 1, 2 * k - 1), qRgb(64, 64, 64));
  }

  void hotSpotsFollowTheScaledFace() {
    const double factor = qEnvironmentVariable("QT_SCALE_FACTOR").toDouble();
    const int k = static_cast<int>(std::lround(factor));
    ManualClock clock;
    ClockWindow window(clock);
    window.show();
    // The middle of face pixel (x, y) in logical coordinates.
    const auto logical = [&](int x, int y) {
      return QPointF((2 * k + x * k + k / 2.0) / factor, (2 * k + y * k + k / 2.0) / factor);
    };
    for (const QPoint face : {QPoint(0, 0), QPoint(167, 49), QPoint(173, 55), QPoint(174, 56),
                              QPoint(5, 47), QPoint(107, 55), QPoint(177, 59)})
      QCOMPARE(window.FacePointAt(logical(face.x(), face.y())), face);
    QSignalSpy closed(&window, &ClockWindow::closed);
    const QPointF at = logical(170, 52);
    QMouseEvent press(QEvent::MouseButtonPress, at, window.mapToGlobal(at), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&window, &press);
    QCOMPARE(closed.count(), 1);
  }
};

}  // namespace vesperdial

QTEST_MAIN(vesperdial::ClockScaleTest)
#include "clock_scale_test.moc"
