#include "clipboard_offer.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QThread>

#include "clipboard_attempts.h"

namespace ledgerly {

bool OfferToClipboard(const QString& text) {
  QClipboard* clipboard = QGuiApplication::clipboard();
  clipboard->clear();
  clipboard->setText(text);
  // Owning the selection says it took; a platform that keeps no owner (offscreen) is asked
  // what it holds.
  return clipboard->ownsClipboard() || clipboard->text() == text;
}

bool PutOnClipboard(const std::function<bool(const QString&)>& offer, const QString& text) {
  return TryClipboard([&] { return offer(text); },
                      [](std::chrono::milliseconds wait) {
                        QThread::msleep(static_cast<unsigned long>(wait.count()));
                      });
}

}  // namespace ledgerly
