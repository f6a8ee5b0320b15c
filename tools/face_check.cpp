// vesperdial-face-check SHOT.png [--scale K] [--expected OUT.png]
// Tells whether a screenshot of the clock's client area shows, pixel for pixel, the face the
// renderer draws for one of the seconds around now (the clock shows the second of its last tick,
// and the grab takes a moment). Exit code 0 on a match, 1 on none, 2 on bad use.
#include <QDateTime>
#include <QImage>
#include <QLocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "face_renderer.h"
#include "locale_date.h"

namespace {

using namespace vesperdial;

QImage FaceAt(const QDateTime& time, int scale) {
  ClockFace face;
  MakeClockFace(face);
  face.texts = TextsAt(time, QLocale::system());
  RenderFace(face);
  QImage image(kFaceWidth * scale, kFaceHeight * scale, QImage::Format_RGB32);
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      image.setPixel(x, y, face.image[(y / scale) * kFaceWidth + x / scale]);
  return image;
}

int Differences(const QImage& shot, const QImage& face) {
  int differences = 0;
  for (int y = 0; y < face.height(); ++y)
    for (int x = 0; x < face.width(); ++x)
      differences += (shot.pixel(x, y) & 0xFFFFFF) != (face.pixel(x, y) & 0xFFFFFF);
  return differences;
}

}  // namespace

int main(int argc, char* argv[]) {
  const char* shot_path = nullptr;
  const char* expected_path = nullptr;
  int scale = 1;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--scale") == 0 && i + 1 < argc) {
      scale = std::atoi(argv[++i]);
    } else if (std::strcmp(argv[i], "--expected") == 0 && i + 1 < argc) {
      expected_path = argv[++i];
    } else if (shot_path == nullptr) {
      shot_path = argv[i];
    } else {
      shot_path = nullptr;
      break;
    }
  }
  if (shot_path == nullptr || scale < 1) {
    std::fprintf(stderr, "usage: %s SHOT.png [--scale K] [--expected OUT.png]\n", argv[0]);
    return 2;
  }
  const QImage shot =
      QImage(QString::fromLocal8Bit(shot_path)).convertToFormat(QImage::Format_RGB32);
  if (shot.width() != kFaceWidth * scale || shot.height() != kFaceHeight * scale) {
    std::fprintf(stderr, "face-check: %s is %d x %d, expected %d x %d\n", shot_path, shot.width(),
                 shot.height(), kFaceWidth * scale, kFaceHeight * scale);
    return 1;
  }
  const QDateTime now = QDateTime::currentDateTime();
  int best = -1;
  QImage best_face;
  QDateTime best_time;
  for (int offset = -6; offset <= 1; ++offset) {
    const QDateTime candidate = now.addSecs(offset);
    const QImage face = FaceAt(candidate, scale);
    const int differences = Differences(shot, face);
    if (best < 0 || differences < best) {
      best = differences;
      best_face = face;
      best_time = candidate;
    }
  }
  if (expected_path != nullptr) best_face.save(QString::fromLocal8Bit(expected_path), "PNG");
  const QByteArray when = best_time.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")).toLatin1();
  if (best == 0) {
    std::printf("face-check: the screenshot is the face of %s\n", when.constData());
    return 0;
  }
  std::printf("face-check: no match; nearest is the face of %s with %d pixels differing\n",
              when.constData(), best);
  return 1;
}
