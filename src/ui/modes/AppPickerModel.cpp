/*
 * Builds the picker's list on demand from the installed-application cache, the mode's bindings and
 * the search text, and binds the chosen application through the modes view model. The list is
 * never stored, so whatever alters one of its three sources must lead to `appsChanged`.
 */
#include "ui/modes/AppPickerModel.h"

#include "data/AppBinding.h"
#include "data/ModesViewModel.h"
#include "ui/modes/InstalledApp.h"

#include <QSet>
#include <QVariantMap>

namespace murvo {

// The view model and context are held by reference and must outlive the picker.
AppPickerModel::AppPickerModel(Ptr<DictationMode> mode, ModesViewModel& viewModel, ModelContext& context,
                               QObject* parent)
    : QObject(parent), mode_(std::move(mode)), viewModel_(viewModel), context_(context) {}

void AppPickerModel::setSearchText(const QString& text) {
    if (searchText_ == text) return;
    searchText_ = text;
    emit searchTextChanged();
    emit appsChanged();
}

// Bound ids are gathered into a set first, so each cached application needs one lookup. That match
// is case-sensitive, unlike the search.
QVariantList AppPickerModel::apps() const {
    QSet<QString> bound;
    for (const auto& binding : mode_->appBindings()) bound.insert(binding->bundleID());
    QVariantList list;
    for (const auto& app : InstalledApp::cached()) {
        if (bound.contains(app.bundleID)) continue;
        // The search is not trimmed: a blank finds only names or ids with a blank.
        if (!searchText_.isEmpty() && !app.name.contains(searchText_, Qt::CaseInsensitive) &&
            !app.bundleID.contains(searchText_, Qt::CaseInsensitive)) {
            continue;
        }
        list.append(QVariantMap{{QStringLiteral("bundleID"), app.bundleID},
                                {QStringLiteral("name"), app.name},
                                {QStringLiteral("icon"), app.icon}});
    }
    return list;
}

// `setSearchText()` is silent when the text is already empty, so the extra signal makes sure the
// list is read again.
void AppPickerModel::reset() {
    setSearchText(QString());
    emit appsChanged();
}

// An id missing from the cache is still bound, with the id itself as its name. On success the new
// binding drops out of the list, hence the final signal.
void AppPickerModel::select(const QString& bundleID) {
    const InstalledApp* app = InstalledApp::find(bundleID);
    const QString name = app ? app->name : bundleID;
    auto status = viewModel_.addAppBinding(bundleID, name, mode_, context_);
    if (!status) {
        // The picker stays open so the user can try again.
        emit failed(status.error().message);
        return;
    }
    viewModel_.setShowAppPicker(false);
    emit appsChanged();
}

}  // namespace murvo
