#pragma once

#include "data/DictationMode.h"

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QPointF>
#include <QRectF>
#include <QString>
#include <QUuid>
#include <QVariantList>
#include <QVariantMap>

#include <memory>
#include <optional>
#include <vector>

namespace murvo {

class Clock;
class ModeCardList;
class ModeSheetState;
class ModelContext;
class ModesViewModel;
class SyncMarker;
class Timer;
class UserDefaults;

// The modes page: the mode cards in stored order (narrowed by the search), their hotkey
// digits and badges, the empty state, the template cards, and reordering by dragging one card
// over another. Opening the editor or a preview writes into the window's ModeSheetState; list
// changes go through ModesViewModel. Created afresh each time the page is shown; follows the
// store while it lives.
//
// Reordering: the page reports every card's frame (reportCardFrame) and the pointer during a
// drag (dragChanged), both in the grid's coordinates. While a drag runs the cards show a
// working order; the order is stored once, when the drag ends.
class ModesPageViewModel : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString searchText READ searchText WRITE setSearchText NOTIFY searchTextChanged)
    Q_PROPERTY(murvo::ModeCardList* cards READ cards CONSTANT)
    Q_PROPERTY(bool showsEmptyState READ showsEmptyState NOTIFY stateChanged)
    Q_PROPERTY(QVariantList presets READ presets NOTIFY presetsChanged)
    Q_PROPERTY(bool isDragging READ isDragging NOTIFY dragChanged)
    // A working order is shown (a drag, and the moment after its drop): cards slide when they move.
    Q_PROPERTY(bool isReordering READ isReordering NOTIFY dragChanged)
    // The floating copy of the dragged card (a card map), its centre and width, in grid coordinates.
    Q_PROPERTY(QVariantMap floatingCard READ floatingCard NOTIFY dragChanged)
    Q_PROPERTY(QPointF floatingPosition READ floatingPosition NOTIFY dragChanged)
    Q_PROPERTY(double floatingWidth READ floatingWidth NOTIFY dragChanged)

public:
    ModesPageViewModel(ModelContext& context, UserDefaults& defaults, ModeSheetState* sheet, Clock& clock,
                       SyncMarker* marker = nullptr, QObject* parent = nullptr);
    ~ModesPageViewModel() override;

    QString searchText() const;
    void setSearchText(const QString& text);
    ModeCardList* cards() const { return cards_; }
    bool showsEmptyState() const;
    QVariantList presets() const;
    bool isDragging() const { return draggedID_.has_value(); }
    bool isReordering() const { return workingOrder_.has_value(); }
    QVariantMap floatingCard() const;
    QPointF floatingPosition() const { return floatingPosition_; }
    double floatingWidth() const;

    // The stored order, or the working order while a drag runs.
    const std::vector<Ptr<DictationMode>>& baseOrder() const { return workingOrder_ ? *workingOrder_ : modes_; }
    std::vector<Ptr<DictationMode>> displayedModes() const;
    std::optional<QUuid> justDroppedID() const { return justDroppedID_; }

    Q_INVOKABLE void addCustomMode();
    Q_INVOKABLE void openEditor(const QString& modeId);
    Q_INVOKABLE void previewPreset(const QString& rawValue);
    Q_INVOKABLE void toggleDefault(const QString& modeId);
    Q_INVOKABLE void toggleEnabled(const QString& modeId);
    Q_INVOKABLE void deleteMode(const QString& modeId);

    Q_INVOKABLE void reportCardFrame(const QString& modeId, const QRectF& frame);
    Q_INVOKABLE void forgetCardFrame(const QString& modeId);
    Q_INVOKABLE void dragChanged(const QString& modeId, const QPointF& start, const QPointF& current);
    Q_INVOKABLE void dragEnded();

    // Reads the modes again (the store saved).
    void reload();

    // Rules of the cards, kept apart so they can be checked on their own.
    // "option" Alt+, "control" Super+, "command" Ctrl+, "shift" Shift+, "none" empty; anything else none.
    static std::optional<QString> modifierSymbol(const QString& modifier);
    static std::optional<QString> hotkeyBadgeText(std::optional<int> index, bool enabled, const QString& modifier);
    // Up to two site patterns, else up to two application names, else the speech language's
    // name, else one blank.
    static QString bindingSummary(const DictationMode& mode);
    // The first nine enabled modes of `order`, numbered from 1.
    static QHash<QUuid, int> hotkeyIndices(const std::vector<Ptr<DictationMode>>& order);
    // The modes whose name contains `search` without regard to case; all of them for an empty search.
    static std::vector<Ptr<DictationMode>> filtered(const std::vector<Ptr<DictationMode>>& order, const QString& search);
    // The first card of `order` other than `dragged` whose frame holds `point` (minimum edges
    // inside, maximum edges outside).
    static std::optional<QUuid> dropTarget(const std::vector<Ptr<DictationMode>>& order, const QUuid& dragged,
                                           const QHash<QUuid, QRectF>& frames, const QPointF& point);
    // Moves `dragged` to the position of `target`; false when nothing moved.
    static bool moveOnto(std::vector<Ptr<DictationMode>>& order, const QUuid& dragged, const QUuid& target);

signals:
    void searchTextChanged();
    void stateChanged();
    void presetsChanged();
    void dragChanged();

private:
    Ptr<DictationMode> modeWithId(const QString& modeId) const;
    QVariantMap cardFor(const DictationMode& mode, const QHash<QUuid, int>& indices) const;
    void refreshCards();

    ModelContext& context_;
    UserDefaults& defaults_;
    QPointer<ModeSheetState> sheet_;
    Clock& clock_;
    ModesViewModel* viewModel_;
    ModeCardList* cards_;
    std::vector<Ptr<DictationMode>> modes_;

    std::optional<std::vector<Ptr<DictationMode>>> workingOrder_;
    std::optional<QUuid> draggedID_;
    Ptr<DictationMode> floatingMode_;
    QPointF floatingPosition_;
    QPointF dragStartCardCenter_;
    QPointF dragStartCursor_;
    QHash<QUuid, QRectF> cardFrames_;
    std::optional<QUuid> justDroppedID_;
    std::unique_ptr<Timer> highlightTimer_;
};

}  // namespace murvo
