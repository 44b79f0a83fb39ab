#pragma once

#include <QObject>
#include <QString>

namespace murvo {

class UpdateManager;

// What the update dialog shows for the manager's state: a title, a second line, a spinner and at
// most one action. Follows the state as it changes; the dialog's window reports opening and closing.
class UpdateDialogModel final : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString title READ title NOTIFY changed)
    Q_PROPERTY(QString detail READ detail NOTIFY changed)
    Q_PROPERTY(int detailMaxLines READ detailMaxLines NOTIFY changed)
    Q_PROPERTY(bool busy READ busy NOTIFY changed)
    Q_PROPERTY(int spacing READ spacing NOTIFY changed)
    Q_PROPERTY(QString actionLabel READ actionLabel NOTIFY changed)
    Q_PROPERTY(bool actionIsDefault READ actionIsDefault NOTIFY changed)
public:
    enum class Action { None, Restart, Retry, Dismiss };

    explicit UpdateDialogModel(UpdateManager& manager, QObject* parent = nullptr);

    QString title() const;
    QString detail() const;
    int detailMaxLines() const;  // 0: as many as needed
    bool busy() const;
    int spacing() const;
    Action action() const;
    QString actionLabel() const;
    bool actionIsDefault() const { return action() == Action::Dismiss; }

    // "?" without a readable version; "Murvo Voice" without a display name.
    static QString currentVersion();
    static QString displayName();

    Q_INVOKABLE void performAction();
    Q_INVOKABLE void windowDidOpen();
    Q_INVOKABLE void windowDidClose();

signals:
    void changed();
    void closeRequested();

private:
    UpdateManager& manager_;
};

}  // namespace murvo
