// The clock window and its per-second text update, on the offscreen platform with a clock
// source that the tests set by hand.
#include "clock_window.h"

#include <QDesktopServices>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QTest>
#include <cstring>

#include "hot_spots.h"
#include "text_update.h"

namespace vesperdial {
namespace {

// A ClockSource whose time and locale are plain public fields, so a test can move the clock
// between ticks. It starts at second 9, not 0, so the first clock tick changes the texts.
class FakeClock final : public ClockSource {
 public:
  QDateTime LocalTime() const override { return now; }
  QLocale Locale() const override { return locale; }
  QDateTime now{QDate(2010, 12, 6), QTime(23, 5, 9)};
  QLocale locale{QLocale::English, QLocale::UnitedStates};
};

// Stands in for the desktop's web browser.
class UrlRecorder : public QObject {
  Q_OBJECT
 public:
  // Every URL handed to the recorder, in order, so the test can check how many opens happened as
  // well as which URL.
  QList<QUrl> opened;
 public slots:
  // QDesktopServices::setUrlHandler is given the name "open" and calls this slot by that name, so
  // the two must match.
  void open(const QUrl& url) { opened.append(url); }
};

// Reads the field as a C string up to its first zero byte, so comparisons ignore the unused bytes
// after it.
std::string Text(const std::array<char, 20>& field) { return field.data(); }

// The client area of the window as drawn, at scale 1.
QImage ClientArea(ClockWindow& window) {
  // The window is 182 x 64: a 2-pixel sunken edge on each side of the 178 x 60 face. The copy
  // keeps only the face, converted to RGB32 so it compares equal to ExpectedFace's format.
  return window.grab().toImage().convertToFormat(QImage::Format_RGB32).copy(2, 2, 178, 60);
}

// Renders a separate face through the same renderer, so these tests check that the window shows
// what the renderer draws, not the font itself. MakeClockFace runs first because it derives the
// shadow tones; RenderFace runs again once the texts are set.
QImage ExpectedFace(const FaceTexts& texts) {
  ClockFace face;
  MakeClockFace(face);
  face.texts = texts;
  RenderFace(face);
  // The QImage only wraps face.image, with a stride of 178 * 4 bytes; copy() takes the pixels
  // before the local face is destroyed.
  return QImage(reinterpret_cast<const uchar*>(face.image.data()), kFaceWidth, kFaceHeight,
                kFaceWidth * 4, QImage::Format_RGB32)
      .copy();
}

// Sends the event straight to the widget. The global position is derived from the window's current
// place, so a drag can measure how far the pointer moved. A move reports no changing button;
// `buttons` is the held state, which is NoButton after a release.
void Press(QWidget& window, QPoint at, QEvent::Type type = QEvent::MouseButtonPress,
           Qt::MouseButtons buttons = Qt::LeftButton) {
  const QPointF global = window.mapToGlobal(QPointF(at));
  QMouseEvent event(type, QPointF(at), global,
                    type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, buttons,
                    Qt::NoModifier);
  QApplication::sendEvent(&window, &event);
}

}  // namespace

class ClockWindowTest : public QObject {
  Q_OBJECT

 private slots:
  void formatsTheDateInTheLocaleAsLatin1Bytes_data() {
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<QByteArray>("expected");
    QTest::newRow("english") << QLocale(QLocale::English, QLocale::UnitedStates)
                             << QByteArray("6 / Dec / 2010");
    QTest::newRow("c") << QLocale::c() << QByteArray("6 / Dec / 2010");
    // An accented month keeps its Latin-1 byte (which has no glyph, so it draws a blank).
    QTest::newRow("french") << QLocale(QLocale::French, QLocale::France)
                            << QByteArray(
                                   "6 / d\xE9"
                                   "c. / 2010");
    // Characters beyond Latin-1 turn into '?', one byte a character.
    QTest::newRow("russian") << QLocale(QLocale::Russian, QLocale::Russia)
                             << QByteArray("6 / ???. / 2010");
  }
  void formatsTheDateInTheLocaleAsLatin1Bytes() {
    QFETCH(QLocale, locale);
    QFETCH(QByteArray, expected);
    const std::array<char, 20> text = FormatDateText(QDate(2010, 12, 6), locale);
    QCOMPARE(QByteArray(text.data()), expected);
  }

