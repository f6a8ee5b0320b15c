// screen-grab OUT.png [X Y W H] [--scale N]
// Saves the X screen, or a rectangle of it, as a PNG. Coordinates are physical pixels: the
// tool ignores the scale-factor variables that the program under test may run with. --scale
// enlarges the picture N times without smoothing, so single pixels stay visible.
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

int main(int argc, char** argv) {
  for (const char* name : {"QT_SCALE_FACTOR", "QT_SCREEN_SCALE_FACTORS", "QT_ENABLE_HIGHDPI_SCALING",
                           "QT_AUTO_SCREEN_SCALE_FACTOR"}) {
    unsetenv(name);
  }
  std::vector<std::string> args(argv + 1, argv + argc);
  int scale = 1;
  std::vector<int> rect;
  std::string out;
  for (std::size_t i = 0; i < args.size(); ++i) {
    if (args[i] == "--scale" && i + 1 < args.size()) {
      scale = std::atoi(args[++i].c_str());
    } else if (out.empty()) {
      out = args[i];
    } else {
      rect.push_back(std::atoi(args[i].c_str()));
    }
  }
  if (out.empty() || !(rect.empty() || rect.size() == 4) || scale < 1) {
    std::fprintf(stderr, "usage: screen-grab OUT.png [X Y W H] [--scale N]\n");
    return 2;
  }
  if (rect.empty()) rect = {0, 0, -1, -1};

  QGuiApplication app(argc, argv);
  QScreen* screen = QGuiApplication::primaryScreen();
  if (screen == nullptr) {
    std::fprintf(stderr, "screen-grab: no screen\n");
    return 1;
  }
  QImage image = screen->grabWindow(0, rect[0], rect[1], rect[2], rect[3]).toImage();
  if (image.isNull()) {
    std::fprintf(stderr, "screen-grab: nothing was grabbed\n");
    return 1;
  }
  if (scale > 1) {
    image = image.scaled(image.width() * scale, image.height() * scale, Qt::IgnoreAspectRatio,
                         Qt::FastTransformation);
  }
  if (!image.save(QString::fromLocal8Bit(out.c_str()), "PNG")) {
    std::fprintf(stderr, "screen-grab: cannot write %s\n", out.c_str());
    return 1;
  }
  return 0;
}
