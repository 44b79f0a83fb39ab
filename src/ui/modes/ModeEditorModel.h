#pragma once

#include "data/DictationMode.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantList>

namespace murvo {

class AppPickerModel;
class ModelContext;
class ModesViewModel;
class UserDefaults;

// The mode editor of the mode sheet: every field of one mode, written straight into the
// stored mode (no save or cancel step), its application and site bindings, the default and
// enabled switches and the delete confirmation. Edits of the mode's own fields go through
// ModesViewModel::touchMode(), which saves them and marks the mode for sync; when that save
// fails the edits stay in the mode and `saveError` tells the user until a later save works.
class ModeEditorModel : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString modeId READ modeId CONSTANT)
    Q_PROPERTY(QString title READ title NOTIFY changed)
    Q_PROPERTY(QString name READ name WRITE setName NOTIFY changed)
    Q_PROPERTY(QString customInstructions READ customInstructions WRITE setCustomInstructions NOTIFY changed)
    Q_PROPERTY(bool followsGlobalLanguage READ followsGlobalLanguage WRITE setFollowsGlobalLanguage NOTIFY changed)
    Q_PROPERTY(QString speechLanguage READ speechLanguage WRITE setSpeechLanguage NOTIFY changed)
    Q_PROPERTY(int speechLanguageIndex READ speechLanguageIndex NOTIFY changed)
    Q_PROPERTY(bool hasOutputLanguage READ hasOutputLanguage WRITE setHasOutputLanguage NOTIFY changed)
    Q_PROPERTY(QString outputLanguage READ outputLanguage WRITE setOutputLanguage NOTIFY changed)
    Q_PROPERTY(int outputLanguageIndex READ outputLanguageIndex NOTIFY changed)
    Q_PROPERTY(bool isEnabled READ isEnabled WRITE setEnabled NOTIFY changed)
    Q_PROPERTY(bool isDefault READ isDefault WRITE setDefault NOTIFY changed)
    Q_PROPERTY(bool showsDeleteButton READ showsDeleteButton NOTIFY changed)
    Q_PROPERTY(QVariantList appBindings READ appBindings NOTIFY changed)
    Q_PROPERTY(QStringList urlPatterns READ urlPatterns NOTIFY changed)
    Q_PROPERTY(QString scopeHint READ scopeHint NOTIFY changed)
    Q_PROPERTY(QString saveError READ saveError NOTIFY saveErrorChanged)
    Q_PROPERTY(QVariantList languages READ languages CONSTANT)
    Q_PROPERTY(QString newURLPattern READ newURLPattern WRITE setNewURLPattern NOTIFY newURLPatternChanged)
    Q_PROPERTY(bool showDeleteConfirmation READ showDeleteConfirmation WRITE setShowDeleteConfirmation NOTIFY
                   showDeleteConfirmationChanged)
    Q_PROPERTY(bool showAppPicker READ showAppPicker WRITE setShowAppPicker NOTIFY showAppPickerChanged)
    Q_PROPERTY(murvo::AppPickerModel* appPicker READ appPicker CONSTANT)

public:
    // `viewModel` is the sheet's: it holds the editor's flags and the site field's text, so
    // they outlive one editor.
    ModeEditorModel(Ptr<DictationMode> mode, ModesViewModel& viewModel, ModelContext& context, UserDefaults& defaults,
                    QObject* parent = nullptr);
    ~ModeEditorModel() override;

    const Ptr<DictationMode>& mode() const { return mode_; }
    QString modeId() const;

    QString title() const;
    QString name() const { return mode_->name(); }
    void setName(const QString& name);
    QString customInstructions() const { return mode_->customInstructions(); }
    void setCustomInstructions(const QString& text);

    bool followsGlobalLanguage() const { return !mode_->languageCode().has_value(); }
    void setFollowsGlobalLanguage(bool follow);
    // The mode's own language, else the global one.
    QString speechLanguage() const;
    void setSpeechLanguage(const QString& code);
    int speechLanguageIndex() const;

    bool hasOutputLanguage() const { return mode_->outputLanguage().has_value(); }
    void setHasOutputLanguage(bool translate);
    // The mode's output language, else the one "翻譯" would choose.
    QString outputLanguage() const;
    void setOutputLanguage(const QString& code);
    int outputLanguageIndex() const;
    // "zh-TW" for an English speech language, else "en-US".
    QString suggestedOutputLanguage() const;

    bool isEnabled() const { return mode_->isEnabled(); }
    void setEnabled(bool enabled);
    bool isDefault() const { return mode_->isDefault(); }
    // Either direction goes through ModesViewModel::toggleDefault, which keeps one default.
    void setDefault(bool isDefault);

    bool showsDeleteButton() const { return !mode_->isBlank(); }
    // [{bundleID, displayName, icon}] in the mode's binding order.
    QVariantList appBindings() const;
    QStringList urlPatterns() const;
    // The note under the bindings (a text of the interface tables), or empty.
    QString scopeHint() const;
    const QString& saveError() const { return saveError_; }
    // [{code, name}] of every speech language, in table order.
    static QVariantList languages();

    QString newURLPattern() const;
    void setNewURLPattern(const QString& text);
    bool showDeleteConfirmation() const;
    void setShowDeleteConfirmation(bool show);
    bool showAppPicker() const;
    void setShowAppPicker(bool show);
    AppPickerModel* appPicker() const { return appPicker_; }

    Q_INVOKABLE void addURLPattern();
    Q_INVOKABLE void removeAppBinding(const QString& bundleID);
    Q_INVOKABLE void removeURLBinding(const QString& pattern);
    // The delete confirmation's "刪除".
    Q_INVOKABLE void confirmDelete();

    // The mode changed in the store (a save anywhere); redraws everything.
    void refresh();

signals:
    void changed();
    void saveErrorChanged();
    void newURLPatternChanged();
    void showDeleteConfirmationChanged();
    void showAppPickerChanged();
    // The user confirmed the deletion; the sheet deletes the mode.
    void deleteRequested();

private:
    void touch();
    void setSaveError(const QString& error);

    Ptr<DictationMode> mode_;
    ModesViewModel& viewModel_;
    ModelContext& context_;
    UserDefaults& defaults_;
    AppPickerModel* appPicker_;
    QString saveError_;
};

}  // namespace murvo