  void cutsALongDateToNineteenCharacters() {
    // Find a locale whose date is longer than 19 characters, and check the cut.
    for (const QLocale& locale : QLocale::matchingLocales(QLocale::AnyLanguage, QLocale::AnyScript,
                                                          QLocale::AnyTerritory)) {
      const QString full = locale.toString(QDate(2010, 9, 6), QStringLiteral("d' / 'MMM' / 'yyyy"));
      // Counts code points, not UTF-16 units, because FormatDateText writes one byte per
      // character; a UTF-16 count would count a surrogate pair twice.
      if (full.toUcs4().size() <= 19) continue;
      const std::array<char, 20> text = FormatDateText(QDate(2010, 9, 6), locale);
      QCOMPARE(std::strlen(text.data()), std::size_t{19});
      QCOMPARE(text[19], '\0');
      return;
    }
    // The loop returns after the first locale with a long date, so reaching this line means none
    // was found.
    QSKIP("no locale writes a date longer than 19 characters");
  }

  void updatesTheTextsOnlyWhenTheSecondChanges() {
    const QLocale english(QLocale::English, QLocale::UnitedStates);
    TextUpdater updater;
    FaceTexts texts;
    // The last second starts at 0: a first tick in second 0 changes nothing.
    QVERIFY(!updater.Update(QDateTime(QDate(2010, 12, 6), QTime(7, 8, 0)), english, texts));
    QCOMPARE(texts.HourText[0], '\0');
    QVERIFY(updater.Update(QDateTime(QDate(2010, 12, 6), QTime(23, 5, 9)), english, texts));
    QCOMPARE(QByteArray(texts.HourText.data()), QByteArray("23"));
    QCOMPARE(QByteArray(texts.MinuteText.data()), QByteArray("05"));
    QCOMPARE(QByteArray(texts.SecondText.data()), QByteArray("09"));
    QCOMPARE(Text(texts.DateText), std::string("6 / Dec / 2010"));
    // Time set back by whole minutes: the second is the same, so nothing changes yet.
    QVERIFY(!updater.Update(QDateTime(QDate(2010, 12, 6), QTime(1, 2, 9)), english, texts));
    QCOMPARE(QByteArray(texts.HourText.data()), QByteArray("23"));
    // Once the second changes, every field is rewritten, the date included.
    QVERIFY(updater.Update(QDateTime(QDate(2010, 12, 7), QTime(1, 2, 10)), english, texts));
    QCOMPARE(QByteArray(texts.HourText.data()), QByteArray("01"));
    QCOMPARE(Text(texts.DateText), std::string("7 / Dec / 2010"));
  }

  void isAFramelessTopmostToolWindowOfTheRightSize() {
    FakeClock clock;
    ClockWindow window(clock);
    const Qt::WindowFlags flags = window.windowFlags();
    QVERIFY(flags.testFlag(Qt::FramelessWindowHint));
    QVERIFY(flags.testFlag(Qt::WindowStaysOnTopHint));
    QCOMPARE(flags & Qt::WindowType_Mask, Qt::Tool);
    QCOMPARE(window.windowTitle(), QStringLiteral("VESPERDIAL"));
    // The window sits at the 96-DPI starting place (200, 100). Its size is the 178 x 60 face plus
    // the 2-pixel edge on each side, at scale 1 on the offscreen platform.
    QCOMPARE(window.geometry(), QRect(200, 100, 182, 64));
    QCOMPARE(window.faceScale(), 1);
  }

  void showsOnlyColonsCreditNoiseAndMaskBeforeTheFirstTick() {
    FakeClock clock;
    // In second 0 the ticks that may come while the window is shown change nothing either.
    clock.now.setTime(QTime(23, 5, 0));
    ClockWindow window(clock);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    const QImage shown = ClientArea(window);
    // No tick in second 0 fills the texts, so the face equals the renderer's frame for empty
    // texts. The next line shows that the filled texts would draw something different.
    QCOMPARE(shown, ExpectedFace(FaceTexts{}));
    QVERIFY(shown != ExpectedFace(TextsAt(clock.now, clock.locale)));
    // The sunken edge: shadow at the top left, highlight at the bottom right.
    const QImage whole = window.grab().toImage();
    // The two outer rings of the edge: 128 grey then 64 at the top left, and white then 212, 208,
    // 200 at the bottom right.
    QCOMPARE(whole.pixel(0, 0), qRgb(128, 128, 128));
    QCOMPARE(whole.pixel(1, 1), qRgb(64, 64, 64));
    QCOMPARE(whole.pixel(181, 63), qRgb(255, 255, 255));
    QCOMPARE(whole.pixel(180, 62), qRgb(212, 208, 200));
  }

