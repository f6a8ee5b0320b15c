// The clock window on the offscreen platform, with a clock source that the tests set by hand.
#include "clock_window.h"

#include <QDesktopServices>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QTest>

#include "hot_spots.h"
#include "locale_date.h"
#include "manual_clock.h"

namespace vesperdial {
namespace {

using testing::ManualClock;

// Stands in for the desktop's web browser.
class UrlRecorder : public QObject {
  Q_OBJECT
 public:
  QList<QUrl> opened;
 public slots:
  void open(const QUrl& url) { opened.append(url); }
};

std::string Text(const std::array<char, 20>& field) { return field.data(); }

// The client area of the window as drawn, at scale 1.
QImage ClientArea(ClockWindow& window) {
  // The grab includes the 2-pixel sunken edge, so copy(2, 2, 178, 60) keeps only the 178×60
  // interior of the 182×64 window. Converting to RGB32 gives it the same format as ExpectedFace,
  // so QCOMPARE compares pixels and not formats.
  return window.grab().toImage().convertToFormat(QImage::Format_RGB32).copy(2, 2, 178, 60);
}

QImage ExpectedFace(const FaceTexts& texts) {
  ClockFace face;
  MakeClockFace(face);
  face.texts = texts;
  RenderFace(face);
  // The QImage wraps face.image without copying it, with a stride of 4 bytes a pixel. copy() makes
  // it own its pixels, because face is destroyed on return.
  return QImage(reinterpret_cast<const uchar*>(face.image.data()), kFaceWidth, kFaceHeight,
                kFaceWidth * 4, QImage::Format_RGB32)
      .copy();
}

void Press(QWidget& window, QPoint at, QEvent::Type type = QEvent::MouseButtonPress,
           Qt::MouseButtons buttons = Qt::LeftButton) {
  const QPointF global = window.mapToGlobal(QPointF(at));
  // A move event carries no triggering button. The held buttons are passed separately, so a
  // release is sent with Qt::NoButton. sendEvent delivers the event synchronously, so its effect
  // shows as soon as Press returns.
  QMouseEvent event(type, QPointF(at), global,
                    type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, buttons,
                    Qt::NoModifier);
  QApplication::sendEvent(&window, &event);
}

}  // namespace

class ClockWindowTest : public QObject {
  Q_OBJECT

 private slots:
  void isAFramelessTopmostToolWindowOfTheRightSize() {
    ManualClock clock;
    ClockWindow window(clock);
    const Qt::WindowFlags flags = window.windowFlags();
    QVERIFY(flags.testFlag(Qt::FramelessWindowHint));
    QVERIFY(flags.testFlag(Qt::WindowStaysOnTopHint));
    QCOMPARE(flags & Qt::WindowType_Mask, Qt::Tool);
    QCOMPARE(window.windowTitle(), QStringLiteral("VESPERDIAL"));
    // This is the 178×60 face plus the 2-pixel edge on each side.
    QCOMPARE(window.geometry(), QRect(200, 100, 182, 64));
    QCOMPARE(window.face_scale(), 1);
  }

  void showsOnlyColonsCreditNoiseAndMaskBeforeTheFirstTick() {
    ManualClock clock;
    // In second 0 the ticks that may come while the window is shown change nothing either.
    clock.now.setTime(QTime(23, 5, 0));
    ClockWindow window(clock);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    const QImage shown = ClientArea(window);
    QCOMPARE(shown, ExpectedFace(FaceTexts{}));
    // In second 0 the face still has its empty texts, so it must differ from the face drawn with
    // the real time.
    QVERIFY(shown != ExpectedFace(TextsAt(clock.now, clock.locale)));
    // The sunken edge: shadow at the top left, highlight at the bottom right.
    const QImage whole = window.grab().toImage();
    QCOMPARE(whole.pixel(0, 0), qRgb(128, 128, 128));
    QCOMPARE(whole.pixel(1, 1), qRgb(64, 64, 64));
    QCOMPARE(whole.pixel(181, 63), qRgb(255, 255, 255));
    QCOMPARE(whole.pixel(180, 62), qRgb(212, 208, 200));
  }

