// The date as the user's QLocale writes it, in the bytes the face draws.
#include "locale_date.h"

#include <QTest>
#include <cstring>

namespace vesperdial {

class LocaleDateTest : public QObject {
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
    // Locales with digits of their own: the day and year stay ASCII digits, which the font
    // has, and only the month comes from the locale.
    QTest::newRow("ar_EG") << QLocale(QStringLiteral("ar_EG")) << QByteArray("6 / ?????? / 2010");
    QTest::newRow("fa_IR") << QLocale(QStringLiteral("fa_IR")) << QByteArray("6 / ?????? / 2010");
    QTest::newRow("bn_BD") << QLocale(QStringLiteral("bn_BD")) << QByteArray("6 / ???????? / 2010");
    QTest::newRow("mr_IN") << QLocale(QStringLiteral("mr_IN")) << QByteArray("6 / ????? / 2010");
    QTest::newRow("ne_NP") << QLocale(QStringLiteral("ne_NP")) << QByteArray("6 / ???????? / 2010");
    QTest::newRow("my_MM") << QLocale(QStringLiteral("my_MM")) << QByteArray("6 / ?? / 2010");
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
      if (full.toUcs4().size() <= 19) continue;
      const std::array<char, 20> text = FormatDateText(QDate(2010, 9, 6), locale);
      QCOMPARE(std::strlen(text.data()), std::size_t{19});
      QCOMPARE(text[19], '\0');
      return;
    }
    QSKIP("no locale writes a date longer than 19 characters");
  }
};

}  // namespace vesperdial

QTEST_MAIN(vesperdial::LocaleDateTest)
#include "locale_date_test.moc"
