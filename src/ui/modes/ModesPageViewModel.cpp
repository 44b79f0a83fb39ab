/*
 * Feeds the modes page: the card grid with its search, hotkey badges and drag reordering, the
 * template list, and the actions that open the sheet. Store saves lead to reload(), which fetches
 * the modes again and passes them to refreshCards(); that builds one map per displayed mode and
 * hands the list to ModeCardList. A drag rearranges a working copy of the order only, and
 * dragEnded() passes the result to the store. Card frames reported by the view decide which card
 * the cursor is over.
 */
#include "ui/modes/ModesPageViewModel.h"

#include "data/AppBinding.h"
#include "data/ModePreset.h"
#include "data/ModelContainer.h"
#include "data/ModesViewModel.h"
#include "data/SettingsKeys.h"
#include "data/URLBinding.h"
#include "pipeline/SpeechLanguage.h"
#include "platform/Clock.h"
#include "platform/MainQueue.h"
#include "platform/UserDefaults.h"
#include "ui/modes/InstalledApp.h"
#include "ui/modes/ModeCardList.h"
#include "ui/modes/ModeSheetState.h"

#include <QStringList>

#include <algorithm>
#include <chrono>

namespace murvo {

namespace {

// The same form as ModeSheetState::editingModeId(), so ids from the cards and from the sheet can
// be compared as text.
QString idText(const QUuid& id) { return id.toString(QUuid::WithoutBraces).toUpper(); }

std::optional<size_t> positionOf(const std::vector<Ptr<DictationMode>>& order, const QUuid& id) {
    for (size_t i = 0; i < order.size(); ++i) {
        if (order[i]->id() == id) return i;
    }
    return std::nullopt;
}

constexpr double kFallbackFloatingWidth = 160;

}  // namespace

ModesPageViewModel::ModesPageViewModel(ModelContext& context, UserDefaults& defaults, ModeSheetState* sheet, Clock& clock,
                                       SyncMarker* marker, QObject* parent)
    : QObject(parent),
      context_(context),
      defaults_(defaults),
      sheet_(sheet),
      clock_(clock),
      viewModel_(marker ? new ModesViewModel(*marker, nullptr, this) : new ModesViewModel(this)),
      cards_(new ModeCardList(this)) {
    connect(viewModel_, &ModesViewModel::searchTextChanged, this, [this] {
        emit searchTextChanged();
        refreshCards();
    });
    if (auto* container = context_.container()) {
        connect(container, &ModelContainer::didSave, this, &ModesPageViewModel::reload);
    }
    connect(&defaults_, &UserDefaults::changed, this, [this](const QString& key) {
        // The modifier is part of each badge text, so all cards are built anew.
        if (key == QLatin1String(keys::modeSwitchModifier)) refreshCards();
        if (key == QLatin1String(keys::speechLanguage)) {
            refreshCards();
            emit presetsChanged();
        }
    });
    // showsEmptyState() depends on whether the sheet is open, so opening or closing it counts as a
    // change of this page's state.
    if (sheet_) connect(sheet_, &ModeSheetState::sheetChanged, this, &ModesPageViewModel::stateChanged);
    reload();
}

ModesPageViewModel::~ModesPageViewModel() = default;

QString ModesPageViewModel::searchText() const { return viewModel_->searchText(); }
void ModesPageViewModel::setSearchText(const QString& text) { viewModel_->setSearchText(text); }

void ModesPageViewModel::reload() {
    using K = DictationMode::Key;
    // A failed fetch shows no modes.
    modes_ = context_.fetch<DictationMode>({std::nullopt, {{K::sortOrder, SortOrder::forward}}}).valueOr({});
    refreshCards();
}

// Without modes the page is empty, and one mode with content is enough to make it not empty. With
// blank modes only, the answer depends on the sheet: empty while it is open, the grid once it is
// closed.
bool ModesPageViewModel::showsEmptyState() const {
    if (modes_.empty()) return true;
    if (std::any_of(modes_.begin(), modes_.end(), [](const auto& mode) { return !mode->isBlank(); })) return false;
    // Only blank modes: a mode just made from the empty page stays "empty" while it is edited.
    return sheet_ && sheet_->isOpen();
}

std::vector<Ptr<DictationMode>> ModesPageViewModel::displayedModes() const {
    return filtered(baseOrder(), viewModel_->searchText());
}

std::optional<QString> ModesPageViewModel::modifierSymbol(const QString& modifier) {
    // The stored Option, Control and Command are Alt, Super and Ctrl on this desktop.
    if (modifier == QLatin1String("option")) return QStringLiteral("Alt+");
    if (modifier == QLatin1String("control")) return QStringLiteral("Super+");
    if (modifier == QLatin1String("command")) return QStringLiteral("Ctrl+");
    if (modifier == QLatin1String("shift")) return QStringLiteral("Shift+");
    // An empty symbol is not the same as no symbol: "none" gives a badge with the bare number,
    // while an unknown modifier gives no badge at all.
    if (modifier == QLatin1String("none")) return QString();
    return std::nullopt;
}

// Index 3 with "option" gives "Alt+3", and with "none" just "3". A mode without a number, a
// disabled mode or an unknown modifier gives no badge.
std::optional<QString> ModesPageViewModel::hotkeyBadgeText(std::optional<int> index, bool enabled,
                                                           const QString& modifier) {
    const auto symbol = modifierSymbol(modifier);
    if (!index || !enabled || !symbol) return std::nullopt;
    return *symbol + QString::number(*index);
}

// Site patterns take precedence, and application names are used only if there are none. Two
// entries at most are shown, so patterns a, b and c give "a, b" with no hint of the third. Without
// bindings the mode's own language stands in, and failing that a single space, so the summary is
// never an empty string.
QString ModesPageViewModel::bindingSummary(const DictationMode& mode) {
    QStringList parts;
    if (!mode.urlBindings().empty()) {
        for (const auto& binding : mode.urlBindings()) parts << binding->pattern();
    } else {
        for (const auto& binding : mode.appBindings()) parts << binding->displayName();
    }
    if (!parts.isEmpty()) return QStringList(parts.mid(0, 2)).join(QStringLiteral(", "));
    if (mode.languageCode()) return SpeechLanguage::lookup(*mode.languageCode()).nativeName;
    return QStringLiteral(" ");
}

// Disabled modes do not use up a number: with A on, B off and C on, A gets 1 and C gets 2.
// Numbering stops after 9, and later modes are missing from the result.
QHash<QUuid, int> ModesPageViewModel::hotkeyIndices(const std::vector<Ptr<DictationMode>>& order) {
    QHash<QUuid, int> indices;
    int next = 1;
    for (const auto& mode : order) {
        if (next > 9) break;
        if (mode->isEnabled()) indices.insert(mode->id(), next++);
    }
    return indices;
}

std::vector<Ptr<DictationMode>> ModesPageViewModel::filtered(const std::vector<Ptr<DictationMode>>& order,
                                                             const QString& search) {
    if (search.isEmpty()) return order;
    std::vector<Ptr<DictationMode>> kept;
    for (const auto& mode : order) {
        if (mode->name().contains(search, Qt::CaseInsensitive)) kept.push_back(mode);
    }
    return kept;
}

// Finds the card under the point, leaving out the dragged one, whose own frame would otherwise
// count as a target. Cards without a reported frame are passed over.
std::optional<QUuid> ModesPageViewModel::dropTarget(const std::vector<Ptr<DictationMode>>& order, const QUuid& dragged,
                                                    const QHash<QUuid, QRectF>& frames, const QPointF& point) {
    for (const auto& mode : order) {
        if (mode->id() == dragged) continue;
        auto frame = frames.constFind(mode->id());
        if (frame == frames.constEnd()) continue;
        // Left and top edges belong to the card, right and bottom edges do not, so a point on a
        // border shared by two cards matches one of them: with frames 0 to 100 and 100 to 200, x =
        // 100 is in the second.
        if (point.x() >= frame->left() && point.x() < frame->right() && point.y() >= frame->top() &&
            point.y() < frame->bottom()) {
            return mode->id();
        }
    }
    return std::nullopt;
}

// The dragged mode takes the target's old position in either direction, because `to` is found
// before the removal and not adjusted after it. In A B C D, A onto C gives B C A D, and D onto B
// gives A D B C. The order is untouched when either id is missing or both are the same.
bool ModesPageViewModel::moveOnto(std::vector<Ptr<DictationMode>>& order, const QUuid& dragged, const QUuid& target) {
    const auto from = positionOf(order, dragged);
    const auto to = positionOf(order, target);
    if (!from || !to || *from == *to) return false;
    auto mode = order[*from];
    order.erase(order.begin() + static_cast<std::ptrdiff_t>(*from));
    order.insert(order.begin() + static_cast<std::ptrdiff_t>(*to), mode);
    return true;
}

QVariantMap ModesPageViewModel::cardFor(const DictationMode& mode, const QHash<QUuid, int>& indices) const {
    const QString modifier = readText(defaults_, keys::modeSwitchModifier);
    const auto index = indices.contains(mode.id()) ? std::optional<int>(indices.value(mode.id())) : std::nullopt;
    const auto badge = hotkeyBadgeText(index, mode.isEnabled(), modifier);

    QString iconKind;
    QVariantList appIcons;
    int extraApps = 0;
    // The first match decides the icon: bound applications, then the mode's own icon, then a globe
    // for sites, then the initial of its name.
    if (!mode.appBindings().empty()) {
        iconKind = QStringLiteral("apps");
        const auto& apps = mode.appBindings();
        // An application that the scanned list does not hold still adds an empty entry, so the
        // icons shown and extraApps add up to the number of bindings. Five applications give three
        // entries and an extraApps of 2.
        for (size_t i = 0; i < apps.size() && i < 3; ++i) {
            const InstalledApp* app = InstalledApp::find(apps[i]->bundleID());
            appIcons.append(app ? app->icon : QString());
        }
        extraApps = std::max(0, static_cast<int>(apps.size()) - 3);
    } else if (mode.iconName()) {
        iconKind = QStringLiteral("icon");
    } else if (!mode.urlBindings().empty()) {
        iconKind = QStringLiteral("globe");
    } else {
        iconKind = QStringLiteral("initial");
    }
    const QUuid id = mode.id();
    return {{QStringLiteral("modeId"), idText(id)},
            {QStringLiteral("name"), mode.name()},
            {QStringLiteral("summary"), bindingSummary(mode)},
            {QStringLiteral("badge"), badge.value_or(QString())},
            {QStringLiteral("hasBadge"), badge.has_value()},
            {QStringLiteral("isEnabled"), mode.isEnabled()},
            {QStringLiteral("isDefault"), mode.isDefault()},
            {QStringLiteral("isDragging"), draggedID_ == id},
            {QStringLiteral("isJustDropped"), justDroppedID_ == id},
            {QStringLiteral("iconKind"), iconKind},
            {QStringLiteral("iconName"), mode.iconName().value_or(QString())},
            {QStringLiteral("initial"), mode.name().isEmpty() ? QString() : mode.name().left(1)},
            {QStringLiteral("appIcons"), appIcons},
            {QStringLiteral("extraApps"), extraApps}};
}

void ModesPageViewModel::refreshCards() {
    // Numbers come from the order before the search filter, so a mode keeps its badge while a
    // search hides others.
    const auto indices = hotkeyIndices(baseOrder());
    std::vector<QVariantMap> cards;
    for (const auto& mode : displayedModes()) cards.push_back(cardFor(*mode, indices));
    cards_->update(std::move(cards));
    emit stateChanged();
}

QVariantList ModesPageViewModel::presets() const {
    QVariantList list;
    for (const ModePreset& preset : ModePreset::allCases()) {
        QStringList subtitle;
        for (const auto& url : preset.urlBindings()) subtitle << url;
        // Application names are used only for a template without sites, and its summary only when
        // it has neither.
        if (subtitle.isEmpty()) {
            for (const auto& app : preset.appBindings()) subtitle << app.displayName;
        }
        list.append(QVariantMap{
            {QStringLiteral("rawValue"), preset.rawValue()},
            {QStringLiteral("title"), preset.title()},
            {QStringLiteral("subtitle"), subtitle.isEmpty() ? preset.summary() : subtitle.join(QStringLiteral(", "))},
            {QStringLiteral("icon"), preset.iconName()}});
    }
    return list;
}

Ptr<DictationMode> ModesPageViewModel::modeWithId(const QString& modeId) const {
    // Parsing the text makes the comparison independent of letter case and braces.
    const QUuid id(modeId);
    for (const auto& mode : modes_) {
        if (mode->id() == id) return mode;
    }
    return nullptr;
}

void ModesPageViewModel::addCustomMode() {
    auto id = viewModel_->createCustomMode(QString(), context_);
    if (!id) return;
    Ptr<DictationMode> mode = modeWithId(idText(*id));
    // The loaded list has the new mode only if a reload has run since it was created, so otherwise
    // it is looked up in the store by id.
    if (!mode) mode = ModesViewModel::mode(*id, context_);
    if (!mode || !sheet_) return;
    // The preview is cleared before the editor is set, so the sheet does not hold both.
    sheet_->setPreviewingPreset(std::nullopt);
    sheet_->setEditingMode(mode);
}

void ModesPageViewModel::openEditor(const QString& modeId) {
    auto mode = modeWithId(modeId);
    if (!mode || !sheet_) return;
    sheet_->setPreviewingPreset(std::nullopt);
    sheet_->setEditingMode(mode);
}

void ModesPageViewModel::previewPreset(const QString& rawValue) {
    auto preset = ModePreset::fromRawValue(rawValue);
    if (!preset || !sheet_) return;
    // The edited mode has to go first, because the sheet prefers the editor to a preview when both
    // are set.
    sheet_->setEditingMode(nullptr);
    sheet_->setPreviewingPreset(preset);
}

void ModesPageViewModel::toggleDefault(const QString& modeId) {
    if (auto mode = modeWithId(modeId)) viewModel_->toggleDefault(mode, context_);
}

// Like the other card actions it ignores an unknown id and does not redraw by itself; the cards
// follow when a store save triggers reload().
void ModesPageViewModel::toggleEnabled(const QString& modeId) {
    if (auto mode = modeWithId(modeId)) viewModel_->toggleEnabled(mode);
}

void ModesPageViewModel::deleteMode(const QString& modeId) {
    if (auto mode = modeWithId(modeId)) viewModel_->deleteMode(mode, context_);
}

// Frames must use the same coordinates as the points given to dragChanged(), since the two are
// compared directly. They also supply the floating card's width and its starting centre.
void ModesPageViewModel::reportCardFrame(const QString& modeId, const QRectF& frame) {
    cardFrames_.insert(QUuid(modeId), frame);
}

void ModesPageViewModel::forgetCardFrame(const QString& modeId) { cardFrames_.remove(QUuid(modeId)); }

QVariantMap ModesPageViewModel::floatingCard() const {
    if (!floatingMode_) return {};
    // The empty number table leaves the floating card without a badge. Its drag flags are cleared
    // below because cardFor() marks the dragged mode, and this copy is to look like a normal card.
    QVariantMap card = cardFor(*floatingMode_, {});
    card[QStringLiteral("isDragging")] = false;
    card[QStringLiteral("isJustDropped")] = false;
    return card;
}

double ModesPageViewModel::floatingWidth() const {
    if (!draggedID_) return kFallbackFloatingWidth;
    auto frame = cardFrames_.constFind(*draggedID_);
    return frame == cardFrames_.constEnd() ? kFallbackFloatingWidth : frame->width();
}

void ModesPageViewModel::dragChanged(const QString& modeId, const QPointF& start, const QPointF& current) {
    const QUuid id(modeId);
    // The first call starts the drag and records its mode, order and starting points. Until
    // dragEnded() later calls only use the current point, even if they name another mode. An
    // unknown id starts nothing.
    if (!draggedID_) {
        auto mode = modeWithId(modeId);
        if (!mode) return;
        draggedID_ = id;
        floatingMode_ = mode;
        workingOrder_ = modes_;
        auto frame = cardFrames_.constFind(id);
        // Without a reported frame the card is centred on the cursor.
        dragStartCardCenter_ = frame == cardFrames_.constEnd() ? start : frame->center();
        dragStartCursor_ = start;
    }
    // Keeps the distance between cursor and card centre that the drag began with: centre (100,
    // 100), start (90, 95) and current (140, 95) give (150, 100).
    floatingPosition_ = dragStartCardCenter_ + (current - dragStartCursor_);
    if (workingOrder_) {
        // The cursor decides the target, not the centre of the floating card. Only the working
        // copy changes here; nothing is stored before the drop.
        if (auto target = dropTarget(*workingOrder_, *draggedID_, cardFrames_, current)) {
            moveOnto(*workingOrder_, *draggedID_, *target);
        }
    }
    refreshCards();
    emit dragChanged();
}

void ModesPageViewModel::dragEnded() {
    // The id and the order are copied first, because the drag state is cleared before the order is
    // stored and the later step still needs the id.
    const auto dropped = draggedID_;
    const auto order = workingOrder_ ? *workingOrder_ : modes_;
    floatingMode_ = nullptr;
    draggedID_ = std::nullopt;
    emit dragChanged();
    // Stored on every drop, moved or not: the positions become 0, 1, 2 ... again.
    viewModel_->applyModeOrder(order, context_);
    runLater(this, [this, dropped] {
        workingOrder_ = std::nullopt;
        if (dropped) justDroppedID_ = dropped;
        refreshCards();
        emit dragChanged();
        if (!dropped) return;
        if (!highlightTimer_) highlightTimer_ = clock_.createTimer();
        highlightTimer_->setCallback([this, dropped] {
            // The highlight is cleared only if it still belongs to this drop, so a callback for
            // one card cannot end the highlight of another dropped after it.
            if (justDroppedID_ != dropped) return;
            justDroppedID_ = std::nullopt;
            refreshCards();
        });
        highlightTimer_->startSingleShot(std::chrono::milliseconds(400));
    });
}

}  // namespace murvo
