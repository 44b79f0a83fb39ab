#pragma once

#include "data/DictationMode.h"
#include "data/ModePreset.h"

#include <QObject>
#include <QString>
#include <QVariantMap>

#include <optional>

namespace murvo {

class ModeEditorModel;
class ModelContext;
class ModesViewModel;
class SyncMarker;
class UserDefaults;

// What the mode sheet over the main window shows: the editor of one mode, the preview of one
// template, or nothing. The main window keeps one per window; the modes page opens the sheet by
// writing into it and the sheet overlay (ModeSheetOverlay.qml, given this object as `sheet`)
// draws it and carries out its buttons. When both are set the editor shows.
//
// The overlay's own ModesViewModel lives here, so the editor's flags and the site field's text
// survive from one opening to the next.
class ModeSheetState : public QObject {
    Q_OBJECT
    // The edited mode's id (upper-case, without braces), or empty.
    Q_PROPERTY(QString editingMode READ editingModeId NOTIFY editingModeChanged)
    // The previewed template's raw value, or empty.
    Q_PROPERTY(QString previewingPreset READ previewingPresetId NOTIFY previewingPresetChanged)
    // "mode-<id>", "preset-<raw value>" or empty: what the panel shows.
    Q_PROPERTY(QString sheetID READ sheetID NOTIFY sheetChanged)
    Q_PROPERTY(bool isOpen READ isOpen NOTIFY sheetChanged)
    Q_PROPERTY(murvo::ModeEditorModel* editor READ editor NOTIFY sheetChanged)
    // {title, languageName, instructions, apps: [{bundleID, displayName, icon}], urls}
    Q_PROPERTY(QVariantMap preview READ preview NOTIFY previewChanged)

public:
    // Marks go to `marker`, or to the shared marker when none is given.
    ModeSheetState(ModelContext& context, UserDefaults& defaults, SyncMarker* marker = nullptr,
                   QObject* parent = nullptr);
    ~ModeSheetState() override;

    const Ptr<DictationMode>& editingMode() const { return editingMode_; }
    void setEditingMode(Ptr<DictationMode> mode);
    const std::optional<ModePreset>& previewingPreset() const { return previewingPreset_; }
    void setPreviewingPreset(std::optional<ModePreset> preset);

    QString editingModeId() const;
    QString previewingPresetId() const;
    QString sheetID() const;
    bool isOpen() const { return editingMode_ || previewingPreset_; }
    ModeEditorModel* editor() const { return editor_; }
    QVariantMap preview() const;
    ModesViewModel& viewModel() { return *viewModel_; }

    // Clears the editor, then the preview; deletes nothing.
    Q_INVOKABLE void close();
    // Esc, a click on the backdrop, the editor's close button: closes, and a mode left blank
    // in the editor is deleted.
    Q_INVOKABLE void dismiss();
    // The editor's confirmed delete: closes and deletes the edited mode, whatever it holds.
    Q_INVOKABLE void deleteEditedMode();
    // The preview's "套用模板": creates one mode from the template, then closes.
    Q_INVOKABLE void applyPreset();
    // The preview's close button.
    Q_INVOKABLE void closePreview() { close(); }

signals:
    void editingModeChanged();
    void previewingPresetChanged();
    void sheetChanged();
    void previewChanged();

private:
    void rebuildEditor();
    void storeSaved();

    ModelContext& context_;
    UserDefaults& defaults_;
    ModesViewModel* viewModel_;
    Ptr<DictationMode> editingMode_;
    std::optional<ModePreset> previewingPreset_;
    ModeEditorModel* editor_ = nullptr;
};

}  // namespace murvo
