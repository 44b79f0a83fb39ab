/*
 * Presents one stored mode as editable properties and writes each edit straight into it. A field
 * setter returns early when nothing changes, otherwise it alters the mode and calls touch(), which
 * saves, updates the error text and emits changed(). Bindings and the default switch go through
 * ModesViewModel instead, with the same handling of the result. The picker and confirmation flags
 * and the site field's text live in that shared view model, so their signals are only relayed
 * here.
 */
#include "ui/modes/ModeEditorModel.h"

#include "data/AppBinding.h"
#include "data/ModesViewModel.h"
#include "data/SettingsKeys.h"
#include "data/URLBinding.h"
#include "pipeline/SpeechLanguage.h"
#include "platform/UserDefaults.h"
#include "ui/modes/AppPickerModel.h"
#include "ui/modes/InstalledApp.h"

#include <QVariantMap>

namespace murvo {

namespace {

int indexOfLanguage(const QString& code) {
    const auto& all = SpeechLanguage::all();
    for (size_t i = 0; i < all.size(); ++i) {
        if (all[i].localeCode == code) return static_cast<int>(i);
    }
    // Tells the view that the code is not in the language table, so no row is selected.
    return -1;
}

}  // namespace

ModeEditorModel::ModeEditorModel(Ptr<DictationMode> mode, ModesViewModel& viewModel, ModelContext& context,
                                 UserDefaults& defaults, QObject* parent)
    : QObject(parent),
      mode_(std::move(mode)),
      viewModel_(viewModel),
      context_(context),
      defaults_(defaults),
      appPicker_(new AppPickerModel(mode_, viewModel, context, this)) {
    connect(&viewModel_, &ModesViewModel::newURLPatternChanged, this, &ModeEditorModel::newURLPatternChanged);
    connect(&viewModel_, &ModesViewModel::showDeleteConfirmationChanged, this,
            &ModeEditorModel::showDeleteConfirmationChanged);
    // The picker is reset before the signal goes out, so whoever reacts to the flag finds it
    // already reset. Closing leaves its state alone.
    connect(&viewModel_, &ModesViewModel::showAppPickerChanged, this, [this] {
        if (viewModel_.showAppPicker()) appPicker_->reset();
        emit showAppPickerChanged();
    });
    // A mode without its own language shows the global one, and the suggested output language
    // follows from that, so a change of the setting alters these properties although the mode
    // itself did not change.
    connect(&defaults_, &UserDefaults::changed, this, [this](const QString& key) {
        if (key == QLatin1String(keys::speechLanguage)) emit changed();
    });
    connect(appPicker_, &AppPickerModel::failed, this, &ModeEditorModel::setSaveError);
}

ModeEditorModel::~ModeEditorModel() = default;

QString ModeEditorModel::modeId() const { return mode_->id().toString(QUuid::WithoutBraces).toUpper(); }

QString ModeEditorModel::title() const { return mode_->name().isEmpty() ? QStringLiteral("新模式") : mode_->name(); }

// Expects the new value to be in the mode already. A successful save clears an earlier error;
// after a failed one changed() is still emitted, because the mode keeps the edit and the view must
// show it.
void ModeEditorModel::touch() {
    auto status = viewModel_.touchMode(mode_);
    setSaveError(status ? QString() : status.error().message);
    emit changed();
}

void ModeEditorModel::setSaveError(const QString& error) {
    if (saveError_ == error) return;
    saveError_ = error;
    emit saveErrorChanged();
}

void ModeEditorModel::setName(const QString& name) {
    if (mode_->name() == name) return;
    mode_->setName(name);
    touch();
}

void ModeEditorModel::setCustomInstructions(const QString& text) {
    if (mode_->customInstructions() == text) return;
    mode_->setCustomInstructions(text);
    touch();
}

void ModeEditorModel::setFollowsGlobalLanguage(bool follow) {
    if (follow == followsGlobalLanguage()) return;
    // Leaving the global language pins its current value, so speechLanguage() gives the same
    // answer before and after the switch and only later changes of the setting stop having an
    // effect.
    mode_->setLanguageCode(follow ? std::nullopt : std::optional<QString>(readSpeechLanguage(defaults_)));
    touch();
}

QString ModeEditorModel::speechLanguage() const { return mode_->languageCode().value_or(readSpeechLanguage(defaults_)); }

void ModeEditorModel::setSpeechLanguage(const QString& code) {
    // An unset language never equals a code, so picking the very language the global setting has
    // still stores it and ends the following.
    if (mode_->languageCode() == code) return;
    mode_->setLanguageCode(code);
    touch();
}

int ModeEditorModel::speechLanguageIndex() const { return indexOfLanguage(speechLanguage()); }

QString ModeEditorModel::suggestedOutputLanguage() const {
    return SpeechLanguage::languagePart(speechLanguage()) == QLatin1String("en") ? QStringLiteral("zh-TW")
                                                                                  : QStringLiteral("en-US");
}

void ModeEditorModel::setHasOutputLanguage(bool translate) {
    if (translate == hasOutputLanguage()) return;
    // Turning translation on again starts from the suggestion, not the earlier choice.
    mode_->setOutputLanguage(translate ? std::optional<QString>(suggestedOutputLanguage()) : std::nullopt);
    touch();
}

QString ModeEditorModel::outputLanguage() const { return mode_->outputLanguage().value_or(suggestedOutputLanguage()); }

void ModeEditorModel::setOutputLanguage(const QString& code) {
    // While translation is off the stored value is unset and differs from any code, so choosing a
    // language here also turns translation on.
    if (mode_->outputLanguage() == code) return;
    mode_->setOutputLanguage(code);
    touch();
}

int ModeEditorModel::outputLanguageIndex() const { return indexOfLanguage(outputLanguage()); }

void ModeEditorModel::setEnabled(bool enabled) {
    if (enabled == mode_->isEnabled()) return;
    mode_->setIsEnabled(enabled);
    touch();
}

void ModeEditorModel::setDefault(bool isDefault) {
    // This check is more than a shortcut: the call below toggles, so setting the value the mode
    // already has would otherwise reverse it.
    if (isDefault == mode_->isDefault()) return;
    auto status = viewModel_.toggleDefault(mode_, context_);
    setSaveError(status ? QString() : status.error().message);
    emit changed();
}

QVariantList ModeEditorModel::appBindings() const {
    QVariantList list;
    for (const auto& binding : mode_->appBindings()) {
        // The icon comes from the scanned application list, not from the binding. It stays empty
        // until that scan is published, and for an application the list does not hold.
        const InstalledApp* app = InstalledApp::find(binding->bundleID());
        list.append(QVariantMap{{QStringLiteral("bundleID"), binding->bundleID()},
                                {QStringLiteral("displayName"), binding->displayName()},
                                {QStringLiteral("icon"), app ? app->icon : QString()}});
    }
    return list;
}

QStringList ModeEditorModel::urlPatterns() const {
    QStringList patterns;
    for (const auto& binding : mode_->urlBindings()) patterns << binding->pattern();
    return patterns;
}

QString ModeEditorModel::scopeHint() const {
    const bool apps = !mode_->appBindings().empty();
    const bool sites = !mode_->urlBindings().empty();
    // The case with both kinds must be tested first, since each of the following tests would also
    // match it.
    if (apps && sites) return QStringLiteral("在指定 App 或指定網址使用時啟用（任一符合即可）");
    if (apps) return QStringLiteral("在指定 App 中啟用（不限網址）");
    if (sites) return QStringLiteral("在任何瀏覽器開啟指定網址時啟用");
    return {};
}

QVariantList ModeEditorModel::languages() {
    QVariantList list;
    for (const auto& language : SpeechLanguage::all()) {
        list.append(QVariantMap{{QStringLiteral("code"), language.localeCode}, {QStringLiteral("name"), language.nativeName}});
    }
    return list;
}

QString ModeEditorModel::newURLPattern() const { return viewModel_.newURLPattern(); }
void ModeEditorModel::setNewURLPattern(const QString& text) { viewModel_.setNewURLPattern(text); }
bool ModeEditorModel::showDeleteConfirmation() const { return viewModel_.showDeleteConfirmation(); }
void ModeEditorModel::setShowDeleteConfirmation(bool show) { viewModel_.setShowDeleteConfirmation(show); }
bool ModeEditorModel::showAppPicker() const { return viewModel_.showAppPicker(); }
void ModeEditorModel::setShowAppPicker(bool show) { viewModel_.setShowAppPicker(show); }

void ModeEditorModel::addURLPattern() {
    auto status = viewModel_.addURLBinding(viewModel_.newURLPattern(), mode_, context_);
    setSaveError(status ? QString() : status.error().message);
    emit changed();
}

// The picker works on the same mode, so it is refreshed as well once the binding list may have
// changed.
void ModeEditorModel::removeAppBinding(const QString& bundleID) {
    auto status = viewModel_.removeAppBinding(bundleID, mode_, context_);
    setSaveError(status ? QString() : status.error().message);
    emit changed();
    appPicker_->refresh();
}

void ModeEditorModel::removeURLBinding(const QString& pattern) {
    auto status = viewModel_.removeURLBinding(pattern, mode_, context_);
    setSaveError(status ? QString() : status.error().message);
    emit changed();
}

void ModeEditorModel::confirmDelete() {
    // The flag is lowered before the request goes out, and nothing follows the emit:
    // ModeSheetState answers it by closing the sheet, which schedules this editor for deletion.
    viewModel_.setShowDeleteConfirmation(false);
    emit deleteRequested();
}

// Called by ModeSheetState after a store save. It must only announce and not save, because a save
// made here would lead straight back to this method.
void ModeEditorModel::refresh() {
    emit changed();
    appPicker_->refresh();
}

}  // namespace murvo
