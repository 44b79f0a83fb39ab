/*
 * Finds the initial and the usable picture address for a user, and loads and paints the picture as
 * a circle. A RoundImage fetches its source through the QML engine's network manager, starting
 * once the component is complete. The decoded image is kept in image_, and whether it is null
 * decides both `ready` and painting.
 */
#include "ui/kit/UserAvatar.h"

#include <QNetworkAccessManager>
#include <QPainter>
#include <QPainterPath>
#include <QQmlEngine>
#include <QTextBoundaryFinder>

namespace murvo {

QString UserAvatar::initial(const QString& name) {
    if (name.isEmpty()) return {};
    // Cutting at a grapheme boundary keeps a letter together with its combining accents, or a
    // joined emoji whole, where taking one QChar would split it.
    QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, name);
    const qsizetype end = graphemes.toNextBoundary();
    return name.left(end > 0 ? end : 1).toUpper();
}

QUrl UserAvatar::pictureUrl(const std::optional<QString>& address) {
    if (!address || address->trimmed().isEmpty()) return {};
    const QUrl url(*address, QUrl::StrictMode);
    if (!url.isValid() || url.isRelative() || (url.host().isEmpty() && !url.isLocalFile())) return {};
    return url;
}

RoundImage::RoundImage(QQuickItem* parent) : QQuickPaintedItem(parent) { setAntialiasing(true); }

RoundImage::~RoundImage() {
    if (reply_) reply_->abort();
}

void RoundImage::setSource(const QUrl& source) {
    if (source == source_) return;
    source_ = source;
    emit sourceChanged();
    // While QML is still setting properties, the source is only stored; componentComplete() then
    // starts the first load.
    if (isComponentComplete()) load();
}

void RoundImage::componentComplete() {
    QQuickPaintedItem::componentComplete();
    load();
}

void RoundImage::load() {
    if (reply_) {
        reply_->abort();
        reply_->deleteLater();
    }
    // Clears the previous picture at once, so it is not shown for the new source.
    setImage({});
    QQmlEngine* engine = qmlEngine(this);
    if (source_.isEmpty() || !engine || !engine->networkAccessManager()) return;
    QNetworkReply* reply = engine->networkAccessManager()->get(QNetworkRequest(source_));
    reply_ = reply;
    connect(reply, &QNetworkReply::finished, this, [this, reply] {
        reply->deleteLater();
        // Only the reply still held in reply_ may set the picture.
        if (reply != reply_) return;
        reply_ = nullptr;
        // A failed load or a body that is no image leaves the initial showing.
        if (reply->error() == QNetworkReply::NoError) setImage(QImage::fromData(reply->readAll()));
    });
}

void RoundImage::setImage(QImage image) {
    // Read before the image is replaced, so readyChanged goes out only when readiness flips; the
    // repaint is asked for either way.
    const bool was = ready();
    image_ = std::move(image);
    if (was != ready()) emit readyChanged();
    update();
}

void RoundImage::paint(QPainter* painter) {
    if (image_.isNull()) return;
    const QRectF bounds(0, 0, width(), height());
    QPainterPath circle;
    circle.addEllipse(bounds);
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setRenderHint(QPainter::SmoothPixmapTransform);
    painter->setClipPath(circle);
    // Scaled to cover the square; the long sides are cut off.
    const QSizeF cover = QSizeF(image_.size()).scaled(bounds.size(), Qt::KeepAspectRatioByExpanding);
    const QRectF target((bounds.width() - cover.width()) / 2, (bounds.height() - cover.height()) / 2, cover.width(),
                        cover.height());
    painter->drawImage(target, image_);
}

}  // namespace murvo
