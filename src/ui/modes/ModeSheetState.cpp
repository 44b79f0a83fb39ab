/*
 * Decides what the mode sheet shows and carries out its closing, deleting and template actions.
 * Setting an edited mode replaces the editor object, and setting a template changes the preview
 * map; close() clears both through these setters. Actions that delete take hold of the mode first,
 * close the sheet and only then change the store. Saves anywhere in the store come back through
 * storeSaved(), which refreshes the editor or closes the sheet if its mode is gone.
 */
#include "ui/modes/ModeSheetState.h"

#include "data/ModelContainer.h"
#include "data/ModesViewModel.h"
#include "data/SettingsKeys.h"
#include "pipeline/SpeechLanguage.h"
#include "platform/UserDefaults.h"
#include "ui/modes/InstalledApp.h"
#include "ui/modes/ModeEditorModel.h"

#include <QStringList>

namespace murvo {

ModeSheetState::ModeSheetState(ModelContext& context, UserDefaults& defaults, SyncMarker* marker, QObject* parent)
    : QObject(parent),
      context_(context),
      defaults_(defaults),
      viewModel_(marker ? new ModesViewModel(*marker, nullptr, this) : new ModesViewModel(this)) {
    if (auto* container = context_.container()) {
        connect(container, &ModelContainer::didSave, this, &ModeSheetState::storeSaved);
    }
    // The preview map contains the name of the global speech language, so it goes stale with that
    // setting; without a template there is nothing to redraw.
    connect(&defaults_, &UserDefaults::changed, this, [this](const QString& key) {
        if (key == QLatin1String(keys::speechLanguage) && previewingPreset_) emit previewChanged();
    });
}

ModeSheetState::~ModeSheetState() = default;

void ModeSheetState::setEditingMode(Ptr<DictationMode> mode) {
    // Modes are compared by id too, so a second object for the mode being edited keeps the present
    // editor and whatever is open in it.
    const bool same = mode == editingMode_ || (mode && editingMode_ && mode->id() == editingMode_->id());
    if (same) return;
    editingMode_ = std::move(mode);
    // A confirmation or picker left open belongs to the editor that is going away: the next
    // mode must not open with "delete?" already asked about it.
    viewModel_->setShowDeleteConfirmation(false);
    viewModel_->setShowAppPicker(false);
    // The new editor must exist before the signals, because their listeners read `editor` at once.
    rebuildEditor();
    emit editingModeChanged();
    emit sheetChanged();
}

void ModeSheetState::setPreviewingPreset(std::optional<ModePreset> preset) {
    if (preset == previewingPreset_) return;
    previewingPreset_ = preset;
    emit previewingPresetChanged();
    emit previewChanged();
    emit sheetChanged();
}

void ModeSheetState::rebuildEditor() {
    // Deletion is deferred because the call may come from the editor itself: confirmDelete() emits
    // deleteRequested(), which leads through deleteEditedMode() and close() to here while the
    // editor's method is still running.
    if (editor_) editor_->deleteLater();
    editor_ = nullptr;
    if (!editingMode_) return;
    editor_ = new ModeEditorModel(editingMode_, *viewModel_, context_, defaults_, this);
    // The editor was built for this mode: a later editor of another mode must not delete it.
    connect(editor_, &ModeEditorModel::deleteRequested, this, [this, mode = editingMode_] {
        if (editingMode_ == mode) deleteEditedMode();
    });
}

QString ModeSheetState::editingModeId() const {
    return editingMode_ ? editingMode_->id().toString(QUuid::WithoutBraces).toUpper() : QString();
}

QString ModeSheetState::previewingPresetId() const { return previewingPreset_ ? previewingPreset_->rawValue() : QString(); }

QString ModeSheetState::sheetID() const {
    if (editingMode_) return QStringLiteral("mode-") + editingModeId();
    if (previewingPreset_) return QStringLiteral("preset-") + previewingPresetId();
    return {};
}

QVariantMap ModeSheetState::preview() const {
    if (!previewingPreset_) return {};
    const ModePreset preset = *previewingPreset_;
    QVariantList apps;
    for (const auto& app : preset.appBindings()) {
        const InstalledApp* installed = InstalledApp::find(app.bundleID);
        apps.append(QVariantMap{{QStringLiteral("bundleID"), app.bundleID},
                                {QStringLiteral("displayName"), app.displayName},
                                {QStringLiteral("icon"), installed ? installed->icon : QString()}});
    }
    QStringList urls;
    for (const auto& url : preset.urlBindings()) urls << url;
    return {{QStringLiteral("title"), preset.title()},
            {QStringLiteral("languageName"), SpeechLanguage::lookup(readSpeechLanguage(defaults_)).nativeName},
            {QStringLiteral("instructions"), preset.customInstructions()},
            {QStringLiteral("apps"), apps},
            {QStringLiteral("urls"), urls}};
}

// Both setters return early when there is nothing to clear, so closing a closed sheet emits no
// signals.
void ModeSheetState::close() {
    setEditingMode(nullptr);
    setPreviewingPreset(std::nullopt);
}

void ModeSheetState::dismiss() {
    // Taken before close(), which clears editingMode_. The deletion comes last, so a save it
    // causes finds no edited mode in storeSaved().
    Ptr<DictationMode> blank = editingMode_ && editingMode_->isBlank() ? editingMode_ : nullptr;
    close();
    if (blank) viewModel_->deleteMode(blank, context_);
}

void ModeSheetState::deleteEditedMode() {
    Ptr<DictationMode> mode = editingMode_;
    close();
    if (mode) viewModel_->deleteMode(mode, context_);
}

void ModeSheetState::applyPreset() {
    // The mode must be created before close(), which clears the template. Without a template this
    // only closes the sheet.
    if (previewingPreset_) viewModel_->createMode(*previewingPreset_, context_);
    close();
}

void ModeSheetState::storeSaved() {
    if (!editingMode_) return;
    // A mode deleted elsewhere (a sync pull) cannot be edited any more.
    if (editingMode_->isDeletedFromStore()) {
        close();
        return;
    }
    // Runs after any save, whichever mode it concerned, as didSave is not filtered here.
    if (editor_) editor_->refresh();
}

}  // namespace murvo
