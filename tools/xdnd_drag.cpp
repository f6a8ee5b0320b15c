// xdnd-drag: the drag source of the end-to-end tests, a program of its own as a file manager
// is. It shows a small window at X Y; a press on it starts a drag of the items (paths become
// file URLs, "text:WORDS" plain text) offering copy, move and link. When the drag ends it
// prints what the target did ("copy", "link", "move", or "ignore" when it refused), and ends
// two seconds later.
// Usage: xdnd-drag X Y ITEM...
#include <QApplication>
#include <QDrag>
#include <QMimeData>
#include <QMouseEvent>
#include <QTimer>
#include <QUrl>
#include <QWidget>
#include <cstdio>

namespace {

class DragSource : public QWidget {
 public:
  explicit DragSource(QStringList items) : items_(std::move(items)) {}

 protected:
  void mousePressEvent(QMouseEvent*) override {
    auto* data = new QMimeData;
    QList<QUrl> urls;
    for (const QString& item : items_) {
      if (item.startsWith("text:")) {
        data->setText(item.mid(5));
      } else {
        urls << QUrl::fromLocalFile(item);
      }
    }
    if (!urls.isEmpty()) data->setUrls(urls);
    auto* drag = new QDrag(this);
    drag->setMimeData(data);
    const Qt::DropAction done =
        drag->exec(Qt::CopyAction | Qt::MoveAction | Qt::LinkAction, Qt::CopyAction);
    const char* said = done == Qt::CopyAction   ? "copy"
                       : done == Qt::LinkAction ? "link"
                       : done == Qt::MoveAction ? "move"
                                                : "ignore";
    std::printf("%s\n", said);
    std::fflush(stdout);
    // The target may ask for the items once the drop is done: they stay on offer a while.
    QTimer::singleShot(2000, qApp, [] { QApplication::exit(0); });
  }

 private:
  QStringList items_;
};

}  // namespace

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  const QStringList args = QApplication::arguments();
  if (args.size() < 4) {
    std::fprintf(stderr, "usage: xdnd-drag X Y ITEM...\n");
    return 2;
  }
  DragSource source(args.mid(3));
  source.setWindowTitle("xdnd-drag");
  source.setGeometry(args[1].toInt(), args[2].toInt(), 100, 60);
  source.show();
  return QApplication::exec();
}
