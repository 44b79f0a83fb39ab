#pragma once

#include "data/DictationMode.h"

#include <QObject>
#include <QString>
#include <QVariantList>

namespace murvo {

class ModelContext;
class ModesViewModel;

// The application picker of the mode editor: the installed applications (InstalledApp's
// cache) less those the mode is bound to, narrowed by a search over name and id. Choosing one
// binds it to the mode and closes the picker.
class AppPickerModel : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString searchText READ searchText WRITE setSearchText NOTIFY searchTextChanged)
    Q_PROPERTY(QVariantList apps READ apps NOTIFY appsChanged)

public:
    AppPickerModel(Ptr<DictationMode> mode, ModesViewModel& viewModel, ModelContext& context, QObject* parent = nullptr);

    const QString& searchText() const { return searchText_; }
    void setSearchText(const QString& text);
    // [{bundleID, name, icon}]
    QVariantList apps() const;

    // Starts a fresh search and reads the cache again (the launch scan may have ended since).
    Q_INVOKABLE void reset();
    Q_INVOKABLE void select(const QString& bundleID);
    // The bindings or the cache changed.
    void refresh() { emit appsChanged(); }

signals:
    void searchTextChanged();
    void appsChanged();
    // Binding failed; the editor shows it.
    void failed(const QString& message);

private:
    Ptr<DictationMode> mode_;
    ModesViewModel& viewModel_;
    ModelContext& context_;
    QString searchText_;
};

}  // namespace murvo
