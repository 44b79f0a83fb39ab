#pragma once

#include <QObject>
#include <QPointer>
#include <QQuickItem>

namespace murvo {

// The life of one edit in place: it starts when the field shows, and ends exactly once, by
// Return or Tab, by the focus moving elsewhere, or by a click anywhere in the program outside
// the field (unless `suppressDismiss` holds it off, as while an icon popover is open beside the
// field). `committed` is emitted on a later turn of the event loop, so a caller may remove the
// field from it. A session destroyed before the end never commits.
class InlineEditSession : public QObject {
    Q_OBJECT
    Q_PROPERTY(QQuickItem* field READ field WRITE setField NOTIFY fieldChanged)
    Q_PROPERTY(bool suppressDismiss READ suppressDismiss WRITE setSuppressDismiss NOTIFY suppressDismissChanged)
    Q_PROPERTY(bool ended READ ended NOTIFY endedChanged)

public:
    explicit InlineEditSession(QObject* parent = nullptr);
    ~InlineEditSession() override;

    QQuickItem* field() const { return field_; }
    void setField(QQuickItem* field);
    bool suppressDismiss() const { return suppressDismiss_; }
    void setSuppressDismiss(bool suppress);
    bool ended() const { return ended_; }
    bool watching() const { return watching_; }

    // Starts watching clicks outside the field (once).
    Q_INVOKABLE void start();
    // Ends the editing; only the first call counts.
    Q_INVOKABLE void end();

signals:
    void fieldChanged();
    void suppressDismissChanged();
    void endedChanged();
    void committed();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void stopWatching();

    QPointer<QQuickItem> field_;
    bool suppressDismiss_ = false;
    bool ended_ = false;
    bool watching_ = false;
};

}  // namespace murvo