  void tickShowsTheTimeAndAnUnchangedSecondUpdatesNothing() {
    ManualClock clock;
    ClockWindow window(clock);
    // Any timer id other than the clock's is ignored.
    window.HandleTimer(window.clock_timer_id() + 1);  // another timer: nothing
    QCOMPARE(window.face_updates(), 0);
    QCOMPARE(window.texts().HourText[0], '\0');

    window.HandleTimer(window.clock_timer_id());
    QCOMPARE(window.face_updates(), 1);
    QCOMPARE(Text(window.texts().DateText), std::string("6 / Dec / 2010"));
    QCOMPARE(ClientArea(window), ExpectedFace(TextsAt(clock.now, clock.locale)));

    // 23:05:09 plus 60 seconds is 23:06:09. The second is still 9, so nothing is rewritten and the
    // minute still reads 05.
    clock.now = clock.now.addSecs(60);  // same second, another minute
    window.HandleTimer(window.clock_timer_id());
    QCOMPARE(window.face_updates(), 1);
    QCOMPARE(QByteArray(window.texts().MinuteText.data()), QByteArray("05"));

    // The second becomes 10, so only the clock's own timer at 110 rewrites all four fields.
    clock.now = clock.now.addSecs(1);
    window.HandleTimer(window.clock_timer_id() + 7);
    QCOMPARE(window.face_updates(), 1);
    window.HandleTimer(window.clock_timer_id());
    QCOMPARE(window.face_updates(), 2);
    QCOMPARE(QByteArray(window.texts().MinuteText.data()), QByteArray("06"));
    QCOMPARE(QByteArray(window.texts().SecondText.data()), QByteArray("10"));
  }

  void theRealTimerTicks() {
    ManualClock clock;
    ClockWindow window(clock);
    // The first real tick at second 9 differs from the starting second 0. Later ticks see the same
    // fixed second and leave the count at 1.
    QTRY_COMPARE_WITH_TIMEOUT(window.face_updates(), 1, 2000);
  }

  void mapsWindowPointsToFacePoints() {
    ManualClock clock;
    ClockWindow window(clock);
    QCOMPARE(window.FacePointAt(QPointF(0, 0)), QPoint(-2, -2));
    QCOMPARE(window.FacePointAt(QPointF(2, 2)), QPoint(0, 0));
    // The point is moved by the 2-pixel edge, and fractions are dropped: 181.5 − 2 = 179.5 maps to
    // 179.
    QCOMPARE(window.FacePointAt(QPointF(181.5, 63.5)), QPoint(179, 61));
  }

  void pressOnTheCreditLineOpensTheHomePage() {
    ManualClock clock;
    ClockWindow window(clock);
    window.show();
    UrlRecorder browser;
    // https links go to the recorder's open slot instead of the desktop browser. The handler is
    // unset at 139, before the checks, so a failing check does not leave it installed.
    QDesktopServices::setUrlHandler(QStringLiteral("https"), &browser, "open");
    // Face points are offset by 2 for the edge. (5, 47) and (107, 55) lie on the credit line.
    Press(window, QPoint(2 + 5, 2 + 47));
    Press(window, QPoint(2 + 107, 2 + 55));
    Press(window, QPoint(2 + 108, 2 + 55));  // just outside: a drag, not a link
    QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
    QCOMPARE(browser.opened, (QList<QUrl>{ClockWindow::HomePage(), ClockWindow::HomePage()}));
    QCOMPARE(ClockWindow::HomePage().toString(), QStringLiteral("https://vesperdial.example/"));
    QVERIFY(window.isVisible());
  }

  void pressOnTheCloseBoxClosesAndAsksToQuit() {
    const struct {
      QPoint face;
      bool closes;
    } cases[] = {{{167, 49}, true}, {{173, 55}, true}, {{174, 52}, false}, {{170, 56}, false}};
    for (const auto& c : cases) {
      ManualClock clock;
      // Each case needs a fresh window, because a closing case hides it.
      ClockWindow window(clock);
      window.show();
      QSignalSpy closed(&window, &ClockWindow::closed);
      Press(window, c.face + QPoint(2, 2));
      QCOMPARE(closed.count(), c.closes ? 1 : 0);
      QCOMPARE(window.isVisible(), !c.closes);
    }
  }

  void pressOutsideTheHotSpotsDragsTheWindow() {
    // The offscreen platform refuses the window system's move, as Xvfb without a window
    // manager does: the window then follows the pointer itself.
    ManualClock clock;
    ClockWindow window(clock);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // The three starts are the edge corner, face point (174, 52) just right of the close box, and
    // the middle of the face.
    for (const QPoint start : {QPoint(0, 0), QPoint(176, 54), QPoint(90, 30)}) {
      const QPoint before = window.pos();
      Press(window, start);
      Press(window, start + QPoint(40, 25), QEvent::MouseMove);
      QCOMPARE(window.pos(), before + QPoint(40, 25));
      Press(window, start + QPoint(40, 25), QEvent::MouseButtonRelease, Qt::NoButton);
      // After the release, a move with no button held must leave the window where it is.
      Press(window, start + QPoint(60, 60), QEvent::MouseMove, Qt::NoButton);
      QCOMPARE(window.pos(), before + QPoint(40, 25));  // released: no longer follows
    }
  }
};

}  // namespace vesperdial

QTEST_MAIN(vesperdial::ClockWindowTest)
#include "clock_window_test.moc"