  void tickShowsTheTimeAndAnUnchangedSecondUpdatesNothing() {
    FakeClock clock;
    ClockWindow window(clock);
    // Any id other than clockTimerId() is ignored: no face update, and the texts stay empty.
    window.HandleTimer(window.clockTimerId() + 1);  // another timer: nothing
    QCOMPARE(window.faceUpdates(), 0);
    QCOMPARE(window.texts().HourText[0], '\0');

    window.HandleTimer(window.clockTimerId());
    QCOMPARE(window.faceUpdates(), 1);
    QCOMPARE(Text(window.texts().DateText), std::string("6 / Dec / 2010"));
    QCOMPARE(ClientArea(window), ExpectedFace(TextsAt(clock.now, clock.locale)));

    clock.now = clock.now.addSecs(60);  // same second, another minute
    window.HandleTimer(window.clockTimerId());
    // The update count stays at 1 and the minute still reads "05", although the clock now says 06,
    // because the second is still 9.
    QCOMPARE(window.faceUpdates(), 1);
    QCOMPARE(QByteArray(window.texts().MinuteText.data()), QByteArray("05"));

    clock.now = clock.now.addSecs(1);
    // The second is now 10, but a foreign timer id still updates nothing. Only the clock timer's
    // tick below brings the new minute and second.
    window.HandleTimer(window.clockTimerId() + 7);
    QCOMPARE(window.faceUpdates(), 1);
    window.HandleTimer(window.clockTimerId());
    QCOMPARE(window.faceUpdates(), 2);
    QCOMPARE(QByteArray(window.texts().MinuteText.data()), QByteArray("06"));
    QCOMPARE(QByteArray(window.texts().SecondText.data()), QByteArray("10"));
  }

  void theRealTimerTicks() {
    FakeClock clock;
    ClockWindow window(clock);
    // Relies on the timer the constructor starts. The 2-second limit leaves ample room over the
    // 100 ms period, and FakeClock's second 9 makes the first real tick count.
    QTRY_COMPARE_WITH_TIMEOUT(window.faceUpdates(), 1, 2000);
  }

  void mapsWindowPointsToFacePoints() {
    FakeClock clock;
    ClockWindow window(clock);
    // The 2-pixel edge is subtracted, so window (2, 2) is face (0, 0). Fractions round down:
    // (181.5, 63.5) gives (179, 61).
    QCOMPARE(window.FacePointAt(QPointF(0, 0)), QPoint(-2, -2));
    QCOMPARE(window.FacePointAt(QPointF(2, 2)), QPoint(0, 0));
    QCOMPARE(window.FacePointAt(QPointF(181.5, 63.5)), QPoint(179, 61));
  }

  void pressOnTheCreditLineOpensTheHomePage() {
    FakeClock clock;
    ClockWindow window(clock);
    window.show();
    UrlRecorder browser;
    QDesktopServices::setUrlHandler(QStringLiteral("https"), &browser, "open");
    // LinkSpot covers face x 5 to 107 and y 47 to 55, with the right and bottom ends exclusive.
    // The first two presses (offset 2 for the edge) hit its corners and open the page; face x 108
    // misses it.
    Press(window, QPoint(2 + 5, 2 + 47));
    Press(window, QPoint(2 + 107, 2 + 55));
    Press(window, QPoint(2 + 108, 2 + 55));  // just outside: a drag, not a link
    // The handler is removed before the checks, so a failing comparison cannot leave https routed
    // to the recorder for later tests.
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
      FakeClock clock;
      // Each case gets a fresh window, because a window closed by an earlier case could not be
      // pressed again.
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
    FakeClock clock;
    ClockWindow window(clock);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // (0, 0) is on the edge, (176, 54) is face point (174, 52) just right of the close box, and
    // (90, 30) is plain face; none of them is a hot spot.
    for (const QPoint start : {QPoint(0, 0), QPoint(176, 54), QPoint(90, 30)}) {
      const QPoint before = window.pos();
      Press(window, start);
      // The move carries the held left button, so the window follows the pointer by the same 40 x
      // 25 offset.
      Press(window, start + QPoint(40, 25), QEvent::MouseMove);
      QCOMPARE(window.pos(), before + QPoint(40, 25));
      Press(window, start + QPoint(40, 25), QEvent::MouseButtonRelease, Qt::NoButton);
      Press(window, start + QPoint(60, 60), QEvent::MouseMove, Qt::NoButton);
      QCOMPARE(window.pos(), before + QPoint(40, 25));  // released: no longer follows
    }
  }
};

}  // namespace vesperdial

// QTEST_MAIN creates the application object that the widgets need. The .moc include is required
// because the Q_OBJECT classes are declared in this .cpp.
QTEST_MAIN(vesperdial::ClockWindowTest)
#include "clock_window_test.moc"
