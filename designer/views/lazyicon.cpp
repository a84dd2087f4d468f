#include "designer/views/lazyicon.h"

#include <memory>

#include <QIconEngine>
#include <QPainter>

namespace zantro::designer {

namespace {

// Every request is handed to the icon that is made at the first of them. Copies of the engine (a QIcon
// detached by a change) share what was made.
class LazyIconEngine : public QIconEngine {
 public:
  explicit LazyIconEngine(std::function<QIcon()> make) : made_(std::make_shared<Made>()) {
    made_->make = std::move(make);
  }

  void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override {
    icon().paint(painter, rect, Qt::AlignCenter, mode, state);
  }
  // The rectangle and size asked for are device pixels already: the made icon is asked at the ratio 1.
  QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
    return icon().pixmap(size, 1.0, mode, state);
  }
  QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
    return icon().actualSize(size, mode, state);
  }
  QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override {
    return icon().availableSizes(mode, state);
  }
  QString iconName() override { return icon().name(); }
  // Not made yet, the icon counts as one with pictures (the function promises it), so that asking whether
  // an action has an icon does not make it.
  bool isNull() override { return made_->make ? false : made_->icon.isNull(); }
  QString key() const override { return QStringLiteral("ZantroLazyIcon"); }
  QIconEngine* clone() const override { return new LazyIconEngine(*this); }

 private:
  struct Made {
    std::function<QIcon()> make;
    QIcon icon;
  };

  LazyIconEngine(const LazyIconEngine& other) : QIconEngine(other), made_(other.made_) {}

  const QIcon& icon() {
    if (made_->make) {
      made_->icon = made_->make();
      made_->make = nullptr;
    }
    return made_->icon;
  }

  std::shared_ptr<Made> made_;
};

}  // namespace

QIcon lazyIcon(std::function<QIcon()> make) { return QIcon(new LazyIconEngine(std::move(make))); }

}  // namespace zantro::designer
