#pragma once

#include <QImage>
#include <QNetworkReply>
#include <QPointer>
#include <QQuickPaintedItem>
#include <QString>
#include <QUrl>

#include <optional>

namespace murvo {

// The rules of the user's round picture: the initial shown on the tinted disc, and the address
// of the picture when there is a usable one.
struct UserAvatar {
    // The first user-perceived character of `name`, upper-cased with full case mapping ("ß"
    // gives "SS", "é" gives "É"); not trimmed; empty for an empty name.
    static QString initial(const QString& name);
    // The picture's address, or an empty URL when there is none or it does not parse as an
    // absolute address.
    static QUrl pictureUrl(const std::optional<QString>& address);
    static double initialFontSize(double size) { return 0.42 * size; }
};

// A picture from an address, drawn to fill a circle (cropped, never distorted). `ready` is true
// once a picture has arrived; while it loads, and when the load fails or gives no image, nothing
// is drawn so what lies behind (the initial's disc) shows.
class RoundImage : public QQuickPaintedItem {
    Q_OBJECT
    Q_PROPERTY(QUrl source READ source WRITE setSource NOTIFY sourceChanged)
    Q_PROPERTY(bool ready READ ready NOTIFY readyChanged)

public:
    explicit RoundImage(QQuickItem* parent = nullptr);
    ~RoundImage() override;

    QUrl source() const { return source_; }
    void setSource(const QUrl& source);
    bool ready() const { return !image_.isNull(); }

    void paint(QPainter* painter) override;

signals:
    void sourceChanged();
    void readyChanged();

protected:
    void componentComplete() override;

private:
    void load();
    void setImage(QImage image);

    QUrl source_;
    QImage image_;
    QPointer<QNetworkReply> reply_;
};

}  // namespace murvo
